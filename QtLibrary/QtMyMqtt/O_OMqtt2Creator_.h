#pragma once

#include "O_OMqttReconnection.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

class QMqttClient;
class O_ODeviceBase;

// The one router between the cloud broker and the channels of the older
// device stack: it owns a plain MQTT client in its own (the older stack's)
// thread, makes a device for each 4G module it is given and keeps it by
// IMEI, subscribes every channel at each connection and hands each message
// to the channel whose send topic it came on. Made on first use by the
// first channel; never deleted.
class O_OMqtt2Creator_ : public QObject, public O_OMqttReconnection
{
    Q_OBJECT
public:
    // Modules expect a router that comes back this soon.
    static constexpr int reconnectMs = 3000;

    // The PLC task device lives above this library (it needs the PLC page);
    // its library hands the router the way to make one.
    using DeviceMaker = O_ODeviceBase* (*)();
    static void setPlcTaskMaker(DeviceMaker maker);

    static O_OMqtt2Creator_* instance();

    QMqttClient* client = nullptr;
    QMap<QString, O_ODeviceBase*> devices;
    O_ODeviceBase* pointedDevice = nullptr;

    void init() {}
    void createMqtt();
    // type 7: a PLC task device, 8: a Modbus device; other types: null.
    O_ODeviceBase* addToMqtt(int type, const QString& imei, const QString& password, const QString& name);
    void pointTheDevice(const QString& imei);

signals:
    void pointDeviceChanged();

public slots:
    void write(const QString& publishTopic, const QByteArray& data);

private:
    O_OMqtt2Creator_() = default;
    ~O_OMqtt2Creator_() override = default;

    bool isConnected() const;
    void subscribeAll(bool onlyUnverified);
    void route(const QByteArray& message, const QString& topic);
    O_ODeviceBase* makeDevice(int type) const;
    void forget(O_ODeviceBase* device);
};
