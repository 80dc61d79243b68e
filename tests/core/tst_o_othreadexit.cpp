#include <QElapsedTimer>
#include <QTest>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include "O_OBlockingCall.h"
#include "O_ODelayedSave.h"
#include "O_OEndDeadline.h"
#include "O_OShutdown.h"
#include "O_OThread.h"

#include <atomic>

// The library's end of a run, as the program's quit owner calls it once its
// event loop has ended: work queued to a worker before the end still runs,
// and a worker stuck in a job that never returns holds the end up no longer
// than its bound. Each case builds and ends its own application object.
namespace {

QSemaphore* releaseOnStop = nullptr;
QtMessageHandler previousHandler = nullptr;

// The registry announces each worker it stops once the stop is requested.
// Opening the gate only then proves that work still waiting in the queue at
// that moment runs before the worker ends.
void watchStops(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (releaseOnStop && message.contains(QLatin1String("stopping worker thread")))
        releaseOnStop->release();
    if (previousHandler)
        previousHandler(type, context, message);
}

struct QueuedWork
{
    QSemaphore gate;
    std::atomic<int> ran { 0 };
    static constexpr int count = 20;

    // Blocks worker n in a first call, then queues `count` calls behind it.
    bool queueBehindBusyWorker(unsigned short n)
    {
        QObject* companion = O_OThread::thread(n);
        QSemaphore entered;
        QMetaObject::invokeMethod(companion, [this, &entered] {
            entered.release();
            gate.tryAcquire(1, 10000);
        }, Qt::QueuedConnection);
        if (!entered.tryAcquire(1, 5000))
            return false;
        for (int k = 0; k < count; ++k)
            QMetaObject::invokeMethod(companion, [this] { ++ran; }, Qt::QueuedConnection);
        return true;
    }
};

// A job that does not return until the case lets it go (a blocked read):
// the test process must not keep a thread that never ends.
struct StuckJob
{
    QSemaphore entered;
    QSemaphore letGo;

    bool stick(unsigned short n)
    {
        QMetaObject::invokeMethod(O_OThread::thread(n), [this] {
            entered.release();
            letGo.acquire();
        }, Qt::QueuedConnection);
        return entered.tryAcquire(1, 5000);
    }
};

int argc = 1;
char arg0[] = "tst_o_othreadexit";
char* argv[] = { arg0, nullptr };

}

class tst_O_OThreadExit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void queuedWorkRunsBeforeTheWorkersStop();
    void stuckWorkerBoundsTheEnd_data();
    void stuckWorkerBoundsTheEnd();
    void theWholeEndHasOneBound();
};

void tst_O_OThreadExit::initTestCase()
{
    previousHandler = qInstallMessageHandler(watchStops);
}

void tst_O_OThreadExit::cleanupTestCase()
{
    qInstallMessageHandler(previousHandler);
}

void tst_O_OThreadExit::queuedWorkRunsBeforeTheWorkersStop()
{
    QueuedWork work;
    QThread* worker = nullptr;
    {
        QCoreApplication app(argc, argv);
        worker = O_OThread::i(1);
        QVERIFY(work.queueBehindBusyWorker(1));
        releaseOnStop = &work.gate;

        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        app.exec();
        QVERIFY(O_OShutdown::finish());
        releaseOnStop = nullptr;

        // Stopped before main's objects go, its queue done.
        QCOMPARE(work.ran.load(), QueuedWork::count);
        QVERIFY(worker->isFinished());
    }
    // Called again: nothing left to do.
    QVERIFY(O_OShutdown::finish());
    QVERIFY(worker->isFinished());
}

// A worker whose job never returns: the end gives up on it after its bound,
// and still writes the pending saves (those in the GUI thread, and one that
// lives in the stuck worker is given up on within the same bound), and
// stops the workers that do end.
void tst_O_OThreadExit::stuckWorkerBoundsTheEnd_data()
{
    QTest::addColumn<bool>("saveInStuckWorker");
    QTest::newRow("saves in the GUI thread") << false;
    QTest::newRow("a pending save in the stuck worker too") << true;
}

