// The older serial search with real ports: pseudo-terminals listed through
// the manager's port lister, the controller simulator on one of them, the
// older PLC task device handing over its candidates and taking the port the
// search finds. Everything lives in the test's (GUI) thread, as the program
// keeps the older stack.

#include "LegacyPlcRig.h"

#include "LegacyPointDevice.h"
#include "O_OComCreator.h"
#include "O_OSerialPort.h"
#include "ProgressWait.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

namespace {

using Kind = PlcSim::Kind;

// The controller simulator at the far end of a pty pair, at its own line.
struct SimPort {
    PtyPair pty;
    PlcSim sim;
    bool open(qint32 baud, int stopBits = 1)
    {
        return pty.isOpen() && sim.openSerial(pty.pathB(), baud) && sim.setCharacterFormat(8, 'N', stopBits);
    }
    QString name() const { return pty.pathA(); }
};

} // namespace

class tst_O_ODevicePLCSearch : public QObject
{
    Q_OBJECT
    O_OComCreator* creator = nullptr;
    QStringList ports;
    QStringList said; // the manager's messages
    QStringList window; // the application's message window, without time stamps

    std::unique_ptr<O_ODevicePLC_Task> searchingDevice()
    {
        auto device = std::make_unique<O_ODevicePLC_Task>();
        device->setIntervals(legacyIntervals());
        device->setCommunicationMode(O_ODeviceBase::SerialPortSearch);
        return device;
    }
    bool waitOnline(O_ODevicePLC_Task* device)
    {
        return TestSupport::waitProgressing([device] { return device->isOnline; },
                                            [this] { return said.size(); }, PlcRig::movingIdleMs);
    }
    ComAdmin* record(const QString& com) const { return creator->comAdmins.value(com); }

private slots:
    void initTestCase();
    void init();
    void probeWaitByBaudRate_data();
    void probeWaitByBaudRate();
    void fastestSettingsFirst();
    void nineCandidatesAt115200();
    void searchFindsTheControllerAmongPorts();
    void searchRunsOutOfSettings();
    void portThatWillNotOpenEndsItsSearch();
    void pointedPortIsLeftAloneBySearch();
    void unplugAndReplug();
    void destroyedDeviceLeavesThePortRecords();
};

void tst_O_ODevicePLCSearch::initTestCase()
{
    initPlcPage();
    creator = O_OComCreator::instance();
    creator->setPortLister([this] { return ports; });
    connect(creator, &O_OComCreator::message, this, [this](const QString& text) { said << text; });
    const auto line = [this](const QString& l) { window << l.section(QStringLiteral("]    "), 1); };
    connect(app, &Application::popUpMsgBottom, this, line);
    connect(app, &Application::addMsgBottom, this, line);
}

void tst_O_ODevicePLCSearch::init()
{
    // No port known at the start of a test; a scan's late announcement of
    // an earlier test's ports must not reach this one.
    QTest::qWait(0);
    ports.clear();
    qDeleteAll(creator->comAdmins);
    creator->comAdmins.clear();
    said.clear();
    window.clear();
}

void tst_O_ODevicePLCSearch::probeWaitByBaudRate_data()
{
    QTest::addColumn<uint>("baud");
    QTest::addColumn<int>("ms");
    QTest::newRow("1200") << 1200u << 700;
    QTest::newRow("9600") << 9600u << 300;
    QTest::newRow("38400") << 38400u << 250;
    QTest::newRow("115200") << 115200u << 120;
    QTest::newRow("576000") << 576000u << 80;
    QTest::newRow("14400: not listed") << 14400u << 1000;
    QTest::newRow("921600: not listed") << 921600u << 1000;
}

void tst_O_ODevicePLCSearch::probeWaitByBaudRate()
{
    QFETCH(uint, baud);
    QFETCH(int, ms);
    QCOMPARE(O_OComCreator::baudRateDelay(baud), ms);
}

