/*
 * Sets up a reconnecting MQTT client in worker thread 0 and publishes for callers in whatever
 * thread they are.
 */
#include "O_OMqttClientBase.h"

#include "O_OGlobal.h"
#include "O_OThread.h"

#include <QThread>

O_OMqttClientBase::O_OMqttClientBase(QObject* parent)
    : QMqttClient(parent)
{
    moveToThread(O_OThread::i(0));
    QMetaObject::invokeMethod(this, [this] { setUp(); }, Qt::QueuedConnection);
}

O_OMqttClientBase::~O_OMqttClientBase() = default;

void O_OMqttClientBase::setUp()
{
    O_ODEBUG << "当前线程==22==" << QThread::currentThread();
    createReconnectTimer(this);
    followConnection(this);
}

void O_OMqttClientBase::write(const QString& topic, const QByteArray& data)
{
    if (QThread::currentThread() != thread()) {
        // Posts copies of the arguments and enters write() again in the client's thread. The
        // connection state is read only there, when the call runs.
        QMetaObject::invokeMethod(this, [this, topic, data] { write(topic, data); }, Qt::QueuedConnection);
        return;
    }
    if (state() == Connected)
        publish(QMqttTopicName(topic), data, 0, false);
}
