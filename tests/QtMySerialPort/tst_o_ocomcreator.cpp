/*
 * Checks how O_OComCreator keeps one record per serial port and links point-mode devices to it. A
 * test sets the list of ports, lets getSerialPort() turn it into records, and then links devices
 * either through the announcement that follows a moment later or by calling pointComInfo() or
 * startSearchCom() directly. A linked device has a priorityGroup, and a refused one has none,
 * which is what most checks look at. The creator is a single instance shared by all tests, so
 * init() empties its records before each of them.
 */
#include <QTest>
#include <QSignalSpy>

#include <QSerialPort>

#include "EventWait.h"
#include "ModbusRig.h"
#include "LegacyPointDevice.h"
#include "ModbusSim.h"
#include "O_OComCreator.h"
#include "O_ODeviceUi.h"
#include "O_OSerialPort.h"
#include "PriorityGroup.h"
#include "PtyPair.h"
#include "QtComAdmin.h"


// The older port manager with real ports: a pty pair whose far end is the
// simulator or libmodbus.
class tst_O_OComCreator : public QObject
{
    Q_OBJECT
    O_OComCreator* creator = nullptr;
    // This is what the injected port lister returns. Changing it has no effect on the creator
    // until the next getSerialPort().
    QStringList ports;

private slots:
    void initTestCase();
    void init();
    void pointSettingsFromTexts_data();
    void pointSettingsFromTexts();
    void scanKeepsTheRecordsOfThePortsItSees();
    void pointDevicePollsAndWritesItsPeer_data();
    void pointDevicePollsAndWritesItsPeer();
    void equalSettingsShareThePortOthersAreRefused();
    void busyPortIsReportedAndTriedAgain();
    void lastDeviceGoneFreesThePort();
    void portPathAndNameAreOnePort();
};

void tst_O_OComCreator::initTestCase()
{
    creator = O_OComCreator::instance();
    // The lambda reads the member each time it is called, so a test only has to assign ports and
    // scan again; the lister is installed once.
    creator->setPortLister([this] { return ports; });
}

void tst_O_OComCreator::init()
{
    // Each test starts with no known port (without a scan, whose follow-up
    // announcement would fall into the next test).
    ports.clear();
    qDeleteAll(creator->comAdmins);
    // qDeleteAll() deletes the records but leaves their pointers in the container, so it must be
    // cleared before the next scan looks anything up.
    creator->comAdmins.clear();
}

void tst_O_OComCreator::pointSettingsFromTexts_data()
{
    QTest::addColumn<QString>("com");
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QString>("parity");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("storedBaud");
    QTest::addColumn<int>("storedParity");
    // The stored parity is the QSerialPort value: 0 for none, 2 for even, 3 for odd. Letter, word
    // and number texts are all taken, and a text that is not mapped leaves the initial 0 in place.
    QTest::newRow("COM7 E") << "COM7" << "9600" << "E" << true << 9600 << 2;
    QTest::newRow("parity text 2") << "COM7" << "9600" << "2" << true << 9600 << 2;
    QTest::newRow("Odd") << "COM7" << "9600" << "Odd" << true << 9600 << 3;
    QTest::newRow("n keeps the parity") << "COM7" << "9600" << "n" << true << 9600 << 0;
    QTest::newRow("Mark keeps the parity") << "COM7" << "9600" << "Mark" << true << 9600 << 0;
    // A baud text that is not a number does not cause a refusal: the settings are accepted and 0
    // is stored.
    QTest::newRow("baud not a number: 0") << "COM10" << "fast" << "N" << true << 0 << 0;
    QTest::newRow("Linux path") << "/dev/ttyS0" << "115200" << "N" << true << 115200 << 0;
    QTest::newRow("Linux name") << "ttyUSB0" << "115200" << "N" << true << 115200 << 0;
    // A refused port name must leave all settings as they were: the baud rate stays at the initial
    // 115200 although 9600 was passed, and the parity stays 0 although "E" was.
    QTest::newRow("lower-case com refused") << "com3" << "9600" << "E" << false << 115200 << 0;
}

