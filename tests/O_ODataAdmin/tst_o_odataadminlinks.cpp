/*
 * Tests how O_ODataAdmin reaches controllers over Wi-Fi direct and serial links. Each test gets a
 * new data object from init, while the database and the device model with its Wi-Fi direct row
 * last for the whole run. withWifiDirect turns that row into a listening server and returns its
 * port, which a PlcSim can dial; serial tests register their own port in serialPortDevices
 * instead. Operations go through pointDevice and then operationOfPLC to the handlers of the
 * pointed links. Connections and replies arrive through the event loop, so they are awaited with
 * the WAIT_ macros and not checked at once.
 */
#include <QTest>
#include <QSignalSpy>

#include <QScopeGuard>
#include <QSqlQuery>
#include <QTcpServer>

#include "EventWait.h"
#include "O_OComAdmin.h"
#include "O_ODataAdmin.h"
#include "O_ODeviceModel.h"
#include "O_ODeviceStatusInterface.h"
#include "O_OTcpAdmission.h"
#include "O_OMySql2.h"
#include "O_OPLCWifiDirectDevice.h"
#include "O_OSerialPortComAdmin.h"
#include "O_OSerialPortDevice.h"
#include "PlcSim.h"
#include "PtyPair.h"
#include "QtMyFile.h"
#include "Sender.h"
#include "TempDocuments.h"

// The data object's links: the Wi-Fi direct server it makes for a device
// row, dialled by the controller simulator on loopback, a serial link on a
// pseudo-terminal, and the named operations reaching the handlers of the
// pointed devices.
class tst_O_ODataAdminLinks : public QObject
{
    Q_OBJECT
    TempDocuments home;
    // Declared before admin and so destroyed after it: admin is given a plain pointer to this
    // model.
    std::unique_ptr<O_ODeviceModel> devices;
    std::unique_ptr<O_ODataAdmin> admin;

    // The data object with the Wi-Fi direct link of the table's row,
    // listening on loopback; the server's port.
    quint16 withWifiDirect();

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void wifiDirectRowMakesOneListeningLink();
    void operationsBecomeThePendingOperation_data();
    void operationsBecomeThePendingOperation();
    void stopDownloadClearsTheHandler();
    void detectConnectionOverWifiDirect();
    void formatOverASerialLink();
    void formatGoesOnlyToLinksThatExist();
    void handlersOfPointedDevicesNeedNoCloud();
    void leavingTheDeviceCentreClosesSerialLinks();
    void deviceRowsBindToTheirLinks();
    void wifiDirectRowShowsTheControllersAddress();
    void wifiDirectRowSaysAQuietHolderWasFreed();
    void firmwareOfTheClickReachesTheController();
    void controllerGoingAwayIsSaid();
    void offlineEntryClickSaysHowToReachIt_data();
    void offlineEntryClickSaysHowToReachIt();
};

// The order counts: the database is opened before its tables are created, and both come before the
// model that is filled here.
void tst_O_ODataAdminLinks::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    O_ODataAdmin::createTables();
    devices = std::make_unique<O_ODeviceModel>();
    // withWifiDirect depends on this row, because addToSqlData makes the link from it. The count
    // of 1 also shows that the table started empty.
    devices->insertRowDevice(QStringLiteral("PLC"), QStringLiteral("PLC"), QString(), QString(), QString(),
                             O_ODeviceModel::WifiDirect, QStringLiteral("WifiDirect"), QStringLiteral("bench"), -1);
    QCOMPARE(devices->rowCount(), 1);
}

// A new object per test keeps pointed devices, pending operations and links from leaking into the
// next one.
void tst_O_ODataAdminLinks::init()
{
    admin = std::make_unique<O_ODataAdmin>();
}

// Runs after a failed test too, so the server and its connection are gone before the next init.
void tst_O_ODataAdminLinks::cleanup()
{
    admin.reset();
}

// The listen address and port have to be set before addToSqlData, which makes the server for the
// model's Wi-Fi direct row. Port 0 asks the system for a free one, and the real number is read
// back from the server. A return of 0 means there is no link; callers check for it before
// dialling.
quint16 tst_O_ODataAdminLinks::withWifiDirect()
{
    admin->wifiDirectListenAddress = QHostAddress::LocalHost;
    admin->wifiDirectListenPort = 0;
    admin->set_deviceModel(devices.get());
    admin->addToSqlData();
    if (!admin->wifiDirectDevice || !admin->wifiDirectDevice->server)
        return 0;
    return admin->wifiDirectDevice->server->serverPort();
}

