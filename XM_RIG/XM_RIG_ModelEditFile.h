#pragma once
// The rig's 16 models (parameter sets of a product type with a run/stop
// program) and their file "editDatas.dat". The model editor keeps its list
// of models in this form (XM_RIG_ModelEditDeviceTable::EditData).

#include <QList>
#include <QString>

class XM_RIG_ModelEditFile
{
public:
    struct EditData {
        QString name;
        QString remark;
        QList<qint32> globals;
        QList<qint32> params;
        QList<QList<qint32>> timers;
    };

    static constexpr quint32 magic = 0xA0B0C0D0;
    static constexpr qint32 formatNumber = 417;
    static constexpr qint32 oldFormLast = 200;   // up to here: no remark
    static constexpr qint32 globalsFrom = 124;   // from here the old form has globals
    static constexpr qint32 fullFormLast = 4174; // above this: not understood
    static constexpr int modelCount = 16;
    static constexpr int globalCount = 7;
    static constexpr int paramCount = 24;
    static constexpr int timerCount = 100;
    static constexpr int timerFields = 2;

    static EditData defaultModel(int index);
    static QList<EditData> defaults();

    // Reads the file into `models` (which should hold the defaults). A
    // missing file leaves them as they are without a word; a file that
    // cannot be read (unreadable, a folder, a bad magic, a version above
    // 4174, a count the editor cannot show, a stream that ends early, bytes
    // behind the 16th model)
    // leaves the defaults and says so in `message`.
    static bool readEditFile(QList<EditData>& models, QString* message,
                             const QString& fileName = QStringLiteral("editDatas.dat"));
    // Keeps an unreadable file as "<name>.damaged-<time>" before the first
    // save writes over it (O_OBoundedFile::keepAside): the name it is kept
    // under, or empty with `message`.
    static QString keepAside(const QString& fileName, QString* message);
    // The file's bytes of all models.
    static QByteArray compose(const QList<EditData>& models);
    // Writes all models; the old file stays whole when writing fails.
    static bool saveEditFile(const QList<EditData>& models, QString* message,
                             const QString& fileName = QStringLiteral("editDatas.dat"));
};
