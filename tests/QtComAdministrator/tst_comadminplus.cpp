/*
 * Tests the request scheduler on the rig: which record stands at the head of the queue, when its
 * bytes are written and who holds it afterwards. A test hands labelled records in as queued
 * requests, listeners or polls, then ends the head with writeNext(), a delivered reply, a time-out
 * or a clear. The outcome is read from the event log, the queue, the written bytes and isReset().
 * Sends without a delay happen inside the call and are compared at once; polling groups, time-outs
 * and delayed sends need the event loop and are waited for.
 */
#include "EventWait.h"
#include "SchedulerRig.h"
#include "WaitLimit.h"

#include <QTest>
#include <QTimer>

#include <memory>

class tst_ComAdminPlus : public QObject
{
    Q_OBJECT
private slots:
    void idleLinkSendsAtOnce();
    void queueOrder_data();
    void queueOrder();
    void unusableRecordGoesBackToPool_data();
    void unusableRecordGoesBackToPool();
    void queuingTwiceChangesNothing();
    void replyDisposesByPolicy_data();
    void replyDisposesByPolicy();
    void timeoutDisposesByPolicy_data();
    void timeoutDisposesByPolicy();
    void resendsBeforeReport();
    void replyInPieces_data();
    void replyInPieces();
    void lateReplyReachesCurrentHead();
    void listenersShareAChunk();
    void delayedHeadTakesBytesBeforeItIsSent();
    void clearAllKeepsOnlyOwnedRecords();
    void clearDeviceReturnsEveryRecord();
    void clearDropsPollsStillOnTheirWay_data();
    void clearDropsPollsStillOnTheirWay();
    void queries();

    // Faults of the old scheduler
    void delayedSendIsCancelled_data();
    void delayedSendIsCancelled();
    void clearOfTheHeadSendsTheNext_data();
    void clearOfTheHeadSendsTheNext();
    void writeNextFromWriteAfterTimesTheActualHead();
    void retryCountRestartsAfterAReply();
    void destroyedSchedulerReturnsItsRecords();
    void keepHeadStaysUntilCleared();
    void delayedHeadIsNotTimedOutUnsent();
    void replyInsideWriteTimesTheNextRequest();
    void clearDeviceRequestsLeavesOtherDevices_data();
    void clearDeviceRequestsLeavesOtherDevices();
    void writeSenderAfterGroup_data();
    void writeSenderAfterGroup();
    void suspendedTimeoutHoldsUntilTheHeadEnds();
};

void tst_ComAdminPlus::idleLinkSendsAtOnce()
{
    SchedulerRig rig;
    O_OSender* a = rig.make("A", rig.devA, O_OSender::Recycle, 40);
    rig.link.writeSender(a, false);
    // No event loop has run yet, so all three signals came from within writeSender().
    QCOMPARE(rig.events, (QStringList{"before:A", "write:A", "after:A"}));
    QCOMPARE(rig.devA.empties, 1);
    QVERIFY(rig.link.timeoutTimer()->isActive());
    QCOMPARE(rig.link.timeoutTimer()->interval(), 40);
    // A repeating timer fires again until it is stopped or restarted, which lets a head that stays
    // in place be reported more than once.
    QVERIFY(!rig.link.timeoutTimer()->isSingleShot());
}

void tst_ComAdminPlus::queueOrder_data()
{
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<bool>("now");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("appended behind the waiting ones") << QStringList{"A", "B"} << false << QStringList{"A", "B", "N"};
    // Even an urgent request cannot overtake A, whose bytes are already on the line; it only
    // passes B, which still waits.
    QTest::newRow("now goes directly behind the head") << QStringList{"A", "B"} << true << QStringList{"A", "N", "B"};
    QTest::newRow("now with the head alone") << QStringList{"A"} << true << QStringList{"A", "N"};
    QTest::newRow("now on an idle link is sent") << QStringList{} << true << QStringList{"N"};
}

void tst_ComAdminPlus::queueOrder()
{
    QFETCH(QStringList, queued);
    QFETCH(bool, now);
    QFETCH(QStringList, expected);
    SchedulerRig rig;
    for (const QString& name : queued)
        rig.link.writeSender(rig.make(name, rig.devA), false);
    rig.link.writeSender(rig.make("N", rig.devB), now);
    QCOMPARE(rig.queue(), expected);
    // No reply or time-out has come, so just the head has been written. In the row with an empty
    // queue that head is N itself.
    QCOMPARE(rig.written(), QStringList{expected.first()});
}

void tst_ComAdminPlus::unusableRecordGoesBackToPool_data()
{
    QTest::addColumn<int>("flaw");
    QTest::newRow("no device") << 0;
    QTest::newRow("request code -1") << 1;
    QTest::newRow("no bytes") << 2;
}

void tst_ComAdminPlus::unusableRecordGoesBackToPool()
{
    QFETCH(int, flaw);
    SchedulerRig rig;
    O_OSender* s = rig.make("A", rig.devA);
    if (flaw == 0)
        s->device = nullptr;
    else if (flaw == 1)
        s->name = -1;
    else
        s->data.clear();
    // A refused record goes to the pool inside this call and without a signal, so the caller must
    // not use the pointer afterwards.
    rig.link.writeSender(s, false);
    QVERIFY(rig.events.isEmpty());
    QVERIFY(rig.link.queue().isEmpty());
    QVERIFY(isReset(s));
}

