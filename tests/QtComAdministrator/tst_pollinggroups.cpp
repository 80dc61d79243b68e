/*
 * Tests how a link object polls records in groups, one group with one timer per interval. Each
 * test builds its own SchedulerRig, makes records for the fake devices devA and devB, adds them
 * with addLoopSenders and then inspects the link's groups, its queue or what the fake port has
 * written. An add takes effect only once the event loop runs, so the tests wait for findSender or
 * a count, or process events, before they judge the result. Posted adds arrive in order, so
 * waiting for the last one covers those before it.
 */
#include "KTry.h"
#include "SchedulerRig.h"
#include "WaitLimit.h"

#include <QTest>
#include <QPointer>

#include <QThread>
#include <QTimer>
#include <memory>

// Qt Test runs each private slot as a test of its own, except that a slot ending in _data supplies
// the rows for the slot it is named after. No state is kept between tests, since the class has no
// fields.
class tst_PollingGroups : public QObject
{
    Q_OBJECT
private slots:
    void ticksTakeRecordsInTurn();
    void addIsPostedToTheLinkThread_data();
    void addIsPostedToTheLinkThread();
    void movingToAnotherIntervalLeavesOneGroup();
    void addingTwiceKeepsOneEntry();
    void negativeIntervalIsIgnored();
    void queuedRecordLosesItsTurn();
    void startLoopStartsNonEmptyGroups();
    void countsADevicesRecordsInAllGroups();

    // Faults of the old groups
    void zeroIntervalIsRaisedToOneMs();
    void oneShotRecordsAreRefused();
    void emptiedGroupsAreDeleted_data();
    void emptiedGroupsAreDeleted();
};

void tst_PollingGroups::ticksTakeRecordsInTurn()
{
    SchedulerRig rig;
    rig.devA.replySize = 0;
    rig.devB.replySize = 0;
    O_OSender* a = rig.make("A", rig.devA, O_OSender::OnlyRemove);
    O_OSender* b = rig.make("B", rig.devB, O_OSender::OnlyRemove);
    // Each written poll is answered at once, so every tick finds an idle link.
    connect(&rig.port, &FakeTransport::written, &rig, [&rig] {
        // The zero timer puts writeNext off until the code that emitted written has returned, so
        // the link is not re-entered in the middle of a write.
        QTimer::singleShot(0, &rig.link, [&rig] { rig.link.writeNext(); });
    });
    const qint64 addedAt = rig.port.elapsedMs();
    rig.link.addLoopSenders(25, a);
    rig.link.addLoopSenders(25, b);
    KTRY_VERIFY_WITH_TIMEOUT(rig.port.writeCount() >= 3, TestSupport::hangLimitMs);
    // Two records share one 25 ms group and a tick polls one of them, so the third write comes
    // round to A again.
    QCOMPARE(rig.written().mid(0, 3), (QStringList{"A", "B", "A"}));
    // A poll sent straight from the add would show a difference near 0 ms. The bound of 20 leaves
    // 5 ms of slack below the 25 ms interval.
    QVERIFY2(rig.port.writes()[0].atMs - addedAt >= 20, "the first poll came before the first tick");
}

void tst_PollingGroups::addIsPostedToTheLinkThread_data()
{
    QTest::addColumn<bool>("fromOtherThread");
    QTest::newRow("from the link's thread") << false;
    QTest::newRow("from another thread") << true;
}

void tst_PollingGroups::addIsPostedToTheLinkThread()
{
    QFETCH(bool, fromOtherThread);
    SchedulerRig rig;
    O_OSender* a = rig.make("A", rig.devA, O_OSender::OnlyRemove);
    if (fromOtherThread) {
        std::unique_ptr<QThread> caller(QThread::create([&rig, a] { rig.link.addLoopSenders(1000, a); }));
        caller->start();
        // wait blocks this thread without running its event loop, so the add posted by the other
        // thread is still pending at the -1 check below.
        QVERIFY(caller->wait(5000));
    } else {
        rig.link.addLoopSenders(1000, a);
    }
    QCOMPARE(rig.link.findSender(a), -1);
    KTRY_COMPARE(rig.link.findSender(a), 1000);
    // A QTimer can only be started and stopped from the thread it lives in, so the group's timer
    // has to belong to the link's thread even when the add came from elsewhere.
    QCOMPARE(rig.link.groups().value(1000)->timer->thread(), rig.link.thread());
    QVERIFY(rig.link.groups().value(1000)->timer->isActive());
}