void tst_O_ODataAdminLinks::wifiDirectRowMakesOneListeningLink()
{
    // Watching starts before the link is made, as the signal comes during withWifiDirect.
    QSignalSpy shown(admin.get(), &O_ODataAdmin::isWifiDirectShowChanged);
    const quint16 port = withWifiDirect();
    QVERIFY(port);
    QCOMPARE(admin->isWifiDirectShow, 1);
    QCOMPARE(shown.count(), 1);
    QVERIFY(admin->wifiDirectDevice->server->isListening());
    QCOMPARE(admin->wifiDirectDevice->server->serverAddress(), QHostAddress(QHostAddress::LocalHost));
    QCOMPARE(admin->getComNameAdministrator(QStringLiteral("WifiDirect")), admin->wifiDirectDevice->handler);

    PlcSim controller;
    QVERIFY2(controller.connectTcp(port), qPrintable(controller.errorString()));
    WAIT_VERIFY(admin->wifiDirectOnline);

    // Again: said again, the same link kept.
    O_OPLCWifiDirectDevice* link = admin->wifiDirectDevice;
    // The signal count goes from 1 to 2 although the value stays 1, yet the device pointer is the
    // same and the connected controller is not dropped.
    admin->createPLCWifiDirect();
    QCOMPARE(shown.count(), 2);
    QCOMPARE(admin->wifiDirectDevice, link);
    QVERIFY(admin->wifiDirectOnline);
}

void tst_O_ODataAdminLinks::operationsBecomeThePendingOperation_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("code");
    // Detecting asks for nothing beyond the identification, so its code is 0, the value a handler
    // also shows once a pending Format is done.
    QTest::newRow("Detect Connection") << "Detect Connection" << 0;
    QTest::newRow("Download Current") << "Download Current" << int(O_OComAdminBase::PLCDownloadCurrent);
    QTest::newRow("Download All") << "Download All" << int(O_OComAdminBase::PLCDownloadAll);
    QTest::newRow("Download NonEmpty") << "Download NonEmpty" << int(O_OComAdminBase::PLCDownloadNonEmpty);
    QTest::newRow("Upload Task") << "Upload Task" << int(O_OComAdminBase::PLCUpload);
    QTest::newRow("Force Run") << "Force Run" << int(O_OComAdminBase::PLCForceRun);
    QTest::newRow("Format") << "Format" << int(O_OComAdminBase::PLCFormat);
    QTest::newRow("Restart") << "Restart" << int(O_OComAdminBase::PLCRestart);
    QTest::newRow("CalibrationTime") << "CalibrationTime" << int(O_OComAdminBase::PLCCalibrationTime);
}

// The operation waits on the handler until the controller has identified
// itself; the identification request goes out at once.
void tst_O_ODataAdminLinks::operationsBecomeThePendingOperation()
{
    QFETCH(QString, operation);
    QFETCH(int, code);
    const quint16 port = withWifiDirect();
    QVERIFY(port);
    PlcSim controller;
    QVERIFY2(controller.connectTcp(port), qPrintable(controller.errorString()));
    WAIT_VERIFY(admin->wifiDirectOnline);
    // Once the link is its own: keeps the operation pending while it is
    // looked at.
    controller.setReplyDelay(60000);
    O_OComAdmin* handler = admin->wifiDirectDevice->handler;
    // No row expects -1, so a value left from connecting cannot pass for the new one. That matters
    // most for Detect Connection, whose code is 0.
    handler->pendingOperation = -1;

    admin->pointDevice(QStringLiteral("WifiDirect"));
    // The empty result goes with an accepted operation. The code is already on the handler when
    // the call returns, so the next check needs no wait.
    QCOMPARE(admin->operationOfPLC(operation), QString());
    QCOMPARE(handler->pendingOperation, code);
}

// No controller dials in here, so the queued downloads have nobody to go to before the stop.
void tst_O_ODataAdminLinks::stopDownloadClearsTheHandler()
{
    QVERIFY(withWifiDirect());
    O_OComAdmin* handler = admin->wifiDirectDevice->handler;
    for (int i = 0; i < 3; ++i)
        handler->writeSender(new Sender(O_OComAdminBase::PLCDownloadAll, QStringLiteral("eded"), 1, 1, 2));
    // Without this check an empty queue from the start would let the test pass with nothing
    // cleared.
    QVERIFY(!handler->sendersList.isEmpty());
    admin->pointDevice(QStringLiteral("WifiDirect"));
    QCOMPARE(admin->operationOfPLC(QStringLiteral("Stop Download")), QString());
    QVERIFY(handler->sendersList.isEmpty());
}

