#include "ThreadFlush.h"

#include "O_OBlockingCall.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

namespace TestSupport {
bool flushThread(QThread* thread)
{
    if (!thread || !thread->isRunning())
        return false;
    QThread* here = QThread::currentThread();
    if (thread != here) {
        // A probe of ours in the other thread: its call queues behind every
        // event posted there before, and it comes home before we return.
        QObject probe;
        probe.moveToThread(thread);
        O_OBlockingCall::run(&probe, [&probe, here] { probe.moveToThread(here); });
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return true;
}
}
