#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QtComAdmin;
class O_ODeviceBase;

// The cloud channel of one device of the older stack behind a 4G module: it
// owns the device's request administrator and publishes what its groups
// write to the module's receive topic. Made by the device when it switches
// to a cloud mode, with the device as parent.
class O_OMqtt24G : public QObject
{
    Q_OBJECT
public:
    explicit O_OMqtt24G(QObject* parent = nullptr);

    QString imei;
    QString name;
    QString password;
    int verificationState = 0; // 0 not verified, 1 password sent, 2 verified
    QString version;
    QString sendTopic;    // the module publishes here
    QString receiveTopic; // the channel publishes here
    QString verifiedTopic;
    QString signalIntensity;
    int online = 0;
    QtComAdmin* qtComAdmin = nullptr;

    void init();
    // Binds the device to group 0 of this channel's administrator.
    void setDevice(O_ODeviceBase* device);
    void setImei(const QString& imei);
    void setMqttInfo(const QString& imei, const QString& password, const QString& name);
    QString mergeInformation() const;

signals:
    void write(QString publishTopic, QByteArray data);
    void signalIntensityChanged();
    void onlineChanged();
};
