#pragma once
// The one client of the process connected to the cloud broker. A 4G module
// with IMEI i sends on "$i/Send" and receives on "$i/Receive", so a device
// bound by IMEI has its requests published on the second topic and its
// replies read from the first.

#include "O_OMqtt2Client.h"

#include <QHash>
#include <QString>

class O_ODevice;

class O_OKvMqttClient2 : public O_OMqtt2Client
{
    Q_OBJECT
public:
    // Made on the first call, from any thread; lives in worker thread 0.
    static O_OKvMqttClient2* instance();

    explicit O_OKvMqttClient2(QObject* parent = nullptr);
    ~O_OKvMqttClient2() override;

    // Refused for a null device or an IMEI of fewer than 15 characters.
    void setKvMqttDv(O_ODevice* device, QString serialNumber, QString imei);
    void clearDeviceExcept(QString imei, QObject* device);
    void myMessageReceived(const QByteArray& message, const QMqttTopicName& topic) override;

    // Written only: subscribe topic -> the serial number bound last with it.
    QHash<QString, QString> serialNumbers;

signals:
    void signalIntensity(QString, QString);

private:
    void cloudSetUp();
};
