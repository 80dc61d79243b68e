#include "O_OThread.h"

#include "O_OEndDeadline.h"
#include "O_OGlobal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QVector>

#include <array>
#include <atomic>

namespace {

constexpr int threadCount = 255;

// Written once per slot, when its thread is created, and only read afterwards.
// Any thread may be the first to ask for a number, and two may ask for the
// same one at once: creation happens under the lock, and a slot is published
// (release) only once complete, so readers need no lock (acquire).
std::array<std::atomic<QThread*>, threadCount> o_oThreads {};
std::array<std::atomic<QObject*>, threadCount> objects {};
QMutex creationMutex;

// A few seconds: the queued work (a pending save's write) is done long
// before; a worker still busy then is stuck in a job that does not return.
std::atomic<int> quitWaitMs {5000};

}

QThread* O_OThread::i(unsigned short n)
{
    if (n >= threadCount) {
        O_ODEBUG << "worker thread" << n << "refused: the numbers end at" << threadCount - 1;
        return nullptr;
    }
    if (QThread* worker = o_oThreads[n].load(std::memory_order_acquire))
        return worker;

    QMutexLocker lock(&creationMutex);
    // Another thread may have made it while this one waited for the lock.
    if (QThread* worker = o_oThreads[n].load(std::memory_order_acquire))
        return worker;
    auto* worker = new QThread;
    auto* companion = new QObject;
    companion->moveToThread(worker);
    // The companion is in place before the thread is published, so thread(n)
    // never sees a thread without its companion.
    objects[n].store(companion, std::memory_order_release);
    o_oThreads[n].store(worker, std::memory_order_release);
    worker->start(QThread::InheritPriority);
    return worker;
}

QObject* O_OThread::thread(unsigned short n)
{
    if (n < threadCount) {
        if (QObject* companion = objects[n].load(std::memory_order_acquire))
            return companion;
    }
    i(n);
    return n < threadCount ? objects[n].load(std::memory_order_acquire) : nullptr;
}

void O_OThread::doing(QObject* obj, const std::function<void()>& fn)
{
    if (!fn)
        return;
    if (!obj) {
        O_ODEBUG << "no object to run the call in";
        return;
    }
    if (QThread::currentThread() == obj->thread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(obj, fn, Qt::AutoConnection);
}

void O_OThread::moveToThread(QObject* obj)
{
    if (obj)
        obj->moveToThread(i(0));
}

bool O_OThread::quitAll(QDeadlineTimer deadline)
{
    QThread* const current = QThread::currentThread();
    QVector<int> stopping;
    for (int n = 0; n < threadCount; ++n) {
        QThread* worker = o_oThreads[n].load(std::memory_order_acquire);
        if (!worker || worker == current || !worker->isRunning())
            continue;
        // The quit goes through the worker's own queue, behind everything
        // posted to it so far; a direct quit() would leave that work undone.
        QMetaObject::invokeMethod(objects[n].load(std::memory_order_acquire), [worker] { worker->quit(); },
                                  Qt::QueuedConnection);
        O_ODEBUG << "stopping worker thread" << n;
        stopping << n;
    }
    // The end's one bound for all of them: the end of the run waits a few
    // seconds at most, however many are stuck.
    const QDeadlineTimer until = O_OEndDeadline::orGrace(deadline);
    bool allEnded = true;
    for (int n : qAsConst(stopping)) {
        QThread* worker = o_oThreads[n].load(std::memory_order_acquire);
        if (worker->wait(until))
            continue;
        allEnded = false;
        O_OEndDeadline::sayNotEnded(nameOf(worker));
    }
    return allEnded;
}

void O_OThread::setQuitWait(int ms)
{
    quitWaitMs.store(qMax(0, ms));
}

int O_OThread::quitWait()
{
    return quitWaitMs.load();
}

QString O_OThread::nameOf(const QThread* thread)
{
    for (int n = 0; n < threadCount; ++n) {
        if (o_oThreads[n].load(std::memory_order_acquire) != thread)
            continue;
        const QString number = QStringLiteral("worker thread %1").arg(n);
        return thread->objectName().isEmpty() ? number : number + QStringLiteral(" (%1)").arg(thread->objectName());
    }
    if (thread && !thread->objectName().isEmpty())
        return QStringLiteral("thread %1").arg(thread->objectName());
    return QStringLiteral("a thread of its own");
}
