#include "O_OThread.h"

#include "O_OGlobal.h"

#include <QCoreApplication>
#include <QThread>
#include <QVector>

#include <array>

namespace {

constexpr int threadCount = 255;

// Written once per slot, when its thread is created, and only read afterwards;
// the first use of a number must not race with another use of it, so no lock.
std::array<QThread*, threadCount> o_oThreads {};
std::array<QObject*, threadCount> objects {};

QCoreApplication* hookedApplication = nullptr;

void stopAtExit()
{
    O_OThread::quitAll();
    hookedApplication = nullptr;
}

// Two hooks, so that queued work (the pending program save) is never lost:
// aboutToQuit fires while the event loop's objects in main are still alive,
// which is the safe moment to drain the workers; the post routine runs from
// the application object's destructor and covers a main that never enters
// exec(). quitAll does nothing the second time.
void installExitHooks()
{
    qRemovePostRoutine(stopAtExit);
    qAddPostRoutine(stopAtExit);
    QCoreApplication* app = QCoreApplication::instance();
    if (app && app != hookedApplication) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, &O_OThread::quitAll);
        hookedApplication = app;
    }
}

}

QThread* O_OThread::i(unsigned short n)
{
    if (n >= threadCount) {
        O_ODEBUG << "worker thread" << n << "refused: the numbers end at" << threadCount - 1;
        return nullptr;
    }
    if (o_oThreads[n])
        return o_oThreads[n];

    auto* worker = new QThread;
    auto* companion = new QObject;
    companion->moveToThread(worker);
    // The companion is in place before the thread is published, so thread(n)
    // never sees a thread without its companion.
    objects[n] = companion;
    o_oThreads[n] = worker;
    worker->start(QThread::InheritPriority);
    installExitHooks();
    return worker;
}

QObject* O_OThread::thread(unsigned short n)
{
    if (n < threadCount && objects[n])
        return objects[n];
    i(n);
    return n < threadCount ? objects[n] : nullptr;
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
        QThread* worker = o_oThreads[n];
        if (!worker || worker == current || !worker->isRunning())
            continue;
        // The quit goes through the worker's own queue, behind everything
        // posted to it so far; a direct quit() would leave that work undone.
        QMetaObject::invokeMethod(objects[n], [worker] { worker->quit(); }, Qt::QueuedConnection);
        O_ODEBUG << "stopping worker thread" << n;
        stopping << worker;
    }
    for (QThread* worker : qAsConst(stopping))
        worker->wait();
}
