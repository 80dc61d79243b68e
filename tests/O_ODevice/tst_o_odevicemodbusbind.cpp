// Polling bindings of the Modbus master over a pseudo-terminal against the
// simulator, clearing them by note, returning their records, and the QML
// front made by the device factory.

#include "EventWait.h"
#include "FakeTransport.h"
#include "ModbusRig.h"
#include "ModbusSim.h"
#include "O_O.h"
#include "O_ODeviceCreator.h"
#include "O_ODeviceModbusPlusQml.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"
#include "O_OThread.h"
#include "ThreadCall.h"
#include "ThreadFlush.h"

#include <QJSEngine>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QTest>

Q_DECLARE_METATYPE(QList<bool>)
Q_DECLARE_METATYPE(QList<ushort>)

namespace {

constexpr int waitMs = 3000;
constexpr int neverTicks = 1000000; // a polling interval that does not tick in a test

struct SimRig : SerialMaster {
    ModbusSim sim;
    bool start(bool bindNow = true)
    {
        if (!open() || !sim.openSerial(pty.pathB(), rigBaudRate))
            return false;
        if (bindNow)
            bind();
        return true;
    }
};

quint16 registerOf(const QByteArray& request)
{
    return quint16(quint8(request.at(2)) << 8 | quint8(request.at(3)));
}

// Answers RTU reads of address 1 with register values equal to their addresses.
QByteArray answerReads(const QByteArray& request)
{
    if (request.size() != 8 || request.at(1) != 0x03)
        return QByteArray();
    const quint16 first = registerOf(request);
    const int count = quint8(request.at(5));
    QByteArray reply = request.left(2) + char(2 * count);
    for (int i = 0; i < count; ++i)
        reply += O_O::ushortToByte(ushort(first + i));
    return O_O::byteCRC16(reply);
}

using TestSupport::inThreadOf;

// Runs what the link's thread (the caller's) has queued, then ticks every
// polling group of the link by hand, a few times each: what their timers
// would write, without waiting for them.
void flushAndTickGroups(O_OComAdminPlus& link)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    for (int tick = 0; tick < 3; ++tick) {
        // Looked up afresh: a tick of an empty group drops it.
        const QList<int> intervals = link.groups().keys();
        for (int interval : intervals) {
            if (const O_OComAdminPlus::LoopData* group = link.groups().value(interval))
                QMetaObject::invokeMethod(group->timer, "timeout");
        }
        QCoreApplication::sendPostedEvents();
    }
}

} // namespace

class tst_O_ODeviceModbusBind : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void bindingPollsWithItsNote_data();
    void bindingPollsWithItsNote();
    void bindingsOfOneIntervalAlternate();
    void clearNoteStopsThePollUntilTheNextBinding();
    void clearNoteLeavesWritesToTheSameRegister_data();
    void clearNoteLeavesWritesToTheSameRegister();
    void moveLastBindingCirculates();
    void silentPollsGoOn();
    void bindingRecordsGoBackToThePool_data();
    void bindingRecordsGoBackToThePool();
    void factoryMakesFrontAndWorkerDevice();
    void frontRefusesAddressAndModeWithAMessage_data();
    void frontRefusesAddressAndModeWithAMessage();
};

void tst_O_ODeviceModbusBind::cleanupTestCase()
{
    O_OThread::quitAll();
}

void tst_O_ODeviceModbusBind::bindingPollsWithItsNote_data()
{
    QTest::addColumn<bool>("boundFirst");
    QTest::newRow("bound device: polling starts with the binding") << true;
    QTest::newRow("unbound device: polling starts when it is bound") << false;
}

void tst_O_ODeviceModbusBind::bindingPollsWithItsNote()
{
    QFETCH(bool, boundFirst);

    SimRig rig;
    QVERIFY(rig.start(boundFirst));
    rig.sim.setHoldingRegisters(0, {0x0005, 0x8000});
    QSignalSpy polls(&rig.device, &O_ODeviceModbusPlus::received03UShort);
    rig.device.bind03UShort("A", 0, 2, 20, 200, 0);
    if (!boundFirst) {
        // Polls come from the link's group timers, which a binding reaches
        // through the link's queue: with that run, no group may hold it.
        flushAndTickGroups(rig.link);
        QVERIFY2(rig.link.groups().isEmpty(), "an unbound device's binding reached the link");
        QCOMPARE(rig.sim.requestCount(), 0);
        rig.bind();
    }
    WAIT_VERIFY_WITHIN(polls.count() >= 3, waitMs);
    for (const QList<QVariant>& poll : qAsConst(polls)) {
        QCOMPARE(poll.at(0).toString(), QString("A"));
        QCOMPARE(poll.at(1).value<ushort>(), ushort(0));
        QCOMPARE(poll.at(2).value<ushort>(), ushort(2));
        QCOMPARE(poll.at(3).value<QList<ushort>>(), (QList<ushort>{0x0005, 0x8000}));
    }
}

