#include "KTry.h"
#include "O_OBlockingCall.h"
#include "WaitLimit.h"

#include <QMutexLocker>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QVector>
#include <QtCore/private/qthread_p.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Calls posted to `receiver` and not yet delivered, read from the queue of
// the thread it lives in: a call is dropped only once it is surely there.
int queuedCalls(QThread* owner, const QObject* receiver)
{
    QThreadData* data = QThreadData::get2(owner);
    QMutexLocker lock(&data->postEventList.mutex);
    int calls = 0;
    for (const QPostEvent& posted : qAsConst(data->postEventList)) {
        if (posted.receiver == receiver && posted.event && posted.event->type() == QEvent::MetaCall)
            ++calls;
    }
    return calls;
}

// A thread with its event loop and an object living there, stopped at the
// end of a case however the case ends.
struct Worker
{
    QThread thread;
    QObject* target = new QObject;

    Worker()
    {
        target->moveToThread(&thread);
        thread.start();
    }
    ~Worker()
    {
        thread.quit();
        thread.wait();
        delete target;
    }
};

} // namespace

class tst_O_OBlockingCall : public QObject
{
    Q_OBJECT

private slots:
    void callRunsInTheTargetsThreadBeforeReturning_data();
    void callRunsInTheTargetsThreadBeforeReturning();
    void callDroppedUnrunLetsTheCallerGo_data();
    void callDroppedUnrunLetsTheCallerGo();
    void threadNotRunningAnswersNotRun_data();
    void threadNotRunningAnswersNotRun();
};

void tst_O_OBlockingCall::callRunsInTheTargetsThreadBeforeReturning_data()
{
    QTest::addColumn<int>("queuedBefore");
    QTest::addColumn<bool>("targetBusy");
    QTest::newRow("idle target thread") << 0 << false;
    QTest::newRow("behind 100 queued calls") << 100 << false;
    QTest::newRow("target thread busy in an earlier call") << 0 << true;
}

// What the call wrote is all there when run returns: it ran, in the target's
// thread, after everything queued there before it.
void tst_O_OBlockingCall::callRunsInTheTargetsThreadBeforeReturning()
{
    QFETCH(int, queuedBefore);
    QFETCH(bool, targetBusy);
    Worker worker;
    QSemaphore gate;
    std::thread opener;
    auto joinOpener = qScopeGuard([&opener] {
        if (opener.joinable())
            opener.join();
    });
    if (targetBusy) {
        QMetaObject::invokeMethod(worker.target, [&gate] { gate.acquire(); }, Qt::QueuedConnection);
        // Let go from a thread of its own, before or while the caller waits.
        opener = std::thread([&gate] { gate.release(); });
    }
    // Touched in the worker only, until run has returned.
    QVector<int> order;
    for (int i = 0; i < queuedBefore; ++i)
        QMetaObject::invokeMethod(worker.target, [&order, i] { order.append(i); }, Qt::QueuedConnection);

    QThread* ranIn = nullptr;
    QString result;
    O_OBlockingCall::run(worker.target, [&] {
        ranIn = QThread::currentThread();
        order.append(-1);
        result = QStringLiteral("written in the call");
    });
    QCOMPARE(ranIn, &worker.thread);
    QCOMPARE(result, QStringLiteral("written in the call"));
    QCOMPARE(order.size(), queuedBefore + 1);
    QCOMPARE(order.last(), -1);
    for (int i = 0; i < queuedBefore; ++i)
        QCOMPARE(order.at(i), i);
}

void tst_O_OBlockingCall::callDroppedUnrunLetsTheCallerGo_data()
{
    QTest::addColumn<bool>("ownerLoopRuns");
    QTest::newRow("no event loop, object deleted from outside") << false;
    QTest::newRow("object deleted in its thread before the call's turn") << true;
}

