/*
 * Runs a libmosquitto client on its own network thread; run() polls `ready` in the caller's thread
 * until it holds or 5 seconds pass.
 */
#include "MosquittoPeer.h"

#include <QDeadlineTimer>
#include <QThread>

#include <mosquitto.h>

namespace MosquittoPeer {

bool run(mosquitto* mosq, const QString& host, quint16 port, const std::function<bool()>& ready)
{
    constexpr int startLimit = 5000;
    if (mosquitto_connect(mosq, host.toUtf8().constData(), port, 60) != MOSQ_ERR_SUCCESS
        || mosquitto_loop_start(mosq) != MOSQ_ERR_SUCCESS)
        return false;
    const QDeadlineTimer deadline(startLimit);
    while (!deadline.hasExpired()) {
        if (ready())
            return true;
        QThread::msleep(5);
    }
    return false;
}

void end(mosquitto*& mosq)
{
    if (!mosq)
        return;
    mosquitto_disconnect(mosq);
    // Unforced, this waits for the network thread to end, hence the disconnect before it.
    mosquitto_loop_stop(mosq, false);
    mosquitto_destroy(mosq);
    mosq = nullptr;
}

}
