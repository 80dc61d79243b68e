// The Modbus master over real transports: against libmodbus (RTU on a
// pseudo-terminal, TCP on loopback) and against our simulator, whose faults
// show the reply checks: CRC, exception replies, noise, pieces, silence,
// late replies and the TCP header.

#include "EventWait.h"
#include "ModbusRig.h"
#include "ModbusSim.h"
#include "O_ODeviceCreator.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"
#include "WaitLimit.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

// Runs the Modbus master against a libmodbus slave and against a simulator that can spoil its
// replies, over a pseudo-terminal or a loopback TCP connection. Requests enter through the set
// functions or as records made by read03(), the link sends them one after another, and checked
// replies come out as typed signals that spies collect. Other tests need no peer: they look at the
// frames built, at the payloads refused and at the message given when no link is bound. Time-outs
// are chosen for each test so that it is clear whether an answer or the clock ended a request.
Q_DECLARE_METATYPE(QList<bool>)
Q_DECLARE_METATYPE(QList<uchar>)
Q_DECLARE_METATYPE(QList<ushort>)
Q_DECLARE_METATYPE(QList<uint>)

namespace {

// Default time-out of read03(), and the time after which the first request of the late TCP test is
// given up.
constexpr int shortTimeout = 60;
// Where a request must be ended by its answer, not by the clock: far beyond
// any reply time, so a loaded machine cannot turn an answer into a resend.
constexpr int answerTimeout = 2000;
// Where a first send must go unanswered and its resend be answered in time.
constexpr int resendTimeout = 500;
// A send that nothing answers in time (the peer is silent, or its reply is
// held back): it only has to pass.
constexpr int silentTimeout = 60;
// Longest wait for an expected signal. It is longer than answerTimeout, so a request lost in a
// test has timed out before the wait ends.
constexpr int waitMs = 3000;

// The master and the simulator on the two ends of one pseudo-terminal.
struct SimRig : SerialMaster {
    ModbusSim sim;
    // The simulator can open its end only after the pseudo-terminal exists, and the device is
    // bound only when both ends are open. On failure nothing is bound, and the caller must stop.
    bool start()
    {
        if (!open() || !sim.openSerial(pty.pathB(), rigBaudRate))
            return false;
        bind();
        return true;
    }
};

// Builds a read request but does not send it; the caller passes it to writeSender(). Without a
// retryLimit the first time-out is final. The record is recycled by the link, so a test does not
// return it itself.
O_OSender* read03(O_ODeviceModbusPlus& device, int kind, const QString& note, ushort address, ushort count,
                  int timeout = shortTimeout, int retryLimit = 0)
{
    O_OSender* sender = device.get03(kind, note, address, count, timeout, 0, O_OSender::Recycle);
    sender->retryLimit = retryLimit;
    return sender;
}

} // namespace

// The slots ending in _data supply the rows; Qt Test runs the test of the same name once for each
// row.
class tst_O_ODeviceModbus : public QObject
{
    Q_OBJECT

private slots:
    void frames_data();
    void frames();
    void writesAndReadsAgreeWithLibmodbus_data();
    void writesAndReadsAgreeWithLibmodbus();
    void typedDecoders_data();
    void typedDecoders();
    void faultyRepliesOverRtu_data();
    void faultyRepliesOverRtu();
    void exceptionRepliesAreReported_data();
    void exceptionRepliesAreReported();
    void tcpReplyIsFramedByItsHeader_data();
    void tcpReplyIsFramedByItsHeader();
    void lateTcpReplyIsNotTakenForTheNextRequest();
    void set10RefusesPayloadsThatAreNoWholeRegisters_data();
    void set10RefusesPayloadsThatAreNoWholeRegisters();
    void unboundWritesReportNumbers_data();
    void unboundWritesReportNumbers();
    void addressAbove255IsRefused();
};

