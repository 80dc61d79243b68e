#include "O_OKvMqttClient2Wildcards.h"

#include "O_OGlobal.h"
#include "O_OMqttCloud.h"

#include <QThread>

#include <atomic>

namespace {
std::atomic_int stallAfterConnectPost {0};
}

void O_OKvMqttClient2Wildcards::setStallAfterConnectPost(int ms)
{
    stallAfterConnectPost.store(qMax(0, ms));
}

O_OKvMqttClient2Wildcards::O_OKvMqttClient2Wildcards(QObject* parent)
    : O_OMqtt2ClientBase(parent)
{
    updateFilter = QMqttTopicFilter(QStringLiteral("/update/#"));
    setHostname(O_OMqttCloud::brokerHost());
    setPort(O_OMqttCloud::brokerPort());
    setClientId(O_OMqttCloud::newClientId(QStringLiteral("mkr-update-")));
    O_ODEBUG << "O_OKvMqttClient2Wildcards this->clientId()====" << clientId();
    connect(this, &QMqttClient::messageReceived, this, &O_OKvMqttClient2Wildcards::myMessageReceived,
            Qt::UniqueConnection);
    // Subscriptions end with the connection: make it again at every one.
    connect(this, &QMqttClient::connected, this, [this] {
        stopReconnect();
        subscribe(updateFilter, 0);
    });
    // Posted last: from here on worker thread 0 may connect and hear the
    // broker's answer before this constructor returns, and an answer that
    // comes before the handlers above would leave the listener unsubscribed
    // until the next reconnection.
    QMetaObject::invokeMethod(
        this,
        [this] {
            O_ODEBUG << "O_OKvMqttClient2Wildcards当前线程==33==" << QThread::currentThread();
            connectToHost();
        },
        Qt::QueuedConnection);
    if (const int stall = stallAfterConnectPost.load())
        QThread::msleep(stall);
}

O_OKvMqttClient2Wildcards::~O_OKvMqttClient2Wildcards() = default;

void O_OKvMqttClient2Wildcards::myMessageReceived(const QByteArray& message, const QMqttTopicName& topic)
{
    Q_UNUSED(message)
    const QStringList levels = topic.levels();
    O_ODEBUG << "Wildcards更新程序====" << levels;
    emit update(levels.isEmpty() ? QString() : levels.last());
}
