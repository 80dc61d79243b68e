#pragma once
// Waiting for a condition while the event loop runs, not sleeps.
//
// QTest::qWaitFor, qWait and the QTRY_ macros process the events pending,
// then sleep 10 ms, and again. A simulator that answers in the test's own
// thread then answers each request up to 10 ms late: a transfer of a
// thousand exchanges loses its seconds to those sleeps, not to the device.
// Here the thread blocks in its event loop, so it wakes at once for every
// byte and posted call, and the condition is looked at every 5 ms.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

namespace TestSupport {

// True once `done()` holds, false when it still does not after `timeoutMs`.
// As QTest::qWaitFor, the events already waiting run before the first look:
// a condition that holds at once still lets through what was posted before.
template<typename Done>
bool waitFor(Done done, int timeoutMs = 5000)
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (done())
        return true;
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    QEventLoop loop;
    bool held = false;
    QTimer look;
    // Objects deleted later go, as with QTest::qWaitFor.
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        held = done();
        if (held || deadline.hasExpired())
            loop.quit();
    });
    look.start(5);
    loop.exec();
    return held || done();
}

} // namespace TestSupport
