#pragma once

#include "O_ODeviceInfo.h"
#include "O_ODeviceModbusPlus.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>

#include <functional>

class O_OPLCDevice;
class O_OSender;
class O_OTaskTableModel;
class QTimer;

// The driver of one PLC-Plus controller on one link (serial port, WiFi-direct
// TCP, cloud). Every operation the programming page asks for enters through
// doing(); the requests come from getSender(); the replies come back through
// pretreatment(), createCondition() and dealWithDatas().
//
// It lives in worker thread 0 with its link and the program document; the
// task tables, the tool bar and the password prompt live in the GUI thread
// and get copies through queued calls. Callers reach it the same way.
class O_ODevicePLCPlus : public O_ODeviceModbusPlus
{
    Q_OBJECT
public:
    // Waits of the driver, in ms. Tests shorten them; the defaults are the
    // controller's.
    struct Intervals {
        int identifyDelay = 100;      // after a link is bound
        int identifyAnswer = 3000;    // the identification's answer
        int forceRunWatchdog = 10000; // silence after a download or upload data
        int forceRunDelay = 2000;     // forceRun() to the force-run command
        int forceRunRepeat = 1200;    // the bare repeat of firmware 5.6
        int forceRunPass = 1500;      // passing over an unanswered force run
        int upgradeClose = 500;       // last firmware packet to "upload finish"
        int downloadDelay = 250;      // before each image of several tasks
        int downloadCurrentDelay = 100; // before the image of the shown task
        int chunkTimeout = 50;        // an image chunk that gets no answer
        int chunkDelay = 1;           // before each image chunk but the last
        int uploadBlock = 1000;       // WiFi: a block that stopped arriving
        int packetTimeout = 4000;     // a firmware packet's answer
        int packetDelay = 200;        // before each firmware packet
        int afterUserData = 300;      // the annotations read to the upload they came for
        int commandAnswer = 3000;     // a format, restart or LCD command's answer
        int userDataDelay = 30;       // before each request of the user-data block
        int monitorLoop = 481;        // the monitor's poll of the running tasks
        // The acknowledgement of a whole image on the network links, or of
        // its last chunk. A chunk that waits less is one of the others: the
        // driver tells them apart by this, so setIntervals() keeps
        // chunkTimeout below it and the serial waits at or above it.
        int imageAck = 3000;
        int imageWrite = 4000;        // serial: the shown task's image at 115200 baud
        int imagesWrite = 4500;       // serial: each image of several tasks
    };

    static constexpr int runningTimeCount = 65;
    static constexpr int maxPacketResends = 3;

    explicit O_ODevicePLCPlus(QObject* parent = nullptr);
    ~O_ODevicePLCPlus() override;

    void setIntervals(const Intervals& intervals);
    const Intervals& intervals() const { return waits; }

    // ---- operations
    int doing(int code);
    // Asks the controller to identify itself and runs `code` (download,
    // upload) from its answer, with the steps its firmware needs first.
    // Callable from any thread: it runs in this driver's.
    void runAfterIdentification(int code);
    QList<O_OSender*> getSender(int kind);

    // ---- program password
    // True when the two texts hold 12 decimal digits in all; then each digit
    // becomes one byte 00 to 09 of the password area. Anything else is
    // refused with a message and leaves the password as it was.
    bool textToPassword(const QString& first, const QString& second);
    void passwordError(const QString& message);
    // The prompt's answer, handed over from the GUI thread: the button text
    // and the texts of its two fields.
    void passwordAnswered(const QString& button, const QString& first, const QString& second);

    // ---- identification
    // Parses the information frame (as hex digits); false, and nothing
    // changed, unless it holds exactly four lines.
    bool setDeviceInfo(const QString& hex);

    void forceRun();
    // The user stops a download: this driver's requests leave the link
    // (other devices on it go on) and the download state ends.
    void stopDownload();
    void slot_upLoadTimer8266();
    void taskDataProcessing();
    void setTaskControl(int task, bool enable);
    // Queues one Upgrade request per packet (a copy the page hands over).
    void firmwareUpdate(const QList<QByteArray>& packets);

    // ---- link hooks and polling
    void conncectPriorityGroup();
    void getRunningTime(int task);
    void clearRunningTime();

    // ---- device hooks
    void dealWithDatas() override;
    bool pretreatment() override;
    void createCondition() override;
    void dealWithModbus03() override;
    void dealWithModbus06() override;
    void dealWithModbus10() override;

    // Gives every table a copy of the annotation document on the table's own
    // thread: the tables belong to the GUI thread, this driver to the worker.
    void annotationsToTables(const QMap<int, O_OTaskTableModel*>& tables) const;

