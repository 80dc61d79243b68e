/*
 * Exercises numbered worker threads and the stream header that carries one 32-bit value. For a
 * worker number, i() gives the thread and thread() gives a companion object living in it; calls
 * are posted to the companion, and the cases check which thread ran them and when. Numbers are
 * reached through static calls, so cases share workers: 0 and 3 serve several of them. Results set
 * inside a worker are polled with a time limit, since the test thread cannot know when a queued
 * call runs.
 */
#include "KTry.h"
#include "WaitLimit.h"
#include <QBuffer>
#include <QDataStream>
#include <QMutex>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include "O_OStream1.h"
#include "O_OThread.h"

#include <array>
#include <atomic>
#include <thread>
#include <vector>

class tst_O_OThread : public QObject
{
    Q_OBJECT

private slots:
    void threadZeroIsMadeOnceWithItsCompanion();
    void companionFirstCreatesTheThread();
    void firstUseFromManyThreadsMakesOneWorker();
    void numbersPastTheTableAreRefused_data();
    void numbersPastTheTableAreRefused();
    void doingInOwnThreadRunsAtOnce();
    void doingFromAnotherThreadIsQueued();
    void doingKeepsQueueOrder();
    void doingIgnoresEmptyCallAndNullObject();
    void moveToThreadUsesThreadZero();
    void streamHeader_data();
    void streamHeader();
};

void tst_O_OThread::threadZeroIsMadeOnceWithItsCompanion()
{
    QThread* first = O_OThread::i(0);
    QVERIFY(first);
    QCOMPARE(O_OThread::i(0), first);
    QVERIFY(first->isRunning());
    QVERIFY(first != QThread::currentThread());

    QObject* companion = O_OThread::thread(0);
    QVERIFY(companion);
    // The companion's thread decides where queued calls run, so it has to be the worker and not
    // the thread that asked.
    QCOMPARE(companion->thread(), first);
    QCOMPARE(O_OThread::thread(0), companion);
    // Qt refuses to move an object that has a parent to another thread, and a parent would also
    // delete it.
    QVERIFY(!companion->parent());
    QVERIFY(!first->parent());

    // Start-up starts thread 0 again; a running thread takes no notice.
    first->start(QThread::InheritPriority);
    QCOMPARE(O_OThread::i(0), first);
}

void tst_O_OThread::companionFirstCreatesTheThread()
{
    // The reverse order of the case above: the companion is asked for before i(3), which must then
    // return the thread the companion already lives in.
    QObject* companion = O_OThread::thread(3);
    QVERIFY(companion);
    QThread* three = companion->thread();
    QVERIFY(three != QThread::currentThread());
    QVERIFY(three != O_OThread::i(0));
    KTRY_VERIFY_WITH_TIMEOUT(three->isRunning(), TestSupport::hangLimitMs);
    QCOMPARE(O_OThread::i(3), three);
    QCOMPARE(O_OThread::thread(3), companion);
}

// Several threads ask for the same fresh numbers at the same moment, some
// through i(), some through thread(): each number must get one worker and one
// companion, whoever came first.
void tst_O_OThread::firstUseFromManyThreadsMakesOneWorker()
{
    // Numbers 200 to 239 stay below the refused 255 and are used by no other case, so their first
    // request happens inside this race.
    constexpr int askers = 8;
    constexpr int firstNumber = 200;
    constexpr int numbers = 40;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    // Each asker writes only its own row, so plain pointers need no lock; the rows are read after
    // join().
    std::array<std::array<QThread*, numbers>, askers> seen{};
    std::array<std::array<QObject*, numbers>, askers> companions{};
    std::vector<std::thread> threads;
    for (int a = 0; a < askers; ++a) {
        threads.emplace_back([&, a] {
            ++ready;
            while (!go.load())
                std::this_thread::yield();
            for (int k = 0; k < numbers; ++k) {
                const auto n = static_cast<unsigned short>(firstNumber + k);
                // Parity mixes the two entry points: for number 200 the even askers begin with i()
                // and the odd ones with thread(), and for 201 they swap.
                if ((a + k) % 2 == 0) {
                    seen[a][k] = O_OThread::i(n);
                    companions[a][k] = O_OThread::thread(n);
                } else {
                    companions[a][k] = O_OThread::thread(n);
                    seen[a][k] = O_OThread::i(n);
                }
            }
        });
    }
    // Waits until all 8 askers spin at the gate; otherwise the first ones started could finish
    // their numbers before the last exist.
    while (ready.load() < askers)
        std::this_thread::yield();
    go = true;
    for (std::thread& t : threads)
        t.join();

    for (int k = 0; k < numbers; ++k) {
        const auto n = static_cast<unsigned short>(firstNumber + k);
        QThread* worker = O_OThread::i(n);
        QObject* companion = O_OThread::thread(n);
        QVERIFY(worker && companion);
        QCOMPARE(companion->thread(), worker);
        for (int a = 0; a < askers; ++a) {
            QVERIFY2(seen[a][k] == worker, qPrintable(QStringLiteral("asker %1 got a second worker for number %2").arg(a).arg(n)));
            QVERIFY2(companions[a][k] == companion,
                     qPrintable(QStringLiteral("asker %1 got a second companion for number %2").arg(a).arg(n)));
        }
        KTRY_VERIFY_WITH_TIMEOUT(worker->isRunning(), TestSupport::hangLimitMs);
    }
}

