/*
 * Drives reconnection from the client's own signals: a loss starts the timer, a connection stops
 * it, and a tick in between calls connectToHost() if the client is disconnected. The timer must be
 * created first, since starting and stopping do nothing without it.
 */
#include "O_OMqttReconnection.h"

#include "O_OGlobal.h"
#include "QMqttClient.h"

#include <QTimer>

#include <atomic>

namespace {
std::atomic_int reconnectInterval {O_OMqttReconnection::defaultInterval};
}

int O_OMqttReconnection::interval()
{
    return reconnectInterval.load();
}

void O_OMqttReconnection::setInterval(int ms)
{
    // A timer of 0 ms would fire on every pass of the event loop, so 0 and negative values become
    // 1.
    reconnectInterval.store(qMax(1, ms));
}

void O_OMqttReconnection::createReconnectTimer(QMqttClient* client, std::function<void()> beforeTick)
{
    reconnectTimer = new QTimer(client);
    // With the client as context the handler runs in the client's thread and ends with the client.
    QObject::connect(reconnectTimer, &QTimer::timeout, client, [this, client, beforeTick] {
        if (beforeTick)
            beforeTick();
        if (client->state() != QMqttClient::Disconnected)
            reconnectTimer->stop();
        else
            client->connectToHost();
    });
}

void O_OMqttReconnection::startReconnect()
{
    // Starting a running timer begins its wait anew, with the interval valid at this moment.
    if (reconnectTimer)
        reconnectTimer->start(clientInterval());
}

void O_OMqttReconnection::stopReconnect()
{
    if (reconnectTimer)
        reconnectTimer->stop();
}

void O_OMqttReconnection::followConnection(QMqttClient* client, std::function<void()> onConnected,
                                           std::function<void()> onDisconnected)
{
    QObject::connect(client, &QMqttClient::connected, client, [this, client, onConnected] {
        stopReconnect();
        O_ODEBUG << client->metaObject()->className() << "Mqtt连接成功====Mqtt connected====";
        if (onConnected)
            onConnected();
    });
    QObject::connect(client, &QMqttClient::disconnected, client, [this, client, onDisconnected] {
        O_ODEBUG << client->metaObject()->className() << "Mqtt断开====Mqtt disconnected====="
                 << client->state() << client->error();
        startReconnect();
        if (onDisconnected)
            onDisconnected();
    });
}
