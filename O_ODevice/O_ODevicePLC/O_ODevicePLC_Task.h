#pragma once

#include "O_ODevicePLC.h"

#include <QList>
#include <QString>

class O_OSerialPort;
class QTimer;

// The older controller device that programs the controller of the PLC page:
// downloads and uploads the program (task tables and settings menu),
// formats, restarts, switches the LCD, sets the clock and identifies the
// controller over one priority group of a serial, WiFi or 4G cloud link.
// Every operation enters through doing() with a request code.
class O_ODevicePLC_Task : public O_ODevicePLC
{
    Q_OBJECT
public:
    explicit O_ODevicePLC_Task(QObject* parent = nullptr);
    ~O_ODevicePLC_Task() override;

    O_OSerialPort* searchSerialPort = nullptr;
    bool downloading = false;
    QTimer* uploadTimer = nullptr;
    int acceptedUploadLength = 0;

    void setDeviceTypeRawData(const QString& hex) override;
    void checkOnline() override;
    QList<Senders*> getSender(int code) override;
    bool doing(int code) override;
    void dealWithDatas() override;
    bool pretreatment() override;
    void createCondition() override;
    void setCommunicationMode(CommunicationMode mode) override;

    void conncectPriorityGroup();
    // Nine settings at 115200 for the serial search of `portName`: 8N1,
    // 8O1, 8E1, 7N2, 7O2, 7E2, 8N2, 8O2, 8E2.
    void addCom(const QString& portName);
    void slot_upLoadTimer8266();
    void dealWithDownLoad();
    void taskDataProcessing();

    // The number the program's settings menu has as image: 66 under
    // numbering 67, else 22.
    int menuSlot() const;
    int programTaskType() const;

signals:
    void downloadingChanged();
    void toDo(int nameType);

private:
    void setDownloading(bool value);
    bool downloadCurrent();
    bool downloadMany(int code);
    void identified();
    void foundBySearch();
    void runPending(int pending);
    void offline();
    void dealWithStatus(const QString& done, const QString& checkCode);
    void dealWithScreen();
    bool takeImage();
    void writeToLink(const QByteArray& bytes);
    bool onNetworkLink() const;
    void showTask(int task) const;
    QList<Senders*> imagesFor(int code, bool* failed);
    void watchWrites();
    void writeTimedOut(Senders* sender);

    // Set while a force run is written and unanswered; its repeat and its
    // passing check that it is still theirs.
    quint64 forceRunSerial = 0;
    bool forceRunOpen = false;
};
