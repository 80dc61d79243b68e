#include "O_OThread.h"

#include "O_OGlobal.h"
#include "O_OShutdown.h"

#include <QCoreApplication>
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

void stopAtExit()
{
    O_OThread::quitAll();
}

// The workers stop at the end of the run behind the saves (O_OShutdown),
// while the event loop's objects in main are still alive, so queued work
// (the pending program save) is never lost; the post routine runs from the
// application object's destructor and covers a main that never enters
// exec(). quitAll does nothing the second time.
void installExitHooks()
{
    qRemovePostRoutine(stopAtExit);
    qAddPostRoutine(stopAtExit);
    O_OShutdown::hookQuit();
}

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
    installExitHooks();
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

void O_OThread::quitAll()
{
    QThread* const current = QThread::currentThread();
    QVector<QThread*> stopping;
    for (int n = 0; n < threadCount; ++n) {
        QThread* worker = o_oThreads[n].load(std::memory_order_acquire);
        if (!worker || worker == current || !worker->isRunning())
            continue;
        // The quit goes through the worker's own queue, behind everything
        // posted to it so far; a direct quit() would leave that work undone.
        QMetaObject::invokeMethod(objects[n].load(std::memory_order_acquire), [worker] { worker->quit(); },
                                  Qt::QueuedConnection);
        O_ODEBUG << "stopping worker thread" << n;
        stopping << worker;
    }
    for (QThread* worker : qAsConst(stopping))
        worker->wait();
}