void tst_O_ODeviceModbus::frames_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("function");
    QTest::addColumn<QByteArray>("expected");

    // An RTU frame is address, function, data and two CRC bytes. A TCP frame has no CRC but a
    // six-byte header whose last two bytes count what follows: 00 06 for 01 03 00 00 00 01, and 00
    // 0b for the write of two registers, which is 1 + 1 + 2 + 2 + 1 + 4 = 11 bytes.
    const int rtu = O_ODevice::Modbus;
    const int tcp = O_ODevice::ModbusTCP;
    QTest::newRow("rtu 03 register 0 count 1") << rtu << 0x03 << QByteArray::fromHex("010300000001840a");
    QTest::newRow("rtu 05 coil 0 on") << rtu << 0x05 << QByteArray::fromHex("01050000ff008c3a");
    QTest::newRow("rtu 06 register 32h value 1") << rtu << 0x06 << QByteArray::fromHex("010600320001e9c5");
    QTest::newRow("rtu 10 two registers") << rtu << 0x10 << QByteArray::fromHex("011000000002040001000223ae");
    QTest::newRow("tcp 03 register 0 count 1") << tcp << 0x03 << QByteArray::fromHex("000000000006010300000001");
    QTest::newRow("tcp 10 two registers") << tcp << 0x10 << QByteArray::fromHex("00000000000b01100000000204"
                                                                                  "00010002");
}

void tst_O_ODeviceModbus::frames()
{
    QFETCH(int, mode);
    QFETCH(int, function);
    QFETCH(QByteArray, expected);

    // No link is needed: the create functions only build bytes from modbusMode, the device address
    // and their arguments.
    O_ODeviceModbusPlus device;
    device.modbusMode = mode;
    QByteArray frame;
    switch (function) {
    case 0x03: frame = device.createModbus03(0, 1); break;
    case 0x05: frame = device.createModbus05(0, true); break;
    case 0x06: frame = device.createModbus06(0x32, 1); break;
    // Stands for function 0x10, the only other one in the table. Its four data bytes make two
    // registers, so the frame holds count 2 and byte count 4.
    default: frame = device.createModbus10(0, QByteArray::fromHex("00010002")); break;
    }
    QCOMPARE(frame.toHex(), expected.toHex());
}

void tst_O_ODeviceModbus::writesAndReadsAgreeWithLibmodbus_data()
{
    QTest::addColumn<bool>("overTcp");
    QTest::newRow("rtu over a pseudo-terminal") << false;
    QTest::newRow("tcp over loopback") << true;
}

