// The zone device of the burn-in rig against two independent peers on
// loopback: libmodbus holding the zone's register map, and RigZoneSim for
// scripted changes and write faults. The device runs on the real TCP
// client and link scheduler.

#include "KTry.h"
#include "ModbusRig.h"
#include "RigZoneFixture.h"
#include "O_OComAdminPlus.h"
#include "O_OSender.h"
#include "O_ODeviceCreator.h"
#include "O_OTcpClient.h"
#include "RigZoneSim.h"
#include "XM_RIG_Device.h"

#include <QScopedValueRollback>
#include <QSignalSpy>
#include <QTest>

namespace {

using RigTest::Zone;

constexpr int waitMs = 5000;
// One more than the highest address in use: channel 16 starts at 4096, its 16-bit block at 4176,
// and the last of those ten registers is 4185.
constexpr int zoneRegisters = 16 * 256 + 90;
// The field's rest after a block read, taken before any case shortens it.
const int fieldBlockReadGapMs = XM_RIG_Device::blockReadGapMs;

QByteArray hex(const char* text)
{
    // fromHex() skips characters that are not hex digits, so the frames below may be grouped with
    // spaces.
    return QByteArray::fromHex(text);
}

// receive() arguments without the values.
QVariantList head(const QList<QVariant>& args)
{
    return {args.at(0), args.at(1), args.at(2)};
}

} // namespace

// Cases talk to their peer over a real socket and run the event loop while they wait. Spies that
// are to catch the first replies must therefore exist before zone.online().
class tst_XM_RIG_Device : public QObject
{
    Q_OBJECT

private slots:
    // The zones read their 32 blocks at a connection and at each getAllData:
    // a short rest between them, the rest of the plan at the field's pace.
    void init() { XM_RIG_Device::blockReadGapMs = 2; }
    // The gap is a static member shared by all devices in the process. init() and cleanup() run
    // around each data row, so a shortened gap never outlives its row.
    void cleanup() { XM_RIG_Device::blockReadGapMs = fieldBlockReadGapMs; }
    void pollingPlan_data();
    void pollingPlan();
    void everyNoteIsDistinct();
    void blocksFromLibmodbusFillTheRecords();
    void partialReplies_data();
    void partialReplies();
    void notificationsOnModeAndStatusChanges();
    void writeIndexFrames_data();
    void writeIndexFrames();
    void zoneRegistersRestBeforeTheirWrite_data();
    void zoneRegistersRestBeforeTheirWrite();
    void getAllDataReadsEveryChannel_data();
    void getAllDataReadsEveryChannel();
    void countingWithLateAcknowledgements();
    void countingEndsWithRefusedOrLostWrites_data();
    void countingEndsWithRefusedOrLostWrites();
    void countingWithoutWritesDividesByNothing();
    void droppedLinkKeepsTheRecords();
};

// Channel n starts at register n * 256, with its 16-bit block 80 further on. Its polling intervals
// are a base plus n, such as 250 + 1 = 251 and 250 + 16 = 266, which keeps the channels from
// falling due together. The notes are the channel number followed by a tag, in "114_32" the
// hexadecimal offset 14: 256 + 20 = 276.
void tst_XM_RIG_Device::pollingPlan_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("registerAddress");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("policy");
    QTest::newRow("voltage") << "老化电压" << 2 << 1 << 250 << 1500 << 0 << 2;
    QTest::newRow("1 block 32") << "132" << 256 << 28 << 30001 << 3000 << 20 << 2;
    QTest::newRow("1 block 16") << "116" << 336 << 10 << 30017 << 3000 << 20 << 2;
    QTest::newRow("1 run time") << "114_32" << 276 << 2 << 251 << 1500 << 0 << 2;
    QTest::newRow("1 clutch cycles") << "11A_32" << 282 << 2 << 251 << 1500 << 10 << 2;
    QTest::newRow("1 status") << "11_16" << 337 << 1 << 251 << 1500 << 0 << 2;
    QTest::newRow("1 over-voltage") << "18_16" << 344 << 1 << 251 << 1500 << 0 << 2;
    QTest::newRow("1 currents") << "10246_32" << 256 << 8 << 5001 << 1500 << 0 << 4;
    QTest::newRow("16 block 32") << "1632" << 4096 << 28 << 30016 << 3000 << 20 << 2;
    QTest::newRow("16 block 16") << "1616" << 4176 << 10 << 30032 << 3000 << 20 << 2;
    QTest::newRow("16 run time") << "1614_32" << 4116 << 2 << 266 << 1500 << 0 << 2;
    QTest::newRow("16 clutch cycles") << "161A_32" << 4122 << 2 << 266 << 1500 << 10 << 2;
    QTest::newRow("16 status") << "161_16" << 4177 << 1 << 266 << 1500 << 0 << 2;
    QTest::newRow("16 over-voltage") << "168_16" << 4184 << 1 << 266 << 1500 << 0 << 2;
    QTest::newRow("16 currents") << "160246_32" << 4096 << 8 << 5016 << 1500 << 0 << 4;
}

