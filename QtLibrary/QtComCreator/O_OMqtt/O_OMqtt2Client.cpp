/*
 * Runs an MQTT client in worker thread 0 and joins its signals to the topic pairs: a connection
 * runs linkAll(), a loss unlinkAll(), and a received message goes to route().
 */
#include "O_OMqtt2Client.h"

#include "O_OMqtt2AttachedData.h"
#include "O_OMqtt2Data.h"
#include "O_OMqttTopicPairsImpl.h"
#include "O_OThread.h"

#include <QTimer>

template class O_OMqttTopicPairs<O_OMqtt2Client, O_OMqtt2Data, O_OMqtt2AttachedData>;

O_OMqtt2Client::O_OMqtt2Client(QObject* parent)
    : QMqttClient(parent)
{
    O_ODEBUG << "当前线程==00==" << QThread::currentThread();
    // Qt moves only objects without a parent to another thread.
    moveToThread(O_OThread::i(0));
    O_ODEBUG << "当前线程==11==" << QThread::currentThread();
    // Queued so that the timer is created in the client's thread, where it must also be started
    // and stopped.
    QMetaObject::invokeMethod(this, [this] { setUp(); }, Qt::QueuedConnection);
}

O_OMqtt2Client::~O_OMqtt2Client()
{
    releaseAll();
}

void O_OMqtt2Client::setUp()
{
    O_ODEBUG << "当前线程==22==" << QThread::currentThread() << thread();
    createReconnectTimer(this);
    followConnection(this, [this] { linkAll(); }, [this] { unlinkAll(); });
    connect(this, &QMqttClient::messageReceived, this, &O_OMqtt2Client::myMessageReceived, Qt::UniqueConnection);
}

void O_OMqtt2Client::myMessageReceived(const QByteArray& message, const QMqttTopicName& topic)
{
    route(message, topic);
}
