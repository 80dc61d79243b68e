#pragma once
// The group-settings window: up to 100 scene groups, each a set of boxes
// picked on the selection map and the scene settings written to all of
// them, kept in "multipleScene.dat" in the working directory, which the
// window names.

#include <QColor>
#include <QFuture>
#include <QList>
#include <QMap>
#include <QPair>
#include <QQuickWindow>
#include <QSet>
#include <QString>
#include <QTimer>

#include "O_ODelayedSave.h"
#include "O_OUnsavedEdits.h"

class MultipleChoice;
class MultipleScene;
class O_OListViewOld;
class O_OTextLeftAuto;
class QIODevice;

class MultipleSceneWindow : public QQuickWindow
{
    Q_OBJECT
public:
    using Selection = QMap<int, QMap<int, QMap<int, QSet<QString>>>>;
    using LampStates = QMap<int, QMap<int, QList<bool>>>;
    using Times = QList<QPair<QString, QString>>;

    // The window's title, also the caption of the button that opens it.
    static QString groupSettingsText();
    // The file's failures as the window says them, in the UI's language.
    static QString unreadableText(const QString& error);
    static QString keptAsText(const QString& kept);
    static QString notSavedText(const QString& error);
    // Where the groups are kept: the file's name is relative to the working
    // folder, said with its absolute path.
    static QString keptInText();

    class MultipleSceneData
    {
    public:
        Selection selection;
        LampStates lampStates;
        Times times;
        int sceneButton = 0;

        bool operator==(const MultipleSceneData& other) const
        {
            return selection == other.selection && lampStates == other.lampStates && times == other.times
                   && sceneButton == other.sceneButton;
        }
    };

    static constexpr int entryCount = 100;
    static constexpr quint32 fileMagic = 0xA0B0C0D0;
    static constexpr quint32 fileVersion = 0x00010000;
    static constexpr int streamVersion = 19;
    static const QString fileName;

    explicit MultipleSceneWindow(QWindow* parent = nullptr);
    ~MultipleSceneWindow() override;

    void send();
    // One box has finished its send sequence; `ok` false when a write of it
    // went unanswered or was refused.
    void sended(const QString& name, bool ok = true);
    void dataToUi();
    void uiToData();
    // Stores pending edits and writes the groups when anything changed
    // since the last write.
    void save(bool now = false);
    void read();
    // Blocks until the running file task has ended: the quit waits here so
    // that a write is never cut off.
    void waitForFileTasks();
    // What the last Send did, in the message line: a success in its own
    // colour, never in the warning's red.
    void showSendState(const QString& text, bool success = false);

    // The file layout, written and read by hand so that counts from a file
    // are checked before anything is allocated.
    // False, with what is wrong, for an entry past the bounds the reader
    // checks; nothing is written then.
    static bool writeTable(QIODevice* device, const QList<MultipleSceneData>& table, QString* error = nullptr);
    // False (and `table` untouched) on a wrong header or a damaged entry.
    static bool readTable(QIODevice* device, QList<MultipleSceneData>* table, QString* error);
    static QList<MultipleSceneData> emptyTable();

    int currentIndex = 0;
    O_OListViewOld* listView = nullptr;
    MultipleChoice* choice = nullptr;
    MultipleScene* scene = nullptr;
    int sendTotal = 0;
    int sendDone = 0;
    int sendFailed = 0;
    QTimer uiTimer;
    QList<MultipleSceneData> entries;
    // Changes stored into the table that are not in the file yet.
    bool unsaved = false;
    // The last read or write failure, empty when there was none; shown in
    // the window's message line.
    QString fileError;
    O_OTextLeftAuto* messageLine = nullptr;
    // keptInText(), below the message line.
    O_OTextLeftAuto* fileLine = nullptr;
    static constexpr int messageRowHeight = 26;
    // Between the window's right edge and the scene column: Send's frame
    // must not lie on the border.
    static constexpr int windowMargin = 10;
    // Light on the window's dark background: a dark red, and the default
    // black of the file line, could hardly be read there.
    static constexpr QColor warningColor{0xFF, 0x6B, 0x6B};
    static constexpr QColor successColor{0x23, 0xD1, 0x17};
    static constexpr QColor noteColor{0xC8, 0xCD, 0xD2};
    // The file on disk could not be read: it is kept aside before the
    // first write replaces it.
    bool readFailed = false;

signals:
    void fileTaskFinished();

private slots:
    void switchEntry();

private:
    void createUi();
    void readDone(const QList<MultipleSceneData>& table, const QString& error, bool found);
    void writeDone(const QString& error, const QString& kept);
    void showFileError(const QString& text);

    QFuture<void> fileTask;
    // The groups' edit, answered for at the end: noted by the file task,
    // once the pending save has run and its task ended.
    O_OUnsavedEdits::Texts edits{this, [this] {
        saveTimer.flush();
        waitForFileTasks();
    }};

public:
    // The write to the file, 3 minutes after the panel was stored; flushed
    // when the window goes and when the program quits. The last member: its
    // own flush, as it goes, still finds every other one.
    O_ODelayedSave saveTimer{nullptr};
};
