#pragma once
// The HC25 WiFi module's AT-command dialogue over a serial port: puts the
// module into local control, reads its MAC and, on Set, writes its access
// point, station network, MQTT socket to the cloud broker, client id and
// topics, then resets it. Lives in worker thread 0 with its link; the page
// reaches it by queued calls only.

#include "O_ODeviceModbusPlus.h"

#include <QByteArray>
#include <QHash>
#include <QString>

class O_OSender;

class WifiHC25Device : public O_ODeviceModbusPlus
{
    Q_OBJECT
public:
    // Request codes of the dialogue's steps, beyond the named codes.
    enum Step {
        EnterLocal = 110,
        Reset = 112,
        ReadMac = 113,
        WorkMode = 114,
        AccessPoint = 115,
        Station = 116,
        Socket = 117,
        SubQos = 118,
        PubQos = 119,
        ClientId = 120,
        UserName = 121,
        UserPassword = 122,
        SubTopic = 123,
        PubTopic = 124
    };

    static const QByteArray readyText;
    static constexpr int macLength = 12;
    // "OK\r\nMAC=" and the twelve MAC characters.
    static constexpr int macReplySize = 20;

    explicit WifiHC25Device(QObject* parent = nullptr);
    // The step records go back to the pool, off whatever link still lists them.
    ~WifiHC25Device() override;

    void doning(int step);
    void set();

    void createCondition() override;
    void dealWithDatas() override;
    void overtimeOccurred(O_OSender* request);

    // Set by queued calls from the page, with copies of its fields.
    void setWifiName(const QByteArray& name);
    void setWifiPassword(const QByteArray& password);
    // For tests: how long each step waits for its reply (3000 ms by default).
    void setStepTimeout(int ms);
    // The same for one step alone.
    void setStepTimeout(Step step, int ms);

    // The cloud broker as the module's socket takes it.
    static QByteArray brokerAddress();
    static QByteArray brokerPort();
    // The command a step sends with the current fields and MAC.
    QByteArray command(int step) const;
    // Why the fields cannot go into the module's commands; empty when they can.
    QString refusal() const;

    QByteArray wifiName;
    QByteArray wifiPassword;
    QByteArray mac;

signals:
    // The MAC travels with the signal: the page never reads the device's members.
    void macChanged(const QString& mac);
    void message(const QString& text);

private:
    void startRule(bool isConnected);
    void dealWithMac();
    void queueRun();

    QHash<int, O_OSender*> steps;
};
