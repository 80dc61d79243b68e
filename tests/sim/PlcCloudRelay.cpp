/*
 * Joins a Mqtt4GModuleSim to a PlcSim across two threads. Requests arrive on libmosquitto's thread
 * and are queued to the controller's; the controller's output signal leads to forward(), which
 * publishes it in pieces.
 */
#include "PlcCloudRelay.h"

#include "Mqtt4GModuleSim.h"
#include "PlcSim.h"

PlcCloudRelay::PlcCloudRelay(PlcSim* controller, const QString& id)
    : QObject(controller)
    , sim(controller)
    , moduleId(id)
{
    connect(controller, &PlcSim::output, this, &PlcCloudRelay::forward);
}

PlcCloudRelay::~PlcCloudRelay()
{
    // The handler uses members declared after module, which are destroyed before it, so the
    // network thread must end first.
    stop();
}

bool PlcCloudRelay::start(const QString& host, quint16 port)
{
    module = std::make_unique<Mqtt4GModuleSim>(moduleId);
    // Called in libmosquitto's network thread: the controller takes the
    // request in its own thread, in arrival order (one queue per thread).
    module->setHandler([this](const QByteArray& request) -> QList<QByteArray> {
        ++requests;
        QPointer<PlcSim> target = sim;
        if (target)
            QMetaObject::invokeMethod(
                    target.data(),
                    [target, request] {
                        // Checked again because the controller may be gone by the time the queued
                        // call runs.
                        if (target)
                            target->feed(request);
                    },
                    Qt::QueuedConnection);
        return {};
    });
    if (!controlVersion.isEmpty())
        module->setControlWords(controlVersion, controlPassword);
    return module->start(host, port);
}

bool PlcCloudRelay::isAccepted() const
{
    return module && module->isAccepted();
}

void PlcCloudRelay::stop()
{
    if (module)
        module->stop();
}

void PlcCloudRelay::forward(const QByteArray& bytes)
{
    if (!module)
        return;
    // With pieces of 1024, 2500 bytes go out as 1024, 1024 and 452.
    for (int at = 0; at < bytes.size(); at += pieceSize) {
        if (module->send(bytes.mid(at, pieceSize)))
            ++published;
    }
}