void tst_O_OComCreator::pointSettingsFromTexts()
{
    QFETCH(QString, com);
    QFETCH(QString, baud);
    QFETCH(QString, parity);
    QFETCH(bool, accepted);
    QFETCH(int, storedBaud);
    QFETCH(int, storedParity);
    O_ODeviceUi device;
    // Declared after the device, the link is destroyed before it, so the device it was given
    // outlives it.
    O_OSerialPort link(&device);
    QCOMPARE(link.setPointCom(com, baud, QStringLiteral("8"), parity, QStringLiteral("1")), accepted);
    QCOMPARE(link.pointCom, accepted ? com : QString());
    QCOMPARE(link.pointBaudRate, storedBaud);
    QCOMPARE(link.pointParity, storedParity);
}

void tst_O_OComCreator::scanKeepsTheRecordsOfThePortsItSees()
{
    QSignalSpy messages(creator, &O_OComCreator::message);
    QSignalSpy missing(creator, &O_OComCreator::missCom);
    QSignalSpy announced(creator, &O_OComCreator::getPointInfo);
    ports = QStringList{QStringLiteral("COM1"), QStringLiteral("COM2")};
    creator->getSerialPort();
    ComAdmin* first = creator->comAdmins.value(QStringLiteral("COM1"));
    QVERIFY(first);
    // The announcement of the first scan is waited for here. Otherwise it could arrive after the
    // clear() below and be counted as part of the second scan.
    WAIT_COMPARE(announced.size(), 2); // the first scan's announcement
    ports = QStringList{QStringLiteral("COM1"), QStringLiteral("COM3")};
    messages.clear();
    announced.clear();
    creator->getSerialPort();
    QCOMPARE(creator->comAdmins.keys(), (QStringList{QStringLiteral("COM1"), QStringLiteral("COM3")}));
    // The same pointer is expected, so the second scan keeps the record of COM1 and does not build
    // a new one. Links and an open port held by a record would be lost if it did.
    QCOMPARE(creator->comAdmins.value(QStringLiteral("COM1")), first);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Port detected:COM3"));
    // COM2 was in the first list and is not in the second, so it alone is reported as missing.
    QCOMPARE(missing.size(), 1);
    QCOMPARE(missing.at(0).at(0).toString(), QStringLiteral("COM2"));
    // The free ports are announced a moment later, in name order.
    WAIT_COMPARE(announced.size(), 2);
    QCOMPARE(announced.at(0).at(0).toString(), QStringLiteral("COM1"));
    QCOMPARE(announced.at(1).at(0).toString(), QStringLiteral("COM3"));

    ports.clear();
    messages.clear();
    creator->getSerialPort();
    QCOMPARE(messages.value(0).value(0).toString(), QStringLiteral("No available com ports"));
    // The spy was never cleared, so this counts over the whole test: COM2 from the second scan,
    // then COM1 and COM3 from this one, which makes 3.
    QCOMPARE(missing.size(), 3);
    QVERIFY(creator->locatePriorityGroup(nullptr).isEmpty());
    QVERIFY(!creator->locateQtComAdmin(nullptr));
}

// The same scenario runs against the simulator and against libmodbus, so an error shared by the
// device code and the simulator would still show up with the independent library.
void tst_O_OComCreator::pointDevicePollsAndWritesItsPeer_data()
{
    QTest::addColumn<bool>("libmodbus");
    QTest::newRow("simulator") << false;
    QTest::newRow("libmodbus") << true;
}