void tst_ComAdminPlus::queuingTwiceChangesNothing()
{
    SchedulerRig rig;
    O_OSender* a = rig.make("A", rig.devA);
    O_OSender* b = rig.make("B", rig.devA);
    rig.link.writeSender(a, false);
    rig.link.writeSender(b, false);
    // B is handed in again as urgent and A while it is in flight. A record that is already queued
    // neither changes its place nor is written a second time.
    rig.link.writeSender(b, true);
    rig.link.writeSender(a, false);
    QCOMPARE(rig.queue(), (QStringList{"A", "B"}));
    QCOMPARE(rig.written(), QStringList{"A"});
}

void tst_ComAdminPlus::replyDisposesByPolicy_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QStringList>("queueAfter");
    QTest::addColumn<QStringList>("writtenAfter");
    QTest::addColumn<bool>("pooled");
    QTest::newRow("1 recycle: pooled, next sent")
        << 1 << "recycle:A" << QStringList{"B"} << QStringList{"A", "B"} << true;
    QTest::newRow("2 only remove: kept by its creator, next sent")
        << 2 << "remove:A" << QStringList{"B"} << QStringList{"A", "B"} << false;
    QTest::newRow("4 move last: behind the next, next sent")
        << 4 << "movelast:A" << QStringList{"B", "A"} << QStringList{"A", "B"} << false;
    QTest::newRow("3 keep: stays at the head")
        << 3 << QString() << QStringList{"A", "B"} << QStringList{"A"} << false;
    QTest::newRow("unknown policy behaves like keep")
        << 9 << QString() << QStringList{"A", "B"} << QStringList{"A"} << false;
}

void tst_ComAdminPlus::replyDisposesByPolicy()
{
    QFETCH(int, policy);
    QFETCH(QString, signal);
    QFETCH(QStringList, queueAfter);
    QFETCH(QStringList, writtenAfter);
    QFETCH(bool, pooled);
    SchedulerRig rig;
    O_OSender* a = rig.make("A", rig.devA, policy);
    rig.link.writeSender(a, false);
    rig.link.writeSender(rig.make("B", rig.devB, O_OSender::OnlyRemove), false);
    // Stands for a device that has its complete reply. With policy 4, for example, A moves behind
    // B, so the queue becomes B, A and B is written; with policy 3 A stays in front and nothing
    // more is written.
    rig.link.writeNext();
    QCOMPARE(rig.queue(), queueAfter);
    QCOMPARE(rig.written(), writtenAfter);
    QCOMPARE(isReset(a), pooled);
    // A row allows at most one disposal signal, the one named for its policy; the rows for kept
    // heads allow none of the three.
    for (const char* s : {"recycle:A", "remove:A", "movelast:A"})
        QCOMPARE(rig.count(s), s == signal ? 1 : 0);
    // Some request is in flight in every row, either B or the kept A, so the time-out has to be
    // running.
    QVERIFY(rig.link.timeoutTimer()->isActive());
}

void tst_ComAdminPlus::timeoutDisposesByPolicy_data()
{
    // The same rows serve both tests, because a time-out leaves queue, writes and pool as a reply
    // does. The signal column is not read here, since this path emits none of the disposal
    // signals.
    replyDisposesByPolicy_data();
}

void tst_ComAdminPlus::timeoutDisposesByPolicy()
{
    QFETCH(int, policy);
    QFETCH(QStringList, queueAfter);
    QFETCH(QStringList, writtenAfter);
    QFETCH(bool, pooled);
    SchedulerRig rig;
    O_OSender* a = rig.make("A", rig.devA, policy, 20);
    rig.link.writeSender(a, false);
    // B's 1000 ms keep it at the head while the checks run. Under policy 4 A waits behind it and
    // so gets no second turn and no second report.
    rig.link.writeSender(rig.make("B", rig.devB, O_OSender::OnlyRemove, 1000), false);
    // A kept head is reported again every 20 ms, the others once.
    WAIT_VERIFY_WITHIN(rig.count("overtime:A") >= 1, TestSupport::hangLimitMs);
    if (policy == O_OSender::Recycle || policy == O_OSender::OnlyRemove || policy == O_OSender::MoveLast)
        QCOMPARE(rig.count("overtime:A"), 1);
    QCOMPARE(rig.queue(), queueAfter);
    QCOMPARE(rig.written(), writtenAfter);
    QCOMPARE(isReset(a), pooled);
    // The disposal signals belong to the reply path only.
    for (const char* s : {"recycle:A", "remove:A", "movelast:A"})
        QCOMPARE(rig.count(s), 0);
}

void tst_ComAdminPlus::resendsBeforeReport()
{
    SchedulerRig rig;
    rig.devA.replySize = 0;
    O_OSender* a = rig.make("A", rig.devA, O_OSender::OnlyRemove, 20);
    // Two resends on top of the first write: A goes out at about 0, 20 and 40 ms, and the overtime
    // report follows at about 60 ms.
    a->retryLimit = 2;
    rig.link.writeSender(a, false);
    WAIT_COMPARE_WITHIN(rig.count("overtime:A"), 1, TestSupport::hangLimitMs);
    QCOMPARE(rig.written(), (QStringList{"A", "A", "A"}));
    const auto& w = rig.port.writes();
    // The bound of 15 ms leaves 5 ms of the 20 for timer and clock rounding.
    QVERIFY2(w[1].atMs - w[0].atMs >= 15 && w[2].atMs - w[1].atMs >= 15, "resent before its time-out");
    // The count is back at 0 after the report, so a later use of the same record has its full
    // number of resends. OnlyRemove takes the record off the queue but leaves its contents to the
    // creator.
    QCOMPARE(a->retryCount, 0);
    QVERIFY(rig.link.queue().isEmpty());
    QVERIFY(!isReset(a));
}