void tst_O_ODeviceModbus::writesAndReadsAgreeWithLibmodbus()
{
    QFETCH(bool, overTcp);

    LibmodbusSlave slave;
    SerialMaster serial;
    TcpMaster tcp;
    O_ODeviceModbusPlus* device = nullptr;
    // The two transports start in opposite order. Over TCP the slave must listen first, because
    // the master needs its port; over the pseudo-terminal the master opens first, because the
    // slave needs the path of the other end.
    if (overTcp) {
        QVERIFY(slave.startTcp());
        QVERIFY(tcp.open(slave.port()));
        device = &tcp.device;
    } else {
        QVERIFY2(serial.open(), qPrintable(serial.port.errorString()));
        QVERIFY(slave.startRtu(serial.pty.pathB()));
        serial.bind();
        device = &serial.device;
    }
    {
        // The registers are shared with the running slave, so they are touched only under its
        // lock. The inner scope ends the lock before the first request, which the slave has to be
        // free to answer.
        auto guard = slave.lock();
        slave.map->tab_registers[40] = 0x1234;
        slave.map->tab_registers[41] = 0xABCD;
    }

    QSignalSpy wrote06(device, &O_ODeviceModbusPlus::received06);
    QSignalSpy wrote05(device, &O_ODeviceModbusPlus::received05);
    QSignalSpy wrote10(device, &O_ODeviceModbusPlus::received10);
    QSignalSpy read(device, &O_ODeviceModbusPlus::received03UShort);

    // Each write is awaited before the next is made, so a missing signal points at the function
    // that failed. The last argument of the signal is the slave's echo in hex: register 0007,
    // value beef.
    device->set06("w6", 7, 0xBEEF, 500, 0);
    WAIT_COMPARE_WITHIN(wrote06.count(), 1, waitMs);
    QCOMPARE(wrote06.at(0).at(0).toString(), QString("w6"));
    QCOMPARE(wrote06.at(0).at(3).toString(), QString("0007beef"));

    // A value of 2 goes out as ff00, coil on, and the slave stores 1. The signal still gives the
    // caller the 2 it asked for.
    device->set05("w5", 3, 2, 500, 0);
    WAIT_COMPARE_WITHIN(wrote05.count(), 1, waitMs);
    QCOMPARE(wrote05.at(0).at(2).value<ushort>(), ushort(2)); // the value asked for, not the coil state
    QCOMPARE(wrote05.at(0).at(3).toString(), QString("0003ff00"));

    // The hex text holds six bytes, so three registers are written. The reply does not repeat
    // them: 0014 is register 20 and 0003 the count.
    device->set10("w10", 20, "0001fffe8000", 500, 0);
    WAIT_COMPARE_WITHIN(wrote10.count(), 1, waitMs);
    QCOMPARE(wrote10.at(0).at(2).toString(), QString("0001fffe8000"));
    QCOMPARE(wrote10.at(0).at(3).toString(), QString("00140003"));

    device->writeSender(read03(*device, O_ODevice::UShort, "r", 40, 2, 500));
    WAIT_COMPARE_WITHIN(read.count(), 1, waitMs);
    QCOMPARE(read.at(0).at(0).toString(), QString("r"));
    QCOMPARE(read.at(0).at(3).value<QList<ushort>>(), (QList<ushort>{0x1234, 0xABCD}));

    // Locked until the end of the function. Being declared last, the guard is released before the
    // slave is destroyed.
    auto guard = slave.lock();
    QCOMPARE(slave.map->tab_registers[7], quint16(0xBEEF));
    QCOMPARE(slave.map->tab_bits[3], quint8(1));
    QCOMPARE(slave.map->tab_registers[20], quint16(0x0001));
    QCOMPARE(slave.map->tab_registers[21], quint16(0xFFFE));
    QCOMPARE(slave.map->tab_registers[22], quint16(0x8000));
}

void tst_O_ODeviceModbus::typedDecoders_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("expected");

    // Registers 0x8001 and 0x0203 as they come from the slave.
    QTest::newRow("Bit: bit n of the data as one big-endian number")
        << int(O_ODevice::Bit) << QVariant::fromValue(QList<bool>{true,  true,  false, false, false, false, false, false,
                                                                  false, true,  false, false, false, false, false, false,
                                                                  true,  false, false, false, false, false, false, false,
                                                                  false, false, false, false, false, false, false, true});
    QTest::newRow("UChar: one value per byte") << int(O_ODevice::UChar)
                                               << QVariant::fromValue(QList<uchar>{0x80, 0x01, 0x02, 0x03});
    QTest::newRow("UShort: one value per register") << int(O_ODevice::UShort)
                                                    << QVariant::fromValue(QList<ushort>{0x8001, 0x0203});
    // There is no signed signal: 0x8001 arrives as 32769, not as -32767, and through the same
    // signal as UShort.
    QTest::newRow("Short is delivered unsigned") << int(O_ODevice::Short)
                                                 << QVariant::fromValue(QList<ushort>{0x8001, 0x0203});
    QTest::newRow("UInt: first register high") << int(O_ODevice::UInt)
                                               << QVariant::fromValue(QList<uint>{0x80010203u});
    // The same four bytes give 0x80010203 or 0x02038001. Only the order of the registers changes;
    // the two bytes inside each register stay as they are.
    QTest::newRow("UIntR: first register low") << int(O_ODevice::UIntR)
                                                << QVariant::fromValue(QList<uint>{0x02038001u});
}