// End to end: the controller answers the identification, the handler says
// it is online and the pending operation is done.
void tst_O_ODataAdminLinks::detectConnectionOverWifiDirect()
{
    const quint16 port = withWifiDirect();
    QVERIFY(port);
    PlcSim controller;
    QVERIFY2(controller.connectTcp(port), qPrintable(controller.errorString()));
    WAIT_VERIFY(admin->wifiDirectOnline);
    // Connecting already caused an identification; with its frames dropped, the single Information
    // frame counted below belongs to the click.
    controller.clearFrames(); // the link's own identification
    QSignalSpy messages(admin.get(), &O_OData::popUpMessage);
    admin->pointDevice(QStringLiteral("WifiDirect"));
    QCOMPARE(admin->operationOfPLC(QStringLiteral("Detect Connection")), QString());
    WAIT_VERIFY(admin->wifiDirectDevice->handler->isOnline);
    QCOMPARE(controller.frames(PlcSim::Kind::Information).size(), 1);
    // Nothing is left waiting once the controller has answered.
    QCOMPARE(admin->wifiDirectDevice->handler->pendingOperation, 0);
    WAIT_VERIFY(!messages.isEmpty()); // the online message is posted
}

void tst_O_ODataAdminLinks::formatOverASerialLink()
{
    // The two ends of the pseudo-terminal act as a cable: the application's port opens A and the
    // simulator opens B, both at 115200.
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    PlcSim controller;
    QVERIFY2(controller.openSerial(pty.pathB(), 115200), qPrintable(controller.errorString()));
    O_OSerialPortDevice port;
    port.setPortName(pty.pathA());
    port.setBaudRate(115200);
    QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
    // Comes after open, and before the port's handler is used.
    port.init();
    // The key is the name that pointDevice takes and need not match the path the port was opened
    // with. The map does not own the port: this local is destroyed while admin still lives, and
    // the entry then reads as null.
    admin->serialPortDevices.insert(QStringLiteral("COM7"), &port);
    admin->pointDevice(QStringLiteral("COM7"));
    QCOMPARE(admin->operationOfPLC(QStringLiteral("Format")), QString());
    // Identification first, then the format it waited for.
    WAIT_COMPARE(controller.frames(PlcSim::Kind::Format).size(), 1);
    QCOMPARE(controller.frames(PlcSim::Kind::Information).size(), 1);
    // Both frames can fall in the same millisecond, so equal times are accepted.
    QVERIFY(controller.frames(PlcSim::Kind::Information).first().atMs
            <= controller.frames(PlcSim::Kind::Format).first().atMs);
    // The pending Format returns to 0 once it has been sent.
    QCOMPARE(port.handler->pendingOperation, 0);
}

// Nothing answers on the far end of this terminal, so Format stays pending and can be read from
// the handler after the call.
void tst_O_ODataAdminLinks::formatGoesOnlyToLinksThatExist()
{
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    O_OSerialPortDevice port;
    port.setPortName(pty.pathA());
    QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
    port.init();
    admin->serialPortDevices.insert(QStringLiteral("COM7"), &port);
    port.handler->pendingOperation = -1;

    admin->pointDevice(QStringLiteral("COM7"));
    admin->pointDevice(QStringLiteral("WifiDirect")); // no Wi-Fi direct link yet
    // A pointed name without a link is passed over: the call still returns empty and the serial
    // handler still gets the operation.
    QCOMPARE(admin->operationOfPLC(QStringLiteral("Format")), QString());
    QCOMPARE(port.handler->pendingOperation, int(O_OComAdminBase::PLCFormat));
    // Neither pointing at Wi-Fi direct nor running an operation creates its link.
    QVERIFY(!admin->wifiDirectDevice);
}