void tst_PollingGroups::movingToAnotherIntervalLeavesOneGroup()
{
    SchedulerRig rig;
    O_OSender* a = rig.make("A", rig.devA, O_OSender::OnlyRemove);
    O_OSender* b = rig.make("B", rig.devA, O_OSender::OnlyRemove);
    rig.link.addLoopSenders(1000, a);
    rig.link.addLoopSenders(1000, b);
    rig.link.addLoopSenders(500, a);
    // The move to 500 was posted last. Once it shows, both adds at 1000 have been handled too, and
    // B must be alone in the old group.
    KTRY_COMPARE(rig.link.findSender(a), 500);
    QCOMPARE(rig.link.groups().value(1000)->loopSenders, QList<O_OSender*>{b});
    QCOMPARE(rig.link.groups().value(500)->loopSenders, QList<O_OSender*>{a});
}

void tst_PollingGroups::addingTwiceKeepsOneEntry()
{
    SchedulerRig rig;
    O_OSender* a = rig.make("A", rig.devA, O_OSender::OnlyRemove);
    rig.link.addLoopSenders(1000, a);
    KTRY_COMPARE(rig.link.findSender(a), 1000);
    QTimer* timer = rig.link.groups().value(1000)->timer;
    // Lets the 1000 ms timer run down to about 970, so that a restart would show as a remaining
    // time back near 1000.
    QTest::qWait(30);
    const int left = timer->remainingTime();
    rig.link.addLoopSenders(1000, a);
    QCoreApplication::processEvents();
    QCOMPARE(rig.link.groups().value(1000)->loopSenders.size(), 1);
    QVERIFY2(timer->remainingTime() <= left, "adding again restarted the group's timer");
}

void tst_PollingGroups::negativeIntervalIsIgnored()
{
    SchedulerRig rig;
    O_OSender* a = rig.make("A", rig.devA, O_OSender::OnlyRemove);
    rig.link.addLoopSenders(-5, a);
    // Delivers the posted add first; otherwise the groups would be empty merely because nothing
    // had been handled yet.
    QCoreApplication::processEvents();
    QVERIFY(rig.link.groups().isEmpty());
}

