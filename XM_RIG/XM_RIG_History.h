#pragma once
// The rig's history: every channel's values recorded into one file per
// channel per day ("./history/<day>/<area>区/<channel>路.dat") in a thread
// of its own, read back for the history window and written out as
// spreadsheet reports.

#include "O_OEndDeadline.h"
#include "XM_RIG_Device.h"

#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVector>

#include <functional>

class QDataStream;
class QFile;
class QThread;
class QTimer;

class XM_RIG_History : public QObject
{
    Q_OBJECT
public:
    struct SaveData {
        qint32 time = 0;
        qint32 flag = -1;
        qint32 value = 0;
    };
    using SaveList = QVector<SaveData>;

    struct DataStream {
        QFile* file = nullptr;
        QDataStream* stream = nullptr;
    };

    using Clock = std::function<QDateTime()>;

    static constexpr qint32 formatNumber = 200;
    static constexpr int recordSize = 12;
    static constexpr int areaCount = 16;
    static constexpr int keptByAge = 10;   // day folders kept at construction
    static constexpr int keptListed = 30;  // day folders kept by the start-up listing
    static constexpr int maxSheetRows = 1048576;

    // The clock and the save interval are seams for tests; the rig uses the
    // local clock and 3000 ms.
    explicit XM_RIG_History(QObject* parent = nullptr, Clock clock = Clock(), int saveInterval = 3000);
    ~XM_RIG_History() override;

    // Ends the history thread and hands the object back to the calling
    // thread, which may then delete it. Pending samples are written first.
    // The end of the program calls it too (O_OShutdown), within its one
    // bound: false when the thread did not end by `deadline` (a job of it
    // does not return; it is named on standard error): the object stays
    // with it then and must not be deleted.
    bool stopThread(QDeadlineTimer deadline = O_OEndDeadline::current());

    // A report's progress or result, to its message box: emitted as
    // excelMessage and shown in the box, in the order posted. Touches no
    // member, so the window may say a report's first word from its thread.
    void postMessage(const QString& text);
    // Said the moment a report's file is chosen: the history thread may
    // still be reading the day's files before it starts on the report.
    static QString writingText(const QString& fileName);
    // Whether a text posted for a report says that it failed.
    static bool isReportFailure(const QString& text);

    static QString dayName(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }
    static QString filePath(const QString& date, int area, int channel);
    // The folder of the day folders, "history" in the working folder.
    static QString folder();
    // Reads a channel file; false when it cannot be opened or has no magic.
    static bool readSamples(const QString& path, SaveList& samples);

    QDate currentDate;
    QMap<int, QMap<int, DataStream>> openFiles;
    QTimer* saveTimer = nullptr;
    QMap<int, QMap<int, SaveList>> pending;
    // Day name -> area -> channel -> samples; only the day last read holds
    // samples, the other days are names.
    QMap<QString, QMap<int, QMap<int, SaveList>>> loaded;

signals:
    void dirInfoChanged(const QStringList& days);
    void readedFile(const QString& date, int area, int channel, const XM_RIG_History::SaveList& samples);
    // Progress and result of a report, in the order posted to its message box.
    void excelMessage(const QString& text);
    // The first failure to write the records of a run of failures, and the
    // end of it, for the rig's message strip.
    void message(const QString& text);

public slots:
    void differentRegion(int index, bool is32, int reg, const XM_RIG_Device::ChannelValues& values);
    void save(int area, int channel, int flag, int value);
    void timeSave();
    void checkDir();
    void refreshDirInfo();
    void readFile(const QString& date, int area, int channel, bool notify);
    void tryReadFile(const QString& date);

    void saveWithExcel(const QString& fileName, const QString& date, int area, int channel);
    void saveWithExcelArea(const QString& fileName, const QString& date, int area);
    void saveWithExcelDay(const QString& fileName, const QString& date);
    void saveWithExcelAnalysisArea(const QString& fileName, const QString& date, int area);
    void saveWithExcelAnalysisDay(const QString& fileName, const QString& date);

private:
    void startInThread();
    void removeOldestByAge();
    void switchDay(const QDate& day);
    // Opens a channel's file of the day for appending, its folder made;
    // false after saying why.
    bool openChannel(int area, int channel);
    void writeFailed(const QString& path);
    bool keepsSample(int area, int channel, const SaveData& sample);
    // One value taken at `now`: a notification's values share the moment
    // it came, read once (a local-time read costs a look at the zone file).
    void saveAt(int area, int channel, int flag, int value, const QDateTime& now);
    // A channel's samples for a report: those loaded, else read from the
    // file without keeping them. False when there are none to be had.
    bool reportSamples(const QString& date, int area, int channel, SaveList& samples) const;
    void saveChannelSheets(const QString& fileName, const QString& date, int area, bool analysis);

    Clock clock;
    int saveInterval = 3000;
    QThread* historyThread = nullptr;
    // Left in a thread that did not end: no one may touch it any more.
    bool leftRunning = false;
    int endStop = 0;
    bool writeFailing = false;
    int lastStatus[areaCount][areaCount];
    qint32 lastCurrentTime[areaCount][areaCount]; // -1: no present current yet today
    qint32 lastMaximum[areaCount][areaCount];
    bool hasMaximum[areaCount][areaCount];
};

Q_DECLARE_METATYPE(XM_RIG_History::SaveData)
Q_DECLARE_METATYPE(XM_RIG_History::SaveList)