void tst_XM_RIG_Device::pollingPlan()
{
    QFETCH(QString, note);
    QFETCH(int, registerAddress);
    QFETCH(int, count);
    QFETCH(int, interval);
    QFETCH(int, timeout);
    QFETCH(int, delay);
    QFETCH(int, policy);
    // Comes before the device so that its plan is built with the field's rest rather than the 2 ms
    // of init(). On leaving, the rollback restores the 2 ms.
    const QScopedValueRollback<int> fieldPace(XM_RIG_Device::blockReadGapMs, fieldBlockReadGapMs);
    XM_RIG_Device device;
    QVERIFY2(device.bindDatas.contains(note), qPrintable(note));
    // Looked up after the contains() check, because value() on a missing note would return an
    // empty binding whose sender must not be dereferenced.
    const auto bind = device.bindDatas.value(note);
    QCOMPARE(bind.loopTime, interval);
    QCOMPARE(bind.sender->timeout, timeout);
    QCOMPARE(bind.sender->intervalTime, delay);
    QCOMPARE(int(bind.sender->finished), policy);
    // Modbus TCP: the transaction identifier is stamped at sending; the rest
    // of the frame is fixed.
    QByteArray expected = hex("0000000601 03");
    // Address and count follow with the high byte first. The run time of channel 1, register 276
    // with 2 registers, gives 01 14 00 02.
    expected.append(char(registerAddress >> 8)).append(char(registerAddress & 0xFF));
    expected.append(char(0)).append(char(count));
    QCOMPARE(bind.sender->data.mid(2).toHex(), expected.toHex());
}

void tst_XM_RIG_Device::everyNoteIsDistinct()
{
    XM_RIG_Device device;
    // Seven polls for each of 16 channels and one for the voltage: 16 * 7 + 1 = 113. Notes are
    // keys, so two channels producing the same text would overwrite one another and the number
    // would be smaller.
    QCOMPARE(device.bindDatas.size(), 113);
    QCOMPARE(device.allSenders.size(), 16);
    for (const XM_RIG_Device::AllSender* record : device.allSenders) {
        QCOMPARE(record->uint32Values, QList<uint>(QVector<uint>(14, 0).toList()));
        QCOMPARE(record->uint16Values.size(), 10);
    }
    // Entry 4 is channel 5, whose registers start at 0x0500. 0x1c is 28 registers, two for each of
    // the 14 32-bit values; the 16-bit block at 0x0550 has 0x0a, one for each of its ten.
    QCOMPARE(device.allSenders.at(4)->read32Request->data.mid(2).toHex(), hex("000000060103050000 1c").toHex());
    QCOMPARE(device.allSenders.at(4)->read16Request->data.mid(2).toHex(), hex("00000006010305500 00a").toHex());
    QCOMPARE(device.modbusMode, int(O_ODevice::ModbusTCP));
}

