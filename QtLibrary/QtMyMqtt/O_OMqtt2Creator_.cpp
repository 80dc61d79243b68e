#include "O_OMqtt2Creator_.h"

#include "O_ODeviceUi.h"
#include "O_OMqtt24G.h"
#include "O_OMqttCloud.h"
#include "QMqttClient.h"

#include <QPointer>

namespace {
O_OMqtt2Creator_::DeviceMaker plcTaskMaker = nullptr;
}

void O_OMqtt2Creator_::setPlcTaskMaker(DeviceMaker maker)
{
    plcTaskMaker = maker;
}

O_OMqtt2Creator_* O_OMqtt2Creator_::instance()
{
    static O_OMqtt2Creator_* router = new O_OMqtt2Creator_;
    return router;
}

bool O_OMqtt2Creator_::isConnected() const
{
    return client && client->state() == QMqttClient::Connected;
}

void O_OMqtt2Creator_::createMqtt()
{
    if (client)
        return;
    // A plain client: it runs in this (the older stack's) thread, where the
    // channels are.
    client = new QMqttClient;
    client->setHostname(O_OMqttCloud::brokerHost());
    client->setPort(O_OMqttCloud::brokerPort());
    client->setClientId(O_OMqttCloud::newClientId(QStringLiteral("mkr-")));
    setClientInterval(reconnectMs);
    // While connected, a tick verifies what is still unverified.
    createReconnectTimer(client, [this] {
        if (isConnected())
            subscribeAll(true);
    });
    followConnection(client, [this] { subscribeAll(false); });
    connect(client, &QMqttClient::messageReceived, this,
            [this](const QByteArray& message, const QMqttTopicName& topic) { route(message, topic.name()); });
    client->connectToHost();
}

void O_OMqtt2Creator_::subscribeAll(bool onlyUnverified)
{
    // A channel's start may make or replace devices: walk a copy.
    const QMap<QString, O_ODeviceBase*> copy = devices;
    for (O_ODeviceBase* device : copy) {
        QPointer<O_OMqtt24G> channel = device ? device->mqtt4G : nullptr;
        if (!channel || !devices.values().contains(device))
            continue;
        if (onlyUnverified && (channel->verificationState != 0 || channel->isVerified()))
            continue;
        client->subscribe(QMqttTopicFilter(channel->sendTopic), 0);
        channel->firstConnected();
    }
}

void O_OMqtt2Creator_::route(const QByteArray& message, const QString& topic)
{
    for (O_ODeviceBase* device : qAsConst(devices)) {
        O_OMqtt24G* channel = device ? device->mqtt4G : nullptr;
        if (channel && channel->sendTopic == topic) {
            channel->dealWithData(message);
            return;
        }
    }
}

void O_OMqtt2Creator_::write(const QString& publishTopic, const QByteArray& data)
{
    // Without a connection there is no one to take it; the channel holds
    // its request until the module accepts it after the next connection.
    if (isConnected())
        client->publish(QMqttTopicName(publishTopic), data, 0, false);
}

O_ODeviceBase* O_OMqtt2Creator_::makeDevice(int type) const
{
    switch (type) {
    case O_ODeviceBase::Mqtt4GPLC:
        return plcTaskMaker ? plcTaskMaker() : nullptr;
    case O_ODeviceBase::Mqtt4GModbus:
        return new O_ODeviceUi;
    default:
        return nullptr;
    }
}

// A replaced device would still publish its requests and verify its module
// on a topic the router no longer routes: it goes.
void O_OMqtt2Creator_::forget(O_ODeviceBase* device)
{
    if (!device)
        return;
    if (device->mqtt4G)
        disconnect(device->mqtt4G, nullptr, this, nullptr);
    if (pointedDevice == device)
        pointedDevice = nullptr;
    device->deleteLater();
}

O_ODeviceBase* O_OMqtt2Creator_::addToMqtt(int type, const QString& imei, const QString& password,
                                           const QString& name)
{
    if (!client)
        createMqtt();
    O_ODeviceBase* device = makeDevice(type);
    if (!device)
        return nullptr;
    O_ODeviceBase* earlier = devices.value(imei);
    devices.insert(imei, device);
    if (earlier != device)
        forget(earlier);
    device->newMqtt4G(O_ODeviceBase::CommunicationMode(type), imei, password, name);
    O_OMqtt24G* channel = device->mqtt4G;
    if (isConnected() && channel && !channel->sendTopic.isEmpty()) {
        client->subscribe(QMqttTopicFilter(channel->sendTopic), 0);
        channel->firstConnected();
    }
    return device;
}

void O_OMqtt2Creator_::pointTheDevice(const QString& imei)
{
    O_ODeviceBase* device = devices.value(imei);
    if (!device || !device->inherits("O_ODevicePLC_Task"))
        return;
    device->setCommunicationMode(O_ODeviceBase::Mqtt4GPLC);
    if (pointedDevice == device)
        return;
    pointedDevice = device;
    emit pointDeviceChanged();
}