void tst_ComAdminPlus::replyInPieces_data()
{
    QTest::addColumn<QList<int>>("pieces");
    QTest::newRow("one chunk") << QList<int>{4};
    QTest::newRow("two pieces") << QList<int>{1, 3};
    QTest::newRow("byte by byte") << QList<int>{1, 1, 1, 1};
}

void tst_ComAdminPlus::replyInPieces()
{
    QFETCH(QList<int>, pieces);
    SchedulerRig rig;
    rig.devA.replySize = 4;
    rig.link.writeSender(rig.make("A", rig.devA), false);
    rig.link.writeSender(rig.make("B", rig.devB), false);
    const QByteArray reply = "0123";
    int at = 0;
    for (int i = 0; i < pieces.size(); ++i) {
        // B must not go out before the reply is whole. With the pieces 1 and 3 the device holds
        // one byte of four after the first round and stays quiet; the second round fills the
        // buffer, and the device calls writeNext() from inside deliver().
        QCOMPARE(rig.written(), QStringList{"A"});
        rig.port.deliver(reply.mid(at, pieces[i]));
        at += pieces[i];
    }
    QCOMPARE(rig.written(), (QStringList{"A", "B"}));
    // Pieces are passed on one by one as they arrive; putting them together is left to the device.
    QCOMPARE(rig.devA.deliveries.size(), pieces.size());
    QCOMPARE(rig.devA.replies, 1);
}

void tst_ComAdminPlus::lateReplyReachesCurrentHead()
{
    SchedulerRig rig;
    // "late" has four bytes, which would complete a default reply of two and end B before the
    // checks.
    rig.devB.replySize = 0;
    rig.link.writeSender(rig.make("A", rig.devA, O_OSender::OnlyRemove, 20), false);
    O_OSender* b = rig.make("B", rig.devB, O_OSender::OnlyRemove, 1000);
    rig.link.writeSender(b, false);
    WAIT_COMPARE_WITHIN(rig.written(), (QStringList{"A", "B"}), TestSupport::hangLimitMs);
    // A has timed out and B is the head by now. The bytes do not say which request they answer, so
    // they go to the record that is at the head when they arrive.
    rig.port.deliver("late");
    QVERIFY(rig.devA.deliveries.isEmpty());
    QCOMPARE(rig.devB.deliveries.size(), 1);
    QCOMPARE(rig.devB.deliveries[0].sender, b);
}

void tst_ComAdminPlus::listenersShareAChunk()
{
    SchedulerRig rig;
    rig.devA.replySize = 0;
    rig.devB.replySize = 0;
    QObject topic;
    O_OSender* la = rig.make("LA", rig.devA, O_OSender::Keep);
    O_OSender* lb = rig.make("LB", rig.devB, O_OSender::Keep);
    rig.link.addPureSender(la);
    rig.link.addPureSender(lb);
    // Adding a listener a second time changes nothing: the list stays at two, and each device gets
    // the chunk once.
    rig.link.addPureSender(la);
    QCOMPARE(rig.link.listeners().size(), 2);
    rig.port.deliver("xy", &topic);
    QCOMPARE(rig.devA.deliveries.size(), 1);
    QCOMPARE(rig.devB.deliveries.size(), 1);
    QCOMPARE(rig.devA.deliveries[0].bytes, QByteArray("xy"));
    // The object handed over with the chunk is noted in each listening record, so a device can
    // tell where the bytes came from.
    QCOMPARE(la->receiver, &topic);
    QCOMPARE(lb->receiver, &topic);
    // Listeners take bytes without being queued, so nothing was written and no record was disposed
    // of.
    QVERIFY(rig.events.isEmpty());
}

void tst_ComAdminPlus::delayedHeadTakesBytesBeforeItIsSent()
{
    SchedulerRig rig;
    rig.devA.replySize = 0;
    // The last argument makes the record wait 40 ms at the head before it is written.
    O_OSender* a = rig.make("A", rig.devA, O_OSender::Recycle, 3000, 40);
    // Taken before the record is queued, so the measured wait cannot come out shorter than the
    // real one.
    const qint64 queuedAt = rig.port.elapsedMs();
    rig.link.writeSender(a, false);
    QVERIFY(rig.events.isEmpty());
    // A is already the head although its bytes are not out yet, so it receives what arrives. The
    // device's buffer then holds "early", which has to be gone before the real request is sent.
    rig.port.deliver("early");
    QCOMPARE(rig.devA.deliveries.size(), 1);
    QCOMPARE(rig.devA.buffer, QByteArray("early"));
    WAIT_COMPARE_WITHIN(rig.events, (QStringList{"before:A", "write:A", "after:A"}), TestSupport::hangLimitMs);
    QVERIFY(rig.port.writes()[0].atMs - queuedAt >= 35);
    QVERIFY2(rig.devA.buffer.isEmpty(), "the receive buffer was not emptied before the transmission");
}

void tst_ComAdminPlus::clearAllKeepsOnlyOwnedRecords()
{
    SchedulerRig rig;
    O_OSender* a = rig.make("A", rig.devA, O_OSender::Recycle);
    O_OSender* b = rig.make("B", rig.devA, O_OSender::OnlyRemove);
    O_OSender* l = rig.make("L", rig.devB, O_OSender::Recycle);
    O_OSender* g = rig.make("G", rig.devB, O_OSender::OnlyRemove);
    rig.link.writeSender(a, false);
    rig.link.writeSender(b, false);
    rig.link.addPureSender(l);
    rig.link.addLoopSenders(50, g);
    // A record joins its polling group only once the event loop runs. findSender() gives the
    // group's interval, or -1 while the record is in no group.
    WAIT_COMPARE(rig.link.findSender(g), 50);
    rig.link.clear();
    QVERIFY(rig.link.queue().isEmpty());
    QVERIFY(rig.link.listeners().isEmpty());
    QCOMPARE(rig.link.findSender(g), -1);
    QVERIFY(!rig.link.timeoutTimer()->isActive());
    // The policy decides, not the place where the record was held: the queued A and the listening
    // L have Recycle and go to the pool, while B and G have OnlyRemove and stay filled for their
    // creators.
    QVERIFY(isReset(a));
    QVERIFY(isReset(l));
    QVERIFY(!isReset(b));
    QVERIFY(!isReset(g));
}

