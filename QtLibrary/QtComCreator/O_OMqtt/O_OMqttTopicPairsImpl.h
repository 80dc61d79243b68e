/*
 * Carries requests and answers between devices and an MQTT client through one scheduler per topic
 * pair. What a scheduler writes passes schedulerOutput and write and is published on the pair's
 * publish topic; an arriving message passes route, which hands it to the schedulers whose filters
 * cover its topic. The four containers describe the same pairs: createPair enters a pair in each
 * of them and releaseAll empties them. A pair's device list outlasts the connection, so unlinkAll
 * takes the links away and linkAll gives them back from the same lists. Public operations first
 * move to the client's thread, which is why the containers need no lock.
 */
#pragma once
// Definitions of O_OMqttTopicPairs; included only by the two client sources,
// which instantiate it for their generation.

#include "O_OMqttTopicPairs.h"

#include "O_OComAdminPlus.h"
#include "O_ODevice.h"
#include "O_OGlobal.h"
#include "QMqttClient.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace O_OMqttTopicPairsDetail {

// MQTT defines QoS 0, 1 and 2; addDevice caps what it is given, so 7 is stored as 2.
constexpr unsigned char maxQos = 2;

// Devices may go while a pair's list is walked (a slot of `connected` may
// delete one), so walks take guarded copies.
inline QList<QPointer<O_ODevice>> guarded(const QList<O_ODevice*>& devices)
{
    // A QPointer turns null when its device is deleted, so callers test each entry before use. The
    // copy also fixes who is visited: a device appended to the pair's list during the walk is not
    // reached.
    QList<QPointer<O_ODevice>> copy;
    copy.reserve(devices.size());
    for (O_ODevice* device : devices)
        copy.append(device);
    return copy;
}

}

// The cast is unchecked at run time: Client has to derive from this very instantiation.
template<class Client, class Data, class Attached>
Client* O_OMqttTopicPairs<Client, Data, Attached>::client()
{
    return static_cast<Client*>(this);
}

// While the client is still connecting this is false: devices are then recorded without a link and
// writes are dropped, until linkAll catches up on the devices.
template<class Client, class Data, class Attached>
bool O_OMqttTopicPairs<Client, Data, Attached>::isConnected()
{
    return client()->state() == QMqttClient::Connected;
}

// libmosquitto and the schedulers belong to the client's thread; a caller in
// any other thread has its call run there instead of racing with them.
template<class Client, class Data, class Attached>
template<class Call>
bool O_OMqttTopicPairs<Client, Data, Attached>::postedToOwnThread(Call call)
{
    // True means the call was posted and the caller must return at once. The posted call enters
    // the same public method again, finds itself in the client's thread, gets false and does the
    // work.
    Client* self = client();
    if (QThread::currentThread() == self->thread())
        return false;
    // With self as the context, Qt discards the queued call if the client is destroyed first. The
    // callable outlives the caller's stack frame, so it has to capture its arguments by value.
    QMetaObject::invokeMethod(self, std::move(call), Qt::QueuedConnection);
    return true;
}

// The subscription is requested at QoS 0 whatever qos the pair stores.
template<class Client, class Data, class Attached>
void O_OMqttTopicPairs<Client, Data, Attached>::subscribePair(const Data* data)
{
    client()->subscribe(QMqttTopicFilter(data->subscribeTopic), 0);
}

