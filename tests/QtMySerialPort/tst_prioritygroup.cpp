#include <QtTest>

#include "O_ODeviceModbusBase.h"
#include "PriorityGroup.h"
#include "QtComAdmin.h"
#include "Senders.h"

namespace {

// A Modbus device bound straight to a group of the test's own administrator.
struct Rig
{
    QtComAdmin admin;
    O_ODeviceModbus device;
    PriorityGroup* group = nullptr;
    QList<QByteArray> written;

    Rig()
    {
        admin.currentIndex = 0;
        group = admin.addDevices(0, &device);
        device.priorityGroup = group;
        device.qtComAdmin = &admin;
        QObject::connect(&admin, &QtComAdmin::write, [this](const QByteArray& data) { written.append(data); });
    }

    Senders* read(ushort reg, int finished = Senders::DeleteAndWrite)
    {
        return device.sendersModbus03(O_ODeviceBase::ModbusRTU, reg, 1, Senders::Finished(finished));
    }
    // The slave's answer to a read of one register.
    static QByteArray answer(quint16 value)
    {
        const QByteArray frame = QByteArray::fromHex("010302") + QByteArray(1, char(value >> 8))
                                 + QByteArray(1, char(value & 0xFF));
        return O_ODeviceModbusBase::checkSumModbus(frame, O_ODeviceBase::ModbusRTU);
    }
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
};

void tst_PriorityGroup::queueingRefusesUnusableAndEqualRequests()
{
    Rig rig;
    rig.group->writeSender(rig.read(10));
    rig.group->writeSender(rig.read(10)); // equal: dropped
    rig.group->writeSender(rig.read(11));
    auto* noDevice = rig.read(12);
    noDevice->device = nullptr;
    rig.group->writeSender(noDevice);
    auto* noName = rig.read(13);
    noName->name = -1;
    rig.group->writeSender(noName);
    QCOMPARE(rig.group->sendersList.size(), 2);
    // Queueing alone writes nothing.
    QVERIFY(rig.written.isEmpty());
    rig.group->tryWriteNow();
    QCOMPARE(rig.registersWritten(), QList<ushort>{10});
    QCOMPARE(rig.group->status, PriorityGroup::Start);
}

void tst_PriorityGroup::emergencyGoesBehindTheRequestInFlight_data()
{
    QTest::addColumn<int>("queued");
    QTest::addColumn<QList<ushort>>("order");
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
    QTest::newRow("out of range uses the head's own") << 3 << 7 << QList<ushort>{2, 1};
    QTest::newRow("2 given pops a policy-3 head") << 3 << 2 << QList<ushort>{2};
}

void tst_PriorityGroup::finishPolicyAfterReply()
{
    QFETCH(int, policy);
    QFETCH(int, writeNextArgument);
    QFETCH(QList<ushort>, queueAfter);
    Rig rig;
    rig.device.writeSender(rig.read(1, policy), false);
    rig.device.writeSender(rig.read(2), false);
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
    QTest::newRow("4 stays and is written again") << 4 << QList<ushort>{1, 2} << QList<ushort>{1, 1};
}

void tst_PriorityGroup::finishPolicyAfterTimeout()
{
    QFETCH(int, policy);
    QFETCH(QList<ushort>, queueAfter);
    QFETCH(QList<ushort>, writtenAfter);
    Rig rig;
    rig.group->set_overtime(50);
    QSignalSpy timeouts(rig.group, &PriorityGroup::timeoutOccurred);
    // Only the first time-out counts: whatever is written after it waits long.
    connect(rig.group, &PriorityGroup::timeoutOccurred, rig.group, [&rig] { rig.group->set_overtime(600000); });
    rig.device.writeSender(rig.read(1, policy), false);
    rig.device.writeSender(rig.read(2), false);
    QTRY_COMPARE_WITH_TIMEOUT(timeouts.size(), 1, 5000);
    QList<ushort> regs;
    for (Senders* s : rig.group->sendersList)
        regs.append(Rig::registerOf(s->data));
    QCOMPARE(regs, queueAfter);
    QCOMPARE(rig.registersWritten().mid(0, 2), writtenAfter);
}

void tst_PriorityGroup::destroyedDeviceLeavesNothingQueued()
{
    Rig rig;
    auto* other = new O_ODeviceModbus;
    other->priorityGroup = rig.group;
    rig.group->devices.append(other);
    other->writeSender(other->sendersModbus03(O_ODeviceBase::ModbusRTU, 7, 1), false); // in flight
    rig.device.writeSender(rig.read(8), false);
    other->writeSender(other->sendersModbus03(O_ODeviceBase::ModbusRTU, 9, 1), false);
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
    QtComAdmin admin;
    O_ODeviceModbus first;
    O_ODeviceModbus second;
    PriorityGroup* g0 = admin.addDevices(0, &first);
    PriorityGroup* g1 = admin.addDevices(1, &second);
    QCOMPARE(admin.addDevices(0, &first), g0);
    QCOMPARE(g0->devices.size(), 1);
    first.priorityGroup = g0;
    second.priorityGroup = g1;
    QSignalSpy firstWrites(g0, &PriorityGroup::deleteAndWrited);
    QSignalSpy secondWrites(g1, &PriorityGroup::deleteAndWrited);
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

QTEST_GUILESS_MAIN(tst_PriorityGroup)
#include "tst_prioritygroup.moc"
