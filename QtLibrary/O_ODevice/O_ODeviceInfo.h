#pragma once
// What a controller driver knows about the controller it talks to.

#include <QObject>
#include <QString>
#include <QVersionNumber>

class O_ODeviceInfo : public QObject
{
    Q_OBJECT

public:
    enum DeviceType { Unknow = 0, PLC = 1, Air724 = 2 };
    Q_ENUM(DeviceType)

    // The same values as O_ODevice::CommunicationMode.
    enum CommunicationMode {
        SerialPortSearch = 1,
        TCP,
        WiFi,
        WiFiRouter,
        SerialPortPoint,
        Mqtt,
        Mqtt4G,
        Mqtt4GPLC,
        Mqtt4GModbus,
        MqttLanPLC
    };
    Q_ENUM(CommunicationMode)

    explicit O_ODeviceInfo(QObject* parent = nullptr);

    // type-versionText(model), for the driver's messages.
    QString mergeInformation() const;

    DeviceType deviceType = Unknow;
    // The link the driver was made for, set by its creator and never changed
    // by the driver.
    CommunicationMode communicationMode = SerialPortPoint;
    QString model;
    QString type;
    QString uniqueId;
    QString versionText;
    // Firmware before the controller reports its own.
    QVersionNumber version{3, 2};
};