void tst_ComAdminPlus::clearDeviceReturnsEveryRecord()
{
    SchedulerRig rig;
    O_OSender* g = rig.make("G", rig.devA, O_OSender::OnlyRemove);
    O_OSender* l = rig.make("L", rig.devA, O_OSender::Keep);
    O_OSender* q = rig.make("Q", rig.devA, O_OSender::OnlyRemove);
    O_OSender* other = rig.make("O", rig.devB, O_OSender::OnlyRemove);
    rig.link.addLoopSenders(1000, g);
    WAIT_COMPARE(rig.link.findSender(g), 1000);
    rig.link.addPureSender(l);
    rig.link.writeSender(other, false);
    rig.link.writeSender(q, false);
    // The code -1 matches requests of any code, and the last argument overrides the policies: G
    // and Q with OnlyRemove and L with Keep all go back to the pool. O belongs to the other device
    // and stays at the head.
    rig.link.clear(rig.devA.id(), -1, true);
    QVERIFY(isReset(g) && isReset(l) && isReset(q));
    QCOMPARE(rig.link.findSender(g), -1);
    QVERIFY(rig.link.listeners().isEmpty());
    QCOMPARE(rig.queue(), QStringList{"O"});
    QVERIFY(!isReset(other));
}

// A binding posted just before its link was cleared must not start a group
// on the cleared link: the next connection reuses the scheduler. A driver
// that goes clears its own records and hands them back to the pool at once:
// the binding still on its way must not put the pool's record in a group
// while the pool lends it to its next user.
void tst_ComAdminPlus::clearDropsPollsStillOnTheirWay_data()
{
    QTest::addColumn<QString>("clear");
    QTest::newRow("the link") << "link";
    QTest::newRow("one device") << "device";
    QTest::newRow("a driver's own records, then recycled") << "records";
}

void tst_ComAdminPlus::clearDropsPollsStillOnTheirWay()
{
    QFETCH(QString, clear);
    SchedulerRig rig;
    O_OSender* a = rig.make("A", rig.devA, O_OSender::OnlyRemove);
    O_OSender* b = rig.make("B", rig.devB, O_OSender::OnlyRemove);
    // The long interval keeps the groups from sending anything during the test. No event loop runs
    // before the clear, so both bindings are still on their way when it comes.
    rig.link.addLoopSenders(100000, a);
    rig.link.addLoopSenders(100000, b);
    if (clear == QLatin1String("link")) {
        rig.link.clear();
    } else if (clear == QLatin1String("device")) {
        rig.link.clear(rig.devA.id(), -1, false);
    } else {
        // The order matters: the record is taken off the link first and given to the pool
        // afterwards, so the link no longer refers to it when the pool can lend it out.
        rig.link.clear(QList<O_OSender*>{a});
        O_OSenderCreator::instance()->recycle(a);
    }
    // Delivers whatever is still posted to the scheduler; a binding that survived the clear would
    // take effect here.
    QCoreApplication::sendPostedEvents(&rig.link);
    QVERIFY2(rig.link.findSender(a) == -1, "a cleared record joined a polling group after the clear");
    // Clearing the whole link drops B's binding too, while the two narrower clears must let it
    // join its group.
    QCOMPARE(rig.link.findSender(b), clear == QLatin1String("link") ? -1 : 100000);
    if (clear == QLatin1String("records")) {
        // Idle in the pool and nowhere else: its next user has it alone.
        QVERIFY(isReset(a));
        return;
    }
    // A binding made after the clear joins as before.
    rig.link.addLoopSenders(100000, a);
    WAIT_COMPARE(rig.link.findSender(a), 100000);
}

void tst_ComAdminPlus::queries()
{
    SchedulerRig rig;
    O_OSender* a = rig.make("A", rig.devA);
    O_OSender* b = rig.make("B", rig.devB);
    b->name = 7;
    rig.link.writeSender(a, false);
    rig.link.writeSender(b, false);
    QVERIFY(rig.link.isSendersCotains(7));
    QVERIFY(!rig.link.isSendersCotains(7, {1}));
    QVERIFY(rig.link.isSendersCotains(rig.devB.id(), 7));
    QVERIFY(!rig.link.isSendersCotains(rig.devA.id(), 7));
    // The record passed in is skipped in the search, so this asks whether another record with the
    // same request is queued.
    QVERIFY2(!rig.link.isSendersCotains(a), "a queued record is not its own twin");
    O_OSender* twin = rig.make("A", rig.devA);
    QVERIFY(rig.link.isSendersCotains(twin));
    // The twin had the same device, code and bytes as A. Changing the bytes alone ends the match,
    // so they are part of the comparison.
    twin->data = "other";
    QVERIFY(!rig.link.isSendersCotains(twin));
}

// ---------------------------------------------------------------- faults

void tst_ComAdminPlus::delayedSendIsCancelled_data()
{
    QTest::addColumn<int>("scenario");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("removed by a clear while waiting") << 0 << QStringList{};
    QTest::newRow("recycled and lent again while waiting") << 1 << QStringList{"A2"};
    QTest::newRow("answered while waiting and sent anew") << 2 << QStringList{"A"};
}