template<class Client, class Data, class Attached>
void O_OMqttTopicPairs<Client, Data, Attached>::addDevice(QObject* device, const QString& subscribeTopic,
                                                          const QString& publishTopic, unsigned char qos)
{
    // The device may be deleted before a posted call runs; the guard is then null and the call
    // does nothing.
    QPointer<QObject> guard(device);
    if (postedToOwnThread([this, guard, subscribeTopic, publishTopic, qos] {
            if (guard)
                addDevice(guard, subscribeTopic, publishTopic, qos);
        }))
        return;
    auto* dv = qobject_cast<O_ODevice*>(device);
    if (!dv)
        return;
    // Module topics never carry blanks: "IMEI " must not make a pair that no
    // module answers on.
    const QString subscribe = subscribeTopic.trimmed();
    const QString publish = publishTopic.trimmed();
    if (subscribe.isEmpty() && publish.isEmpty())
        return;
    qos = qMin(qos, O_OMqttTopicPairsDetail::maxQos);
    O_ODEBUG << Client::staticMetaObject.className() + QByteArrayLiteral("::addDevice====") << dv << subscribe
             << publish << qos << QThread::currentThread() << qApp->thread();
    O_ODEBUG << "state() == QMqttClient::Connected====" << (isConnected() ? "true" : "false")
             << client()->state();

    Data* data = subscribeDatas.value(subscribe);
    // Both maps must lead to the same record. With the pair A/B present, adding A/C finds it under
    // A but nothing under C, so a second pair is made and A leads to that one from then on.
    if (data && publishDatas.value(publish) == data) {
        data->qos = qos;
        // Adding a bound device again makes no second list entry; it renews the subscription and
        // the link, or leaves both to linkAll when there is no connection.
        if (data->devices.contains(dv)) {
            if (isConnected()) {
                subscribePair(data);
                dv->setComAdminPlus(data->comAdmin);
            }
            return;
        }
        data->devices.append(dv);
    } else {
        data = createPair(subscribe, publish, qos);
        data->devices.append(dv);
    }
    watch(dv);
    if (isConnected()) {
        subscribePair(data);
        dv->setComAdminPlus(data->comAdmin);
    }
}

// Builds the record and its scheduler and registers them, but neither subscribes nor links;
// addDevice does that afterwards if connected.
template<class Client, class Data, class Attached>
Data* O_OMqttTopicPairs<Client, Data, Attached>::createPair(const QString& subscribeTopic,
                                                            const QString& publishTopic, unsigned char qos)
{
    auto* data = new Data;
    data->qos = qos;
    data->subscribeTopic = subscribeTopic;
    data->publishTopic = publishTopic;
    // Without a QObject parent the scheduler belongs to its record, and releaseAll deletes both.
    data->comAdmin = new O_OComAdminPlus(nullptr);
    O_OComAdminPlus* scheduler = data->comAdmin;
    // A module's JSON answers, a relayed controller's replies and the DTU
    // messages: 4096 bytes hold any.
    scheduler->longestReply = O_OComAdminPlus::defaultLongestReply;
    scheduler->name = subscribeTopic;
    // Devices name their link by it (a module by the id in its topic).
    scheduler->transport = data;
    QObject::connect(scheduler, &O_OComAdminPlus::write, client(),
                     [this, scheduler](const QByteArray& bytes) { schedulerOutput(scheduler, bytes); });
    mqttDatas.append(data);
    subscribeDatas.insert(subscribeTopic, data);
    // An earlier pair with the same topic loses its map entry here but stays in mqttDatas, so it
    // is still subscribed, linked and released with the others.
    publishDatas.insert(publishTopic, data);
    adminDatas.insert(scheduler, data);
    return data;
}

template<class Client, class Data, class Attached>
void O_OMqttTopicPairs<Client, Data, Attached>::schedulerOutput(O_OComAdminPlus* scheduler, const QByteArray& bytes)
{
    const Data* data = adminDatas.value(scheduler);
    if (!data)
        return;
    O_ODEBUG << "=发送发送发送发送===" << bytes.toHex(' ');
    O_ODEBUG << "=发送发送发送发送=2==" << data->publishTopic << bytes.toHex(' ');
    write(data->publishTopic, bytes);
}

// The connection is tested when the call runs, not when it is posted: bytes from another thread
// are dropped if the connection is lost in between.
template<class Client, class Data, class Attached>
void O_OMqttTopicPairs<Client, Data, Attached>::write(const QString& topic, const QByteArray& data)
{
    if (postedToOwnThread([this, topic, data] { write(topic, data); }))
        return;
    if (isConnected())
        client()->publish(QMqttTopicName(topic), data, 0, false);
}