void tst_XM_RIG_Device::blocksFromLibmodbusFillTheRecords()
{
    LibmodbusSlave peer(zoneRegisters);
    {
        // The map is filled under the peer's lock and before startTcp(), so the device cannot read
        // it half written. The block ends the lock before the server starts.
        auto guard = peer.lock();
        for (int i = 0; i < 28; ++i)
            peer.map->tab_registers[3 * 256 + i] = quint16(i % 2 ? 1000 + i : 0); // channel 3
        for (int i = 0; i < 10; ++i)
            peer.map->tab_registers[3 * 256 + 80 + i] = quint16(i == 0 ? 1 : 10 + i);
        // Register 2 belongs to the zone and lies below channel 1; it is the one polled as the
        // voltage.
        peer.map->tab_registers[2] = 2205;
    }
    QVERIFY(peer.startTcp());
    Zone zone(peer.port());
    // The spies come before online() because the first replies may arrive while it is still
    // waiting.
    QSignalSpy received(&zone.device, &XM_RIG_Device::receive);
    QSignalSpy voltage(&zone.device, &XM_RIG_Device::receiveOldVoltage);
    QSignalSpy notices(&zone.device, &XM_RIG_Device::addNotification);
    QVERIFY(zone.online());
    // The first read of every block follows the connection.
    auto wholeBlock = [&](bool wide) {
        // Looks for channel index 2 with register -1, the mark of a complete block. Replies to the
        // faster partial polls carry a register number and do not count.
        for (const auto& args : received) {
            if (args.at(0).toInt() == 2 && args.at(1).toBool() == wide && args.at(2).toInt() == -1)
                return true;
        }
        return false;
    };
    QVERIFY2(TestSupport::waitFor([&] { return wholeBlock(true) && wholeBlock(false); }, waitMs), "wholeBlock(true) && wholeBlock(false)");
    const XM_RIG_Device::AllSender* record = zone.device.allSenders.at(2);
    // Each value is two registers with the high word first. The even registers hold 0 and the odd
    // ones 1000 + i, so value 0 is 1001 and value 13 is 1027.
    for (int i = 0; i < 14; ++i)
        QCOMPARE(record->uint32Values.at(i), uint(1000 + 2 * i + 1));
    QCOMPARE(record->uint16Values.at(0), ushort(1));
    QCOMPARE(record->uint16Values.at(9), ushort(19));
    // The values leave the device as a copy.
    const auto values = received.last().at(3).value<XM_RIG_Device::ChannelValues>();
    QCOMPARE(values.area, 2);
    QVERIFY2(TestSupport::waitFor([&] { return !voltage.isEmpty(); }, waitMs), "!voltage.isEmpty()");
    QCOMPARE(voltage.first().at(0).toInt(), 2205);
    // Work mode 1 against the fresh record's 0: a notification at once.
    QVERIFY2(TestSupport::waitFor([&] { return !notices.isEmpty(); }, waitMs), "!notices.isEmpty()");
    // The arguments are the area, the channel index and a code; work mode 1 is reported as 9.
    QCOMPARE(notices.first(), (QList<QVariant>{2, 2, 9}));
}

// The expected register is the place in the record, not the address: half the offset for 32-bit
// values (26 / 2 = 13), the offset less 80 for 16-bit ones (88 - 80 = 8). -2 marks the row in
// which nothing may be announced.
void tst_XM_RIG_Device::partialReplies_data()
{
    QTest::addColumn<bool>("wide");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("reg");
    QTest::newRow("four currents") << true << "50246_32" << 0 << 8 << 0;
    QTest::newRow("run time") << true << "514_32" << 20 << 2 << 10;
    QTest::newRow("clutch cycles") << true << "51A_32" << 26 << 2 << 13;
    QTest::newRow("over-voltage") << false << "58_16" << 88 << 1 << 8;
    QTest::newRow("status") << false << "51_16" << 81 << 1 << 1;
    QTest::newRow("other note is ignored") << true << "5xx" << 20 << 2 << -2;
}