void tst_O_ODeviceModbus::typedDecoders()
{
    QFETCH(int, kind);
    QFETCH(QVariant, expected);

    SimRig rig;
    QVERIFY(rig.start());
    rig.sim.setHoldingRegisters(100, {0x8001, 0x0203});
    QSignalSpy bits(&rig.device, &O_ODeviceModbusPlus::received03Bit);
    QSignalSpy chars(&rig.device, &O_ODeviceModbusPlus::received03UChar);
    QSignalSpy shorts(&rig.device, &O_ODeviceModbusPlus::received03UShort);
    QSignalSpy ints(&rig.device, &O_ODeviceModbusPlus::received03UInt);
    QSignalSpy intsR(&rig.device, &O_ODeviceModbusPlus::received03UIntR);

    rig.device.writeSender(read03(rig.device, kind, "typed", 100, 2, answerTimeout));
    // Waits for whichever typed signal comes, so that a value sent through the wrong one fails at
    // once in the check below instead of running into the wait limit.
    WAIT_COMPARE_WITHIN(bits.count() + chars.count() + shorts.count() + ints.count() + intsR.count(), 1, waitMs);
    QSignalSpy* spy = kind == O_ODevice::Bit     ? &bits
                      : kind == O_ODevice::UChar ? &chars
                      : kind == O_ODevice::UInt  ? &ints
                      : kind == O_ODevice::UIntR ? &intsR
                                                 : &shorts;
    QCOMPARE(spy->count(), 1);
    const QList<QVariant> arguments = spy->at(0);
    QCOMPARE(arguments.at(0).toString(), QString("typed"));
    QCOMPARE(arguments.at(1).value<ushort>(), ushort(100));
    QCOMPARE(arguments.at(2).value<ushort>(), ushort(2));
    // The type is compared first, because the conversion to QVariantList in the next check would
    // hide the difference between, say, a list of uchar and a list of ushort.
    QCOMPARE(arguments.at(3).userType(), expected.userType());
    QCOMPARE(arguments.at(3).value<QVariantList>(), expected.value<QVariantList>());
    // The two CRC bytes are not part of what is decoded.
    QCOMPARE(rig.device.eligibleData.size(), 4);
}

void tst_O_ODeviceModbus::faultyRepliesOverRtu_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("requestsSeen");
    QTest::addColumn<int>("writes");  // what the simulator writes in all

    // Two requests but one write: the simulator swallows the first request and answers only the
    // resend.
    QTest::newRow("silent once: the resend is answered") << "silent" << 2 << 1;
    QTest::newRow("wrong CRC: discarded, the resend is answered") << "crc" << 2 << 2;
    QTest::newRow("noise before the reply") << "noise" << 1 << 1;
    QTest::newRow("noise that looks like a reply head") << "lookalike" << 1 << 1;
    // Ten registers make a reply of 3 + 20 + 2 = 25 bytes, hence 25 writes.
    QTest::newRow("reply in single bytes") << "bytes" << 1 << 25;
    // The split names pieces of 2 and 5 bytes; the remaining 18 form the third.
    QTest::newRow("reply in three pieces, 5 ms apart") << "pieces" << 1 << 3;
    QTest::newRow("late once: the resend is answered") << "late" << 2 << 2;
}