    // Set by the owner of a serial driver: binds the driver's port back to
    // the owner when another page took it. True when the user was told (the
    // renewal is under way); the operation is then not sent, and one waiting
    // in nextTodo runs once the controller has identified itself again.
    std::function<bool()> linkRenewal;

    O_ODeviceInfo deviceInfo;
    int taskType = 67;
    QString password;
    int nextTodo = -1;
    int acceptedUploadLength = 0;
    QJsonDocument annotationDocument;
    QTimer* forceRunWatchdog = nullptr;
    bool downloading = false;
    bool screenIsOpened = true;
    int upgradeCounter = 0;
    int currentPack = 0;
    QList<O_OSender*> upgradeSenders;
    QHash<int, O_OSender*> prebuiltSenders;
    QList<O_OSender*> runningTimeSenders;
    QTimer* uploadTimer = nullptr;
    QList<quint16> taskDefault;
    quint32 userDataVersion = 1;
    quint16 userDataPages = 0;
    QByteArray controllerDigest;

signals:
    void downloadingChanged();
    void screenIsOpenedChanged();
    void taskDefaultChanged();
    void currentPackChanged();
    void firmwareShowMessage(const QString& message);

private:
    // Hands a request to the link, or back to the pool when there is none:
    // a record no link will ever return must not be lost.
    void queue(O_OSender* sender, bool now);
    bool isInnerChunk(const O_OSender* sender) const;
    QList<O_OSender*> userDataWriteList();
    O_OSender* plcSender(int kind, const QByteArray& data, int timeout = -1, int delay = -1);
    QByteArray withPassword(QByteArray frame, int at) const;
    bool versionAtLeast(int major, int minor) const;
    bool onNetworkLink() const;
    O_OPLCDevice* document() const;
    int shownTask() const;

    void linkChanged(bool isConnected);
    void uploadOne();
    void monitor();
    void debugStep(int code);
    void identified();
    void identificationFailed();
    void runPending(int pending);
    QString linkLabel() const;
    void report(const QString& text) const;

    bool uploadInFlight() const;
    void watchdogExpired();
    void keepCopyOnce(O_OPLCDevice* doc);
    void takeTaskImage(int task, const QByteArray& image, int lastTask, bool network);
    void takeMenuImage(const QByteArray& image, int pageType, bool network);
    void showFirstFilledTask(const QMap<int, O_OTaskTableModel*>& tables, int lastTask);
    void parseAnnotations();
    void annotationsDone();
    void upgradeTimedOut(O_OSender* sender);
    void download(int code);
    int lineBaudRate() const;
    QList<O_OSender*> imageSenders(int code, const QString& text, int task);
    void queueDownload(int code, const QList<QPair<int, QString>>& images, bool failed, int pageType);
    void endDownloading();
    // A task of a download of several tasks was answered (or not): the
    // last one gives the download's one closing line.
    void downloadTaskEnded(int task, bool written);
    void clearOwnRequests();
    void dispatchReply();
    void dealWithDownLoad();
    void dealWithMonitor();
    void dealWithRunningTime();
    void dealWithStatusReply();
    void dealWithDebug();
    void dealWithUpgrade();
    bool upgradeStillQueued() const;

    void writeAfterHook(O_OSender* sender);
    void overtimeHook(O_OSender* sender);

    Intervals waits;
    // Bumped at every binding change, so a wait started for an earlier link
    // does nothing on a later one.
    quint64 bindGeneration = 0;
    // The operation the controller refused for its password, repeated when
    // the user answers the prompt with OK.
    int refusedOperation = -1;
    bool awaitingPassword = false;
    bool handlingReply = false;
    // The tasks of a download of several tasks still unanswered, in order,
    // and how many were written: for the closing line, or for the task it
    // stopped at when the link goes.
    int downloadKind = 0;
    QList<int> downloadTasks;
    int downloadWritten = 0;
    int downloadTotal = 0;
    // Set when a user-data read takes the place of an upload (firmware 5.3
    // to 5.6): the read starts the upload, and that upload's menu image
    // reads nothing again. Cleared when the upload ends.
    bool uploadAfterRead = false;
    // When an operation without a link was last reported.
    QElapsedTimer noLinkReported;
    static constexpr int noLinkReportGapMs = 2000;
    // The open program file was copied for the upload in flight.
    bool uploadCopyKept = false;
    int userDataPagesRead = 0;
    QSet<int> acknowledgedPackets;
    QHash<int, int> packetResends;
    QByteArray userDataBlock;
    quint64 forceRunWrites = 0;
};