void tst_XM_RIG_Device::partialReplies()
{
    QFETCH(bool, wide);
    QFETCH(QString, note);
    QFETCH(int, offset);
    QFETCH(int, count);
    QFETCH(int, reg);
    RigZoneSim sim;
    // Values above 65535 need both registers: 70000 is 1 * 65536 + 4464, so a lost or swapped high
    // word shows at once.
    for (int p = 0; p < 14; ++p)
        sim.setValue32(5, p, 70000u + p);
    for (int p = 0; p < 10; ++p)
        sim.setValue16(5, p, quint16(p == 1 ? 1 : 300 + p));
    QVERIFY(sim.listen());
    Zone zone(sim.port());
    QVERIFY(zone.online());
    zone.quiet();
    QSignalSpy received(&zone.device, &XM_RIG_Device::receive);
    QSignalSpy notices(&zone.device, &XM_RIG_Device::addNotification);
    XM_RIG_Device::AllSender* record = zone.device.allSenders.at(4);
    // Sets the known status by hand, so that the 3 read in the status row is a change from 1 and
    // leads to one notification.
    record->uint16Values[1] = 1;
    if (!wide && offset == 81)
        sim.setStatus(5, 3);
    // The reply is handled by its note. Address and length come from the row, for the status 5 *
    // 256 + 81 = 1361 and one register.
    zone.read(wide, note, RigZoneSim::base(5) + offset, count);
    QVERIFY(zone.roundTrip());
    // The reply does carry 70010 for value 10, but with a note the device does not know it is
    // neither stored nor announced.
    if (reg == -2) {
        QVERIFY(received.isEmpty());
        QCOMPARE(record->uint32Values.at(10), 0u);
        return;
    }
    QCOMPARE(received.count(), 1);
    QCOMPARE(head(received.first()), (QVariantList{4, wide, reg}));
    if (wide) {
        // Registers come in pairs, so eight of them fill values 0 to 3.
        for (int i = 0; i < count / 2; ++i)
            QCOMPARE(record->uint32Values.at(reg + i), 70000u + reg + i);
        QVERIFY(notices.isEmpty());
    } else if (reg == 8) {
        QCOMPARE(record->uint16Values.at(8), ushort(308));
        QVERIFY(notices.isEmpty());
    } else {
        // The notification comes before the values are announced.
        QCOMPARE(record->uint16Values.at(1), ushort(3));
        QCOMPARE(notices.count(), 1);
        // Area 2, channel index 4 and code 3: for a status, the code is the new status itself.
        QCOMPARE(notices.first(), (QList<QVariant>{2, 4, 3}));
    }
}

void tst_XM_RIG_Device::notificationsOnModeAndStatusChanges()
{
    RigZoneSim sim;
    QVERIFY(sim.listen());
    // The second argument is the area, which comes back as the first argument of each
    // notification.
    Zone zone(sim.port(), 7);
    QVERIFY(zone.online());
    zone.quiet();
    QSignalSpy notices(&zone.device, &XM_RIG_Device::addNotification);
    QSignalSpy received(&zone.device, &XM_RIG_Device::receive);
    // The controller switches channel 9 to clutch test and starts it.
    sim.at(20, [&] {
        sim.setWorkMode(9, 2);
        sim.setStatus(9, 1);
    });
    QVERIFY2(TestSupport::waitFor([&] { return sim.value16(9, 1) == 1; }, waitMs), "sim.value16(9, 1) == 1");
    zone.device.getAllData(8);
    // One call brings two replies, the 32-bit and the 16-bit block.
    QVERIFY2(TestSupport::waitFor([&] { return received.count() >= 2; }, waitMs), "received.count() >= 2");
    QCOMPARE(notices.count(), 2);
    // Both changes arrive in the same block, and the mode is reported before the status: mode 2 as
    // code 10, then status 1 as code 1.
    QCOMPARE(notices.at(0), (QList<QVariant>{7, 8, 10}));
    QCOMPARE(notices.at(1), (QList<QVariant>{7, 8, 1}));
    // Read again unchanged: nothing new.
    zone.device.getAllData(8);
    QVERIFY2(TestSupport::waitFor([&] { return received.count() >= 4; }, waitMs), "received.count() >= 4");
    // The records already hold mode 2 and status 1, and a notification needs a difference from the
    // record. Without that rule each poll would repeat it.
    QCOMPARE(notices.count(), 2);
}