void tst_O_OThreadExit::stuckWorkerBoundsTheEnd()
{
    QFETCH(bool, saveInStuckWorker);
    const unsigned short stuck = saveInStuckWorker ? 4 : 3;
    const unsigned short healthy = saveInStuckWorker ? 6 : 5;
    const int bound = O_OThread::quitWait();
    O_OThread::setQuitWait(200);
    StuckJob job;
    QueuedWork work;
    std::atomic<int> saved{0};
    std::atomic<int> savedInWorker{0};
    {
        QCoreApplication app(argc, argv);
        QThread* healthyWorker = O_OThread::i(healthy);
        QVERIFY(work.queueBehindBusyWorker(healthy));
        work.gate.release();
        O_ODelayedSave save([&saved] { ++saved; }, 60 * 60 * 1000);
        save.start();
        O_ODelayedSave* workerSave = nullptr;
        if (saveInStuckWorker) {
            O_OBlockingCall::run(O_OThread::thread(stuck), [&workerSave, &savedInWorker] {
                workerSave = new O_ODelayedSave([&savedInWorker] { ++savedInWorker; }, 60 * 60 * 1000);
                workerSave->start();
            });
        }
        QVERIFY(job.stick(stuck));

        QVERIFY2(!O_OShutdown::finish(), "a worker whose job never returns was taken for stopped");
        QCOMPARE(saved.load(), 1);
        QCOMPARE(savedInWorker.load(), 0);
        QVERIFY(O_OThread::i(stuck)->isRunning());
        QCOMPARE(work.ran.load(), QueuedWork::count);
        QVERIFY(healthyWorker->isFinished());

        // Let go, the stuck worker runs what waited behind the job (the
        // save's flush) and ends.
        job.letGo.release();
        QVERIFY(O_OThread::i(stuck)->wait(10000));
        QCOMPARE(savedInWorker.load(), saveInStuckWorker ? 1 : 0);
        delete workerSave;
    }
    O_OThread::setQuitWait(bound);
}

// Two pending saves, each in a worker stuck in a job, and a thread of its own
// that does not stop either: each used to be waited for a bound of its own,
// one after the other (three times the bound and more). Now the end shares
// one bound; the waits begun after it passed get a short grace each.
void tst_O_OThreadExit::theWholeEndHasOneBound()
{
    const int bound = O_OThread::quitWait();
    constexpr int endBoundMs = 600;
    O_OThread::setQuitWait(endBoundMs);
    StuckJob jobs[2];
    const unsigned short stuck[2] = {7, 8};
    std::atomic<int> saved{0};
    {
        QCoreApplication app(argc, argv);
        QList<O_ODelayedSave*> saves;
        for (unsigned short n : stuck) {
            O_OBlockingCall::run(O_OThread::thread(n), [&saves, &saved] {
                saves << new O_ODelayedSave([&saved] { ++saved; }, 60 * 60 * 1000);
                saves.last()->start();
            });
        }
        QVERIFY(jobs[0].stick(stuck[0]));
        QVERIFY(jobs[1].stick(stuck[1]));
        bool stopAsked = false;
        const int ownThread = O_OShutdown::addStop([&stopAsked](QDeadlineTimer deadline) {
            stopAsked = true;
            QSemaphore never;
            return never.tryAcquire(1, O_OEndDeadline::remainingMs(deadline));
        });

        QElapsedTimer took;
        took.start();
        QVERIFY2(!O_OShutdown::finish(), "workers whose jobs never return were taken for stopped");
        const qint64 elapsed = took.elapsed();
        O_OShutdown::removeStop(ownThread);
        QVERIFY(stopAsked);
        // The grace of the two waits begun late, and a margin for a loaded
        // machine; one bound per wait would be three bounds.
        const qint64 limit = endBoundMs + 2 * O_OEndDeadline::lateGraceMs + 400;
        QVERIFY2(elapsed < limit,
                 qPrintable(QStringLiteral("the end took %1 ms, over its one bound of %2 ms").arg(elapsed).arg(limit)));
        QCOMPARE(saved.load(), 0);

        for (int k = 0; k < 2; ++k) {
            jobs[k].letGo.release();
            QVERIFY(O_OThread::i(stuck[k])->wait(10000));
        }
        QCOMPARE(saved.load(), 2);
        qDeleteAll(saves);
    }
    O_OThread::setQuitWait(bound);
}

QTEST_APPLESS_MAIN(tst_O_OThreadExit)
#include "tst_o_othreadexit.moc"