void tst_O_ODevicePLCSearch::fastestSettingsFirst()
{
    QHash<SerialPortInfo*, QList<Senders*>> groups;
    QVERIFY(!O_OComCreator::findHighestBaudRate(groups));
    SerialPortInfo slow;
    slow.baudRate = 9600;
    SerialPortInfo sevenBits;
    sevenBits.dataBits = 7;
    sevenBits.stopBits = 2;
    SerialPortInfo fast; // 115200 8 N 1 dominates both
    groups.insert(&slow, {});
    groups.insert(&sevenBits, {});
    groups.insert(&fast, {});
    QCOMPARE(O_OComCreator::findHighestBaudRate(groups), &fast);
    groups.remove(&fast);
    // 7 N 2 at 115200 against 8 N 1 at 9600: neither dominates; either may go first.
    SerialPortInfo* next = O_OComCreator::findHighestBaudRate(groups);
    QVERIFY(next == &slow || next == &sevenBits);
}

void tst_O_ODevicePLCSearch::nineCandidatesAt115200()
{
    auto device = searchingDevice();
    QVERIFY(device->searchSerialPort);
    device->addCom(QStringLiteral("ttyUSB0"));
    device->addCom(QStringLiteral("com3")); // not a port name
    const QList<SerialPortInfo> candidates = device->searchSerialPort->searchCandidates.value(QStringLiteral("ttyUSB0"));
    QCOMPARE(device->searchSerialPort->searchCandidates.keys(), QStringList{QStringLiteral("ttyUSB0")});
    QStringList formats;
    for (const SerialPortInfo& c : candidates) {
        QCOMPARE(c.baudRate, 115200);
        formats << QStringLiteral("%1%2%3").arg(c.dataBits).arg(c.parity).arg(c.stopBits);
    }
    // Data bits, parity (0 none, 3 odd, 2 even), stop bits.
    QCOMPARE(formats, QStringList({"801", "831", "821", "702", "732", "722", "802", "832", "822"}));
}

void tst_O_ODevicePLCSearch::searchFindsTheControllerAmongPorts()
{
    // A silent port and the controller at 9600, a setting tried after the
    // nine at 115200 on each port.
    PtyPair silent;
    SimPort controller;
    QVERIFY(silent.isOpen());
    QVERIFY2(controller.open(9600), qPrintable(controller.sim.errorString()));
    ports = QStringList{silent.pathA(), controller.name()};
    creator->getSerialPort();
    // The simulator answers as soon as it reads: the ten settings tried
    // need not wait what a real line's answer takes.
    creator->setProbeWait(60);
    const auto byBaudRate = qScopeGuard([this] { creator->setProbeWait(0); });
    auto device = searchingDevice();
    for (const QString& port : qAsConst(ports)) {
        device->addCom(port);
        device->searchSerialPort->addCom(port, 9600, QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::OneStop);
    }
    QSignalSpy comChanged(device->searchSerialPort, &O_OSerialPort::comChanged);
    for (const QString& port : qAsConst(ports))
        creator->searchCom(port);
    QCOMPARE(record(silent.pathA())->status, ComAdmin::Searching);
    QVERIFY2(waitOnline(device.get()), qPrintable(said.join(QLatin1Char('|'))));

    QCOMPARE(comChanged.size(), 1);
    O_OSerialPort* link = device->searchSerialPort;
    QCOMPARE(link->searchedCom, controller.name());
    QCOMPARE(link->searchedInfo.baudRate, 9600);
    ComAdmin* found = record(controller.name());
    QCOMPARE(found->status, ComAdmin::HadSearched);
    QVERIFY(found->searchedDevices.contains(device.get()));
    QCOMPARE(device->qtComAdmin.data(), found->qtComAdmin);
    QCOMPARE(device->priorityGroup.data(), found->qtComAdmin->priorityGroups.value(0));
    // The other search ended with it and gave its port back.
    QCOMPARE(record(silent.pathA())->status, ComAdmin::NotUsed);
    QVERIFY(!record(silent.pathA())->serialPort->isOpen());
    QVERIFY(said.contains(QStringLiteral("Try to open the %1 115200 8 N 1").arg(found->serialPort->portName())));
    QVERIFY(said.contains(QStringLiteral("Try to open the %1 9600 8 N 1").arg(found->serialPort->portName())));
    QVERIFY2(window.contains(controller.name() + QStringLiteral(":PLC-20x12-5.7(PLC) ") + Tr::instance()->online),
             qPrintable(window.join(QLatin1Char('|'))));

    // The found group is the device's link from now on.
    const int before = said.size();
    QVERIFY(device->doing(O_ODeviceBase::PLCFormat));
    WAIT_COMPARE(controller.sim.formatCount(), 1);
    WAIT_VERIFY(window.contains(QStringLiteral("PLC format completed")));
    QCOMPARE(said.size(), before); // no probe message for the device's own traffic
    QVERIFY(!said.join(QLatin1Char('|')).contains(QStringLiteral("No available devices")));
}