// Indices 0 to 13 are the 32-bit values at twice the index, so index 9 is 0x0500 + 18 = 0x0512.
// Indices 14 to 23 are the 16-bit values from 0x0550 on, so index 23 is 0x0559. The length byte is
// 0b for four data bytes and 09 for two.
void tst_XM_RIG_Device::writeIndexFrames_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("frame"); // after the transaction identifier; empty: nothing sent
    QTest::newRow("aging time") << 9 << 86400000 << hex("0000000b01100512000204 05265c00");
    QTest::newRow("static alarm") << 4 << -1 << hex("0000000b01100508000204 ffffffff");
    QTest::newRow("work mode, low 16 bits") << 14 << 0x10002 << hex("00000009011005500001 02 0002");
    QTest::newRow("status") << 15 << 1 << hex("00000009011005510001 02 0001");
    QTest::newRow("limit switch time-out") << 23 << 500 << hex("00000009011005590001 02 01f4");
    QTest::newRow("run time has no writer") << 10 << 5 << QByteArray();
    QTest::newRow("temperature has no writer") << 16 << 5 << QByteArray();
    QTest::newRow("present current has no writer") << 0 << 5 << QByteArray();
    QTest::newRow("beyond the list") << 24 << 5 << QByteArray();
    QTest::newRow("negative") << -1 << 5 << QByteArray();
}

void tst_XM_RIG_Device::writeIndexFrames()
{
    QFETCH(int, index);
    QFETCH(int, value);
    QFETCH(QByteArray, frame);
    RigZoneSim sim;
    QVERIFY(sim.listen());
    Zone zone(sim.port());
    QVERIFY(zone.online());
    zone.quiet();
    QSignalSpy sent(zone.device.comAdminPlus, &O_OComAdminPlus::write);
    // Counting is switched on first, so countTotal shows whether writeIndex() queued a write or
    // turned the index away.
    zone.device.setCounting();
    QCOMPARE(zone.device.writeIndex(index, 5, value), !frame.isEmpty());
    QCOMPARE(zone.device.countTotal, frame.isEmpty() ? 0 : 1);
    if (frame.isEmpty()) {
        QVERIFY(zone.roundTrip());
        // The one frame sent is the round trip's own request; it also gives a write that should
        // not exist the time to show up.
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sim.writeCount(), 0);
        return;
    }
    (void)TestSupport::waitFor([&] { return sim.writeCount() == 1; }, waitMs);
    // The wait's result is dropped on purpose: on failure this comparison prints the count that
    // was reached.
    QCOMPARE(sim.writeCount(), 1);
    // The first two bytes are cut off because the transaction identifier is given at sending and
    // differs from frame to frame.
    QCOMPARE(sent.first().at(0).toByteArray().mid(2).toHex(), frame.toHex());
    // The controller took it as written.
    const int registerAddress = (quint8(frame.at(6)) << 8) | quint8(frame.at(7));
    // A 32-bit value has its high word at the address and its low word one further on. For
    // 86400000, 0x05265c00, register 0x0513 must hold 0x5c00.
    if (index < 14)
        QCOMPARE(sim.modbus().holdingRegister(registerAddress + 1), quint16(value & 0xFFFF));
    else
        QCOMPARE(sim.modbus().holdingRegister(registerAddress), quint16(value & 0xFFFF));
}

