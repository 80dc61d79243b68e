#include <QTest>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include "O_OThread.h"

#include <atomic>

// Each case builds and ends its own application object, as a program would,
// and checks that work queued to a worker before the end still runs.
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
    void queuedWorkRunsWhenTheEventLoopEnds();
    void queuedWorkRunsWhenMainNeverRanTheEventLoop();
};

void tst_O_OThreadExit::initTestCase()
{
    previousHandler = qInstallMessageHandler(watchStops);
}

void tst_O_OThreadExit::cleanupTestCase()
{
    qInstallMessageHandler(previousHandler);
}

void tst_O_OThreadExit::queuedWorkRunsWhenTheEventLoopEnds()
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

        // Stopped on the way out of the event loop, before main's objects go.
        QCOMPARE(work.ran.load(), QueuedWork::count);
        QVERIFY(worker->isFinished());
        releaseOnStop = nullptr;
    }
    // The application's end calls the registry again: nothing left to do.
    O_OThread::quitAll();
    QVERIFY(worker->isFinished());
}

void tst_O_OThreadExit::queuedWorkRunsWhenMainNeverRanTheEventLoop()
{
    QueuedWork work;
    QThread* worker = nullptr;
    {
        QCoreApplication app(argc, argv);
        worker = O_OThread::i(2);
        QVERIFY(work.queueBehindBusyWorker(2));
        releaseOnStop = &work.gate;
        QVERIFY(worker->isRunning());
    }
    releaseOnStop = nullptr;
    QCOMPARE(work.ran.load(), QueuedWork::count);
    QVERIFY(worker->isFinished());
}

QTEST_APPLESS_MAIN(tst_O_OThreadExit)
#include "tst_o_othreadexit.moc"