void tst_O_ODataAdminLinks::handlersOfPointedDevicesNeedNoCloud()
{
    QVERIFY(withWifiDirect());
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    O_OSerialPortDevice port;
    port.setPortName(pty.pathA());
    QVERIFY(port.open(QIODevice::ReadWrite));
    port.init();
    // Registered under its Linux name, as this system opens it.
    admin->serialPortDevices.insert(pty.pathA(), &port);
    // A precondition: with no cloud client, the handlers found below come from the local links.
    QVERIFY(!admin->mqttClient);

    // Four names in a fixed order, of which two have an open link: the first is a cloud module and
    // COM9 is not registered. The list below must hold the serial handler and then the Wi-Fi
    // direct one, in the order they were pointed.
    for (const QString& name : {QStringLiteral("860000000000001"), pty.pathA(), QStringLiteral("WifiDirect"),
                                QStringLiteral("COM9")})
        admin->pointDevice(name);
    QCOMPARE(admin->pointPlcAdministrators(),
             (QList<QtComAdministrator*>{port.handler, admin->wifiDirectDevice->handler}));
    // Without a name the lookup stops at the first pointed device; it does not go on to the serial
    // port behind it.
    QCOMPARE(admin->getComNameAdministrator(), nullptr); // the first pointed is a cloud module

    port.close();
    // The closed port is still registered, but a port that is not open yields no handler.
    QCOMPARE(admin->getComNameAdministrator(pty.pathA()), nullptr);
}

void tst_O_ODataAdminLinks::leavingTheDeviceCentreClosesSerialLinks()
{
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    // Held by pointer so that the test can destroy the device while its entry is still in the map.
    auto port = std::make_unique<O_OSerialPortDevice>();
    port->setPortName(pty.pathA());
    QVERIFY(port->open(QIODevice::ReadWrite));
    admin->serialPortDevices.insert(QStringLiteral("COM7"), port.get());
    // Page 0 leaves the port open; changing to page 2 closes it.
    admin->set_homePage(0);
    QVERIFY(port->isOpen());
    admin->set_homePage(2);
    QVERIFY(!port->isOpen());
    // A device that went leaves no entry to close.
    QVERIFY(port->open(QIODevice::ReadWrite));
    // The device is deleted while open, so the page change that follows meets an entry whose
    // object is gone and has to pass over it.
    port.reset();
    admin->set_homePage(1);
    QVERIFY(!admin->serialPortDevices.value(QStringLiteral("COM7")));
}

// A device-list row's status object takes its place on the link it names.
void tst_O_ODataAdminLinks::deviceRowsBindToTheirLinks()
{
    QVERIFY(withWifiDirect());
    // Never opened: a row binds to a registered port whether or not it is open.
    O_OSerialPortDevice port;
    admin->serialPortDevices.insert(QStringLiteral("COM7"), &port);

    O_ODeviceStatusInterface serialRow;
    serialRow.onCompletedInterface(QStringLiteral("SerialPort"), QStringLiteral("COM7"));
    QCOMPARE(port.statusInterface.data(), &serialRow);

    // Neither another port name nor a different case of the link type takes the place, so the
    // first row stays bound to COM7.
    O_ODeviceStatusInterface otherRow;
    otherRow.onCompletedInterface(QStringLiteral("SerialPort"), QStringLiteral("COM8"));
    otherRow.onCompletedInterface(QStringLiteral("serialport"), QStringLiteral("COM7"));
    QCOMPARE(port.statusInterface.data(), &serialRow);

    O_ODeviceStatusInterface wifiRow;
    // Connected before binding, because the link reports its present state to a new row at once:
    // one signal with 0, as no controller is on it.
    QSignalSpy online(&wifiRow, &O_ODeviceStatusInterface::onlineChanged);
    wifiRow.onCompletedInterface(QStringLiteral("WifiDirect"), QStringLiteral("WifiDirect"));
    QCOMPARE(admin->wifiDirectDevice->statusInterface.data(), &wifiRow);
    QCOMPARE(online.count(), 1);
    QCOMPARE(online.at(0).at(0).toInt(), 0);
}

// The row that shows the Wi-Fi direct link shows who is on it.
void tst_O_ODataAdminLinks::wifiDirectRowShowsTheControllersAddress()
{
    const quint16 port = withWifiDirect();
    QVERIFY(port);
    O_ODeviceStatusInterface wifiRow;
    wifiRow.onCompletedInterface(QStringLiteral("WifiDirect"), QStringLiteral("WifiDirect"));
    QVERIFY(wifiRow.address.isEmpty());
    PlcSim controller;
    QVERIFY2(controller.connectTcp(port), qPrintable(controller.errorString()));
    WAIT_COMPARE(wifiRow.address, QStringLiteral("127.0.0.1"));
    // The same value read by property name, the way a QML binding gets it.
    QCOMPARE(wifiRow.property("address").toString(), QStringLiteral("127.0.0.1"));
    controller.close();
    // The address goes when the controller hangs up, so the row does not show a peer that has
    // left.
    WAIT_VERIFY(wifiRow.address.isEmpty());
}