void tst_XM_RIG_Device::zoneRegistersRestBeforeTheirWrite_data()
{
    QTest::addColumn<int>("pace"); // 0: the program's own
    QTest::addColumn<int>("rest");
    QTest::newRow("the program's 20 ms") << 0 << 20;
    QTest::newRow("a test's pace, read at the write") << 3 << 3;
}

// A download writes the globals once per channel, each after a rest on the
// link; a channel's own registers go out without one.
void tst_XM_RIG_Device::zoneRegistersRestBeforeTheirWrite()
{
    QFETCH(int, pace);
    QFETCH(int, rest);
    RigZoneSim sim;
    QVERIFY(sim.listen());
    Zone zone(sim.port());
    QVERIFY(zone.online());
    zone.quiet();
    // Set after the device has been built, so the 3 ms row passes only if the delay is read at the
    // time of the write and not stored at construction.
    const QScopedValueRollback<int> paced(XM_RIG_Device::zoneWriteDelayMs,
                                          pace ? pace : XM_RIG_Device::zoneWriteDelayMs);
    QMap<int, int> rests; // register -> rest before its write
    // The frame still has its transaction identifier here, which puts the function code at byte 7
    // and the address at bytes 8 and 9. 0x10 picks out the writes; reads pass by. The size check
    // keeps short frames from being indexed past their end.
    connect(zone.device.comAdminPlus, &O_OComAdminPlus::writeBefore, this, [&rests](O_OSender* sender) {
        if (sender->data.size() > 9 && quint8(sender->data.at(7)) == 0x10)
            rests.insert((quint8(sender->data.at(8)) << 8) | quint8(sender->data.at(9)), sender->intervalTime);
    });
    zone.device.writeStart(1);
    zone.device.writefilter(1);
    zone.device.writeKeepWarning(1);
    zone.device.write0x0007(1);
    zone.device.write0x000C(1);
    zone.device.writeWorkMode(5, 1);
    // Whole maps are compared, so a missing register, an extra one and a wrong rest are all
    // noticed. 0x0550 is the work mode of channel 5 and goes out without a rest.
    const QMap<int, int> expected{{0, rest}, {1, rest}, {3, rest}, {7, rest}, {12, rest}, {0x0550, 0}};
    (void)TestSupport::waitFor([&] { return rests.size() == expected.size(); }, waitMs);
    QCOMPARE(rests, expected);
}

void tst_XM_RIG_Device::getAllDataReadsEveryChannel_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("reads");
    // Two blocks per channel: 2 reads for one channel, 16 * 2 = 32 for all. Channel indices end at
    // 15, so 16 is the first value past them.
    QTest::newRow("one channel") << 6 << 2;
    QTest::newRow("16 is all") << 16 << 32;
    QTest::newRow("-1 is all") << -1 << 32;
}

void tst_XM_RIG_Device::getAllDataReadsEveryChannel()
{
    QFETCH(int, index);
    QFETCH(int, reads);
    RigZoneSim sim;
    QVERIFY(sim.listen());
    Zone zone(sim.port());
    QVERIFY(zone.online());
    zone.quiet();
    // Forgets the reads made at the connection, so the numbers below belong to getAllData() alone.
    sim.modbus().clearRequests();
    zone.device.getAllData(index);
    // The round trip below is a request of its own and is counted with the others.
    reads += 1;
    QVERIFY(zone.roundTrip());
    (void)TestSupport::waitFor([&] { return sim.modbus().requestCount() == reads; }, waitMs);
    QCOMPARE(sim.modbus().requestCount(), reads);
    // The simulator records requests without the TCP header. Index 6 is channel 7 and starts at
    // 0x0700; a read of all begins with channel 1 at 0x0100.
    QCOMPARE(sim.modbus().requests().first().toHex(),
             (index == 6 ? hex("0103070000 1c") : hex("0103010000 1c")).toHex());
}