void tst_PollingGroups::queuedRecordLosesItsTurn()
{
    SchedulerRig rig;
    rig.devA.replySize = 0;
    rig.devB.replySize = 0;
    O_OSender* a = rig.make("A", rig.devA, O_OSender::OnlyRemove, 3000);
    O_OSender* b = rig.make("B", rig.devB, O_OSender::OnlyRemove, 3000);
    rig.link.addLoopSenders(15, a);
    rig.link.addLoopSenders(15, b);
    // Nothing answers: A stays awaited, B waits behind it, later turns find
    // both queued. The turns are the group's ticks, given here by hand.
    KTRY_COMPARE_WITH_TIMEOUT(rig.queue(), (QStringList{"A", "B"}), TestSupport::hangLimitMs);
    QTimer* timer = rig.link.groups().value(15)->timer;
    for (int turn = 0; turn < 5; ++turn) {
        // Emits the timer's signal directly, so five turns pass without waiting for 15 ms ticks.
        // The two calls after it deliver whatever the turn has posted.
        QMetaObject::invokeMethod(timer, "timeout");
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // If a turn queued its record regardless, five turns would have grown the queue from two
    // entries to seven.
    QCOMPARE(rig.queue(), (QStringList{"A", "B"}));
    QCOMPARE(rig.written(), QStringList{"A"});
}

void tst_PollingGroups::startLoopStartsNonEmptyGroups()
{
    SchedulerRig rig;
    O_OSender* a = rig.make("A", rig.devA, O_OSender::OnlyRemove);
    O_OSender* b = rig.make("B", rig.devA, O_OSender::OnlyRemove);
    rig.link.addLoopSenders(1000, a);
    rig.link.addLoopSenders(2000, b);
    KTRY_COMPARE(rig.link.findSender(b), 2000);
    // An interval of -1 addresses all groups, for stopLoop here and for startLoop below, while any
    // other value picks the group with that interval.
    rig.link.stopLoop(-1);
    QVERIFY(!rig.link.groups().value(1000)->timer->isActive());
    QVERIFY(!rig.link.groups().value(2000)->timer->isActive());
    rig.link.startLoop(2000);
    QVERIFY(!rig.link.groups().value(1000)->timer->isActive());
    QVERIFY(rig.link.groups().value(2000)->timer->isActive());
    rig.link.startLoop(-1);
    QVERIFY(rig.link.groups().value(1000)->timer->isActive());
    // No group has the interval 3000, and starting it must not create one, so the count stays at
    // two.
    rig.link.startLoop(3000);
    QCOMPARE(rig.link.groups().size(), 2);
}

// ---------------------------------------------------------------- faults

void tst_PollingGroups::countsADevicesRecordsInAllGroups()
{
    // A driver that stops its monitor must be seen to have left every group,
    // whatever interval its record was polled at.
    SchedulerRig rig;
    O_OSender* a = rig.make("A", rig.devA, O_OSender::OnlyRemove);
    O_OSender* b = rig.make("B", rig.devA, O_OSender::OnlyRemove);
    O_OSender* c = rig.make("C", rig.devB, O_OSender::OnlyRemove);
    // Gives B a name that A does not share, so that a count filtered by name can be told from the
    // count for the whole device.
    b->name = 6;
    rig.link.addLoopSenders(1000, a);
    rig.link.addLoopSenders(500, b);
    rig.link.addLoopSenders(1000, c);
    KTRY_COMPARE(rig.link.loopSenderCount(rig.devA.id()), 2);
    QCOMPARE(rig.link.loopSenderCount(rig.devA.id(), 6), 1);
    QCOMPARE(rig.link.loopSenderCount(rig.devA.id(), 7), 0);
    QCOMPARE(rig.link.loopSenderCount(rig.devB.id()), 1);
    // Removal takes effect within the call, unlike an add, so the counts are checked without
    // waiting.
    rig.link.deleteLoopSener(b);
    QCOMPARE(rig.link.loopSenderCount(rig.devA.id(), 6), 0);
    QCOMPARE(rig.link.loopSenderCount(rig.devA.id()), 1);
}

void tst_PollingGroups::zeroIntervalIsRaisedToOneMs()
{
    SchedulerRig rig;
    O_OSender* a = rig.make("A", rig.devA, O_OSender::OnlyRemove);
    rig.link.addLoopSenders(0, a);
    // The group is filed under the raised value as well, so the record is found at 1 and no key 0
    // exists. A QTimer with interval 0 would fire on every pass of the event loop.
    KTRY_COMPARE(rig.link.findSender(a), 1);
    QVERIFY(!rig.link.groups().contains(0));
    QCOMPARE(rig.link.groups().value(1)->timer->interval(), 1);
}

void tst_PollingGroups::oneShotRecordsAreRefused()
{
    SchedulerRig rig;
    O_OSender* once = rig.make("O", rig.devA, O_OSender::Recycle);
    O_OSender* polled = rig.make("P", rig.devA, O_OSender::OnlyRemove);
    rig.link.addLoopSenders(1000, once);
    rig.link.addLoopSenders(1000, polled);
    // The refused record was posted before this one, so by now it has been handled, and -1 below
    // means refused rather than still pending.
    KTRY_COMPARE(rig.link.findSender(polled), 1000);
    QCOMPARE(rig.link.findSender(once), -1);
    QVERIFY2(!isReset(once), "a refused record stays with its caller");
}

void tst_PollingGroups::emptiedGroupsAreDeleted_data()
{
    QTest::addColumn<int>("operation");
    // The numbers select the cases of the switch in emptiedGroupsAreDeleted, so the two must be
    // changed together.
    QTest::newRow("deleteLoopSener") << 0;
    QTest::newRow("deleteLoopDevice") << 1;
    QTest::newRow("clear(device, name, recycle)") << 2;
    QTest::newRow("clear(senders)") << 3;
    QTest::newRow("clear()") << 4;
    QTest::newRow("moved to another interval") << 5;
}

void tst_PollingGroups::emptiedGroupsAreDeleted()
{
    QFETCH(int, operation);
    SchedulerRig rig;
    O_OSender* a = rig.make("A", rig.devA, O_OSender::OnlyRemove);
    rig.link.addLoopSenders(40, a);
    KTRY_COMPARE(rig.link.findSender(a), 40);
    // QPointer turns null when the timer is destroyed, which lets the test watch the deletion
    // without holding a dangling pointer.
    QPointer<QTimer> timer = rig.link.groups().value(40)->timer;
    switch (operation) {
    case 0: rig.link.deleteLoopSener(a); break;
    case 1: rig.link.deleteLoopDevice(rig.devA.id(), -1, false); break;
    case 2: rig.link.clear(rig.devA.id(), -1, false); break;
    case 3: rig.link.clear(QList<O_OSender*>{a}); break;
    case 4: rig.link.clear(); break;
    // The only operation here that goes through a posted add, so it has to be awaited before the
    // old group can be checked.
    case 5:
        rig.link.addLoopSenders(60, a);
        KTRY_COMPARE(rig.link.findSender(a), 60);
        break;
    }
    // The group must leave the map at once, but its timer may be destroyed later from the event
    // loop, hence the wait on the next check.
    QVERIFY(!rig.link.groups().contains(40));
    KTRY_VERIFY2(timer.isNull(), "the emptied group's timer lives on");
    // A later add makes the group anew and starts it.
    O_OSender* b = rig.make("B", rig.devB, O_OSender::OnlyRemove);
    rig.link.addLoopSenders(40, b);
    KTRY_COMPARE(rig.link.findSender(b), 40);
    QVERIFY(rig.link.groups().value(40)->timer->isActive());
}

// Supplies a main with a QCoreApplication, whose event loop the timers and posted calls need,
// without requiring a display.
QTEST_GUILESS_MAIN(tst_PollingGroups)
#include "tst_pollinggroups.moc"