void tst_O_OThread::numbersPastTheTableAreRefused_data()
{
    QTest::addColumn<int>("number");

    QTest::newRow("255, one past the last slot") << 255;
    QTest::newRow("256") << 256;
    QTest::newRow("65535") << 65535;
}

void tst_O_OThread::numbersPastTheTableAreRefused()
{
    QFETCH(int, number);
    const auto n = static_cast<unsigned short>(number);

    // One expected message is used up by one refusal, so it is registered again before the second
    // call. A message that never comes fails the case.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("worker thread\\W+%1\\W+refused").arg(number)));
    QCOMPARE(O_OThread::i(n), static_cast<QThread*>(nullptr));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("worker thread\\W+%1\\W+refused").arg(number)));
    QCOMPARE(O_OThread::thread(n), static_cast<QObject*>(nullptr));

    // The last valid number still works.
    QVERIFY(O_OThread::thread(254));
    QCOMPARE(O_OThread::thread(254)->thread(), O_OThread::i(254));
}

void tst_O_OThread::doingInOwnThreadRunsAtOnce()
{
    // From the GUI thread, for an object of the GUI thread.
    QObject local;
    bool ran = false;
    O_OThread::doing(&local, [&] { ran = true; });
    QVERIFY(ran);

    // From inside worker thread 0, for its companion.
    QObject* companion = O_OThread::thread(0);
    std::atomic<bool> ranBeforeReturn { false };
    std::atomic<bool> done { false };
    // Queued to the companion, so the inner doing() is called from the very thread its object
    // lives in.
    QMetaObject::invokeMethod(companion, [&] {
        bool inner = false;
        O_OThread::doing(companion, [&] { inner = QThread::currentThread() == O_OThread::i(0); });
        // Copied straight after doing() returns: had the call been queued, inner would still be
        // false here. done is set last, so whoever sees it can read the settled result.
        ranBeforeReturn = inner;
        done = true;
    }, Qt::QueuedConnection);
    KTRY_VERIFY_WITH_TIMEOUT(done, TestSupport::hangLimitMs);
    QVERIFY(ranBeforeReturn);
}

void tst_O_OThread::doingFromAnotherThreadIsQueued()
{
    QObject* companion = O_OThread::thread(0);
    QSemaphore busy;
    QSemaphore entered;
    // Keep the worker busy so the call can only be waiting in its queue.
    QMetaObject::invokeMethod(companion, [&] {
        entered.release();
        // The time limit lets the worker go on even if a failed check leaves the case before busy
        // is released.
        busy.tryAcquire(1, 5000);
    }, Qt::QueuedConnection);
    // Goes on only once the worker is inside the blocking call.
    QVERIFY(entered.tryAcquire(1, 5000));

    std::atomic<bool> ran { false };
    std::atomic<QThread*> ranIn { nullptr };
    O_OThread::doing(companion, [&] {
        // Stored before ran, so the thread is known by the time the poll sees ran.
        ranIn = QThread::currentThread();
        ran = true;
    });
    QVERIFY(!ran);
    busy.release();
    KTRY_VERIFY_WITH_TIMEOUT(ran, TestSupport::hangLimitMs);
    QCOMPARE(ranIn.load(), O_OThread::i(0));
}

