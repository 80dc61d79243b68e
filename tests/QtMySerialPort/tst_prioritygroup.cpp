/*
 * Checks the request queue of a device group: what it accepts, in which order it writes, and what
 * becomes of a request after a reply, a time-out or the end of its device. Requests wait in
 * sendersList; the head goes out through the administrator's write signal, and receive() or a
 * time-out finishes it by its policy and lets the next one go. Loops hold requests of their own
 * and queue them again at an interval. Rig joins one administrator, group and device and records
 * the written frames, so tests can compare registers written with registers still queued.
 */
#include <QTest>
#include <QSignalSpy>
#include <QTimer>

#include "KTry.h"
#include "O_ODeviceModbusBase.h"
#include "PriorityGroup.h"
#include "QtComAdmin.h"
#include "Senders.h"

#include <QScopedValueRollback>
#include <QSharedPointer>
#include <QWeakPointer>

// Lets track() put its token into a QVariant.
Q_DECLARE_METATYPE(QSharedPointer<int>)

namespace {

// Tells whether a request has been freed: its variant holds the only strong
// reference of a token.
QWeakPointer<int> track(Senders* sender)
{
    // The local pointer gives up its share on return. From then on the weak reference turns null
    // exactly when the request's variant is deleted.
    QSharedPointer<int> token(new int(0));
    delete sender->variant;
    sender->variant = new QVariant(QVariant::fromValue(token));
    return token.toWeakRef();
}

// A Modbus device bound straight to a group of the test's own administrator.
struct Rig
{
    QtComAdmin admin;
    O_ODeviceModbus device;
    PriorityGroup* group = nullptr;
    // Frames in the order they were written. Nothing answers them unless a test calls receive() or
    // connects something that does.
    QList<QByteArray> written;

    Rig()
    {
        // The index starts at -1, and receive() drops answers then. Group 0 has to be current for
        // the tests' answers to arrive.
        admin.currentIndex = 0;
        group = admin.addDevices(0, &device);
        // addDevices() lists the device in the group; the device's own pointers back to group and
        // administrator are set here.
        device.priorityGroup = group;
        device.qtComAdmin = &admin;
        // The slot runs inside the emit, so written is up to date as soon as a call that writes
        // has returned.
        QObject::connect(&admin, &QtComAdmin::write, [this](const QByteArray& data) { written.append(data); });
    }

    Senders* read(ushort reg, int finished = Senders::DeleteAndWrite)
    {
        return device.sendersModbus03(O_ODeviceBase::ModbusRTU, reg, 1, Senders::Finished(finished));
    }
    // The slave's answer to a read of one register.
    static QByteArray answer(quint16 value)
    {
        // Slave 1, function 3, two data bytes with the high byte first, then the checksum:
        // answer(0x1234) is 01 03 02 12 34 plus checksum.
        const QByteArray frame = QByteArray::fromHex("010302") + QByteArray(1, char(value >> 8))
                                 + QByteArray(1, char(value & 0xFF));
        return O_ODeviceModbusBase::checkSumModbus(frame, O_ODeviceBase::ModbusRTU);
    }
    // In a read request the register follows slave and function, high byte first: 00 63 hex gives
    // 99. The casts matter where char is signed, because a byte of 80 hex or more would otherwise
    // spread its sign over the upper bits.
    static ushort registerOf(const QByteArray& frame) { return ushort((quint8(frame.at(2)) << 8) | quint8(frame.at(3))); }
    QList<ushort> registersWritten() const
    {
        QList<ushort> regs;
        for (const QByteArray& frame : written)
            regs.append(registerOf(frame));
        return regs;
    }
};

} // namespace

class tst_PriorityGroup : public QObject
{
    Q_OBJECT

private slots:
    void queueingRefusesUnusableAndEqualRequests();
    void emergencyGoesBehindTheRequestInFlight_data();
    void emergencyGoesBehindTheRequestInFlight();
    void finishPolicyAfterReply_data();
    void finishPolicyAfterReply();
    void finishPolicyAfterTimeout_data();
    void finishPolicyAfterTimeout();
    void destroyedDeviceLeavesNothingQueued();
    void administratorDeliversOnlyToTheCurrentGroup();
    void loopsQueueTheirRequestsByInterval();
    void loopRefusesAnEqualRequest();
    void droppedRequestsAreFreedOnceUnlessHeld_data();
    void droppedRequestsAreFreedOnceUnlessHeld();
    void headWithoutDeviceIsDroppedAndTheNextWritten();
    void stopAndClearCancelThePendingWrite_data();
    void stopAndClearCancelThePendingWrite();
    void destroyedDeviceLeavesTheLoops();
    void administratorSwapsAndMovesGroups();
    void replyInsideTheWriteMovesTheQueueOn();
};