// A holder that stops answering is freed, and the row that showed it says
// so until the next controller takes the link; a plain drop says nothing.
void tst_O_ODataAdminLinks::wifiDirectRowSaysAQuietHolderWasFreed()
{
    const quint16 port = withWifiDirect();
    QVERIFY(port);
    // A reference into the live link: the shorter times are set before the quiet controller dials
    // in, so they apply to its connection.
    O_OTcpAdmission::Identification& identification = admin->wifiDirectDevice->admission->identification;
    identification.releaseMs = 400;
    // The quiet holder never answers the recheck: its wait can be short.
    identification.recheckMs = 100;
    O_ODeviceStatusInterface wifiRow;
    wifiRow.onCompletedInterface(QStringLiteral("WifiDirect"), QStringLiteral("WifiDirect"));
    PlcSim quiet;
    QVERIFY2(quiet.connectTcp(port), qPrintable(quiet.errorString()));
    WAIT_COMPARE(wifiRow.address, QStringLiteral("127.0.0.1"));
    // Copied while the controller is still shown, since the expected release text is built from it
    // after the link has let go.
    const QString identity = wifiRow.identity;
    // The simulator stops answering but does not hang up, so the disconnect awaited next has to
    // come from the link's side.
    quiet.setSilent(-1);
    WAIT_VERIFY(!quiet.isTcpConnected());
    WAIT_COMPARE(wifiRow.property("released").toString(),
                 O_OTcpAdmission::releasedText(identity, QStringLiteral("127.0.0.1")));
    QVERIFY(wifiRow.address.isEmpty());

    PlcSim controller;
    QVERIFY2(controller.connectTcp(port), qPrintable(controller.errorString()));
    WAIT_COMPARE(wifiRow.address, QStringLiteral("127.0.0.1"));
    // The next controller to take the link clears the notice about the one before.
    QVERIFY(wifiRow.released.isEmpty());
    // An ordinary hang-up empties the address and leaves the notice empty, unlike the release
    // above.
    controller.close();
    WAIT_VERIFY(wifiRow.address.isEmpty());
    QVERIFY(wifiRow.released.isEmpty());
}

// The update the user clicked runs to its end at the controller through the
// handler's own firmware operation, although a smaller file was opened
// before the controller had taken the first packet.
void tst_O_ODataAdminLinks::firmwareOfTheClickReachesTheController()
{
    const quint16 port = withWifiDirect();
    QVERIFY(port);
    PlcSim controller;
    QVERIFY2(controller.connectTcp(port), qPrintable(controller.errorString()));
    WAIT_VERIFY(admin->wifiDirectOnline);
    admin->pointDevice(QStringLiteral("WifiDirect"));

    // Writes a counter that wraps at 253 and returns the file's path, or an empty string if
    // opening or writing fails. The condition covers the whole && expression, so both steps must
    // succeed. Leaving the lambda closes the file before it is opened as firmware.
    const auto firmwareFile = [this](const QString& name, int size) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i % 253);
        QFile file(home.documents() + QLatin1Char('/') + name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == size ? file.fileName() : QString();
    };
    admin->firmwareOpenFile(firmwareFile(QStringLiteral("clicked.bin"), 20000));
    const QList<QByteArray> clicked = admin->firmwarePackets;
    // 20000 bytes fill four payloads of 6144, the last one partly, and the leading packet makes 5.
    QCOMPARE(clicked.size(), 5);
    admin->firmwareWrite();
    // No event loop runs between the click and this open, so the posted update starts when the
    // list already holds the smaller file's single packet.
    admin->firmwareOpenFile(firmwareFile(QStringLiteral("later.bin"), 100));
    QCOMPARE(admin->firmwarePackets.size(), 1);

    WAIT_VERIFY(controller.firmwareFinished());
    QCOMPARE(controller.firmwarePayloads().size(), clicked.size());
    // Compares in sending order, leading packet included. mid(4, 6144) takes the payload out of a
    // packet, skipping the 4 bytes before it.
    for (int i = 0; i < clicked.size(); ++i)
        QCOMPARE(controller.firmwarePayloads().at(i), clicked.at(i).mid(4, 6144));
    // The progress count ends on the number of packets of the clicked file, not on the 1 of the
    // later one.
    QCOMPARE(admin->currentPack, 5);
}