void tst_XM_RIG_Device::countingWithLateAcknowledgements()
{
    RigZoneSim sim;
    QVERIFY(sim.listen());
    Zone zone(sim.port());
    // No quiet() follows here, unlike in most cases: the running polls are the very replies that
    // must not be taken for acknowledgements.
    QVERIFY(zone.online());
    QSignalSpy ratios(&zone.device, &XM_RIG_Device::countChanged);
    QSignalSpy received(&zone.device, &XM_RIG_Device::receive);
    // Acknowledgements come late, while the continuous polling of the
    // currents keeps answering: their 32-bit replies must not end the count.
    sim.setWriteDelay(150);
    zone.device.setCounting();
    zone.device.writeStart(1);
    zone.device.writeKeepWarning(1);
    zone.device.writeIndex(4, 1, 2500);
    // All three writes are queued before the first acknowledgement can be handled, so the ratios
    // are thirds from the start.
    QCOMPARE(zone.device.countTotal, 3);
    // Looked at every 10 ms, as this case was written: the replies counted
    // next come in while the test sleeps, not with the acknowledgements.
    KTRY_COMPARE_WITH_TIMEOUT(ratios.count(), 3, waitMs);
    // Shows that poll replies really came in during the count; without them the case would prove
    // nothing.
    QVERIFY(received.count() >= 3);
    QCOMPARE(ratios.at(0).at(0).toDouble(), 1.0 / 3);
    QCOMPARE(ratios.at(1).at(0).toDouble(), 2.0 / 3);
    QCOMPARE(ratios.at(2).at(0).toDouble(), 1.0);
    // The count closes itself with the last acknowledgement, so what follows is no longer
    // measured.
    QCOMPARE(zone.device.countingState, 0);
    // A later acknowledgement is nobody's progress.
    zone.device.writeWorkMode(1, 1);
    (void)TestSupport::waitFor([&] { return sim.modbus().holdingRegister(336) == quint16(1); }, waitMs);
    // Register 336 is 1 * 256 + 80, the work mode of channel 1.
    QCOMPARE(sim.modbus().holdingRegister(336), quint16(1));
    QVERIFY(zone.roundTrip());
    QCOMPARE(ratios.count(), 3);
}

void tst_XM_RIG_Device::countingEndsWithRefusedOrLostWrites_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("given up after its resends") << "silent";
    QTest::newRow("exception reply") << "exception";
    QTest::newRow("link dropped") << "drop";
}

void tst_XM_RIG_Device::countingEndsWithRefusedOrLostWrites()
{
    QFETCH(QString, fault);
    RigZoneSim sim;
    QVERIFY(sim.listen());
    Zone zone(sim.port());
    // Shortens the wait for each unanswered write, so the silent row gets through its resends well
    // within waitMs.
    zone.device.writeTimeout = 100;
    QVERIFY(zone.online());
    zone.quiet();
    QSignalSpy ratios(&zone.device, &XM_RIG_Device::countChanged);
    // The write to register 9 and all its resends meet the fault.
    connect(&sim, &RigZoneSim::writeReceived, &sim, [&](int registerAddress) {
        if (registerAddress != 9)
            return;
        if (fault == QLatin1String("exception")) {
            sim.modbus().setException(2, 1);
            return;
        }
        // Set again at each arrival of the write, so the resends go unanswered as well.
        sim.setWriteSilent(1);
        // The drop is queued so that the link is closed after the simulator has finished with the
        // request, not from within its own signal.
        if (fault == QLatin1String("drop"))
            QMetaObject::invokeMethod(&sim, [&] { sim.dropLink(); }, Qt::QueuedConnection);
    });
    // The message comes from the application-wide creator object and not from the device, so the
    // spy has to listen there.
    QSignalSpy said(O_ODeviceCreator::instance(), &O_ODeviceCreator::message);
    zone.device.setCounting();
    // Register 9 goes out last although it is asked for second. The writes to 8 and 10 are
    // therefore done before the silence or the drop begins, and a single write is lost in all
    // three rows.
    zone.device.write0x0008(3);
    zone.device.write0x0009(4);
    zone.device.write0x000A(5);
    (void)TestSupport::waitFor([&] { return zone.device.countingState == 0; }, waitMs);
    QCOMPARE(zone.device.countingState, 0);
    // "now" puts each write right behind the one in flight: 8, 10, then 9.
    QCOMPARE(zone.device.countDone, 2);
    // The count ends when done and failed together reach the total, 2 + 1 = 3. If failures were
    // not counted, countingState would never return to 0.
    QCOMPARE(zone.device.countFailed, 1);
    // A failed write sends no ratio, so the progress stops at two signals and the message has to
    // tell the rest.
    QCOMPARE(ratios.count(), 2);
    // The user learns that the download is incomplete.
    QStringList texts;
    for (const auto& args : said)
        texts << args.at(0).toString();
    // Area 2 is shown to the user as zone 3, counted from 1. contains() allows other messages to
    // appear beside this one.
    QVERIFY2(texts.contains(QStringLiteral("3区参数下发未完成: 1 个写入未成功")), qPrintable(texts.join('|')));
}