void tst_ComAdminPlus::delayedSendIsCancelled()
{
    QFETCH(int, scenario);
    QFETCH(QStringList, expected);
    SchedulerRig rig;
    rig.devA.replySize = 0;
    const int delay = 30;
    if (scenario == 0) {
        O_OSender* a = rig.make("A", rig.devA, O_OSender::OnlyRemove, 3000, delay);
        rig.link.writeSender(a, false);
        rig.link.clear(QList<O_OSender*>{a});
    } else if (scenario == 1) {
        O_OSender* a = rig.make("A", rig.devA, O_OSender::Recycle, 3000, delay);
        rig.link.writeSender(a, false);
        rig.link.clear(QList<O_OSender*>{a});
        QVERIFY(isReset(a));
        QList<O_OSender*> others;
        O_OSender* again = nullptr;
        // Draws records until the pool hands out the same address again; that ends because A was
        // put back just before. A delayed send left over from the old A would now meet a record
        // with new contents.
        while ((again = O_OSenderCreator::instance()->createSender()) != a)
            others << again;
        for (O_OSender* s : others)
            O_OSenderCreator::instance()->recycle(s);
        a->name = 5;
        a->device = rig.devB.id();
        a->data = "A2";
        a->finished = O_OSender::OnlyRemove;
        rig.labels.insert(a, "A2");
        // The reset took the delay away, so "A2" is written at once. If the old delay still
        // counted, "A2" would go out a second time.
        rig.link.writeSender(a, false);
    } else {
        // Policy 4 alone: a reply during the delay sends it anew with a new delay.
        O_OSender* a = rig.make("A", rig.devA, O_OSender::MoveLast, 3000, delay);
        rig.link.writeSender(a, false);
        // A is alone, so moving it last makes it the head again with a fresh delay. It has to be
        // written once, not once for each of the two delays.
        rig.link.writeNext();
    }
    // What is sent comes after the delay, later on a busy machine; then
    // nothing more follows. A delayed send comes only from the link's delay
    // timer: with the queue run, that timer is ended by hand, however far
    // it still had to go.
    if (!expected.isEmpty())
        WAIT_COMPARE(rig.written(), expected);
    // The timer is found by its object name, so renaming it in the scheduler breaks this test.
    auto* pending = rig.link.findChild<QTimer*>(QStringLiteral("delayedSendTimer"));
    QVERIFY(pending);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The timer's signal is private to QTimer and cannot be emitted from here, so it is invoked by
    // name. A cancelled send that was still pending would be written now and spoil the comparison
    // below.
    QMetaObject::invokeMethod(pending, "timeout");
    QCoreApplication::sendPostedEvents();
    QCOMPARE(rig.written(), expected);
}

void tst_ComAdminPlus::clearOfTheHeadSendsTheNext_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("withNext");
    // The position in this list is the operation number the test switches on, so both must keep
    // the same order. Five operations, each with and without a waiting request, give ten rows.
    const char* names[] = {"clear(device, name, recycle)", "clear(senders)", "deleteQueueDevice",
                           "clearDeviceRequests", "deleteLoopSener of a polled head"};
    for (int op = 0; op < 5; ++op) {
        QTest::newRow(QByteArray(names[op]).append(", next queued").constData()) << op << true;
        QTest::newRow(QByteArray(names[op]).append(", nothing queued").constData()) << op << false;
    }
}

void tst_ComAdminPlus::clearOfTheHeadSendsTheNext()
{
    QFETCH(int, operation);
    QFETCH(bool, withNext);
    SchedulerRig rig;
    rig.devB.replySize = 0;
    O_OSender* a = rig.make("A", rig.devA, O_OSender::OnlyRemove, 30);
    // The last operation removes a record through its polling group, so A has to be in one first.
    // The long interval leaves the actual sending to writeSender() below.
    if (operation == 4) {
        rig.link.addLoopSenders(100000, a);
        WAIT_COMPARE(rig.link.findSender(a), 100000);
    }
    rig.link.writeSender(a, false);
    if (withNext)
        rig.link.writeSender(rig.make("B", rig.devB, O_OSender::OnlyRemove, 200), false);
    switch (operation) {
    case 0: rig.link.clear(rig.devA.id(), -1, false); break;
    case 1: rig.link.clear(QList<O_OSender*>{a}); break;
    case 2: rig.link.deleteQueueDevice(rig.devA.id(), 5, false); break;
    case 3: rig.link.clearDeviceRequests(rig.devA.id()); break;
    case 4: rig.link.deleteLoopSener(a); break;
    }
    // With nothing left to send there is no head to time, so the timer must be off as soon as the
    // clear returns.
    if (!withNext) {
        QVERIFY(rig.link.queue().isEmpty());
        QVERIFY2(!rig.link.timeoutTimer()->isActive(), "the overtime timer outlived the head");
        return;
    }
    // B was written inside the clearing call, without waiting for the time-out of the removed
    // head.
    QCOMPARE(rig.written(), (QStringList{"A", "B"}));
    QCOMPARE(rig.link.timeoutTimer()->interval(), 200);
    // Timed afresh for B, not on what was left of A's 30 ms.
    QVERIFY2(rig.link.timeoutTimer()->isActive() && rig.link.timeoutTimer()->remainingTime() > 30,
             "the next request inherited the removed head's time-out");
    QCOMPARE(rig.count("overtime:B"), 0);
}