void tst_O_OComCreator::pointDevicePollsAndWritesItsPeer()
{
    QFETCH(bool, libmodbus);
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    ModbusSim sim;
    LibmodbusSlave peer;
    if (libmodbus) {
        QVERIFY(peer.startRtu(pty.pathB()));
        // The register map is touched only while this lock is held; the lock ends with the
        // enclosing braces, before the device starts to poll.
        auto lock = peer.lock();
        peer.map->tab_registers[40] = 1;
    } else {
        QVERIFY2(sim.openSerial(pty.pathB()), qPrintable(sim.errorString()));
        sim.setHoldingRegister(40, 1);
    }
    ports = QStringList{pty.pathA()};
    // The device is declared after the pty and both peers, so it is deleted first, while the port
    // it uses still exists.
    QScopedPointer<O_ODeviceUi> device(pointDevice(pty.pathA()));
    // The port is not known yet: a scan makes it, its announcement links the device.
    creator->getSerialPort();
    WAIT_VERIFY(device->priorityGroup);
    QCOMPARE(creator->locatePriorityGroup(device->priorityGroup), pty.pathA());
    QCOMPARE(creator->comAdmins.value(pty.pathA())->status, ComAdmin::HadPointed);

    // The object does nothing itself. It tells who asked: it is passed with a request and comes
    // back as argument 0 of the answering signal.
    QObject lamp;
    QSignalSpy bits(device.data(), &O_ODeviceUi::received03Bit);
    QSignalSpy acknowledged(device.data(), &O_ODeviceUi::received05);
    device->bind03Bit(&lamp, 40, 1);
    WAIT_VERIFY_WITHIN(bits.size() >= 1, 5000);
    QCOMPARE(bits.at(0).at(0).value<QObject*>(), &lamp);
    QCOMPARE(bits.at(0).at(3).value<QList<bool>>().value(0), true);
    // The binding keeps polling, and follows the peer's register.
    if (libmodbus) {
        auto lock = peer.lock();
        peer.map->tab_registers[40] = 0;
    } else {
        sim.setHoldingRegister(40, 0);
    }
    // The newest answer is looked at, since answers from before the register change may still
    // arrive and carry true. last() can be called because the first wait has already seen an
    // answer.
    WAIT_VERIFY_WITHIN(!bits.last().at(3).value<QList<bool>>().value(0), 5000);

    device->priorityGroup->clear();
    device->set05(&lamp, 7, true);
    WAIT_COMPARE_WITHIN(acknowledged.size(), 1, 5000);
    QCOMPARE(acknowledged.at(0).at(0).value<QObject*>(), &lamp);
    if (libmodbus) {
        auto lock = peer.lock();
        // libmodbus keeps a coil as one byte, and QCOMPARE needs the same type on both sides,
        // hence the quint8.
        QCOMPARE(peer.map->tab_bits[7], quint8(1));
    } else {
        QVERIFY(sim.coil(7));
    }
}

void tst_O_OComCreator::equalSettingsShareThePortOthersAreRefused()
{
    PtyPair pty;
    QVERIFY(pty.isOpen());
    ports = QStringList{pty.pathA()};
    creator->getSerialPort();
    QScopedPointer<O_ODeviceUi> first(pointDevice(pty.pathA()));
    QScopedPointer<O_ODeviceUi> second(pointDevice(pty.pathA()));
    QScopedPointer<O_ODeviceUi> slower(pointDevice(pty.pathA(), QStringLiteral("9600")));
    QSignalSpy messages(creator, &O_OComCreator::message);
    creator->pointComInfo(first->serialPort);
    creator->pointComInfo(second->serialPort);
    QVERIFY(messages.isEmpty());
    // The slower device has to come last: the settings of the device that opened the port decide,
    // so 9600 is refused because 115200 is already in use.
    creator->pointComInfo(slower->serialPort);
    QVERIFY(first->priorityGroup);
    QCOMPARE(second->priorityGroup, first->priorityGroup);
    // The slower device is refused, and said: its requests would go unanswered.
    QVERIFY(!slower->priorityGroup);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Port in use with other settings:") + pty.pathA());
    ComAdmin* record = creator->comAdmins.value(pty.pathA());
    QCOMPARE(record->pointLinks.size(), 2);
    QCOMPARE(record->serialPort->baudRate(), 115200);
    // The rate is also read from the pty, which shows that the refused device did not change the
    // line itself, not just what the port object reports.
    QCOMPARE(pty.baudRate(0), 115200);
}

