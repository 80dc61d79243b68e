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

// As QTRY_COMPARE and QTRY_VERIFY, through waitFor: QTRY_ waits 50 ms
// between looks (ten sleeps of 10 ms), which a case of many short
// exchanges with a simulator in the test's thread pays at every one.
#define WAIT_COMPARE_WITHIN(actual, expected, ms)                                                  \
    do {                                                                                           \
        if (!TestSupport::waitFor([&] { return (actual) == (expected); }, ms))                    \
            QCOMPARE(actual, expected);                                                            \
    } while (false)
#define WAIT_COMPARE(actual, expected) WAIT_COMPARE_WITHIN(actual, expected, 5000)
#define WAIT_VERIFY2_WITHIN(condition, message, ms)                                                \
    do {                                                                                           \
        if (!TestSupport::waitFor([&] { return bool(condition); }, ms))                            \
            QVERIFY2(condition, message);                                                          \
    } while (false)
#define WAIT_VERIFY2(condition, message) WAIT_VERIFY2_WITHIN(condition, message, 5000)
#define WAIT_VERIFY(condition) WAIT_VERIFY2(condition, #condition)
#define WAIT_VERIFY_WITHIN(condition, ms) WAIT_VERIFY2_WITHIN(condition, #condition, ms)