void tst_ComAdminPlus::writeNextFromWriteAfterTimesTheActualHead()
{
    SchedulerRig rig;
    rig.devA.replySize = 0;
    rig.devB.replySize = 0;
    O_OSender* x = rig.make("X", rig.devA, O_OSender::OnlyRemove);
    O_OSender* a = rig.make("A", rig.devA, O_OSender::Recycle, 3000);
    O_OSender* b = rig.make("B", rig.devB, O_OSender::OnlyRemove, 30);
    // A driver that does not await the reply of A moves on from writeAfter.
    connect(&rig.link, &O_OComAdminPlus::writeAfter, &rig, [&rig, a](O_OSender* s) {
        if (s == a)
            rig.link.writeNext();
    });
    rig.link.writeSender(x, false);
    rig.link.writeSender(a, false);
    rig.link.writeSender(b, false);
    // Drops the events of sending X, so the list below starts with the writeNext() that ends it.
    rig.events.clear();
    // The calls nest here: this one sends A, whose writeAfter calls writeNext() again, which
    // recycles A and sends B. When the outer call goes on, A is already back in the pool, so the
    // timer must follow the head of the queue, B with 30 ms, and not the record the call began
    // with.
    rig.link.writeNext();
    QCOMPARE(rig.events, (QStringList{"remove:X", "before:A", "write:A", "after:A", "recycle:A", "before:B",
                                      "write:B", "after:B"}));
    QVERIFY(isReset(a));
    QCOMPARE(rig.queue(), QStringList{"B"});
    QVERIFY(rig.link.timeoutTimer()->isActive());
    QCOMPARE(rig.link.timeoutTimer()->interval(), 30);
    WAIT_COMPARE_WITHIN(rig.count("overtime:B"), 1, TestSupport::hangLimitMs);
}

// A series cut short by a reply leaves no count behind: the next series has
// all its resends.
void tst_ComAdminPlus::retryCountRestartsAfterAReply()
{
    SchedulerRig rig;
    rig.devA.replySize = 0;
    O_OSender* a = rig.make("A", rig.devA, O_OSender::OnlyRemove, 20);
    a->retryLimit = 2;
    int countAtReply = -1;
    // The reply comes right after the first resend.
    connect(&rig.port, &FakeTransport::written, &rig, [&] {
        // The second write is the first resend. The -1 lets this happen once only: after the port
        // is reset the second series reaches two writes again, but countAtReply is 1 by then and
        // no reply cuts it short.
        if (rig.port.writeCount() == 2 && countAtReply == -1)
            QTimer::singleShot(0, &rig, [&] {
                // Read before writeNext(), which sets the count back to 0. The zero timer runs
                // this after the write call has returned, not inside it.
                countAtReply = a->retryCount;
                rig.link.writeNext();
            });
    });
    rig.link.writeSender(a, false);
    WAIT_COMPARE_WITHIN(countAtReply, 1, TestSupport::hangLimitMs);
    QCOMPARE(a->retryCount, 0);
    QVERIFY(rig.link.queue().isEmpty());
    // Empties the list of writes, so the comparison below sees the second series alone: one write
    // and two resends.
    rig.port.reset();
    rig.link.writeSender(a, false);
    WAIT_COMPARE_WITHIN(rig.count("overtime:A"), 1, TestSupport::hangLimitMs);
    QCOMPARE(rig.written(), (QStringList{"A", "A", "A"}));
}

void tst_ComAdminPlus::destroyedSchedulerReturnsItsRecords()
{
    // Built without the rig, because the scheduler has to be destroyed in the middle of the test
    // while the device and the records are still there to be examined.
    auto link = std::make_unique<O_OComAdminPlus>();
    FakeDevice dev(link.get(), 0);
    auto make = [&dev](int policy) {
        O_OSender* s = O_OSenderCreator::instance()->createSender();
        s->name = 5;
        s->data = "r";
        s->device = dev.id();
        s->finished = O_OSender::Finished(policy);
        return s;
    };
    O_OSender* queued = make(O_OSender::Recycle);
    O_OSender* waiting = make(O_OSender::Recycle);
    O_OSender* listener = make(O_OSender::Recycle);
    O_OSender* polled = make(O_OSender::OnlyRemove);
    O_OSender* owned = make(O_OSender::OnlyRemove);
    link->writeSender(queued, false);
    link->writeSender(waiting, false);
    link->writeSender(owned, false);
    link->addPureSender(listener);
    link->addLoopSenders(1000, polled);
    WAIT_COMPARE(link->findSender(polled), 1000);
    // Recycle records return to the pool from the head, the waiting queue and the listener list
    // alike. The polled and the queued OnlyRemove records keep their contents, as their creators
    // still hold them.
    link.reset();
    QVERIFY(isReset(queued) && isReset(waiting) && isReset(listener));
    QVERIFY2(!isReset(polled) && !isReset(owned), "records of their creators were taken from them");
}

void tst_ComAdminPlus::keepHeadStaysUntilCleared()
{
    SchedulerRig rig;
    rig.devA.replySize = 0;
    O_OSender* k = rig.make("K", rig.devA, O_OSender::Keep, 20);
    rig.link.writeSender(k, false);
    rig.link.writeSender(rig.make("B", rig.devB, O_OSender::OnlyRemove, 1000), false);
    // Even a finished reply leaves a Keep record in front, so B goes on waiting.
    rig.link.writeNext();
    QCOMPARE(rig.queue(), (QStringList{"K", "B"}));
    WAIT_VERIFY_WITHIN(rig.count("overtime:K") >= 2, TestSupport::hangLimitMs);
    // A time-out on a record without resends is only reported. K was overdue at least twice here
    // and still went out once.
    QCOMPARE(rig.written(), QStringList{"K"});
    // Only a clear takes the kept head away; B is then sent within the same call. K does not go to
    // the pool, because its policy is Keep and not Recycle.
    rig.link.clear(QList<O_OSender*>{k});
    QCOMPARE(rig.written(), (QStringList{"K", "B"}));
    QVERIFY(!isReset(k));
}

