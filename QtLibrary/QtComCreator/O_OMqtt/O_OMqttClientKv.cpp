/*
 * Makes one cloud client in worker thread 1 and connects it to the broker. init() posts the making
 * to that thread and waits with the caller's events still running; the new client then queues its
 * base's set-up and, after it, cloudSetUp().
 */
#include "O_OMqttClientKv.h"

#include "O_OGlobal.h"
#include "O_OMqttCloud.h"
#include "O_OThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

constexpr int waitStep = 100;
std::atomic_bool initDone {false};

}

O_OMqttClientKv* O_OMqttClientKv::i()
{
    static O_OMqttClientKv* client = new O_OMqttClientKv(nullptr);
    return client;
}

bool O_OMqttClientKv::isInit()
{
    return initDone.load();
}

void O_OMqttClientKv::init(int waitLimit)
{
    if (initDone.load())
        return;
    // Shared with the posted lambda, which may still run after init() has given up and returned; a
    // plain local flag would be gone by then.
    auto done = std::make_shared<std::atomic_bool>(false);
    QObject* worker = O_OThread::thread(1);
    // A caller already in worker thread 1 runs the lambda at once, so the loop below is never
    // entered.
    QMetaObject::invokeMethod(
        worker,
        [done] {
            i();
            done->store(true);
        },
        Qt::AutoConnection);
    // A worker stuck in other work must not hold the caller for ever.
    const QDeadlineTimer deadline(waitLimit);
    while (!done->load()) {
        if (deadline.hasExpired()) {
            O_ODEBUG << "O_OMqttClientKv::init: worker thread 1 did not make the client within" << waitLimit << "ms";
            // initDone stays false here. A later init() posts i() again, which returns the same
            // client if the first post has made it meanwhile.
            return;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Sleeps 100 ms at most and less near the deadline: with 30 ms left it sleeps 30, with 0
        // left it sleeps 1.
        QThread::msleep(qBound<qint64>(1, deadline.remainingTime(), waitStep));
    }
    initDone.store(true);
}

O_OMqttClientKv::O_OMqttClientKv(QObject* parent)
    : O_OMqttClient(parent)
{
    O_ODEBUG << "O_OMqttClientKv当前线程==32==" << QThread::currentThread();
    // Follows the setUp() posted by the base constructor, so the handlers are connected before
    // connectToHost() runs.
    QMetaObject::invokeMethod(this, [this] { cloudSetUp(); }, Qt::QueuedConnection);
}

O_OMqttClientKv::~O_OMqttClientKv() = default;

void O_OMqttClientKv::cloudSetUp()
{
    O_ODEBUG << "O_OMqttClientKv当前线程==33==" << QThread::currentThread() << thread();
    setHostname(O_OMqttCloud::brokerHost());
    setPort(O_OMqttCloud::brokerPort());
    setClientId(O_OMqttCloud::newClientId(QStringLiteral("mkr-")));
    O_ODEBUG << "O_OMqttClientKv this->clientId()====" << clientId();
    connectToHost();
    O_ODEBUG << "O_OMqttClientKv this->clientId(2)====" << clientId();
}