void tst_PriorityGroup::queueingRefusesUnusableAndEqualRequests()
{
    Rig rig;
    // The group's writeSender() only queues. The device's writeSender(), used in later tests, also
    // gets an idle group to write.
    rig.group->writeSender(rig.read(10));
    rig.group->writeSender(rig.read(10)); // equal: dropped
    rig.group->writeSender(rig.read(11));
    auto* noDevice = rig.read(12);
    noDevice->device = nullptr;
    rig.group->writeSender(noDevice);
    auto* noName = rig.read(13);
    noName->name = -1;
    rig.group->writeSender(noName);
    // Registers 10 and 11 remain. In the queue another register makes a different request, unlike
    // in a loop, where device and code decide.
    QCOMPARE(rig.group->sendersList.size(), 2);
    // Queueing alone writes nothing.
    QVERIFY(rig.written.isEmpty());
    rig.group->tryWriteNow();
    // Only the head goes out; 11 has to wait until 10 is finished.
    QCOMPARE(rig.registersWritten(), QList<ushort>{10});
    QCOMPARE(rig.group->status, PriorityGroup::Start);
}

void tst_PriorityGroup::emergencyGoesBehindTheRequestInFlight_data()
{
    QTest::addColumn<int>("queued");
    QTest::addColumn<QList<ushort>>("order");
    // The head may already be on the wire, and the next answer finishes whatever stands first. An
    // urgent request therefore gets the second place at best.
    QTest::newRow("empty queue: appended") << 0 << QList<ushort>{99};
    QTest::newRow("one queued: appended") << 1 << QList<ushort>{0, 99};
    QTest::newRow("three queued: second") << 3 << QList<ushort>{0, 99, 1, 2};
}

void tst_PriorityGroup::emergencyGoesBehindTheRequestInFlight()
{
    QFETCH(int, queued);
    QFETCH(QList<ushort>, order);
    Rig rig;
    for (int i = 0; i < queued; ++i)
        rig.group->writeSender(rig.read(ushort(i)));
    rig.group->writeSender(rig.read(99), true);
    QList<ushort> regs;
    // Reads the order from the queue itself, since nothing has been written here.
    for (Senders* s : rig.group->sendersList)
        regs.append(Rig::registerOf(s->data));
    QCOMPARE(regs, order);
}

void tst_PriorityGroup::finishPolicyAfterReply_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<int>("writeNextArgument");
    QTest::addColumn<QList<ushort>>("queueAfter");
    QTest::newRow("1 deletes") << 1 << -1 << QList<ushort>{2};
    QTest::newRow("2 pops") << 2 << -1 << QList<ushort>{2};
    QTest::newRow("3 moves to the end") << 3 << -1 << QList<ushort>{2, 1};
    QTest::newRow("4 moves to the end") << 4 << -1 << QList<ushort>{2, 1};
    // 7 is no policy, so the head's own 3 applies and request 1 goes behind 2. In the next row the
    // valid argument 2 wins over the head's 3, and request 1 leaves the queue.
    QTest::newRow("out of range uses the head's own") << 3 << 7 << QList<ushort>{2, 1};
    QTest::newRow("2 given pops a policy-3 head") << 3 << 2 << QList<ushort>{2};
}

void tst_PriorityGroup::finishPolicyAfterReply()
{
    QFETCH(int, policy);
    QFETCH(int, writeNextArgument);
    QFETCH(QList<ushort>, queueAfter);
    Rig rig;
    // The first request is written as soon as it is queued; the second finds it in flight and
    // waits.
    rig.device.writeSender(rig.read(1, policy), false);
    rig.device.writeSender(rig.read(2), false);
    // -1 marks the rows that take the usual path, an answer through the administrator. The others
    // call writeNext() directly, as an answer cannot carry a policy.
    if (writeNextArgument == -1) {
        rig.admin.receive(Rig::answer(0x1234));
    } else {
        rig.group->writeNext(writeNextArgument);
    }
    QList<ushort> regs;
    for (Senders* s : rig.group->sendersList)
        regs.append(Rig::registerOf(s->data));
    QCOMPARE(regs, queueAfter);
    // The next head is written at once after the answer.
    QCOMPARE(rig.registersWritten(), (QList<ushort>{1, 2}));
}

