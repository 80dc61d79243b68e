#include <QTest>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include "O_ODelayedSave.h"

#include <atomic>
#include <memory>
#include <thread>

// Each case builds its own application object, as a program does, so that
// the quit of one case is the quit a program sees.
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
    void quitRunsEveryPendingSave();
    void flushFromAnotherThreadSavesOnce();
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
    QTRY_COMPARE(ran, 1);
    QCOMPARE(expired.count(), 1);
    QVERIFY(!save.isActive());
    // Restarting makes it pending again; an edit after the save is not lost.
    save.start(longDelayMs);
    QVERIFY(save.flush());
    QCOMPARE(ran, 2);
}

void tst_O_ODelayedSave::quitRunsEveryPendingSave()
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
        // Ran at the quit itself, before any owner went.
        QCOMPARE(first, 1);
        QCOMPARE(second, 1);
        QCOMPARE(idle, 0);
    }
    QCOMPARE(first, 1);
    QCOMPARE(second, 1);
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
    QMetaObject::invokeMethod(
        &companion,
        [&] {
            save = new O_ODelayedSave([&ran] { ++ran; }, 0);
            save->start();
        },
        Qt::BlockingQueuedConnection);
    // The timer of the worker may run out at any moment: one of them saves.
    O_ODelayedSave::flushAll();
    QMetaObject::invokeMethod(
        &companion, [&] { delete save; }, Qt::BlockingQueuedConnection);
    QCOMPARE(ran.load(), 1);
    worker.quit();
    worker.wait();
}

QTEST_APPLESS_MAIN(tst_O_ODelayedSave)
#include "tst_o_odelayedsave.moc"