void tst_O_ODeviceModbus::faultyRepliesOverRtu()
{
    QFETCH(QString, fault);
    QFETCH(int, requestsSeen);
    QFETCH(int, writes);

    // A fault that needs the resend is timed out on purpose; the others must
    // be answered by their one send however long the pieces take to arrive.
    const int timeout = requestsSeen > 1 ? resendTimeout : answerTimeout;
    // A first send that nothing answers in time waits a short while; every
    // other one has the time of its row. Set as each send goes out.
    const bool firstUnanswered = fault == "silent" || fault == "late";
    // Declared before the rig, so it outlives the link whose signal changes it through a
    // reference.
    int sends = 0;
    SimRig rig;
    // One record is used for the send and the resend, so its time-out is set anew as each one
    // leaves. In the "silent" row the first send waits 60 ms and the resend 500; in the "crc" row
    // both have 500, because the spoiled reply should arrive in time and still be discarded.
    connect(&rig.link, &O_OComAdminPlus::writeAfter, this, [&sends, firstUnanswered, timeout](O_OSender* sender) {
        sender->timeout = sends++ == 0 && firstUnanswered ? silentTimeout : timeout;
    });
    QVERIFY(rig.start());
    rig.sim.setHoldingRegisters(5, {0x0102, 0x0304, 0x0506, 0x0708, 0x090A, 0x0B0C, 0x0D0E, 0x0F10, 0x1112, 0x1314});
    // The count of 1 limits each fault to one reply, so a resend meets a healthy simulator. The
    // look-alike noise 01 03 ff announces 255 data bytes that never come; the master must drop
    // that head and find the real one behind it. Thirty pieces of one byte are more than the 25
    // the reply needs.
    if (fault == "silent")
        rig.sim.setSilent(1);
    else if (fault == "crc")
        rig.sim.setBadCrc(1);
    else if (fault == "noise")
        rig.sim.setNoise(QByteArray::fromHex("ff00aa"), 1);
    else if (fault == "lookalike")
        rig.sim.setNoise(QByteArray::fromHex("0103ff"), 1);
    else if (fault == "bytes")
        rig.sim.setSplit(QVector<int>(30, 1).toList(), 1, 1);
    else if (fault == "pieces")
        rig.sim.setSplit({2, 5}, 5, 1);
    else if (fault == "late")
        rig.sim.holdReplies(1);

    QSignalSpy values(&rig.device, &O_ODeviceModbusPlus::received03UShort);
    QSignalSpy overtime(&rig.link, &O_OComAdminPlus::overtimeOccurred);
    QSignalSpy replied(&rig.sim, &ModbusSim::replied);
    // One resend is allowed, which is what the rows with two requests depend on.
    rig.device.writeSender(read03(rig.device, O_ODevice::UShort, "f", 5, 10, timeout, 1));

    WAIT_COMPARE_WITHIN(values.count(), 1, waitMs);
    QCOMPARE(values.at(0).at(3).value<QList<ushort>>(),
             (QList<ushort>{0x0102, 0x0304, 0x0506, 0x0708, 0x090A, 0x0B0C, 0x0D0E, 0x0F10, 0x1112, 0x1314}));
    QCOMPARE(rig.sim.requestCount(), requestsSeen);
    // A time-out that leads to a resend is not reported; the signal is for a request that is given
    // up.
    QCOMPARE(overtime.count(), 0);
    // The late reply to the first send comes only now, after the resend was
    // answered.
    if (fault == "late")
        rig.sim.releaseReplies();
    // Whatever the simulator still sends (the late reply to the first send)
    // must not produce a second answer: wait until the master has read every
    // byte the simulator wrote, then look.
    WAIT_COMPARE_WITHIN(replied.count(), writes, waitMs);
    // Adds up what the simulator wrote, to compare it with what the master read. In the "crc" row
    // these are two replies of 25 bytes, 50 in all.
    qint64 sent = 0;
    for (const QList<QVariant>& write : qAsConst(replied))
        sent += write.at(0).toByteArray().size();
    WAIT_COMPARE_WITHIN(rig.bytesRead, sent, waitMs);
    // Looked at again only now that no byte is under way: a late or spoiled reply must have
    // produced neither a second value nor another request.
    QCOMPARE(values.count(), 1);
    QCOMPARE(rig.sim.requestCount(), requestsSeen);
}

void tst_O_ODeviceModbus::exceptionRepliesAreReported_data()
{
    QTest::addColumn<bool>("overTcp");
    QTest::addColumn<int>("code");
    QTest::newRow("rtu, illegal data address") << false << 2;
    QTest::newRow("tcp, slave device failure") << true << 4;
}