void tst_PriorityGroup::finishPolicyAfterTimeout_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<QList<ushort>>("queueAfter");
    QTest::addColumn<QList<ushort>>("writtenAfter");
    QTest::newRow("1 dropped, next written") << 1 << QList<ushort>{2} << QList<ushort>{1, 2};
    QTest::newRow("3 to the end, next written") << 3 << QList<ushort>{2, 1} << QList<ushort>{1, 2};
    // After a reply policy 4 goes to the end just like 3. After a time-out it keeps its place, so
    // the unanswered request is repeated before the others get their turn.
    QTest::newRow("4 stays and is written again") << 4 << QList<ushort>{1, 2} << QList<ushort>{1, 1};
}

void tst_PriorityGroup::finishPolicyAfterTimeout()
{
    QFETCH(int, policy);
    QFETCH(QList<ushort>, queueAfter);
    QFETCH(QList<ushort>, writtenAfter);
    Rig rig;
    // Has to come before the first write, which already starts the time-out.
    rig.group->set_overtime(50);
    QSignalSpy timeouts(rig.group, &PriorityGroup::timeoutOccurred);
    // Only the first time-out counts: whatever is written after it waits long.
    connect(rig.group, &PriorityGroup::timeoutOccurred, rig.group, [&rig] { rig.group->set_overtime(600000); });
    rig.device.writeSender(rig.read(1, policy), false);
    rig.device.writeSender(rig.read(2), false);
    KTRY_COMPARE_WITH_TIMEOUT(timeouts.size(), 1, 5000);
    QList<ushort> regs;
    for (Senders* s : rig.group->sendersList)
        regs.append(Rig::registerOf(s->data));
    QCOMPARE(regs, queueAfter);
    // Only the first two writes matter: the original one and the one that follows the time-out.
    QCOMPARE(rig.registersWritten().mid(0, 2), writtenAfter);
}

void tst_PriorityGroup::destroyedDeviceLeavesNothingQueued()
{
    Rig rig;
    auto* other = new O_ODeviceModbus;
    // The second device is tied to the group by hand in both directions, so that its requests land
    // in the same queue and its end reaches the group.
    other->priorityGroup = rig.group;
    rig.group->devices.append(other);
    other->writeSender(other->sendersModbus03(O_ODeviceBase::ModbusRTU, 7, 1), false); // in flight
    rig.device.writeSender(rig.read(8), false);
    other->writeSender(other->sendersModbus03(O_ODeviceBase::ModbusRTU, 9, 1), false);
    // The queue is 7, 8, 9, with 7 in flight. The deletion takes 7 and 9 out, so 8 becomes the
    // head while no answer is pending that could move the queue on.
    delete other;
    QCOMPARE(rig.group->sendersList.size(), 1);
    QVERIFY(!rig.group->devices.contains(other));
    // The remaining request is written at once, not timed out unsent.
    QCOMPARE(rig.registersWritten(), (QList<ushort>{7, 8}));
    rig.admin.receive(Rig::answer(5));
    QCOMPARE(rig.group->sendersList.size(), 0);
}

void tst_PriorityGroup::administratorDeliversOnlyToTheCurrentGroup()
{
    // Built without Rig, which would set the current index to 0 and hide the case where no group
    // is current.
    QtComAdmin admin;
    O_ODeviceModbus first;
    O_ODeviceModbus second;
    PriorityGroup* g0 = admin.addDevices(0, &first);
    PriorityGroup* g1 = admin.addDevices(1, &second);
    // Adding the same device at the same index again returns the existing group and does not list
    // the device twice.
    QCOMPARE(admin.addDevices(0, &first), g0);
    QCOMPARE(g0->devices.size(), 1);
    first.priorityGroup = g0;
    second.priorityGroup = g1;
    QSignalSpy firstWrites(g0, &PriorityGroup::deleteAndWrited);
    QSignalSpy secondWrites(g1, &PriorityGroup::deleteAndWrited);
    // Both devices send the same read, so the answer fits either of them and only the current
    // index decides who gets it.
    first.writeSender(first.sendersModbus03(O_ODeviceBase::ModbusRTU, 1, 1), false);
    second.writeSender(second.sendersModbus03(O_ODeviceBase::ModbusRTU, 1, 1), false);
    admin.receive(Rig::answer(1)); // current index -1: dropped
    QCOMPARE(firstWrites.size() + secondWrites.size(), 0);
    admin.setCurrentIndex(1);
    QCOMPARE(g0->status, PriorityGroup::Stop);
    admin.receive(Rig::answer(1));
    QCOMPARE(secondWrites.size(), 1);
    QCOMPARE(firstWrites.size(), 0);
    QCOMPARE(admin.contains(g1), 1);
    QCOMPARE(admin.contains(nullptr), -1);
}

