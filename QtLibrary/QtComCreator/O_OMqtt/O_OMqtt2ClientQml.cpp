/*
 * Carries calls from QML over to the thread of an MQTT client. The device behind the QML face is
 * looked up in the caller's thread and held by a guarded pointer, so one deleted before the call
 * runs reaches the client as null.
 */
#include "O_OMqtt2ClientQml.h"

#include "O_ODevice.h"
#include "O_ODeviceQml.h"
#include "O_OMqtt2Client.h"

#include <QMetaObject>
#include <QPointer>

namespace {

QPointer<O_ODevice> frontedDevice(QObject* dvQml)
{
    auto* face = qobject_cast<O_ODeviceQml*>(dvQml);
    return face ? face->device : QPointer<O_ODevice>();
}

template<typename Call>
void post(O_OMqtt2Client* client, QObject* dvQml, Call call)
{
    // A null face is ignored, but an object of another type is still posted, with a null device.
    if (!dvQml)
        return;
    const QPointer<O_ODevice> device = frontedDevice(dvQml);
    // Runs at once when the caller is already in the client's thread, and is queued otherwise.
    QMetaObject::invokeMethod(client, [client, device, call] { call(client, device.data()); }, Qt::AutoConnection);
}

}

O_OMqtt2ClientQml::O_OMqtt2ClientQml(O_OMqtt2Client* client, QObject* parent)
    : QObject(parent)
    , mqttClient(client)
{
}

O_OMqtt2ClientQml::~O_OMqtt2ClientQml()
{
    // Calls posted earlier stand before the deletion in the client's event queue.
    mqttClient->deleteLater();
}

void O_OMqtt2ClientQml::addDevice(QObject* dvQml, QString subscribeTopic, QString publishTopic, uchar qos)
{
    post(mqttClient, dvQml, [subscribeTopic, publishTopic, qos](O_OMqtt2Client* client, O_ODevice* device) {
        client->addDevice(device, subscribeTopic, publishTopic, qos);
    });
}

void O_OMqtt2ClientQml::addDevice(QObject* dvQml, QString subscribeTopic, QString publishTopic)
{
    addDevice(dvQml, subscribeTopic, publishTopic, 0);
}

void O_OMqtt2ClientQml::clearDevice(QObject* dvQml)
{
    post(mqttClient, dvQml, [](O_OMqtt2Client* client, O_ODevice* device) { client->clearDevice(device); });
}

void O_OMqtt2ClientQml::zombieDevice(QObject* dvQml)
{
    post(mqttClient, dvQml, [](O_OMqtt2Client* client, O_ODevice* device) { client->zombieDevice(device); });
}