// A request queued behind a head that waits for its delay used to start the
// overtime timer with the last request's short time-out, which then reported
// the waiting head without it ever being sent.
void tst_ComAdminPlus::delayedHeadIsNotTimedOutUnsent()
{
    SchedulerRig rig;
    rig.devA.replySize = 0;
    rig.devB.replySize = 0;
    // X's 10 ms are the short time-out that must not be left over for the requests after it.
    O_OSender* x = rig.make("X", rig.devA, O_OSender::OnlyRemove, 10);
    rig.link.writeSender(x, false);
    rig.link.writeNext();
    rig.link.writeSender(rig.make("A", rig.devA, O_OSender::OnlyRemove, 3000, 60), false);
    rig.link.writeSender(rig.make("B", rig.devB, O_OSender::OnlyRemove, 3000), false);
    // While A waits out its 60 ms nothing is on the line that could be overdue, so the timer stays
    // off even after B has been queued.
    QVERIFY(!rig.link.timeoutTimer()->isActive());
    WAIT_COMPARE_WITHIN(rig.written(), (QStringList{"X", "A"}), TestSupport::hangLimitMs);
    QCOMPARE(rig.count("overtime:A"), 0);
    // A is timed from its own 3000 ms once it is sent, not from the 10 ms of X.
    QCOMPARE(rig.link.timeoutTimer()->interval(), 3000);
}

// A transport that answers inside its write call: the reported record is back
// in the pool before writeAfter, and the time-out must be the next request's.
void tst_ComAdminPlus::replyInsideWriteTimesTheNextRequest()
{
    SchedulerRig rig;
    // The answer "r" is a single byte and already completes a reply for this device, which then
    // calls writeNext().
    rig.devA.replySize = 1;
    rig.devB.replySize = 0;
    rig.port.setAnswerer([](const QByteArray& request) { return request == "A" ? QByteArray("r") : QByteArray(); },
                         -1);
    O_OSender* a = rig.make("A", rig.devA, O_OSender::Recycle, 3000);
    // A is sent when the head X goes; B waits behind it.
    rig.link.writeSender(rig.make("X", rig.devB, O_OSender::OnlyRemove), false);
    rig.link.writeSender(a, false);
    rig.link.writeSender(rig.make("B", rig.devB, O_OSender::OnlyRemove, 50), false);
    rig.link.writeNext();
    // No event loop has run, so A was written, answered and recycled, and B was sent, all within
    // the single writeNext() above.
    QVERIFY(isReset(a));
    // A is already in the pool when its write returns, so its writeAfter must not be emitted any
    // more.
    QCOMPARE(rig.count("after:A"), 0);
    QCOMPARE(rig.written(), (QStringList{"X", "A", "B"}));
    // 50 ms can only be B's. A's own time-out and that of a freshly reset record are both 3000, so
    // either mistake would show.
    QCOMPARE(rig.link.timeoutTimer()->interval(), 50);
    WAIT_COMPARE_WITHIN(rig.count("overtime:B"), 1, TestSupport::hangLimitMs);
}

// One driver's Stop on a link another driver shares: only its own records
// leave, wherever they are held.
void tst_ComAdminPlus::clearDeviceRequestsLeavesOtherDevices_data()
{
    QTest::addColumn<bool>("spareHead");
    QTest::addColumn<QStringList>("queueAfter");
    QTest::addColumn<QStringList>("writtenAfter");
    QTest::newRow("head in flight removed, the other device's next is sent")
        << false << QStringList{"B1", "B2"} << QStringList{"A1", "B1"};
    QTest::newRow("head spared while its reply is being handled")
        << true << QStringList{"A1", "B1", "B2"} << QStringList{"A1"};
}

void tst_ComAdminPlus::clearDeviceRequestsLeavesOtherDevices()
{
    QFETCH(bool, spareHead);
    QFETCH(QStringList, queueAfter);
    QFETCH(QStringList, writtenAfter);
    SchedulerRig rig;
    rig.devA.replySize = 0;
    rig.devB.replySize = 0;
    // Device A holds a record in each place: A1 in flight, A2 waiting, one listening and one
    // polled. B has the same spread, so a clear that reached too far would show in the queue, the
    // listeners or the groups.
    O_OSender* a1 = rig.make("A1", rig.devA, O_OSender::OnlyRemove, 3000);
    O_OSender* a2 = rig.make("A2", rig.devA, O_OSender::Recycle);
    O_OSender* aListener = rig.make("AL", rig.devA, O_OSender::Keep);
    O_OSender* aPoll = rig.make("AP", rig.devA, O_OSender::OnlyRemove);
    O_OSender* bListener = rig.make("BL", rig.devB, O_OSender::Keep);
    O_OSender* bPoll = rig.make("BP", rig.devB, O_OSender::OnlyRemove);
    rig.link.addLoopSenders(100000, aPoll);
    rig.link.addLoopSenders(100000, bPoll);
    // The binding of B's poll was made last, so once it is in its group the earlier one for A has
    // been handled too.
    WAIT_COMPARE(rig.link.findSender(bPoll), 100000);
    rig.link.addPureSender(aListener);
    rig.link.addPureSender(bListener);
    rig.link.writeSender(a1, false);
    rig.link.writeSender(rig.make("B1", rig.devB, O_OSender::OnlyRemove, 3000), false);
    rig.link.writeSender(a2, false);
    rig.link.writeSender(rig.make("B2", rig.devB, O_OSender::OnlyRemove), false);
    // The list runs from the queue through the listeners to the polling groups, in that order.
    QCOMPARE(rig.link.requestsOf(rig.devA.id()), (QList<O_OSender*>{a1, a2, aListener, aPoll}));

    // With spareHead the record at the front stays, for a caller that is still handling its reply.
    // Without it A1 goes, and B1 is sent during the call.
    rig.link.clearDeviceRequests(rig.devA.id(), spareHead);

    QCOMPARE(rig.queue(), queueAfter);
    QCOMPARE(rig.written(), writtenAfter);
    QCOMPARE(rig.link.listeners(), QList<O_OSender*>{bListener});
    QCOMPARE(rig.link.findSender(aPoll), -1);
    QCOMPARE(rig.link.findSender(bPoll), 100000);
    // A2 has the policy Recycle, so the link itself must return it. A1 and the poll have
    // OnlyRemove and stay with their creators.
    QVERIFY2(isReset(a2), "a one-shot record of the cleared device stayed out of the pool");
    QVERIFY(!isReset(a1) && !isReset(aPoll));
    QCOMPARE(rig.link.requestsOf(rig.devA.id()), spareHead ? QList<O_OSender*>{a1} : QList<O_OSender*>{});
    QVERIFY(rig.link.timeoutTimer()->isActive());
}