void tst_O_ODeviceModbusBind::bindingsOfOneIntervalAlternate()
{
    // Answered inside the write itself, every tick finds the queue empty, so
    // each tick's turn is a request on the line whatever the machine's pace.
    // (Over a line slower than the interval a turn that finds its record
    // still queued is lost, and the other record may go twice in a row.)
    O_OComAdminPlus link;
    FakeTransport transport;
    transport.attach(&link);
    transport.setAnswerer(answerReads, -1);
    O_ODeviceModbusPlus device;
    device.setComAdminPlus(&link);
    QSignalSpy words(&device, &O_ODeviceModbusPlus::received03UShort);
    QSignalSpy bits(&device, &O_ODeviceModbusPlus::received03Bit);
    // Both join the group from the link's queue before its first tick.
    device.bind03UShort("A", 1, 1, 15, 200, 0);
    device.bind03Bit("B", 2, 1, 15, 200, 0);
    WAIT_VERIFY_WITHIN(transport.writeCount() >= 6, waitMs);
    const QList<QByteArray> requests = transport.writtenBytes();
    for (int i = 0; i < requests.size(); ++i)
        QCOMPARE(registerOf(requests.at(i)), quint16(i % 2 == 0 ? 1 : 2));
    QVERIFY(words.count() >= 3);
    QVERIFY(bits.count() >= 3);
    device.setComAdminPlus(nullptr);
    link.clear();
}

void tst_O_ODeviceModbusBind::clearNoteStopsThePollUntilTheNextBinding()
{
    SimRig rig;
    QVERIFY(rig.start());
    QSignalSpy polls(&rig.device, &O_ODeviceModbusPlus::received03Bit);
    rig.device.bind03Bit("检测连接", 0, 1, 15, 200, 0);
    WAIT_VERIFY_WITHIN(polls.count() >= 2, waitMs);
    QCOMPARE(polls.at(0).at(3).value<QList<bool>>().size(), 16);

    O_OSender* record = rig.device.bindDatas.value("检测连接").sender;
    rig.device.clearNote("检测连接");
    QCOMPARE(rig.link.findSender(record), -1);
    QVERIFY(!rig.link.queue().contains(record));
    // A read already on the line when the note was cleared may still arrive;
    // no poll may be written after it. Polls come from the link's group
    // timers: what the link's queue holds is run, and every group left is
    // ticked by hand, as its timer would.
    const int seen = rig.sim.requestCount();
    int written = 0;
    const QMetaObject::Connection counting
            = connect(&rig.link, &O_OComAdminPlus::write, this, [&written] { ++written; });
    flushAndTickGroups(rig.link);
    disconnect(counting);
    QCOMPARE(written, 0);
    QVERIFY2(rig.link.requestsOf(&rig.device).isEmpty(), "the link still holds a request of the device");
    QVERIFY2(rig.sim.requestCount() <= seen + 1, qPrintable(QString::number(rig.sim.requestCount() - seen)));
    QCOMPARE(rig.device.bindDatas.size(), 1);

    // Linked again (a device page shown again), the cleared binding stays
    // ended: its panel is gone or hidden. Binding it again starts it.
    rig.device.setComAdminPlus(nullptr);
    rig.bind();
    rig.device.bind03Bit("其他", 1, 1, 15, 200, 0);
    WAIT_VERIFY_WITHIN(rig.sim.requestCount() >= seen + 4, waitMs);
    for (const QByteArray& request : rig.sim.requests().mid(seen + 1))
        QCOMPARE(registerOf(request), quint16(1));
    const int before = rig.sim.requestCount();
    rig.device.bind03Bit("检测连接", 0, 1, 15, 200, 0);
    const auto pollsOfRegister0 = [&] {
        int n = 0;
        for (const QByteArray& request : rig.sim.requests().mid(before))
            n += registerOf(request) == 0 ? 1 : 0;
        return n;
    };
    WAIT_VERIFY_WITHIN(pollsOfRegister0() >= 2, waitMs);
}