// Two loops at their own intervals: each tick queues the loop's requests
// that are not queued yet; replies only take them out of the queue.
void tst_PriorityGroup::loopsQueueTheirRequestsByInterval()
{
    Rig rig;
    Senders* fast = rig.read(1, Senders::DeleteAndWrite);
    // Tracked before the loop takes the request, to show later that no reply has freed it.
    const QWeakPointer<int> fastAlive = track(fast);
    rig.group->addLoopSenders(20, fast);
    rig.group->addLoopSenders(60, QList<Senders*>{rig.read(2), rig.read(3)});
    // The loop replaces the policy given above. PopAndWrite takes a request out of the queue while
    // the loop goes on holding it for the next tick.
    QCOMPARE(fast->finished, int(Senders::PopAndWrite));
    QCOMPARE(fast->priorityGroup, rig.group);
    QVERIFY(!rig.group->isSomeLoopRunning()); // a new loop waits for a start
    rig.group->addLoopSendersNow(60);
    rig.group->addLoopSendersNow(60); // still queued: nothing added
    QCOMPARE(rig.group->sendersList.size(), 2);
    QCOMPARE(rig.registersWritten(), (QList<ushort>{2}));
    // Each answer finishes one of the two queued requests. The loop's own list must still hold
    // both afterwards.
    rig.admin.receive(Rig::answer(0));
    rig.admin.receive(Rig::answer(0));
    QVERIFY(rig.group->sendersList.isEmpty());
    QCOMPARE(rig.group->loops.value(60).second.size(), 2);

    rig.group->start();
    QVERIFY(rig.group->isSomeLoopRunning());
    // Answer every write until the fast loop has been read five times.
    connect(rig.group, &PriorityGroup::writed, rig.group, [&rig](Senders*) {
        // The zero timer delays the answer until the write call has returned. An answer inside the
        // call is a case of its own, see replyInsideTheWriteMovesTheQueueOn().
        QTimer::singleShot(0, &rig.admin, [&rig] { rig.admin.receive(Rig::answer(7)); });
    });
    KTRY_VERIFY_WITH_TIMEOUT(rig.registersWritten().count(1) >= 5, 10000);
    // Register 2 was already written once through addLoopSendersNow(), so it takes a second write
    // to prove a tick.
    KTRY_VERIFY_WITH_TIMEOUT(rig.registersWritten().count(2) >= 2, 10000); // the slow loop ticked too
    QVERIFY(!fastAlive.isNull()); // a reply never frees a loop's request
    rig.group->stopAllLoop();
    QVERIFY(!rig.group->isSomeLoopRunning());
}

void tst_PriorityGroup::loopRefusesAnEqualRequest()
{
    Rig rig;
    Senders* first = rig.read(5);
    rig.group->addLoopSenders(100, first);
    // Equal in a loop means the same device and code, whatever registers.
    Senders* equal = rig.read(6);
    const QWeakPointer<int> equalAlive = track(equal);
    // The same register as the refused request, but made with Modbus instead of ModbusRTU: the
    // code differs, so the loop accepts it.
    Senders* otherCode = rig.device.sendersModbus03(O_ODeviceBase::Modbus, 6, 1);
    rig.group->addLoopSenders(100, QList<Senders*>{equal, otherCode});
    QCOMPARE(rig.group->loops.value(100).second.size(), 2);
    QCOMPARE(rig.group->loops.value(100).second.first(), first);
    // The loop takes over what it is given, so a refused request has to be freed there; the caller
    // does not do it.
    QVERIFY(equalAlive.isNull());
    QVERIFY(rig.group->isLoopContains(first));
    // The cast picks the overload for a single request. A null request is ignored.
    rig.group->addLoopSenders(100, static_cast<Senders*>(nullptr));
    QCOMPARE(rig.group->loops.size(), 1);
}

