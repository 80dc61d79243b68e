#pragma once

#include "O_OComAdminBase.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QTimer;
class QVariant;

// The controller-protocol handler of one first-generation link: identifies
// the controller, runs the user's operations (download, upload, force run,
// format, restart, clock, firmware) as requests of its queue, reads their
// replies, paces an upload and retries a refused password once. Register
// replies of the monitor are decoded in O_OComAdminModbus.cpp. Reports and
// program data go through the one older data object; the handler lives in
// its link's thread, which is that object's (the GUI thread).
class O_OComAdmin : public O_OComAdminBase
{
    Q_OBJECT
public:
    explicit O_OComAdmin(QObject* parent = nullptr);
    ~O_OComAdmin() override;

    bool isPasswordRetry = false;
    // An O_OComAdminBase::NameType code run once the controller has
    // identified itself; 0 = none.
    int pendingOperation = 0;
    // Empty, or the 24 digits laid over a frame's password area.
    QString password;
    QTimer* downLoadTimer = nullptr;
    QTimer* upLoadTimer8266 = nullptr;
    // Where the upload block in hand began in the receive text.
    int blockMark = 0;
    // The open program was kept beside its file for the upload under way.
    bool uploadCopyKept = false;

    // Set by the owner of a Wi-Fi direct link: the controller sends an
    // upload in blocks and waits for "OK" after each (or "ERR" to send it
    // again). A serial link streams unpaced.
    bool pacedUpload = false;

    // Waits in ms; tests shorten them.
    int downloadWatchdog = 50000;
    int downloadStep = 150;
    int uploadEndDelay = 2000;
    int uploadBlockWait = 1000;

    void initPLC();
    void operationPLC(int code);
    void checkDevice() override;
    void setDeviceTypeRawData(QString raw) override;
    QString mergeInformation() const;
    void setIsOnline(bool online);
    void checkOnline() override;
    void passwordError(const QString& message);
    void dealWithDownLoad();
    void taskDataProcessing();
    void dealWithPLCModbus();

    // The firmware update of one handler: the queue is cleared, then one
    // request per packet. The caller hands a copy of its packet list, so a
    // file opened meanwhile does not change what this update sends.
    void writeFirmware(const QList<QByteArray>& packets);

    // The slots of the numbering in force (the data object's): 66 and 65
    // under numbering 67, 22 and 21 under 23.
    int menuSlot() const;
    int lastTask() const;

    // The Stop of a download, a pulled cable and a firmware update clear the
    // queue: a download whose images go with it ends there.
    using O_OComAdminBase::sendersClear;
    void sendersClear(int name) override;
    void popAndWrite() override;
    // The monitor's reads repeat from their first turn: one that goes
    // unanswered (the controller away as the monitor opens) is asked again,
    // so the tab is read once the controller is back.
    bool repeats(const Sender* request) const override;

    bool pretreatment() override;
    bool createCondition() override;
    void dealWithDatas() override;
    bool dealWithModbus01() override { return false; }
    bool dealWithModbus02() override { return false; }
    bool dealWithModbus03() override { return false; }
    bool dealWithModbus05() override { return false; }
    bool dealWithModbus06() override { return false; }
    bool dealWithModbus0F() override { return false; }
    bool dealWithModbus10() override { return false; }
    void operationNext(int) override {}

public slots:
    void slot_upLoadTimer8266();

signals:
    void downLoadCompleted();
    // The value a confirmed write-all-outputs request wrote.
    void allOpen(int status);

private:
    void queueFrame(int kind, const QString& hex, QVariant* task = nullptr);
    void downloadCurrent();
    void downloadTables(int code);
    void say(const QString& text);
    void writeRaw(const QByteArray& bytes);
    void switchNumbering(int numbering);
    void dealWithFormatOrRestart(const QString& ok, const QString& badCheck, const QString& head);
    void dealWithFirmware();
    bool takeUploadImage();
    void paceUpload();
    void stopUpload();
    void endRequest();
    // An image of a download of several images still waits in the queue.
    bool imageQueued() const;
    // The one end of a download of several images, however it ends: the
    // watchdog stops and the page's Stop is hidden, once.
    void finishDownload();
    // An unanswered request is said in the data object's messages, in the
    // words of the operation it belongs to.
    void sayUnanswered(int kind);
    QString taskNumberText(int task) const;

    // Packets of the update in hand; -1 before one was handed in.
    int firmwareCount = -1;
    // The upload whose block the paced wait is for.
    quint64 m_pacedUpload = 0;
    // A download of several images is under way and the page has not been
    // told of its end yet.
    bool m_downloadOpen = false;
};
