/*
 * Binds devices to 4G modules over one cloud connection: a module's IMEI yields a topic pair,
 * which is handed to the base class. Construction queues two steps for the client's thread, the
 * base's setUp() and then cloudSetUp(), so that the timer and handlers exist before the first
 * connection attempt. Binding may be asked for in another thread; the work then moves to the
 * client's own.
 */
#include "O_OKvMqttClient2.h"

#include "O_ODevice.h"
#include "O_OGlobal.h"
#include "O_OMqttCloud.h"

#include <QPointer>
#include <QThread>

namespace {

// An IMEI has 15 digits; shorter texts name no module.
constexpr int imeiLength = 15;

QString sendTopic(const QString& imei)
{
    return QLatin1Char('$') + imei + QStringLiteral("/Send");
}

QString receiveTopic(const QString& imei)
{
    return QLatin1Char('$') + imei + QStringLiteral("/Receive");
}

}

O_OKvMqttClient2* O_OKvMqttClient2::instance()
{
    // The static is initialised once even when several threads make the first call together.
    static O_OKvMqttClient2* client = new O_OKvMqttClient2(nullptr);
    return client;
}

O_OKvMqttClient2::O_OKvMqttClient2(QObject* parent)
    : O_OMqtt2Client(parent)
{
    O_ODEBUG << "O_OKvMqttClient2当前线程==32==" << QThread::currentThread();
    // Posted after the base constructor has posted setUp(), and calls queued for one object run in
    // the order of posting. Connecting first could lose the connected signal, and with it
    // linkAll().
    QMetaObject::invokeMethod(this, [this] { cloudSetUp(); }, Qt::QueuedConnection);
}

O_OKvMqttClient2::~O_OKvMqttClient2() = default;

// The cloud link carries no credentials: the modules in the field connect
// anonymously with these topics.
void O_OKvMqttClient2::cloudSetUp()
{
    O_ODEBUG << "O_OKvMqttClient2当前线程==33==" << QThread::currentThread() << thread();
    setHostname(O_OMqttCloud::brokerHost());
    setPort(O_OMqttCloud::brokerPort());
    setClientId(O_OMqttCloud::newClientId(QStringLiteral("mkr-")));
    O_ODEBUG << "O_OKvMqttClient2 this->clientId()====" << clientId();
    connectToHost();
    O_ODEBUG << "O_OKvMqttClient2 this->clientId(2)====" << clientId();
}

void O_OKvMqttClient2::setKvMqttDv(O_ODevice* device, QString serialNumber, QString imei)
{
    if (QThread::currentThread() != thread()) {
        // The device may be deleted before the queued call runs; the pointer then reads null and
        // the binding is dropped.
        QPointer<O_ODevice> guard(device);
        QMetaObject::invokeMethod(
            this, [this, guard, serialNumber, imei] {
                if (guard)
                    setKvMqttDv(guard, serialNumber, imei);
            },
            Qt::QueuedConnection);
        return;
    }
    O_ODEBUG << "进来====" << serialNumber << imei;
    // A blank around the IMEI would make topics no module uses.
    const QString id = imei.trimmed();
    // The length counts after trimming: 14 digits and a blank make 14 and are refused, 15 digits
    // between two blanks make 15 and pass.
    if (device && id.size() >= imeiLength) {
        O_ODEBUG << "进来==2==" << serialNumber << imei;
        const QString subscribeTopic = sendTopic(id);
        // Subscribing needs a live connection. Without one the pair is still handed to addDevice()
        // below, and linkAll() runs when the connection comes up.
        if (state() == Connected)
            subscribe(QMqttTopicFilter(subscribeTopic), 0);
        addDevice(device, subscribeTopic, receiveTopic(id), 0);
        serialNumbers.insert(subscribeTopic, serialNumber);
        O_ODEBUG << "进来====";
    }
    O_ODEBUG << "出去====";
}

void O_OKvMqttClient2::clearDeviceExcept(QString imei, QObject* device)
{
    // Trimmed and built as in setKvMqttDv(), or the topic would differ from the one registered
    // there.
    O_OMqtt2Client::clearDeviceExcept(sendTopic(imei.trimmed()), device);
}

void O_OKvMqttClient2::myMessageReceived(const QByteArray& message, const QMqttTopicName& topic)
{
    O_OMqtt2Client::myMessageReceived(message, topic);
}