void tst_O_ODevicePLCSearch::searchRunsOutOfSettings()
{
    PtyPair silent;
    QVERIFY(silent.isOpen());
    ports = QStringList{silent.pathA()};
    creator->getSerialPort();
    auto device = searchingDevice();
    O_OSerialPort* link = device->searchSerialPort;
    link->addCom(silent.pathA(), 9600, QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::OneStop);
    link->addCom(silent.pathA(), 115200, QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::OneStop);
    // Settings for another port hand nothing over for this one.
    link->addCom(QStringLiteral("COM4"), 1200, QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::OneStop);
    creator->searchCom(silent.pathA());
    ComAdmin* port = record(silent.pathA());
    QCOMPARE(port->qtComAdmin->priorityGroups.value(0)->overtime, 120);
    const QString end = silent.pathA() + QStringLiteral(":No available devices");
    QVERIFY(TestSupport::waitProgressing([&] { return said.contains(end); }, [&] { return said.size(); }, 5000));
    const QString name = port->serialPort->portName();
    QCOMPARE(said, QStringList({QStringLiteral("Port detected:") + silent.pathA(),
                                QStringLiteral("Try to open the %1 115200 8 N 1").arg(name),
                                QStringLiteral("Try to open the %1 9600 8 N 1").arg(name), end}));
    QCOMPARE(port->status, ComAdmin::NotUsed);
    QVERIFY(!port->serialPort->isOpen());
    QVERIFY(port->searchInfo.isEmpty());
    QVERIFY(!device->isOnline);
}

void tst_O_ODevicePLCSearch::portThatWillNotOpenEndsItsSearch()
{
    const QString gone = QStringLiteral("/dev/pts/does-not-exist");
    ports = QStringList{gone};
    creator->getSerialPort();
    auto device = searchingDevice();
    device->addCom(gone);
    said.clear();
    creator->searchCom(gone);
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.at(0).startsWith(QStringLiteral("串口无法打开:") + gone + QStringLiteral(" ")), qPrintable(said.at(0)));
    QVERIFY(said.at(0).contains(QStringLiteral(" 115200 0 1  ")));
    ComAdmin* port = record(gone);
    QCOMPARE(port->status, ComAdmin::NotUsed);
    QVERIFY(port->searchInfo.isEmpty());
}

void tst_O_ODevicePLCSearch::pointedPortIsLeftAloneBySearch()
{
    // A device pointed at one port, polling; the controller found on another.
    PtyPair pointed;
    SimPort controller;
    QVERIFY(pointed.isOpen());
    QVERIFY(controller.open(115200));
    ports = QStringList{pointed.pathA(), controller.name()};
    creator->getSerialPort();
    QScopedPointer<O_ODeviceUi> fixed(pointDevice(pointed.pathA(), QStringLiteral("19200")));
    WAIT_VERIFY(fixed->priorityGroup);
    QObject lamp;
    fixed->bind03Bit(&lamp, 40, 1);
    // Its polling request stays queued, written again after each time-out.
    PriorityGroup* fixedGroup = fixed->priorityGroup;
    QCOMPARE(fixedGroup->sendersList.size(), 1);

    auto device = searchingDevice();
    device->addCom(pointed.pathA());
    device->addCom(controller.name());
    creator->searchCom(pointed.pathA());
    creator->searchCom(controller.name());
    QVERIFY(waitOnline(device.get()));

    ComAdmin* port = record(pointed.pathA());
    QCOMPARE(port->status, ComAdmin::HadPointed);
    QVERIFY(port->serialPort->isOpen());
    QCOMPARE(port->serialPort->baudRate(), 19200);
    QCOMPARE(fixed->priorityGroup.data(), fixedGroup);
    QVERIFY2(fixedGroup->sendersList.size() == 1, "the found search dropped a pointed port's polling");
    QVERIFY(!said.join(QLatin1Char('|')).contains(QStringLiteral("Try to open the %1").arg(port->serialPort->portName())));

    // Searching it later leaves it as it is, even with nothing to try.
    creator->startSearchCom(pointed.pathA());
    QCOMPARE(port->status, ComAdmin::HadPointed);
    QVERIFY(port->serialPort->isOpen());
}

