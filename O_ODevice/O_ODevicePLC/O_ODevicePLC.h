#pragma once

#include "O_ODeviceUi.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QString>
#include <QVector>

#include <functional>

class O_OPLC;
class QTimer;

// The older controller device: what every controller link needs beside the
// controller frames. The program password and its prompt, the firmware
// packets with their progress, the task-enable flags and the program
// annotations kept in the controller's user-data registers, and the force
// run. Lives in the GUI thread with its link; the program document it takes
// the annotations from lives in worker thread 0 and is asked by queued
// calls, its answer queued back.
class O_ODevicePLC : public O_ODeviceUi
{
    Q_OBJECT
public:
    // Waits of the device in ms; tests shorten them.
    struct Intervals {
        int forceRunWatchdog = 10000; // silence after a download or upload data
        int forceRunDelay = 2000;     // forceRun() to the force-run frame
        int forceRunRepeat = 1200;    // the force run written again, unanswered
        int forceRunPass = 1500;      // an unanswered force run is passed over
        int afterUserData = 300;      // the user-data read to the upload
        int pendingDelay = 200;       // an identification to the waiting operation
        int uploadChunk = 1000;       // WiFi: a chunk that stopped arriving
    };

    explicit O_ODevicePLC(QObject* parent = nullptr);

    quint32 userDataVersion = 1;
    quint16 userDataPages = 0;
    QByteArray userDataDigest;
    QJsonDocument userDataDocument;
    int taskType = 67;
    bool screenIsOpened = true;
    QList<ushort> taskDefault = QVector<ushort>(65, 0).toList();
    int packCount = -1;
    int currentPack = 0;
    QTimer* forceRunTimer = nullptr;
    QString password;

    Intervals waits;
    void setIntervals(const Intervals& intervals);

    QList<Senders*> getSender(int code) override;
    bool doing(int code) override;
    void dealWithDatas() override;
    void createCondition() override;
    void dealWithModbus03() override;
    void dealWithModbus06() override {}
    void dealWithModbus10() override {}
    void setDeviceTypeRawData(const QString& hex) override;

    void firmwareUpdate(const QList<QByteArray>& packets);
    void forceRun();
    // False, password unchanged and the user told, unless the two entries
    // hold twelve decimal digits in all.
    bool textToPassword(const QString& first, const QString& second);
    void passwordError(const QString& message);

    // Writes the program annotations (first asking the program document for
    // them), then runs `then`, also when nothing was written.
    void writeUserData(const std::function<void()>& then = {});
    // The user-data write for a block (CR LF appended) and digest; empty,
    // and the user told, when it cannot be written.
    QList<Senders*> userDataWrite(const QByteArray& block, const QByteArray& digest);

    // A line for the bottom message window, in the application's message
    // mode, or of the given type.
    void say(const QString& text, int type = -1) const;
    static O_OPLC* page();

signals:
    void screenIsOpenedChanged();
    void taskDefaultChanged();
    void currentPackChanged();
    void firmwareShowMessage(QString message);

protected:
    Senders* request(int code, const QByteArray& frame, QVariant* variant = nullptr) const;
    // The code the password prompt's OK repeats.
    int refusedOperation = -1;
    bool promptConnected = false;

private:
    void dealWithFirmware();
    void userDataRead();
    // The user-data block taken from the document at the last write.
    QByteArray lastBlock;
    QByteArray lastDigest;
    // Pages of a user-data read, in the order they were asked for.
    QByteArray pagesRead;
    int pagesLeft = 0;
};

// The serial variant for the control monitor's output grid: a watchdog of
// its own that says "offline" once, as the base does, not at every tick.
class O_ODevicePLC_Modbus : public O_ODevicePLC
{
    Q_OBJECT
public:
    explicit O_ODevicePLC_Modbus(O_ODeviceBase::CommunicationMode mode, QObject* parent = nullptr);
    ~O_ODevicePLC_Modbus() override;
};