void tst_O_OComCreator::busyPortIsReportedAndTriedAgain()
{
    PtyPair pty;
    QVERIFY(pty.isOpen());
    // A port that cannot be opened: its path vanished after the scan saw it.
    const QString gone = QStringLiteral("/dev/pts/does-not-exist");
    // Listing the path is enough to get a record, because a scan does not open the port. The
    // failure therefore comes only when a device wants to be linked.
    ports = QStringList{gone};
    creator->getSerialPort();
    QSignalSpy messages(creator, &O_OComCreator::message);
    QScopedPointer<O_ODeviceUi> device(pointDevice(gone));
    creator->pointComInfo(device->serialPort);
    QVERIFY(!device->priorityGroup);
    QCOMPARE(messages.size(), 1);
    // Only the start is compared, so that whatever follows the path in the message does not
    // matter.
    QVERIFY2(messages.at(0).at(0).toString().startsWith(QStringLiteral("Serial port cannot be opened:") + gone),
             qPrintable(messages.at(0).at(0).toString()));
    ComAdmin* record = creator->comAdmins.value(gone);
    QCOMPARE(record->status, ComAdmin::NotUsed);
    QVERIFY(record->pointLinks.isEmpty());
    // Once the port can be opened, the next announcement links the device.
    record->serialPort->setPortName(pty.pathA());
    creator->startSearchCom();
    // No wait is needed: startSearchCom() announces and links before it returns, unlike the
    // announcement after a scan.
    QVERIFY(device->priorityGroup);
    QCOMPARE(record->status, ComAdmin::HadPointed);
}

void tst_O_OComCreator::lastDeviceGoneFreesThePort()
{
    PtyPair pty;
    QVERIFY(pty.isOpen());
    ports = QStringList{pty.pathA()};
    creator->getSerialPort();
    // Plain pointers are used because the deletion is the step under test: destroying a device
    // must take its link out of the record.
    auto* first = pointDevice(pty.pathA());
    auto* second = pointDevice(pty.pathA());
    creator->pointComInfo(first->serialPort);
    creator->pointComInfo(second->serialPort);
    ComAdmin* record = creator->comAdmins.value(pty.pathA());
    delete first;
    QCOMPARE(record->pointLinks.size(), 1);
    // With the first device gone, pointLink must move to the one that remains; left alone it would
    // point to a deleted object. The port stays open for as long as a link is left.
    QCOMPARE(record->pointLink, second->serialPort);
    QVERIFY(record->serialPort->isOpen());
    delete second;
    QVERIFY(record->pointLinks.isEmpty());
    QVERIFY(!record->pointLink);
    QVERIFY(!record->serialPort->isOpen());
    QCOMPARE(record->status, ComAdmin::NotUsed);
    // Another device may now take the port with other settings.
    QScopedPointer<O_ODeviceUi> slower(pointDevice(pty.pathA(), QStringLiteral("9600")));
    // These settings differ from those used before, as in the refused case above. They are
    // accepted now because the record has no links and its port is closed.
    creator->pointComInfo(slower->serialPort);
    QVERIFY(slower->priorityGroup);
    QCOMPARE(record->serialPort->baudRate(), 9600);
}

void tst_O_OComCreator::portPathAndNameAreOnePort()
{
    // The system lists "pts/N"-style names without "/dev/"; a device given
    // the full path still links on that port's announcement.
    PtyPair pty;
    QVERIFY(pty.isOpen());
    // The prefix is five characters long, so "/dev/pts/3" becomes "pts/3".
    const QString listed = pty.pathA().mid(5); // without "/dev/"
    ports = QStringList{listed};
    creator->getSerialPort();
    creator->comAdmins.value(listed)->serialPort->setPortName(pty.pathA());
    QScopedPointer<O_ODeviceUi> device(pointDevice(pty.pathA()));
    creator->startSearchCom();
    QVERIFY(device->priorityGroup);
    // The lookup answers with the name under which the port was listed, not with the path the
    // device was given.
    QCOMPARE(creator->locatePriorityGroup(device->priorityGroup), listed);
    // COM1 is the beginning of COM10, so a comparison by prefix would wrongly join the two ports.
    // In the next line nothing is left once "/dev/" is taken off, and two empty names must not
    // count as one port.
    QVERIFY(!O_OComCreator::samePort(QStringLiteral("COM1"), QStringLiteral("COM10")));
    QVERIFY(!O_OComCreator::samePort(QStringLiteral("/dev/"), QString()));
}

// The application object created here provides the event handling that the delayed announcements,
// the polling and the serial port notifications depend on.
QTEST_MAIN(tst_O_OComCreator)
#include "tst_o_ocomcreator.moc"