void tst_XM_RIG_Device::countingWithoutWritesDividesByNothing()
{
    RigZoneSim sim;
    QVERIFY(sim.listen());
    Zone zone(sim.port());
    QVERIFY(zone.online());
    zone.quiet();
    QSignalSpy ratios(&zone.device, &XM_RIG_Device::countChanged);
    zone.device.setCounting();
    // Per-channel writers called directly are not counted.
    zone.device.writeWorkMode(2, 1);
    (void)TestSupport::waitFor([&] { return sim.modbus().holdingRegister(2 * 256 + 80) == quint16(1); }, waitMs);
    // Proves that the write arrived, so that the missing ratio below is not merely a missing
    // write.
    QCOMPARE(sim.modbus().holdingRegister(2 * 256 + 80), quint16(1));
    QVERIFY(zone.roundTrip());
    // The total is still 0 here, and a ratio of done to total would divide by it; an
    // acknowledgement must therefore send nothing.
    QCOMPARE(ratios.count(), 0);
    QCOMPARE(zone.device.countDone, 0);
    // Without a link nothing is queued, so nothing is counted either.
    XM_RIG_Device offline;
    offline.setCounting();
    offline.writeStart(1);
    QCOMPARE(offline.countTotal, 0);
}

void tst_XM_RIG_Device::droppedLinkKeepsTheRecords()
{
    RigZoneSim sim;
    // Set before the simulator listens, so the first block read after the connection already
    // brings it.
    sim.setValue32(1, 9, 86400000);
    QVERIFY(sim.listen());
    Zone zone(sim.port());
    QSignalSpy links(&zone.device, &O_ODevice::connected);
    QVERIFY(zone.online());
    (void)TestSupport::waitFor([&] { return zone.device.allSenders.at(0)->uint32Values.at(9) == 86400000u; }, waitMs);
    QCOMPARE(zone.device.allSenders.at(0)->uint32Values.at(9), 86400000u);
    sim.dropLink();
    // Looks for `false` anywhere in the list, since the spy has also seen the connection itself.
    QVERIFY2(TestSupport::waitFor([&] { return links.contains(QList<QVariant>{false}); }, waitMs), "links.contains(QList<QVariant>{false})");
    // The last known values stay through the outage; clearing them would make the next read look
    // like a change of mode or status.
    QCOMPARE(zone.device.allSenders.at(0)->uint32Values.at(9), 86400000u);
    // The client comes back and the device polls again.
    sim.modbus().clearRequests();
    // Nothing in the case reconnects: this waits for the client to do so by itself.
    QVERIFY(zone.online());
    // One full round is 32 block reads, so more than 32 means that the other polls are running
    // again too.
    QVERIFY2(TestSupport::waitFor([&] { return sim.modbus().requestCount() > 32; }, waitMs), "sim.modbus().requestCount() > 32");
}

// The device and its peers need an event loop and sockets but no windows, so a core application is
// enough.
QTEST_GUILESS_MAIN(tst_XM_RIG_Device)
#include "tst_xm_rig_device.moc"