void tst_O_OThread::doingKeepsQueueOrder()
{
    QObject* companion = O_OThread::thread(3);
    QMutex mutex;
    QStringList order;
    const auto record = [&](const QString& what) {
        QMutexLocker locker(&mutex);
        order << what;
    };
    O_OThread::doing(companion, [&] { record(QStringLiteral("doing 1")); });
    // A plain queued call between two doing() calls shows that both kinds share one queue: a
    // separate path for doing() could put "doing 2" ahead of "invoke".
    QMetaObject::invokeMethod(companion, [&] { record(QStringLiteral("invoke")); }, Qt::QueuedConnection);
    O_OThread::doing(companion, [&] { record(QStringLiteral("doing 2")); });

    const auto count = [&] {
        QMutexLocker locker(&mutex);
        return order.size();
    };
    // Once three entries are in, no call is left to append, so the list can be compared without
    // the mutex.
    KTRY_COMPARE_WITH_TIMEOUT(count(), 3, TestSupport::hangLimitMs);
    QCOMPARE(order, QStringList({ "doing 1", "invoke", "doing 2" }));
}

void tst_O_OThread::doingIgnoresEmptyCallAndNullObject()
{
    // Passes by returning quietly; invoking an empty std::function would throw
    // std::bad_function_call.
    O_OThread::doing(O_OThread::thread(0), std::function<void()>());
    bool ran = false;
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("no object"));
    O_OThread::doing(nullptr, [&] { ran = true; });
    QVERIFY(!ran);
}

void tst_O_OThread::moveToThreadUsesThreadZero()
{
    O_OThread::moveToThread(nullptr);

    auto* moved = new QObject;
    O_OThread::moveToThread(moved);
    QCOMPARE(moved->thread(), O_OThread::i(0));
    // The object now belongs to worker 0, so its deletion is left to that thread's event loop
    // instead of deleting it from here.
    moved->deleteLater();
}

void tst_O_OThread::streamHeader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("expected");
    QTest::addColumn<int>("consumed");

    QByteArray written;
    {
        QDataStream out(&written, QIODevice::WriteOnly);
        O_OStream1::inStream(out, 7);
        QCOMPARE(out.version(), 19);
    }
    QByteArray large;
    {
        QDataStream out(&large, QIODevice::WriteOnly);
        // 4294967280 lies above 2147483647, so the top bit of the value is in use.
        O_OStream1::inStream(out, 0xFFFFFFF0u);
    }
    // Magic number, then the value, both big-endian 32-bit.
    QCOMPARE(written.size(), 8);
    // Skips the 4 magic bytes; 7 is stored as 00 00 00 07.
    QCOMPARE(written.mid(4).toHex(), QByteArray("00000007"));

    QTest::newRow("written 7 reads 7") << written << 7u << 8;
    QTest::newRow("value above the signed range survives") << large << 0xFFFFFFF0u << 8;
    // The first integer is 1, not the magic, so reading stops after 4 bytes and the 7 behind it
    // stays in the stream.
    QTest::newRow("other first integer gives 0, value unread") << QByteArray::fromHex("0000000100000007") << 0u << 4;
    QTest::newRow("damaged magic gives 0") << QByteArray(written).replace(0, 1, "\x7f") << 0u << 4;
    QTest::newRow("empty stream gives 0") << QByteArray() << 0u << 0;
}

void tst_O_OThread::streamHeader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(uint, expected);
    QFETCH(int, consumed);

    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QDataStream in(&buffer);
    QCOMPARE(O_OStream1::outStream(in), expected);
    QCOMPARE(in.version(), 19);
    // The buffer position shows how many bytes were taken: 8 for a full header, 4 when the first
    // integer is rejected, 0 for an empty stream.
    QCOMPARE(buffer.pos(), qint64(consumed));
}

QTEST_GUILESS_MAIN(tst_O_OThread)
#include "tst_o_othread.moc"