// Requests that leave the queue are freed exactly once, unless a loop or the
// receiver list still holds them.
void tst_PriorityGroup::droppedRequestsAreFreedOnceUnlessHeld_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("inLoop");
    QTest::addColumn<bool>("freed");
    QTest::newRow("popped one-shot: freed") << "pop" << false << true;
    QTest::newRow("popped loop request: kept") << "pop" << true << false;
    QTest::newRow("deleted loop request: kept") << "delete" << true << false;
    QTest::newRow("timed-out loop request: kept") << "timeout" << true << false;
    QTest::newRow("clear frees the queue") << "clear" << false << true;
    // The one case in which a loop's request is freed too, because clear() empties the loops that
    // held it.
    QTest::newRow("clear frees the loops") << "clear" << true << true;
}

void tst_PriorityGroup::droppedRequestsAreFreedOnceUnlessHeld()
{
    QFETCH(QString, how);
    QFETCH(bool, inLoop);
    QFETCH(bool, freed);
    Rig rig;
    // Only the "timeout" row lets the event loop run, so this short time-out cannot fire in the
    // others.
    rig.group->set_overtime(30);
    Senders* request = rig.read(1);
    const QWeakPointer<int> alive = track(request);
    Senders* listener = rig.read(40);
    const QWeakPointer<int> listenerAlive = track(listener);
    // The listener is never queued. It must outlive every row, even clear().
    rig.group->receivers.append(listener);
    if (inLoop) {
        // The loop is queued once by hand and never started, so no tick can put the request back
        // while the time-out is awaited.
        rig.group->addLoopSenders(1000, request);
        rig.group->addLoopSendersNow(1000);
    } else {
        rig.device.writeSender(request, false);
    }
    QCOMPARE(rig.registersWritten(), (QList<ushort>{1}));
    QSignalSpy timeouts(rig.group, &PriorityGroup::timeoutOccurred);
    // The policy is passed in and overrides the request's own. Even DeleteAndWrite must not free
    // what a loop holds, or the loop would keep a dangling pointer.
    if (how == "pop")
        rig.group->writeNext(Senders::PopAndWrite);
    else if (how == "delete")
        rig.group->writeNext(Senders::DeleteAndWrite);
    else if (how == "timeout")
        KTRY_COMPARE_WITH_TIMEOUT(timeouts.size(), 1, 5000);
    else
        rig.group->clear();
    QVERIFY(rig.group->sendersList.isEmpty());
    // Reads only the token. The request itself may be gone here and must not be touched.
    QCOMPARE(alive.isNull(), freed);
    QVERIFY(!listenerAlive.isNull());
}

void tst_PriorityGroup::headWithoutDeviceIsDroppedAndTheNextWritten()
{
    Rig rig;
    Senders* orphan = rig.read(1);
    const QWeakPointer<int> alive = track(orphan);
    rig.group->writeSender(orphan);
    rig.group->writeSender(rig.read(2));
    // Cleared only after queueing, because writeSender() refuses a request that has no device.
    orphan->device = nullptr; // its device went without a word
    rig.group->tryWriteNow();
    QCOMPARE(rig.registersWritten(), (QList<ushort>{2}));
    QVERIFY(alive.isNull());
    // The time-out now runs for request 2, which was written in the same call.
    QVERIFY(rig.group->overtimeTimer->isActive());
}

void tst_PriorityGroup::stopAndClearCancelThePendingWrite_data()
{
    QTest::addColumn<bool>("clear");
    QTest::newRow("stop") << false;
    QTest::newRow("clear") << true;
}

// A reply starts the pause before the next write; stopping or clearing the
// group in that pause leaves nothing to be written.
void tst_PriorityGroup::stopAndClearCancelThePendingWrite()
{
    QFETCH(bool, clear);
    Rig rig;
    // Without a pause the second request would go out inside receive(), and there would be nothing
    // left to cancel.
    rig.group->set_intervalTime(40);
    rig.device.writeSender(rig.read(1), false);
    rig.device.writeSender(rig.read(2), false);
    rig.admin.receive(Rig::answer(0));
    QVERIFY(rig.group->intervalTimer->isActive());
    if (clear)
        rig.group->clear();
    else
        rig.group->stop();
    // With the interval timer stopped nothing is left to trigger the write, so the test need not
    // wait out the 40 ms.
    QVERIFY(!rig.group->intervalTimer->isActive());
    QVERIFY(!rig.group->overtimeTimer->isActive());
    QCOMPARE(rig.group->status, PriorityGroup::Stop);
    QCOMPARE(rig.registersWritten(), (QList<ushort>{1}));
}