template<class Client, class Data, class Attached>
void O_OMqttTopicPairs<Client, Data, Attached>::route(const QByteArray& message, const QMqttTopicName& topic)
{
    O_ODEBUG << "Mqtt接收====" << topic.name() << message.toHex(' ') << QString::fromUtf8(message);
    // A pair subscribed with a wildcard ("/Pub/#") hears every topic its
    // filter covers, as the broker delivers them; a topic named exactly keeps
    // the pair made last with it.
    QList<const Data*> targets;
    if (const Data* exact = subscribeDatas.value(topic.name()))
        targets.append(exact);
    for (auto it = subscribeDatas.cbegin(); it != subscribeDatas.cend(); ++it) {
        // The pair under the exact name was taken above and would otherwise receive the message
        // twice. With the filters "/Pub/7" and "/Pub/#", a message on "/Pub/7" goes to the first
        // and then the second, one on "/Pub/8" to the second alone.
        if (it.key() != topic.name() && QMqttTopicFilter(it.key()).match(topic))
            targets.append(it.value());
    }
    // Collecting the targets beforehand keeps receive out of the walk over the hash, so a receiver
    // that adds a pair does not disturb the iteration.
    for (const Data* data : qAsConst(targets)) {
        Attached* attached = Attached::getAttachedData();
        attached->topicName = topic;
        data->comAdmin->receive(message, attached);
        // The scheduler and its devices are done with the record once receive
        // returns; without this every message would leave one record behind.
        Attached::recoveryAttachedData(attached);
    }
}

template<class Client, class Data, class Attached>
void O_OMqttTopicPairs<Client, Data, Attached>::linkAll()
{
    // A slot reached while linking may add a pair; the copy keeps this walk valid, and addDevice
    // subscribes and links the new pair itself.
    const QList<Data*> datas = mqttDatas;
    for (const Data* data : datas) {
        O_ODEBUG << "mqttData->subscribeTopic====" << data->subscribeTopic;
        // Subscribing comes before linking, so the request for the answer topic precedes whatever
        // a device sends once it has its link.
        subscribePair(data);
        for (const QPointer<O_ODevice>& device : O_OMqttTopicPairsDetail::guarded(data->devices)) {
            if (device)
                device->setComAdminPlus(data->comAdmin);
        }
    }
}

// The device lists and the schedulers' queues are left as they are; just the links go.
template<class Client, class Data, class Attached>
void O_OMqttTopicPairs<Client, Data, Attached>::unlinkAll()
{
    const QList<Data*> datas = mqttDatas;
    for (const Data* data : datas) {
        for (const QPointer<O_ODevice>& device : O_OMqttTopicPairsDetail::guarded(data->devices)) {
            if (device)
                device->setComAdminPlus(nullptr);
        }
    }
}

template<class Client, class Data, class Attached>
void O_OMqttTopicPairs<Client, Data, Attached>::zombieDevice(QObject* device)
{
    QPointer<QObject> guard(device);
    if (postedToOwnThread([this, guard] {
            if (guard)
                zombieDevice(guard);
        }))
        return;
    auto* dv = qobject_cast<O_ODevice*>(device);
    if (!dv)
        return;
    // A device may be bound to several pairs, so every scheduler is asked. The device lists stay
    // unchanged, which lets linkAll link it again.
    const QList<Data*> datas = mqttDatas;
    for (const Data* data : datas)
        data->comAdmin->clear(dv, -1, false);
}

template<class Client, class Data, class Attached>
void O_OMqttTopicPairs<Client, Data, Attached>::clearDevice(QObject* device)
{
    QPointer<QObject> guard(device);
    if (postedToOwnThread([this, guard] {
            if (guard)
                clearDevice(guard);
        }))
        return;
    auto* dv = qobject_cast<O_ODevice*>(device);
    if (!dv)
        return;
    zombieDevice(dv);
    dv->setComAdminPlus(nullptr);
}

