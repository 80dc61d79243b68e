#include <QTest>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include "KTry.h"
#include "O_OBlockingCall.h"
#include "O_ODelayedSave.h"
#include "O_OShutdown.h"
#include "O_OThread.h"

#include <atomic>
#include <memory>
#include <thread>

// Each case builds its own application object, as a program does, and ends
// it through the library's end of a run, as the program's quit owner does.
namespace {

int argc = 1;
char arg0[] = "tst_o_odelayedsave";
char* argv[] = {arg0, nullptr};

// A delay no case waits for: the saves run by flush, destruction or quit.
constexpr int longDelayMs = 60 * 60 * 1000;

} // namespace

class tst_O_ODelayedSave : public QObject
{
    Q_OBJECT

private slots:
    void pendingSaveRunsOnce_data();
    void pendingSaveRunsOnce();
    void delayRunsTheSaveOnItsOwn();
    void endOfRunRunsEveryPendingSave();
    void saveThatPostsToItsWorkerIsWrittenAtTheEnd();
    void flushFromAnotherThreadSavesOnce();
    void crossThreadFlushSavesInTheOwnersThread_data();
    void crossThreadFlushSavesInTheOwnersThread();
};

// How the pending save is ended, and how many saves that gives.
void tst_O_ODelayedSave::pendingSaveRunsOnce_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("saves");
    QTest::newRow("destroyed: the owner's window closed within the delay") << "destroy" << 1;
    QTest::newRow("flushed: the owner switches its file") << "flush" << 1;
    QTest::newRow("flushed twice: the second finds nothing") << "flush twice" << 1;
    QTest::newRow("stopped: the owner wrote itself, destruction adds nothing") << "stop" << 0;
}

void tst_O_ODelayedSave::pendingSaveRunsOnce()
{
    QFETCH(QString, end);
    QFETCH(int, saves);
    QCoreApplication app(argc, argv);
    int ran = 0;
    auto save = std::make_unique<O_ODelayedSave>([&ran] { ++ran; }, longDelayMs);
    save->start();
    QVERIFY(save->isActive());
    QCOMPARE(O_ODelayedSave::pendingCount(), 1);
    if (end == QLatin1String("flush")) {
        QVERIFY(save->flush());
    } else if (end == QLatin1String("flush twice")) {
        QVERIFY(save->flush());
        QVERIFY(!save->flush());
    } else if (end == QLatin1String("stop")) {
        save->stop();
    }
    save.reset();
    QCOMPARE(ran, saves);
    QCOMPARE(O_ODelayedSave::pendingCount(), 0);
}

void tst_O_ODelayedSave::delayRunsTheSaveOnItsOwn()
{
    QCoreApplication app(argc, argv);
    int ran = 0;
    O_ODelayedSave save([&ran] { ++ran; }, 1);
    QSignalSpy expired(&save, &O_ODelayedSave::timeout);
    save.start();
    KTRY_COMPARE(ran, 1);
    QCOMPARE(expired.count(), 1);
    QVERIFY(!save.isActive());
    // Restarting makes it pending again; an edit after the save is not lost.
    save.start(longDelayMs);
    QVERIFY(save.flush());
    QCOMPARE(ran, 2);
}

// The program's end (its quit owner, once the loop has ended) runs the
// library's end, which writes what is pending before any owner goes.
void tst_O_ODelayedSave::endOfRunRunsEveryPendingSave()
{
    int first = 0;
    int second = 0;
    int idle = 0;
    {
        QCoreApplication app(argc, argv);
        O_ODelayedSave one([&first] { ++first; }, longDelayMs);
        O_ODelayedSave two([&second] { ++second; }, longDelayMs);
        O_ODelayedSave three([&idle] { ++idle; }, longDelayMs);
        one.start();
        two.start();
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        app.exec();
        QVERIFY(O_OShutdown::finish());
        QCOMPARE(first, 1);
        QCOMPARE(second, 1);
        QCOMPARE(idle, 0);
    }
    QCOMPARE(first, 1);
    QCOMPARE(second, 1);
}