void tst_O_ODeviceModbus::exceptionRepliesAreReported()
{
    QFETCH(bool, overTcp);
    QFETCH(int, code);

    ModbusSim sim;
    SerialMaster serial;
    TcpMaster tcp;
    O_ODeviceModbusPlus* device = nullptr;
    O_OComAdminPlus* link = nullptr;
    if (overTcp) {
        QVERIFY(sim.listenTcp());
        QVERIFY(tcp.open(sim.tcpPort()));
        device = &tcp.device;
        link = &tcp.link;
    } else {
        QVERIFY(serial.open());
        QVERIFY(sim.openSerial(serial.pty.pathB(), rigBaudRate));
        serial.bind();
        device = &serial.device;
        link = &serial.link;
    }
    // Only one reply is an exception, so the first write is refused and the second is carried out.
    sim.setException(code, 1);
    QSignalSpy exceptions(device, &O_ODeviceModbusPlus::receivedException);
    QSignalSpy messages(O_ODeviceCreator::instance(), &O_ODeviceCreator::message);
    QSignalSpy overtime(link, &O_OComAdminPlus::overtimeOccurred);
    QSignalSpy written(device, &O_ODeviceModbusPlus::received06);

    // Long time-outs: the answer must end the request, not the clock.
    device->set06("refused", 50, 9, 5000, 0);
    // Queued behind the refused write. Its success shows that an exception reply ends a request
    // and lets the link go on; if it did not, this write would have to wait for the 5000 ms of the
    // first.
    device->set06("accepted", 51, 9, 5000, 0);
    WAIT_COMPARE_WITHIN(written.count(), 1, TestSupport::hangLimitMs);
    QCOMPARE(exceptions.count(), 1);
    QCOMPARE(exceptions.at(0).at(0).toString(), QString("refused"));
    QCOMPARE(exceptions.at(0).at(1).value<ushort>(), ushort(50));
    // The function is reported as it was sent, 0x06. In the reply itself Modbus sets the top bit,
    // which makes it 0x86.
    QCOMPARE(exceptions.at(0).at(2).toInt(), 0x06);
    QCOMPARE(exceptions.at(0).at(3).toInt(), code);
    QCOMPARE(written.at(0).at(0).toString(), QString("accepted"));
    QCOMPARE(overtime.count(), 0);
    QCOMPARE(sim.requestCount(), 2); // no resend of the refused write
    // A refused write is told twice, by the device's own signal for code and by one message for
    // the user that names the note and the register.
    QCOMPARE(messages.count(), 1);
    QVERIFY2(messages.at(0).at(0).toString().contains("(refused)[50]"), qPrintable(messages.at(0).at(0).toString()));
}

void tst_O_ODeviceModbus::tcpReplyIsFramedByItsHeader_data()
{
    QTest::addColumn<int>("unit");
    // The reply to the write is a header ending in the length 00 06, then unit 00 and function 06.
    // A search for the head 00 06 alone would hit the length two bytes too early and shift the
    // whole frame.
    QTest::newRow("unit 0: header ends in 00 06 like the reply head") << 0;
    QTest::newRow("unit 1") << 1;
    QTest::newRow("unit 255") << 255;
}

void tst_O_ODeviceModbus::tcpReplyIsFramedByItsHeader()
{
    QFETCH(int, unit);

    ModbusSim sim;
    QVERIFY(sim.listenTcp());
    sim.setUnitId(quint8(unit));
    TcpMaster tcp;
    // Set before the first request, because the unit becomes part of each frame and of the reply
    // head that is awaited.
    QVERIFY(tcp.device.setModbusAddress(ushort(unit)));
    QVERIFY(tcp.open(sim.tcpPort()));
    sim.setHoldingRegister(0x31, 0x4455);
    QSignalSpy written(&tcp.device, &O_ODeviceModbusPlus::received06);
    QSignalSpy read(&tcp.device, &O_ODeviceModbusPlus::received03UShort);

    tcp.device.set06("", 0x32, 1, 500, 0);
    WAIT_COMPARE_WITHIN(written.count(), 1, waitMs);
    QCOMPARE(written.at(0).at(1).value<ushort>(), ushort(0x32));
    QCOMPARE(written.at(0).at(3).toString(), QString("00320001"));
    QCOMPARE(sim.holdingRegister(0x32), quint16(1));

    // Reads the preset register 0x31 and the register 0x32 just written in one request, so the
    // same connection is shown to frame a longer reply correctly after the short one.
    tcp.device.writeSender(read03(tcp.device, O_ODevice::UShort, "r", 0x31, 2, 500));
    WAIT_COMPARE_WITHIN(read.count(), 1, waitMs);
    QCOMPARE(read.at(0).at(3).value<QList<ushort>>(), (QList<ushort>{0x4455, 0x0001}));
}