void tst_O_ODeviceModbusBind::clearNoteLeavesWritesToTheSameRegister_data()
{
    QTest::addColumn<int>("function");
    QTest::newRow("set05 to coil 50") << 5;
    QTest::newRow("set06 to register 50") << 6;
    QTest::newRow("set10 to register 50") << 16;
}

void tst_O_ODeviceModbusBind::clearNoteLeavesWritesToTheSameRegister()
{
    QFETCH(int, function);

    // A link without transport: the head stays awaited, what follows stays queued.
    O_OComAdminPlus link;
    O_ODeviceModbusPlus device;
    device.setComAdminPlus(&link);
    device.writeSender(device.get03(O_ODevice::UShort, "head", 0, 1, 60000, 0, O_OSender::Recycle));
    device.bind03UShort("50", 0, 1, neverTicks, 60000, 0);
    O_OSender* binding = device.bindDatas.value("50").sender;
    WAIT_VERIFY_WITHIN(link.findSender(binding) != -1, waitMs);
    link.writeSender(binding);
    if (function == 5)
        device.set05("", 50, 1, 60000, 0);
    else if (function == 6)
        device.set06("", 50, 1, 60000, 0);
    else
        device.set10("", 50, "0001", 60000, 0);
    QCOMPARE(link.queue().size(), 3);
    O_OSender* write = link.queue().at(1);

    device.clearNote("50");
    QCOMPARE(link.findSender(binding), -1);
    QVERIFY(!link.queue().contains(binding));
    QVERIFY(link.queue().contains(write));
    link.clear();
}

void tst_O_ODeviceModbusBind::moveLastBindingCirculates()
{
    SimRig rig;
    QVERIFY(rig.start(false));
    QSignalSpy polls(&rig.device, &O_ODeviceModbusPlus::received03UShort);
    rig.device.bindML03UShort("B", 2, 1, neverTicks, 200);
    rig.bind();
    // Read as often as the link allows, though its group never ticks.
    WAIT_VERIFY_WITHIN(polls.count() >= 10, waitMs);
    QCOMPARE(polls.last().at(0).toString(), QString("B"));
}

void tst_O_ODeviceModbusBind::silentPollsGoOn()
{
    constexpr int silentPolls = 2;
    int sent = 0;
    SimRig rig;
    QVERIFY(rig.start());
    rig.sim.setSilent(silentPolls);
    QSignalSpy polls(&rig.device, &O_ODeviceModbusPlus::received03UShort);
    QSignalSpy overtime(&rig.link, &O_OComAdminPlus::overtimeOccurred);
    // The time-out is long enough that an answered poll never reaches it on
    // a busy machine. The polls the simulator leaves unanswered only have to
    // pass: theirs is cut short as they go out.
    connect(&rig.link, &O_OComAdminPlus::writeAfter, this, [&sent](O_OSender* sender) {
        sender->timeout = sent++ < silentPolls ? 60 : 400;
    });
    rig.device.bind03UShort("A", 0, 1, 10, 400, 0);
    WAIT_VERIFY_WITHIN(polls.count() >= 2, waitMs);
    QCOMPARE(overtime.count(), 2);
}

void tst_O_ODeviceModbusBind::bindingRecordsGoBackToThePool_data()
{
    QTest::addColumn<bool>("bound");
    QTest::newRow("unbound device") << false;
    QTest::newRow("bound device with one note cleared") << true;
}

void tst_O_ODeviceModbusBind::bindingRecordsGoBackToThePool()
{
    QFETCH(bool, bound);

    O_OComAdminPlus link;
    auto* device = new O_ODeviceModbusPlus;
    if (bound)
        device->setComAdminPlus(&link);
    device->bind03Bit("a", 0, 1, neverTicks, 100, 0);
    device->bind03UShort("b", 1, 1, neverTicks, 100, 0);
    device->bindML03UInt("c", 2, 2, neverTicks, 100);
    QList<O_OSender*> records;
    for (const O_ODeviceModbusPlus::BindData& bind : qAsConst(device->bindDatas))
        records.append(bind.sender);
    if (bound) {
        WAIT_VERIFY_WITHIN(link.findSender(records.at(0)) != -1, waitMs);
        device->clearNote("a");
    }
    delete device;
    for (const O_OSender* record : qAsConst(records)) {
        QCOMPARE(record->device, nullptr);
        QCOMPARE(record->name, -1);
        QVERIFY(!link.queue().contains(const_cast<O_OSender*>(record)));
        QCOMPARE(link.findSender(const_cast<O_OSender*>(record)), -1);
    }
}

