#include <QTest>
#include <QSignalSpy>

#include "EventWait.h"
#include "LegacyRig.h"
#include "ModbusRig.h"
#include "ModbusSim.h"
#include "O_O.h"

#include <QTcpSocket>

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// One of the two peers, RTU on a pty path or TCP on loopback.
struct Peer {
    bool libmodbus = false;
    ModbusSim sim;
    LibmodbusSlave slave;

    bool start(bool tcp, const QString& path)
    {
        if (libmodbus)
            return tcp ? slave.startTcp() : slave.startRtu(path);
        return tcp ? sim.listenTcp() : sim.openSerial(path);
    }
    quint16 port() { return libmodbus ? slave.port() : sim.tcpPort(); }
    void setRegisters(int from, const QVector<quint16>& values)
    {
        if (!libmodbus) {
            sim.setHoldingRegisters(from, values);
            return;
        }
        auto lock = slave.lock();
        for (int i = 0; i < values.size(); ++i)
            slave.map->tab_registers[from + i] = values.at(i);
    }
    quint16 reg(int at)
    {
        if (!libmodbus)
            return sim.holdingRegister(at);
        auto lock = slave.lock();
        return slave.map->tab_registers[at];
    }
    bool coil(int at)
    {
        if (!libmodbus)
            return sim.coil(at);
        auto lock = slave.lock();
        return slave.map->tab_bits[at];
    }
};

} // namespace

class tst_LegacyModbus : public QObject
{
    Q_OBJECT

private slots:
    void factoriesReachThePeer_data();
    void factoriesReachThePeer();
    void faultsOfTheSlave_data();
    void faultsOfTheSlave();
};

// Every request factory of the master, RTU over a pty and TCP on loopback,
// against both peers: the peer takes the request as its own (libmodbus
// refuses a frame with a wrong CRC or length) and the reply comes back to
// the hook of its function.
void tst_LegacyModbus::factoriesReachThePeer_data()
{
    QTest::addColumn<bool>("libmodbus");
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<int>("function");
    for (bool libmodbus : {false, true}) {
        for (bool tcp : {false, true}) {
            for (int function : {0x03, 0x05, 0x06, 0x10}) {
                const QString row = QStringLiteral("%1 %2 %3")
                                        .arg(libmodbus ? "libmodbus" : "simulator", tcp ? "tcp" : "rtu")
                                        .arg(function, 2, 16, QLatin1Char('0'));
                QTest::newRow(qPrintable(row)) << libmodbus << tcp << function;
            }
        }
    }
}

void tst_LegacyModbus::factoriesReachThePeer()
{
    QFETCH(bool, libmodbus);
    QFETCH(bool, tcp);
    QFETCH(int, function);
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    Peer peer;
    peer.libmodbus = libmodbus;
    QVERIFY(peer.start(tcp, pty.pathB()));
    peer.setRegisters(20, {0x1111, 0x2222, 0x3333});

    LegacySerial serial;
    O_OTcpClient2 link(nullptr, 100);
    RecordingModbus* device = &serial.device;
    RecordingModbus tcpDevice;
    if (tcp) {
        tcpDevice.setWifi(&link);
        QCOMPARE(tcpDevice.communicationMode, O_ODeviceBase::WiFi);
        device = &tcpDevice;
        link.connectToHost(QStringLiteral("127.0.0.1"), peer.port());
        WAIT_COMPARE_WITHIN(link.socket->state(), QAbstractSocket::ConnectedState, 10000);
    } else {
        QVERIFY(serial.open(pty.pathA()));
    }
    const int name = tcp ? O_ODeviceBase::ModbusTCP : O_ODeviceBase::ModbusRTU;
    QSignalSpy messages(device, &O_ODeviceBase::message);
    switch (function) {
    case 0x03:
        device->writeSender(device->senders1Modbus03(name, 7, 20, 3), false);
        WAIT_COMPARE_WITHIN(device->reads.size(), 1, 10000);
        QCOMPARE(device->reads.at(0), (QList<ushort>{0x1111, 0x2222, 0x3333}));
        break;
    case 0x05:
        device->writeSender(device->sendersModbus05(name, 9, true, Senders::DeleteAndWrite), false);
        WAIT_COMPARE_WITHIN(device->echoes.size(), 1, 10000);
        QCOMPARE(device->echoes.at(0).toHex(), hex("0009ff00").toHex());
        QVERIFY(peer.coil(9));
        break;
    case 0x06:
        device->writeSender(device->senders1Modbus06(name, 3, 21, 0xbeef, new QVariant(5)), false);
        WAIT_COMPARE_WITHIN(device->echoes.size(), 1, 10000);
        QCOMPARE(device->echoes.at(0).toHex(), hex("0015beef").toHex());
        QCOMPARE(peer.reg(21), quint16(0xbeef));
        break;
    case 0x10:
        device->writeSender(device->sendersModbus10(name, 30, hex("0102030405060708")), false);
        WAIT_COMPARE_WITHIN(device->echoes.size(), 1, 10000);
        QCOMPARE(device->echoes.at(0).toHex(), hex("001e0004").toHex());
        QCOMPARE(peer.reg(30), quint16(0x0102));
        QCOMPARE(peer.reg(33), quint16(0x0708));
        break;
    }
    QVERIFY(device->priorityGroup->sendersList.isEmpty());
    QCOMPARE(messages.size(), 0);
    if (!libmodbus) {
        // The PDU the slave saw, byte for byte.
        const QByteArray pdu = peer.sim.requests().value(0);
        const QHash<int, QByteArray> expected{{0x03, hex("010300140003")}, {0x05, hex("01050009ff00")},
                                              {0x06, hex("01060015beef")},
                                              {0x10, hex("0110001e0004080102030405060708")}};
        QCOMPARE(pdu.toHex(), expected.value(function).toHex());
    }
}

