/*
 * Repeats one script message to a DTU through a cloud client of its own. Sending needs both a
 * connection and a bound IMEI, which can come in either order: whichever comes second leads to
 * sendOnConnection(), which sends once and starts the timer.
 */
#include "DtuCloudLua.h"

#include "DtuCalls.h"
#include "O_OMqtt2Client.h"

#include <QAtomicInt>
#include <QTimer>

namespace {

QAtomicInt cloudMs(DtuCloudLua::defaultInterval);

} // namespace

int DtuCloudLua::interval()
{
    return cloudMs.loadRelaxed();
}

void DtuCloudLua::setInterval(int ms)
{
    cloudMs.storeRelaxed(ms);
}

DtuCloudLua::DtuCloudLua()
{
    client = DtuCalls::newCloudClient();
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this,
            [this] { client->write(DtuCalls::cloudTopic(imei), DtuCalls::luaIccidMessage()); });
    connect(client, &QMqttClient::connected, this, &DtuCloudLua::sendOnConnection);
    client->connectToHost();
}

// The client was made without a parent and must be deleted here; the timer goes as a child.
DtuCloudLua::~DtuCloudLua()
{
    delete client;
}

void DtuCloudLua::sendOnConnection()
{
    // Before an IMEI is bound there is no DTU to talk to: "$/Receive" reaches
    // nobody.
    if (!bound)
        return;
    client->write(DtuCalls::subscribeTopic(imei), DtuCalls::luaIccidMessage());
    timer->start(interval());
}

void DtuCloudLua::bind(const QString& value)
{
    // The timer reads this field at each tick, so a later IMEI takes effect at the next one
    // without a restart.
    imei = value;
    const bool first = !bound;
    bound = true;
    if (first && client->state() == QMqttClient::Connected)
        sendOnConnection();
}