// The queue holds labels; a label starting with "c" is an inner chunk (the
// record after it belongs with it), one starting with "w" a waiting write
// (it belongs with the records before it).
void tst_ComAdminPlus::writeSenderAfterGroup_data()
{
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty link: sent at once")
        << QStringList{} << "chunk" << QStringList{"N"};
    QTest::newRow("head alone: behind it") << QStringList{"H"} << "chunk" << QStringList{"H", "N"};
    QTest::newRow("image in flight: behind its last chunk")
        << QStringList{"c1", "c2", "L", "p"} << "chunk" << QStringList{"c1", "c2", "L", "N", "p"};
    QTest::newRow("head not a chunk: right behind the head")
        << QStringList{"H", "c1", "L"} << "chunk" << QStringList{"H", "N", "c1", "L"};
    QTest::newRow("waiting writes keep their order")
        << QStringList{"H", "w1", "w2", "p"} << "write" << QStringList{"H", "w1", "w2", "N", "p"};
    QTest::newRow("no waiting write: right behind the head")
        << QStringList{"H", "p", "w1"} << "write" << QStringList{"H", "N", "p", "w1"};
}

void tst_ComAdminPlus::writeSenderAfterGroup()
{
    QFETCH(QStringList, queued);
    QFETCH(QString, rule);
    QFETCH(QStringList, expected);
    SchedulerRig rig;
    rig.devA.replySize = 0;
    for (const QString& label : queued)
        rig.link.writeSender(rig.make(label, rig.devA, O_OSender::OnlyRemove), false);
    // Called with two neighbours in the queue; true means that the new record must not go between
    // them. With "chunk" on c1, c2, L, p, c1 holds c2 and c2 holds L, but L does not hold p, so N
    // goes before p. With "write" on H, w1, w2, p the later record decides: w1 and w2 join, p does
    // not.
    const auto sameGroup = [&rig, rule](const O_OSender* previous, const O_OSender* next) {
        // The labels are stored under non-const pointers, so the const is taken off for the
        // lookup; the record itself is not changed.
        return rule == QLatin1String("chunk") ? rig.label(const_cast<O_OSender*>(previous)).startsWith('c')
                                              : rig.label(const_cast<O_OSender*>(next)).startsWith('w');
    };
    rig.link.writeSenderAfterGroup(rig.make("N", rig.devA, O_OSender::OnlyRemove), sameGroup);
    QCOMPARE(rig.queue(), expected);
    // Wherever N lands, the written record is the first of the queue: the old head, or N itself on
    // an idle link.
    QCOMPARE(rig.written().value(0), expected.value(0));
}

// A reply that comes in pieces at the far end's pace: the head's short
// time-out must not end it, even when another request is queued behind it,
// and the next request has its own time-out again.
void tst_ComAdminPlus::suspendedTimeoutHoldsUntilTheHeadEnds()
{
    SchedulerRig rig;
    rig.devA.replySize = 0;
    rig.devB.replySize = 0;
    O_OSender* a = rig.make("A", rig.devA, O_OSender::OnlyRemove, 20);
    O_OSender* b = rig.make("B", rig.devB, O_OSender::OnlyRemove, 40);
    rig.link.writeSender(a, false);
    rig.link.suspendTimeout(b); // not the head: ignored
    QVERIFY(rig.link.timeoutTimer()->isActive());
    rig.link.suspendTimeout(a);
    QVERIFY(!rig.link.timeoutTimer()->isActive());
    // Queuing B must not start the timer: A is still the head, and its time-out is suspended.
    rig.link.writeSender(b, false);
    QVERIFY2(!rig.link.timeoutTimer()->isActive(), "queuing behind the head restarted its suspended time-out");
    // A's time-out comes only from the link's timer: with what the queuing
    // left queued run, that timer must still stand.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY2(!rig.link.timeoutTimer()->isActive(), "the suspended time-out was restarted after the queuing");
    QCOMPARE(rig.count("overtime:A"), 0);
    // The suspension belongs to A and ends with it, so B is sent with its own 40 ms running.
    rig.link.writeNext();
    QCOMPARE(rig.written(), (QStringList{"A", "B"}));
    QVERIFY(rig.link.timeoutTimer()->isActive());
    QCOMPARE(rig.link.timeoutTimer()->interval(), 40);
    WAIT_COMPARE_WITHIN(rig.count("overtime:B"), 1, TestSupport::hangLimitMs);
}

// Timers and posted events need only a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_ComAdminPlus)
#include "tst_comadminplus.moc"