void tst_O_ODevicePLCSearch::unplugAndReplug()
{
    SimPort controller;
    PtyPair other;
    QVERIFY(controller.open(115200));
    QVERIFY(other.isOpen());
    ports = QStringList{controller.name(), other.pathA()};
    creator->getSerialPort();
    QScopedPointer<O_ODeviceUi> elsewhere(pointDevice(other.pathA()));
    WAIT_VERIFY(elsewhere->priorityGroup);
    QSignalSpy elsewhereOffline(elsewhere.data(), &O_ODeviceBase::deviceOffline);
    auto device = searchingDevice();
    device->addCom(controller.name());
    creator->searchCom(controller.name());
    QVERIFY(waitOnline(device.get()));

    // Unplugged: the scan no longer sees it; its device is told, the other is not.
    QSignalSpy offline(device.get(), &O_ODeviceBase::deviceOffline);
    ports = QStringList{other.pathA()};
    creator->getSerialPort();
    QCOMPARE(offline.size(), 1);
    QVERIFY(!device->isOnline);
    QVERIFY(device->searchSerialPort->searchedCom.isEmpty());
    QCOMPARE(elsewhereOffline.size(), 0);
    QVERIFY2(window.contains(controller.name() + QStringLiteral(":PLC-20x12-5.7(PLC) ") + Tr::instance()->offline),
             qPrintable(window.join(QLatin1Char('|'))));
    WAIT_VERIFY(!device->priorityGroup); // the port's record went, and its group with it

    // Plugged in again: found again, and the device works on the new record.
    ports = QStringList{controller.name(), other.pathA()};
    said.clear();
    creator->getSerialPort();
    QCOMPARE(said.value(0), QStringLiteral("Port detected:") + controller.name());
    creator->searchCom(controller.name());
    QVERIFY(waitOnline(device.get()));
    QCOMPARE(device->searchSerialPort->searchedCom, controller.name());
    QVERIFY(device->doing(O_ODeviceBase::PLCRestart));
    WAIT_COMPARE(controller.sim.restartCount(), 1);

    // The pointed device's own port gone: that one goes offline.
    ports = QStringList{controller.name()};
    creator->getSerialPort();
    QCOMPARE(elsewhereOffline.size(), 1);
}

void tst_O_ODevicePLCSearch::destroyedDeviceLeavesThePortRecords()
{
    SimPort controller;
    QVERIFY(controller.open(115200));
    ports = QStringList{controller.name()};
    creator->getSerialPort();
    auto device = searchingDevice();
    device->addCom(controller.name());
    creator->searchCom(controller.name());
    QVERIFY(waitOnline(device.get()));
    ComAdmin* port = record(controller.name());
    QCOMPARE(port->searchedDevices.size(), 1);
    device.reset();
    QVERIFY(port->searchedDevices.isEmpty());
    QCOMPARE(port->status, ComAdmin::NotUsed);
    QVERIFY(!port->serialPort->isOpen());

    // A device that goes while its probes wait takes them along: the search
    // has nothing left to try.
    auto waiting = searchingDevice();
    waiting->addCom(controller.name());
    emit creator->getSearchInfo(controller.name());
    QVERIFY(!port->searchInfo.isEmpty());
    waiting.reset();
    said.clear();
    creator->startSearchCom(controller.name());
    QCOMPARE(said, QStringList{controller.name() + QStringLiteral(":No available devices")});
}

QTEST_MAIN(tst_O_ODevicePLCSearch)
#include "tst_o_odeviceplcsearch.moc"