// The PLC program's save composes its text here and posts the write to
// worker thread 0: at the end, the write must find the worker running. The
// worker is made before the save, as at start-up.
void tst_O_ODelayedSave::saveThatPostsToItsWorkerIsWrittenAtTheEnd()
{
    constexpr unsigned short worker = 5;
    std::atomic<bool> written{false};
    QThread* thread = nullptr;
    {
        QCoreApplication app(argc, argv);
        thread = O_OThread::i(worker);
        O_ODelayedSave save(
            [&written] {
                QMetaObject::invokeMethod(
                    O_OThread::thread(worker), [&written] { written = true; }, Qt::QueuedConnection);
            },
            longDelayMs);
        save.start();
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        app.exec();
        QVERIFY(O_OShutdown::finish());
        QVERIFY2(written, "the write posted to the worker never ran");
        QVERIFY(thread->isFinished());
        QCOMPARE(O_ODelayedSave::pendingCount(), 0);
    }
}

void tst_O_ODelayedSave::flushFromAnotherThreadSavesOnce()
{
    QCoreApplication app(argc, argv);
    QThread worker;
    worker.start();
    std::atomic<int> ran{0};
    O_ODelayedSave* save = nullptr;
    // Made in the worker, as a document living there makes it.
    QObject companion;
    companion.moveToThread(&worker);
    O_OBlockingCall::run(&companion, [&] {
        save = new O_ODelayedSave([&ran] { ++ran; }, 0);
        save->start();
    });
    // The timer of the worker may run out at any moment: one of them saves.
    O_ODelayedSave::flushAll();
    O_OBlockingCall::run(&companion, [&] { delete save; });
    QCOMPARE(ran.load(), 1);
    worker.quit();
    worker.wait();
}

// A flush asked from another thread: the owner's save runs in the owner's
// thread and is done when the flush returns. Where that thread does not run,
// or the owner gathers its save where it is asked, the asking thread saves.
void tst_O_ODelayedSave::crossThreadFlushSavesInTheOwnersThread_data()
{
    QTest::addColumn<bool>("all");         // flushAll, else flush
    QTest::addColumn<bool>("ownerRuns");   // the owner's thread still runs
    QTest::addColumn<bool>("callerSave");  // a save for flushes from elsewhere
    QTest::addColumn<bool>("makesAnother"); // the save makes a delayed save
    QTest::addColumn<bool>("inOwner");     // where the save runs
    QTest::newRow("flush: in the owner's thread") << false << true << false << false << true;
    QTest::newRow("flushAll: in the owner's thread") << true << true << false << false << true;
    // flushAll waits with the registry let go: no deadlock.
    QTest::newRow("flushAll, the save makes a delayed save") << true << true << false << true << true;
    QTest::newRow("flush, the owner's thread finished: here") << false << false << false << false << false;
    QTest::newRow("flushAll, the owner's thread finished: here") << true << false << false << false << false;
    QTest::newRow("flush, the owner saves from the caller: here") << false << true << true << false << false;
    QTest::newRow("flushAll, the owner saves from the caller: here") << true << true << true << false << false;
}

void tst_O_ODelayedSave::crossThreadFlushSavesInTheOwnersThread()
{
    QFETCH(bool, all);
    QFETCH(bool, ownerRuns);
    QFETCH(bool, callerSave);
    QFETCH(bool, makesAnother);
    QFETCH(bool, inOwner);
    QCoreApplication app(argc, argv);
    QThread worker;
    worker.start();
    QObject companion;
    companion.moveToThread(&worker);
    std::atomic<int> ran{0};
    std::atomic<QThread*> savedIn{nullptr};
    const auto record = [&] {
        savedIn = QThread::currentThread();
        ++ran;
    };
    O_ODelayedSave* save = nullptr;
    O_OBlockingCall::run(&companion, [&] {
        save = new O_ODelayedSave(
            [&] {
                if (makesAnother)
                    O_ODelayedSave another(nullptr);
                record();
            },
            longDelayMs);
        if (callerSave)
            save->setSaveFromOtherThread(record);
        save->start();
    });
    if (!ownerRuns) {
        worker.quit();
        worker.wait();
    }
    if (all)
        O_ODelayedSave::flushAll();
    else
        QVERIFY(save->flush());
    QCOMPARE(ran.load(), 1);
    QCOMPARE(savedIn.load(), inOwner ? &worker : QThread::currentThread());
    QVERIFY(!save->flush());

    if (!ownerRuns)
        worker.start();
    O_OBlockingCall::run(&companion, [&] { delete save; });
    QCOMPARE(ran.load(), 1);
    worker.quit();
    worker.wait();
}

QTEST_APPLESS_MAIN(tst_O_ODelayedSave)
#include "tst_o_odelayedsave.moc"