// What a field device does wrong, over a pty: the reply is still found, or
// the failure is said, and the queue goes on.
void tst_LegacyModbus::faultsOfTheSlave_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("read");     // the values reached the hook
    QTest::addColumn<QString>("said");  // start of the message, if any
    QTest::addColumn<bool>("timedOut");
    QTest::newRow("noise in front") << "noise" << true << QString() << false;
    QTest::newRow("in pieces") << "split" << true << QString() << false;
    QTest::newRow("late, within the time-out") << "late" << true << QString() << false;
    QTest::newRow("wrong CRC") << "crc" << false << "Modbus reply with a wrong CRC" << true;
    QTest::newRow("exception") << "exception" << false << "Modbus exception 2" << false;
    QTest::newRow("silence") << "silent" << false << QString() << true;
}

void tst_LegacyModbus::faultsOfTheSlave()
{
    QFETCH(QString, fault);
    QFETCH(bool, read);
    QFETCH(QString, said);
    QFETCH(bool, timedOut);
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    ModbusSim sim;
    QVERIFY(sim.openSerial(pty.pathB()));
    sim.setHoldingRegisters(0, {0xabcd, 0x0102});
    if (fault == "noise")
        sim.setNoise(hex("ff00fe"), 1);
    else if (fault == "split")
        sim.setSplit({1, 2, 1}, 30, 1);
    else if (fault == "late")
        sim.setReplyDelay(200, 1);
    else if (fault == "crc")
        sim.setBadCrc(1);
    else if (fault == "exception")
        sim.setException(2, 1);
    else
        sim.setSilent(1);
    LegacySerial serial;
    QVERIFY(serial.open(pty.pathA()));
    // Long enough for an answer on a loaded machine; where a reply comes
    // late on purpose, still four times its delay.
    const int answerMs = fault == "late" ? 800 : 400;
    PriorityGroup* group = serial.device.priorityGroup.data();
    group->set_overtime(answerMs);
    // A first read that nothing answers in time (silence, or once its reply
    // was refused for its CRC) is waited out briefly; the read behind it has
    // the whole time again. Changing the time restarts a running wait.
    constexpr int unansweredMs = 50;
    if (fault == "silent")
        group->set_overtime(unansweredMs);
    else if (fault == "crc")
        connect(&serial.device, &O_ODeviceBase::message, group, [group] { group->set_overtime(unansweredMs); });
    connect(group, &PriorityGroup::timeoutOccurred, group, [group, answerMs] { group->set_overtime(answerMs); });
    QSignalSpy timeouts(group, &PriorityGroup::timeoutOccurred);
    QSignalSpy messages(&serial.device, &O_ODeviceBase::message);
    serial.device.getWordRTU(1, 0, 2);
    // A second read behind it shows the queue goes on after the first.
    serial.device.getWordRTU(2, 0, 1);
    WAIT_VERIFY_WITHIN(serial.device.priorityGroup->sendersList.isEmpty(), 10000);
    QCOMPARE(serial.device.reads.size(), read ? 2 : 1);
    if (read)
        QCOMPARE(serial.device.reads.first(), (QList<ushort>{0xabcd, 0x0102}));
    QCOMPARE(serial.device.reads.last(), QList<ushort>{0xabcd});
    QCOMPARE(timeouts.size(), timedOut ? 1 : 0);
    QCOMPARE(messages.size(), said.isEmpty() ? 0 : 1);
    if (!said.isEmpty())
        QVERIFY2(messages.at(0).at(0).toString().startsWith(said), qPrintable(messages.at(0).at(0).toString()));
}

QTEST_GUILESS_MAIN(tst_LegacyModbus)
#include "tst_legacymodbus.moc"