void tst_O_ODeviceModbus::lateTcpReplyIsNotTakenForTheNextRequest()
{
    ModbusSim sim;
    QVERIFY(sim.listenTcp());
    TcpMaster tcp;
    QVERIFY(tcp.open(sim.tcpPort()));
    sim.setHoldingRegister(0, 0xAAAA);
    sim.setHoldingRegister(10, 0xBBBB);
    // Both replies are held until B, with the same address and function, is
    // awaited: the reply to A, timed out by then, arrives first.
    sim.holdReplies(2);
    // Both requests read one register with the same address and function, so their replies agree
    // in head and length. Only the header and the value, aaaa or bbbb, can tell them apart.
    QSignalSpy read(&tcp.device, &O_ODeviceModbusPlus::received03UShort);
    QSignalSpy overtime(&tcp.link, &O_OComAdminPlus::overtimeOccurred);

    tcp.device.writeSender(read03(tcp.device, O_ODevice::UShort, "a", 0, 1, shortTimeout));
    // B waits 20 * 60 = 1200 ms, long enough for the held replies to be released after A has been
    // given up at 60 ms.
    tcp.device.writeSender(read03(tcp.device, O_ODevice::UShort, "b", 10, 1, 20 * shortTimeout));
    // The second request reaches the simulator only after A has timed out, because the link sends
    // one at a time. From here on A's reply is certainly late.
    WAIT_COMPARE_WITHIN(sim.requestCount(), 2, waitMs);
    sim.releaseReplies();
    WAIT_COMPARE_WITHIN(read.count(), 1, waitMs);
    QCOMPARE(read.at(0).at(0).toString(), QString("b"));
    QCOMPARE(read.at(0).at(3).value<QList<ushort>>(), QList<ushort>{0xBBBB});
    // The one time-out is A's. With no retry allowed it was given up, not sent again, so the
    // simulator saw two requests in all.
    QCOMPARE(overtime.count(), 1);
    QCOMPARE(sim.requestCount(), 2);
}

void tst_O_ODeviceModbus::set10RefusesPayloadsThatAreNoWholeRegisters_data()
{
    QTest::addColumn<QString>("sendData");
    QTest::addColumn<QByteArray>("frame"); // empty: refused

    QTest::newRow("two registers") << "00010002" << QByteArray::fromHex("011000000002040001000223ae");
    // 492 digits are 246 bytes or 123 registers. The word "keep" marks a row that must be sent but
    // whose long frame is not compared byte by byte.
    QTest::newRow("123 registers, the largest write") << QString(492, QLatin1Char('0')) << QByteArray("keep");
    QTest::newRow("odd byte count") << "000102" << QByteArray();
    // Five digits decode to three bytes, since fromHex() takes a lone leading digit as a byte of
    // its own. Counting digits in fours would not be the same check.
    QTest::newRow("lone leading digit makes it odd") << "10002" << QByteArray();
    QTest::newRow("124 registers") << QString(496, QLatin1Char('0')) << QByteArray();
    // The byte count has one byte in the frame: 300 would become 300 - 256 = 44 and describe a
    // much shorter write.
    QTest::newRow("300 bytes: byte count would wrap") << QString(600, QLatin1Char('0')) << QByteArray();
    QTest::newRow("nothing to write") << "" << QByteArray();
}

void tst_O_ODeviceModbus::set10RefusesPayloadsThatAreNoWholeRegisters()
{
    QFETCH(QString, sendData);
    QFETCH(QByteArray, frame);

    O_OComAdminPlus link;
    O_ODeviceModbusPlus device;
    device.setComAdminPlus(&link);
    QList<QByteArray> sent;
    // No transport is attached. The link's write signal is where the bytes would leave, so the
    // frames are caught there.
    connect(&link, &O_OComAdminPlus::write, this, [&sent](const QByteArray& bytes) { sent.append(bytes); });
    QSignalSpy messages(O_ODeviceCreator::instance(), &O_ODeviceCreator::message);

    device.set10("n", 0, sendData, 100, 0);
    if (frame.isEmpty()) {
        // A refused payload leaves no trace in the link: nothing is sent and nothing is queued
        // that could block a later request.
        QCOMPARE(sent.size(), 0);
        QCOMPARE(link.queue().size(), 0);
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.at(0).at(0).toString().endsWith("(n)[0," + sendData + "]"));
    } else {
        QCOMPARE(messages.count(), 0);
        QCOMPARE(sent.size(), 1);
        if (frame != "keep")
            QCOMPARE(sent.at(0).toHex(), frame.toHex());
        // Seven bytes stand before the data and two of CRC behind it, so the count at index 6 is
        // the frame size less 9: 13 - 9 = 4 for two registers, 255 - 9 = 246 for 123.
        QCOMPARE(quint8(sent.at(0).at(6)), quint8(sent.at(0).size() - 9)); // byte count
    }
    // Nothing will answer the accepted request, so it is dropped while the device and the list
    // used by the lambda still exist.
    link.clear();
}