// The Wi-Fi direct controller hangs up: the messages say it, and where this
// computer waits for it.
void tst_O_ODataAdminLinks::controllerGoingAwayIsSaid()
{
    const quint16 port = withWifiDirect();
    QVERIFY(port);
    QSignalSpy said(admin.get(), &O_OData::popUpMessage);
    PlcSim controller;
    QVERIFY2(controller.connectTcp(port), qPrintable(controller.errorString()));
    WAIT_VERIFY(admin->wifiDirectOnline);
    controller.close();
    WAIT_VERIFY(!admin->wifiDirectOnline);
    const QString line = QStringLiteral("The Wi-Fi direct controller has gone offline; waiting on TCP port %1 for it "
                                        "to dial in again")
                             .arg(port);
    // Connecting can bring messages of its own, so the newest one is checked again on each try
    // until it ends with the expected text. The isEmpty test comes first because last() needs an
    // element.
    WAIT_VERIFY(!said.isEmpty() && said.last().at(0).toString().endsWith(line));
}

void tst_O_ODataAdminLinks::offlineEntryClickSaysHowToReachIt_data()
{
    QTest::addColumn<QString>("comWay");
    QTest::addColumn<QString>("comName");
    // An empty text marks the online case, where the click must stay silent.
    QTest::addColumn<QString>("said"); // %1: the Wi-Fi direct port

    QTest::newRow("Wi-Fi direct, waiting") << O_ODeviceModel::WifiDirect << "WifiDirect"
        << "entry is offline: this computer waits on TCP port %1 for the controller to dial in over Wi-Fi direct";
    QTest::newRow("serial, port closed") << O_ODeviceModel::SerialPort << "/dev/ttyUSB9"
        << "entry is offline: its port /dev/ttyUSB9 is not open; \"Search Serial Port\" finds the controller again";
    // The data object has no cloud client in this test, so a 4G entry cannot be reached whatever
    // its name.
    QTest::newRow("4G") << O_ODeviceModel::_4G << "860000000000009"
        << "entry is not reached from this window: it has no cloud link";
    QTest::newRow("Wi-Fi direct, online") << O_ODeviceModel::WifiDirect << "WifiDirect" << QString();
}

// A click on a grey entry answers with why it is offline and how its
// controller is reached; an online one opens its monitor and says nothing.
void tst_O_ODataAdminLinks::offlineEntryClickSaysHowToReachIt()
{
    QFETCH(QString, comWay);
    QFETCH(QString, comName);
    QFETCH(QString, said);
    const quint16 port = withWifiDirect();
    QVERIFY(port);
    PlcSim controller;
    if (said.isEmpty()) {
        QVERIFY2(controller.connectTcp(port), qPrintable(controller.errorString()));
        WAIT_VERIFY(admin->wifiDirectOnline);
    }
    // The new entry goes to the end, so its index is the count before the insertion: 1, with the
    // row from initTestCase at 0. It is added after withWifiDirect has read the model and so plays
    // no part in making the link.
    const int row = devices->rowCount();
    devices->insertRowDevice(QString(), QString(), QString(), QString(), QString(), comWay, comName,
                             QStringLiteral("entry"), -1);
    QCOMPARE(devices->rowCount(), row + 1);
    // The model is shared by the whole run, and a failing check returns from the test early. The
    // guard takes the row out on that path too, and submitAll carries the removal to the table, so
    // the next data row starts from the same count.
    const auto dropRow = qScopeGuard([&] {
        devices->removeRows(row, 1);
        devices->submitAll();
    });
    QSignalSpy lines(admin.get(), &O_OData::popUpMessage);
    admin->listViewItemOnClicked(row);
    if (said.isEmpty()) {
        // The click answers within the call, so the lines are counted without waiting.
        QCOMPARE(lines.size(), 0);
    } else {
        QCOMPARE(lines.size(), 1);
        const QString line = lines.first().at(0).toString();
        // The port is known only at run time. Texts without the marker skip arg(), which would
        // warn about a missing place for its argument.
        if (said.contains(QLatin1String("%1")))
            said = said.arg(port);
        QVERIFY2(line.endsWith(said), qPrintable(line));
    }
}

QTEST_MAIN(tst_O_ODataAdminLinks)
#include "tst_o_odataadminlinks.moc"
