/*
 * Joins an MQTT client to its topic pairs without leaving the constructing thread. setUp() creates
 * the reconnect timer and connects the handlers, after which connections and losses link and
 * unlink the pairs and messages are routed to them.
 */
#include "O_OMqttClient.h"

#include "O_OMqttAttachedData.h"
#include "O_OMqttData.h"
#include "O_OMqttTopicPairsImpl.h"

#include <QTimer>

template class O_OMqttTopicPairs<O_OMqttClient, O_OMqttData, O_OMqttAttachedData>;

O_OMqttClient::O_OMqttClient(QObject* parent)
    : QMqttClient(parent)
{
    O_ODEBUG << "当前线程==00==" << QThread::currentThread();
    O_ODEBUG << "当前线程==11==" << QThread::currentThread();
    // Runs once the thread is back in its event loop, and before any call a derived constructor
    // posts to this object.
    QMetaObject::invokeMethod(this, [this] { setUp(); }, Qt::QueuedConnection);
}

O_OMqttClient::~O_OMqttClient()
{
    releaseAll();
}

void O_OMqttClient::setUp()
{
    O_ODEBUG << "当前线程==22==" << QThread::currentThread() << thread();
    createReconnectTimer(this, [this] { O_ODEBUG << "当前线程==44==" << QThread::currentThread() << thread(); });
    followConnection(this, [this] { linkAll(); }, [this] { unlinkAll(); });
    connect(this, &QMqttClient::messageReceived, this, &O_OMqttClient::myMessageReceived, Qt::UniqueConnection);
}

void O_OMqttClient::myMessageReceived(const QByteArray& message, const QMqttTopicName& topic)
{
    route(message, topic);
}