void tst_PriorityGroup::destroyedDeviceLeavesTheLoops()
{
    Rig rig;
    auto* other = new O_ODeviceModbus;
    other->priorityGroup = rig.group;
    rig.group->devices.append(other);
    // Both requests have the same code, but they belong to different devices, so the loop accepts
    // both.
    rig.group->addLoopSenders(50, QList<Senders*>{other->sendersModbus03(O_ODeviceBase::ModbusRTU, 7, 1), rig.read(8)});
    rig.group->addLoopSendersNow(50); // the loop's requests stand in the queue too
    delete other;
    // The deleted device's request has to leave both places. One left in the loop would be queued
    // again at a later tick with a device that no longer exists.
    QCOMPARE(rig.group->loops.value(50).second.size(), 1);
    QCOMPARE(rig.group->sendersList.size(), 1);
    QCOMPARE(rig.group->sendersList.first()->device, &rig.device);
    // 7 went out when the loop was queued, 8 as soon as the deletion made it the head.
    QCOMPARE(rig.registersWritten(), (QList<ushort>{7, 8}));
}

void tst_PriorityGroup::administratorSwapsAndMovesGroups()
{
    // Checks the real default before it is shortened. The rollback restores it when the test ends,
    // also after a failed check, since the value is static and shared.
    QCOMPARE(QtComAdmin::restartDelayMs, 1000);
    // The restart's rest, shortened: the same order shows sooner.
    const QScopedValueRollback<int> rest(QtComAdmin::restartDelayMs, 20);
    QtComAdmin admin;
    O_ODeviceModbus device;
    PriorityGroup* g0 = admin.addDevices(0, &device);
    PriorityGroup* g2 = admin.addDevices(2, &device);
    PriorityGroup* g5 = admin.addDevices(5, &device);
    admin.currentIndex = 0;
    // Swapping an index with itself, or with one that has no group, changes nothing.
    admin.swap(2, 2);
    admin.swap(0, 7); // no group 7
    QCOMPARE(admin.priorityGroups.value(0), g0);
    // Groups trade places and the indexes are not renumbered: g2 goes from 2 to the highest index,
    // 5, and g5 takes over 2.
    admin.moveLast(g2);
    QCOMPARE(admin.contains(g2), 5);
    QCOMPARE(admin.contains(g5), 2);
    g0->start(); // the first group is swapped away below: every group stops
    QCOMPARE(g0->status, PriorityGroup::Start);
    // Index 5 now holds g2, so it trades places with g0 at index 0. The current index stays 0 and
    // from here on means g2.
    admin.moveBegin(5);
    QCOMPARE(admin.contains(g2), 0);
    QCOMPARE(admin.contains(g0), 5);
    QCOMPARE(g0->status, PriorityGroup::Stop);
    // ... and only the current group starts again after the rest.
    QSignalSpy started(g2, &PriorityGroup::statusChanged);
    QVERIFY(started.wait(5000));
    QCOMPARE(g2->status, PriorityGroup::Start);
    QCOMPARE(g0->status, PriorityGroup::Stop);
    // A null partner is ignored as well, and g0 keeps its place.
    admin.swap(g0, nullptr);
    QCOMPARE(admin.contains(g0), 5);
}

// A link that answers inside the write call: the request is finished (and
// freed) before the write returns; the group must not touch it afterwards
// nor leave a time-out running over an empty queue.
void tst_PriorityGroup::replyInsideTheWriteMovesTheQueueOn()
{
    Rig rig;
    QSignalSpy writes(rig.group, &PriorityGroup::writed);
    // Slots run in the order they were connected, so Rig's recorder notes a frame before this one
    // answers it. The other way round, the nested write of 2 would be recorded ahead of 1.
    connect(&rig.admin, &QtComAdmin::write, &rig.admin, [&rig] { rig.admin.receive(Rig::answer(1)); });
    rig.group->writeSender(rig.read(1));
    rig.group->writeSender(rig.read(2));
    // One call empties the queue: writing 1 brings its answer, which writes 2, whose answer leaves
    // nothing to send. All of it happens before the outermost write returns.
    rig.group->tryWriteNow();
    QCOMPARE(rig.registersWritten(), (QList<ushort>{1, 2}));
    QVERIFY(rig.group->sendersList.isEmpty());
    QVERIFY(!rig.group->overtimeTimer->isActive());
    QCOMPARE(rig.group->status, PriorityGroup::Stop);
}

// The timers need an event loop but no window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_PriorityGroup)
#include "tst_prioritygroup.moc"
