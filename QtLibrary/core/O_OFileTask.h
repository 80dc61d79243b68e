#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QtMyFile;

// The task-file operations of the older QML file views (program list, trash
// list, add dialog), which call them on an object named "o_oFileTask". Each
// operation is the document operation of QtMyFile on the user data folder
// and its "Trash" sub-folder, with this object's own selection.
class O_OFileTask : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString absoluteFileName READ getAbsoluteFileName WRITE set_absoluteFileName NOTIFY absoluteFileNameChanged)
    Q_PROPERTY(QString currentFileName READ getCurrentFileName WRITE setCurrentFileName NOTIFY currentFileNameChanged)
    Q_PROPERTY(QString selectFileName READ getSelectFileName WRITE setSelectFileName NOTIFY selectFileNameChanged)
    Q_PROPERTY(QString trashFileName READ getTrashFileName WRITE setTrashFileName NOTIFY trashFileNameChanged)
public:
    // The older data object (O_ODataAdmin, above this library), which says
    // so when it is made; a new task file tells it its numbering.
    static QPointer<QObject> dataAdmin;

    O_OFileTask();
    ~O_OFileTask() override;

    QString absoluteFileName = QStringLiteral("");
    QString currentFileName;
    QString selectFileName;
    QString trashFileName;

    QString getAbsoluteFileName() const { return absoluteFileName; }
    QString getCurrentFileName() const { return currentFileName; }
    QString getSelectFileName() const { return selectFileName; }
    QString getTrashFileName() const { return trashFileName; }
    // Plain stores: the views emit the change signals themselves.
    void setCurrentFileName(const QString& value) { currentFileName = value; }
    void setSelectFileName(const QString& value) { selectFileName = value; }
    void setTrashFileName(const QString& value) { trashFileName = value; }

    Q_INVOKABLE bool checkFileNameIsValid(QString fileName);
    Q_INVOKABLE QStringList allFileNameInDir();
    Q_INVOKABLE QStringList allTrashNameInDir();
    Q_INVOKABLE bool contains(QString fileName);
    Q_INVOKABLE bool fileAdd(QString fileName, int taskType);
    // Opens currentFileName; its path becomes absoluteFileName.
    Q_INVOKABLE bool fileOpen();
    // Deletes trashFileName from the trash.
    Q_INVOKABLE bool fileDelete();
    // Moves selectFileName to the trash.
    Q_INVOKABLE bool moveToTrash();
    // Moves trashFileName back from the trash.
    Q_INVOKABLE bool moveToRestore();
    // Copies selectFileName beside itself as "name(n)".
    Q_INVOKABLE bool fileBackup();

    QStringList allNameInDir(const QString& dir);
    bool moveFile(QString& from, QString& to, bool removeSource);
    void createLink();
    // Writes the open program (absoluteFileName).
    bool fileSave(const QString& text);

signals:
    void absoluteFileNameChanged();
    void currentFileNameChanged(QString currentFileName);
    void selectFileNameChanged(QString selectFileName);
    void trashFileNameChanged(QString trashFileName);

public slots:
    void set_absoluteFileName(QString value);

private:
    // The document operations on the user data folder, with this object's
    // selection handed over for each call.
    QtMyFile& files();
    std::unique_ptr<QtMyFile> documents;
};