void tst_O_ODeviceModbus::unboundWritesReportNumbers_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("expected");
    const QString english = QStringLiteral("No link connected yet: the data cannot be sent");
    const QString chinese = QStringLiteral("通讯方式尚未连接,无法发送数据");
    QTest::newRow("set05") << 5 << false << english + " (Y01)[1,1]";
    QTest::newRow("set06 to register 50") << 6 << false << english + " (T)[50,258]";
    QTest::newRow("set10") << 16 << false << english + " (s)[12,0001]";
    // The Chinese UI reads the refusal in its own words.
    QTest::newRow("set05, Chinese") << 5 << true << chinese + " (Y01)[1,1]";
    QTest::newRow("set10, Chinese") << 16 << true << chinese + " (s)[12,0001]";
    // The owner's words name the write instead of its note and numbers; a
    // note they do not know keeps the numbers.
    QTest::newRow("set05 in words") << 105 << false << english + " (Y01 at 1 to 1)";
    QTest::newRow("set06, note without words") << 106 << false << english + " (T)[50,258]";
}

void tst_O_ODeviceModbus::unboundWritesReportNumbers()
{
    QFETCH(int, function);
    QFETCH(bool, chinese);
    QFETCH(QString, expected);

    QTranslator translator;
    if (chinese) {
        QVERIFY2(translator.load(QStringLiteral(KORVANE_TR_QM)), KORVANE_TR_QM);
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    // QVERIFY and QCOMPARE leave the function when they fail, so the translator is taken out by a
    // guard. Left installed, it would turn the texts of the following rows into Chinese. The guard
    // is declared after the translator and so runs before it is destroyed.
    const auto uninstall = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
    O_ODeviceModbusPlus device;
    if (function > 100) {
        function -= 100;
        // An empty result means that the owner has no words for this note; the device then falls
        // back to the note and the numbers, as the "T" row shows.
        device.setWriteWords([](const QString& note, ushort registerAddress, const QString& value) {
            return note == QLatin1String("Y01") ? QStringLiteral("%1 at %2 to %3").arg(note).arg(registerAddress).arg(value)
                                                : QString();
        });
    }
    QSignalSpy messages(O_ODeviceCreator::instance(), &O_ODeviceCreator::message);
    if (function == 5)
        device.set05("Y01", 1, 1, 3000, 20);
    else if (function == 6)
        device.set06("T", 50, 258, 3000, 20);
    else
        device.set10("s", 12, "0001", 3000, 20);
    // One refused write gives exactly one message, whichever of the three functions was called.
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), expected);
}

void tst_O_ODeviceModbus::addressAbove255IsRefused()
{
    O_ODeviceModbusPlus device;
    // The address has one byte in the frame. 256 is refused rather than cut to 0, and the frame
    // built next shows that the former address 1 is kept.
    QVERIFY(!device.setModbusAddress(256));
    QCOMPARE(device.createModbus03(0, 1).left(1), QByteArray::fromHex("01"));
    // 255 is the largest value that fits, and it is taken up by the very next frame.
    QVERIFY(device.setModbusAddress(255));
    QCOMPARE(device.createModbus03(0, 1).left(1), QByteArray::fromHex("ff"));
}

// A QCoreApplication is enough: it gives the serial port, the sockets and the timers their event
// loop, and the translator its place.
QTEST_GUILESS_MAIN(tst_O_ODeviceModbus)
#include "tst_o_odevicemodbus.moc"
