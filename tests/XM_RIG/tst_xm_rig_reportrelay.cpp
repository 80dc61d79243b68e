// The relay that carries zone reports to a busy receiver in another thread:
// while the receiver is held, what waits stays one report per channel and
// kind with the newest values; a receiver that keeps up gets every report;
// reports of different kinds are never merged; after detach nothing more
// reaches the receiver.

#include "O_OBlockingCall.h"
#include "XM_RIG_ReportRelay.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

struct Taken {
    int area;
    int index;
    bool is32;
    int reg;
    uint first;  // the first 32-bit value, the report's mark
};

XM_RIG_Device::ChannelValues values(int area, uint mark)
{
    XM_RIG_Device::ChannelValues v;
    v.area = area;
    v.uint32Values = QList<uint>{mark, 0, 0, 0};
    v.uint16Values = QList<ushort>{0, 1};
    return v;
}

// A receiver in a thread of its own that the test can hold: a call posted
// to it waits on `release`, as a history thread writing a report does.
class Receiver
{
public:
    Receiver()
    {
        object.moveToThread(&thread);
        thread.start();
        relay = XM_RIG_ReportRelay::create(&object, [this](int index, bool is32, int reg,
                                                            const XM_RIG_Device::ChannelValues& v) {
            QMutexLocker locker(&mutex);
            taken.append(Taken{v.area, index, is32, reg, v.uint32Values.value(0)});
        });
    }
    ~Receiver()
    {
        relay->detach();
        thread.quit();
        thread.wait();
    }
    void hold()
    {
        QMetaObject::invokeMethod(&object, [this] {
            held.release();
            release.acquire();
        }, Qt::QueuedConnection);
        held.acquire();
    }
    void letGo() { release.release(); }
    // Everything posted so far has been handled.
    void flush()
    {
        O_OBlockingCall::run(&object, [] {});
    }
    QList<Taken> takenSoFar()
    {
        QMutexLocker locker(&mutex);
        return taken;
    }

    QThread thread;
    QObject object;
    std::shared_ptr<XM_RIG_ReportRelay> relay;

private:
    QSemaphore held;
    QSemaphore release;
    QMutex mutex;
    QList<Taken> taken;
};

} // namespace

class tst_XmRigReportRelay : public QObject
{
    Q_OBJECT
private slots:
    void busyReceiverKeepsOnePerKindWithNewestValues();
    void receiverThatKeepsUpGetsEveryReport();
    void kindsAreNeverMerged_data();
    void kindsAreNeverMerged();
    void nothingAfterDetach();
};

void tst_XmRigReportRelay::busyReceiverKeepsOnePerKindWithNewestValues()
{
    Receiver receiver;
    receiver.hold();
    // A zone answering back to back while the receiver is held: the
    // continuous currents of two channels and one run-time read.
    constexpr int rounds = 20000;
    for (uint n = 1; n <= rounds; ++n) {
        receiver.relay->put(3, true, 0, values(0, n));
        receiver.relay->put(4, true, 0, values(0, 100000 + n));
        if (n % 100 == 0)
            receiver.relay->put(3, true, 10, values(0, 200000 + n));
    }
    QCOMPARE(receiver.relay->waiting(), 3);
    receiver.letGo();
    receiver.flush();
    const QList<Taken> taken = receiver.takenSoFar();
    QCOMPARE(taken.size(), 3);
    // In the order the kinds first came, each with its newest values.
    QCOMPARE(taken.at(0).index, 3);
    QCOMPARE(taken.at(0).reg, 0);
    QCOMPARE(taken.at(0).first, uint(rounds));
    QCOMPARE(taken.at(1).index, 4);
    QCOMPARE(taken.at(1).first, uint(100000 + rounds));
    QCOMPARE(taken.at(2).reg, 10);
    QCOMPARE(taken.at(2).first, uint(200000 + rounds));
    QCOMPARE(receiver.relay->waiting(), 0);
}

void tst_XmRigReportRelay::receiverThatKeepsUpGetsEveryReport()
{
    Receiver receiver;
    for (uint n = 1; n <= 50; ++n) {
        receiver.relay->put(0, true, 0, values(5, n));
        receiver.flush();
    }
    const QList<Taken> taken = receiver.takenSoFar();
    QCOMPARE(taken.size(), 50);
    for (int i = 0; i < taken.size(); ++i) {
        QCOMPARE(taken.at(i).first, uint(i + 1));
        QCOMPARE(taken.at(i).area, 5);
    }
}

void tst_XmRigReportRelay::kindsAreNeverMerged_data()
{
    // Two reports put while the receiver is held: (area, index, is32, reg) each.
    QTest::addColumn<QList<int>>("first");
    QTest::addColumn<QList<int>>("second");
    QTest::addColumn<int>("waiting");

    QTest::newRow("same channel and kind: merged") << QList<int>{0, 2, 1, 0} << QList<int>{0, 2, 1, 0} << 1;
    QTest::newRow("other zone") << QList<int>{0, 2, 1, 0} << QList<int>{1, 2, 1, 0} << 2;
    QTest::newRow("other channel") << QList<int>{0, 2, 1, 0} << QList<int>{0, 3, 1, 0} << 2;
    QTest::newRow("16-bit beside 32-bit") << QList<int>{0, 2, 1, 1} << QList<int>{0, 2, 0, 1} << 2;
    QTest::newRow("whole block beside currents") << QList<int>{0, 2, 1, -1} << QList<int>{0, 2, 1, 0} << 2;
    QTest::newRow("status beside over-voltage") << QList<int>{0, 2, 0, 1} << QList<int>{0, 2, 0, 8} << 2;
    QTest::newRow("zone 16, channel 16") << QList<int>{15, 15, 0, -1} << QList<int>{15, 15, 0, -1} << 1;
}

void tst_XmRigReportRelay::kindsAreNeverMerged()
{
    QFETCH(QList<int>, first);
    QFETCH(QList<int>, second);
    QFETCH(int, waiting);
    Receiver receiver;
    receiver.hold();
    receiver.relay->put(first.at(1), first.at(2) != 0, first.at(3), values(first.at(0), 1));
    receiver.relay->put(second.at(1), second.at(2) != 0, second.at(3), values(second.at(0), 2));
    QCOMPARE(receiver.relay->waiting(), waiting);
    receiver.letGo();
    receiver.flush();
    const QList<Taken> taken = receiver.takenSoFar();
    QCOMPARE(taken.size(), waiting);
    QCOMPARE(taken.last().first, 2u);
    QCOMPARE(taken.last().area, second.at(0));
    QCOMPARE(taken.last().index, second.at(1));
    QCOMPARE(taken.last().reg, second.at(3));
}

void tst_XmRigReportRelay::nothingAfterDetach()
{
    Receiver receiver;
    receiver.hold();
    receiver.relay->put(0, true, 0, values(0, 1));
    receiver.relay->detach();
    receiver.relay->put(1, true, 0, values(0, 2));
    QCOMPARE(receiver.relay->waiting(), 0);
    receiver.letGo();
    receiver.flush();
    QVERIFY(receiver.takenSoFar().isEmpty());
}

QTEST_GUILESS_MAIN(tst_XmRigReportRelay)
#include "tst_xm_rig_reportrelay.moc"