void tst_O_ODeviceModbusBind::factoryMakesFrontAndWorkerDevice()
{
    QObject owner;
    auto* front = qobject_cast<O_ODeviceModbusPlusQml*>(O_ODeviceCreator::instance()->createModbus(&owner));
    QVERIFY(front);
    QCOMPARE(front->parent(), &owner);
    const QMetaObject* meta = front->metaObject();
    QCOMPARE(meta->methodCount() - meta->methodOffset(), 28);
    QPointer<O_ODevice> device = front->device;
    QVERIFY(qobject_cast<O_ODeviceModbusPlus*>(device));
    QCOMPARE(device->thread(), O_OThread::i(0));

    QSignalSpy connected(front, &O_ODeviceModbusPlusQml::connected);
    QSignalSpy bits(front, &O_ODeviceModbusPlusQml::received03Bit);
    O_OComAdminPlus* link = nullptr;
    FakeTransport* transport = nullptr;
    inThreadOf(device, [&] {
        link = new O_OComAdminPlus;
        transport = new FakeTransport;
        transport->attach(link);
        transport->setAnswerer(answerReads);
    });
    // The front hears its worker through the queue: with worker thread 0's
    // queue and this thread's run, a link made but not given says nothing.
    QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    QCOMPARE(connected.count(), 0);

    inThreadOf(device, [&] { device->setComAdminPlus(link); });
    WAIT_COMPARE_WITHIN(connected.count(), 1, waitMs);
    QCOMPARE(connected.at(0).at(0).toBool(), true);

    front->bind03Bit("检测连接COM1", 7, 1, 20);
    WAIT_VERIFY_WITHIN(bits.count() >= 1, waitMs);
    QCOMPARE(bits.at(0).at(0).toString(), QString("检测连接COM1"));
    QCOMPARE(bits.at(0).at(1).value<ushort>(), ushort(7));
    QList<bool> seven = QVector<bool>(16, false).toList();
    seven[0] = seven[1] = seven[2] = true;
    QCOMPARE(bits.at(0).at(3).value<QList<bool>>(), seven);
    int timeout = 0;
    int intervalTime = 0;
    inThreadOf(device, [&] {
        const O_OSender* record = static_cast<O_ODeviceModbusPlus*>(device.data())->bindDatas.value("检测连接COM1").sender;
        timeout = record->timeout;
        intervalTime = record->intervalTime;
    });
    QCOMPARE(timeout, 3000);
    QCOMPARE(intervalTime, 20);

    // What QML receives for the register lists is an array.
    QJSEngine engine;
    QVERIFY(engine.toScriptValue(QVariant::fromValue(QList<ushort>{1, 2})).isArray());

    inThreadOf(device, [&] {
        link->clear();
        device->setComAdminPlus(nullptr);
        delete transport;
        delete link;
    });
    delete front;
    WAIT_VERIFY_WITHIN(device.isNull(), waitMs);
}

void tst_O_ODeviceModbusBind::frontRefusesAddressAndModeWithAMessage_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("message"); // empty: accepted silently

    QTest::newRow("address 255") << "address" << "255" << "";
    QTest::newRow("address 256") << "address" << "256" << "Modbus地址超出范围(0-255): 256";
    QTest::newRow("mode RTU names the framing in force") << "mode" << "RTU" << "";
    QTest::newRow("mode TCP cannot be switched to") << "mode" << "TCP" << "Modbus通讯模式不可更改: TCP";
    QTest::newRow("mode of no meaning") << "mode" << "ASCII" << "Modbus通讯模式不可更改: ASCII";
}

void tst_O_ODeviceModbusBind::frontRefusesAddressAndModeWithAMessage()
{
    QFETCH(QString, call);
    QFETCH(QString, argument);
    QFETCH(QString, message);

    O_ODeviceModbusPlus device;
    QSignalSpy messages(O_ODeviceCreator::instance(), &O_ODeviceCreator::message);
    O_ODeviceModbusPlusQml posting(&device, nullptr);
    if (call == "address")
        posting.setModbusAddress(argument.toUShort());
    else
        posting.setModbusMode(argument);
    posting.device = nullptr; // the test owns the device
    if (message.isEmpty()) {
        QCOMPARE(messages.count(), 0);
    } else {
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), message);
    }
    if (call == "address")
        QCOMPARE(device.modbusAddress, QByteArray(1, char(message.isEmpty() ? argument.toInt() : 1)));
    QCOMPARE(device.modbusMode, int(O_ODevice::Modbus));
}

QTEST_GUILESS_MAIN(tst_O_ODeviceModbusBind)
#include "tst_o_odevicemodbusbind.moc"