template<class Client, class Data, class Attached>
void O_OMqttTopicPairs<Client, Data, Attached>::clearDeviceExcept(const QString& subscribeTopic, QObject* device)
{
    QPointer<QObject> guard(device);
    if (postedToOwnThread([this, guard, subscribeTopic] {
            if (guard)
                clearDeviceExcept(subscribeTopic, guard);
        }))
        return;
    auto* dv = qobject_cast<O_ODevice*>(device);
    if (!dv)
        return;
    Data* data = subscribeDatas.value(subscribeTopic.trimmed());
    if (!data)
        return;
    // Noted before removeAll, which takes the device out so that the walk below spares it.
    const bool wasBound = data->devices.contains(dv);
    data->devices.removeAll(dv);
    for (const QPointer<O_ODevice>& other : O_OMqttTopicPairsDetail::guarded(data->devices)) {
        if (!other)
            continue;
        data->comAdmin->clear(other, -1, false);
        other->setComAdminPlus(nullptr);
    }
    // Set before addDevice runs: as long as both topics lead to this pair, it finds the device
    // listed and merely subscribes and links it. A device that was bound before keeps the link it
    // has.
    data->devices = {dv};
    watch(dv);
    if (!wasBound)
        addDevice(dv, data->subscribeTopic, data->publishTopic, 0);
}

template<class Client, class Data, class Attached>
void O_OMqttTopicPairs<Client, Data, Attached>::clearComAdmin(const QString& subscribeTopic)
{
    if (postedToOwnThread([this, subscribeTopic] { clearComAdmin(subscribeTopic); }))
        return;
    const QString topic = subscribeTopic.trimmed();
    O_ODEBUG << "=clearComAdmin===" << topic;
    const Data* data = subscribeDatas.value(topic);
    if (!data)
        return;
    O_ODEBUG << "=clearComAdmin==2=" << data->comAdmin;
    // The whole queue goes, not one device's share. The devices stay listed and are linked again
    // at the next connection.
    data->comAdmin->clear();
    for (const QPointer<O_ODevice>& device : O_OMqttTopicPairsDetail::guarded(data->devices)) {
        if (device)
            device->setComAdminPlus(nullptr);
    }
}

// A device deleted by its page must leave no trace here: the next connection
// would link a freed object, and its queued requests would be sent for it.
template<class Client, class Data, class Attached>
void O_OMqttTopicPairs<Client, Data, Attached>::watch(O_ODevice* device)
{
    // One connection per device is enough, however many pairs it joins, because forgetDevice goes
    // through all of them.
    if (watchedDevices.contains(device))
        return;
    watchedDevices.insert(device);
    QObject::connect(device, &QObject::destroyed, client(), [this, device] { forgetDevice(device); });
}

template<class Client, class Data, class Attached>
void O_OMqttTopicPairs<Client, Data, Attached>::forgetDevice(O_ODevice* device)
{
    // A new device may be allocated at the same address; with the old entry left in the set it
    // would not be watched.
    watchedDevices.remove(device);
    for (Data* data : qAsConst(mqttDatas)) {
        data->devices.removeAll(device);
        // Only compared by address: the object is gone.
        data->comAdmin->clear(device, -1, false);
    }
}

template<class Client, class Data, class Attached>
void O_OMqttTopicPairs<Client, Data, Attached>::releaseAll()
{
    for (Data* data : qAsConst(mqttDatas)) {
        data->comAdmin->clear();
        for (const QPointer<O_ODevice>& device : O_OMqttTopicPairsDetail::guarded(data->devices)) {
            // A device that has meanwhile been given another link keeps it.
            if (device && device->comAdminPlus == data->comAdmin)
                device->setComAdminPlus(nullptr);
        }
        // The devices have let go of the scheduler by now. It goes before the record because its
        // transport points there.
        delete data->comAdmin;
        delete data;
    }
    adminDatas.clear();
    publishDatas.clear();
    subscribeDatas.clear();
    mqttDatas.clear();
}