// A call whose object goes before it ran is dropped with it; the caller,
// waiting in a thread of its own, is let go then, as by Qt's own blocking
// call, and the call never runs.
void tst_O_OBlockingCall::callDroppedUnrunLetsTheCallerGo()
{
    QFETCH(bool, ownerLoopRuns);
    QSemaphore gate;
    // Without a loop the thread runs a job of its own until let go.
    std::unique_ptr<QThread> owner(ownerLoopRuns ? new QThread : QThread::create([&gate] { gate.acquire(); }));
    QObject* target = new QObject;
    target->moveToThread(owner.get());
    QObject companion;
    auto stopOwner = qScopeGuard([&owner, &gate] {
        gate.release();
        owner->quit();
        owner->wait();
    });
    if (!ownerLoopRuns)
        owner->start();
    if (ownerLoopRuns) {
        // The owner's thread is held in an earlier call; the target's
        // deletion waits behind it, ahead of the caller's call.
        companion.moveToThread(owner.get());
        owner->start();
        QMetaObject::invokeMethod(&companion, [&gate] { gate.acquire(); }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(&companion, [target] { delete target; }, Qt::QueuedConnection);
    }

    // Shared with the caller's thread, which outlives this case if it hangs.
    auto ran = std::make_shared<std::atomic<bool>>(false);
    auto returned = std::make_shared<std::atomic<bool>>(false);
    auto answer = std::make_shared<std::atomic<bool>>(true);
    std::thread caller([target, ran, returned, answer] {
        *answer = O_OBlockingCall::run(target, [ran] { *ran = true; });
        *returned = true;
    });
    auto endCaller = qScopeGuard([&caller, returned] {
        if (returned->load())
            caller.join();
        else
            caller.detach();
    });
    KTRY_COMPARE_WITH_TIMEOUT(queuedCalls(owner.get(), target), 1, TestSupport::hangLimitMs);

    if (ownerLoopRuns)
        gate.release();
    else
        delete target;
    KTRY_VERIFY2_WITH_TIMEOUT(returned->load(), "the caller still waits for a call dropped with its object",
                              TestSupport::hangLimitMs);
    QVERIFY2(!ran->load(), "a call dropped with its object ran");
    QVERIFY2(!answer->load(), "a call dropped with its object was answered as run");
}

void tst_O_OBlockingCall::threadNotRunningAnswersNotRun_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("target thread never started") << "never started";
    QTest::newRow("target thread finished") << "finished";
    QTest::newRow("target thread ends while the call waits in its queue") << "ends while waiting";
    QTest::newRow("deadline passes while the target thread is busy") << "deadline";
}

// Before, the caller waited for good on a queue no one reads any more (a
// worker ended at exit). Now it is let go with "not run", and the call never
// runs, not even when the thread takes its queue up later.
void tst_O_OBlockingCall::threadNotRunningAnswersNotRun()
{
    QFETCH(QString, when);
    const bool endsWhileWaiting = when == QLatin1String("ends while waiting");
    QSemaphore gate;
    // Without a loop the thread runs a job of its own and ends: what was
    // queued to it meanwhile is never delivered.
    std::unique_ptr<QThread> owner(endsWhileWaiting ? QThread::create([&gate] { gate.acquire(); }) : new QThread);
    QObject* target = new QObject;
    target->moveToThread(owner.get());
    auto stopOwner = qScopeGuard([&owner, &gate, target] {
        gate.release();
        owner->quit();
        owner->wait();
        delete target;
    });
    QDeadlineTimer deadline(QDeadlineTimer::Forever);
    if (when == QLatin1String("finished")) {
        owner->start();
        owner->quit();
        QVERIFY(owner->wait(TestSupport::hangLimitMs));
    } else if (endsWhileWaiting) {
        owner->start();
    } else if (when == QLatin1String("deadline")) {
        owner->start();
        QMetaObject::invokeMethod(target, [&gate] { gate.acquire(); }, Qt::QueuedConnection);
        deadline = QDeadlineTimer(50);
    }

    auto ran = std::make_shared<std::atomic<bool>>(false);
    auto returned = std::make_shared<std::atomic<bool>>(false);
    auto answer = std::make_shared<std::atomic<bool>>(true);
    std::thread caller([target, ran, returned, answer, deadline] {
        *answer = O_OBlockingCall::run(target, [ran] { *ran = true; }, deadline);
        *returned = true;
    });
    auto endCaller = qScopeGuard([&caller, returned] {
        if (returned->load())
            caller.join();
        else
            caller.detach();
    });
    if (endsWhileWaiting) {
        KTRY_COMPARE_WITH_TIMEOUT(queuedCalls(owner.get(), target), 1, TestSupport::hangLimitMs);
        gate.release();
    }
    KTRY_VERIFY2_WITH_TIMEOUT(returned->load(), "the caller still waits on a thread that does not run its call",
                              TestSupport::hangLimitMs);
    QVERIFY2(!answer->load(), "a call that did not run was answered as run");
    if (endsWhileWaiting)
        return;

    // The thread taking its queue up (again) does not run the call given up.
    gate.release();
    if (!owner->isRunning())
        owner->start();
    QVERIFY(O_OBlockingCall::run(target, [] {}));
    QVERIFY2(!ran->load(), "a call given up on ran later");
}

QTEST_GUILESS_MAIN(tst_O_OBlockingCall)
#include "tst_o_oblockingcall.moc"
