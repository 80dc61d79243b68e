/*
 * Runs PLC operations by name against a simulated controller over two links, loopback TCP and a
 * serial pseudo-terminal. Each test opens a LinkRig, which points the shared data object at the
 * handler of one link, then starts an operation and waits for messages, signals or the frames the
 * simulator has recorded. One data object serves the whole class, so the rig detaches itself at
 * the end of a test, and the tests themselves undo the table rows, passwords and polling they set
 * up.
 */
#include <QTest>
#include <QSignalSpy>

#include "EventWait.h"
#include "LegacyDataRig.h"
#include "O_OComAdmin.h"
#include "O_OCommandTableModel.h"
#include "O_ODeviceModel.h"
#include "O_OPLCWifiDirectDevice.h"
#include "O_OTaskTableModel.h"
#include "O_OSerialPortComAdmin.h"
#include "O_OSerialPortDevice.h"
#include "PlcSim.h"
#include "PtyPair.h"
#include "Tr.h"

#include <QHostAddress>
#include <QTcpServer>

#include <memory>

namespace {

using Kind = PlcSim::Kind;

// The controller behind a real link of the first generation, pointed at in
// the data object as the user points it: the Wi-Fi direct server on
// loopback, which the simulated controller dials, or a serial port on a
// pseudo-terminal.
struct LinkRig
{
    O_ODataAdmin* data = nullptr;
    PlcSim sim;
    PtyPair pair;
    // Owned here and null on Wi-Fi. The data object holds only a plain pointer to it, which must
    // be taken out before the port is destroyed.
    std::unique_ptr<O_OSerialPortDevice> port;
    // Borrowed from the Wi-Fi device or the serial port, and null until open() has got that far.
    O_OComAdmin* handler = nullptr;
    QString name;

    // Stops with false at the first step that fails. The data pointer is set first, so the
    // destructor can clean up after a half-finished open as well.
    bool open(O_ODataAdmin* admin, bool wifi)
    {
        data = admin;
        sim.setModel(QStringLiteral("PLC"));
        sim.setType(QStringLiteral("PLC-20x12"));
        sim.setVersion(QStringLiteral("5.4Y"));
        if (wifi) {
            data->createPLCWifiDirect();
            O_OPLCWifiDirectDevice* device = data->wifiDirectDevice;
            // The server was told to listen on port 0, so the system chose the port and it has to
            // be asked for.
            if (!device || !device->server || !sim.connectTcp(device->server->serverPort()))
                return false;
            // The server accepts the connection in the event loop, so a successful dial does not
            // yet mean that the device has its socket.
            if (!TestSupport::waitFor([device] { return device->socket != nullptr; }))
                return false;
            handler = device->handler;
            name = O_ODeviceModel::WifiDirect;
        } else {
            if (!pair.isOpen())
                return false;
            port = std::make_unique<O_OSerialPortDevice>();
            port->setPortName(pair.pathA());
            if (!port->open(QIODevice::ReadWrite) || !port->setBaudRate(115200))
                return false;
            port->init();
            if (!sim.openSerial(pair.pathB(), 115200))
                return false;
            handler = port->handler;
            name = pair.pathA();
            // The serial port is built here and not by the data object, so it must be entered
            // under the name that pointedDevices uses below.
            data->serialPortDevices.insert(name, port.get());
        }
        handler->uploadEndDelay = 20;
        handler->downloadStep = 5;
        // The simulator needs no rest between requests.
        handler->nextWriteDelay = 2;
        // Replaces the whole list, so that an operation goes to this one device.
        data->pointedDevices = {name};
        return true;
    }

    ~LinkRig()
    {
        // The next controller dials a server that has let this one go.
        sim.close();
        // The Wi-Fi device can be left from an earlier row even when this rig is serial; its
        // socket is then already null and the wait ends at once.
        if (data && data->wifiDirectDevice)
            QVERIFY2(TestSupport::waitFor([this] { return data->wifiDirectDevice->socket == nullptr; }),
                     "the controller kept its socket to the closed server");
        if (data) {
            // The name and the plain pointer go before the members are destroyed, so the data
            // object does not keep a port that no longer exists.
            data->pointedDevices.clear();
            data->serialPortDevices.remove(name);
        }
    }
};

// Compares only the end of the first argument, so whatever stands in front of a message does not
// matter. An empty spy gives false.
bool anyEndsWith(const QSignalSpy& spy, const QString& tail)
{
    for (const QList<QVariant>& call : spy) {
        if (call.at(0).toString().endsWith(tail))
            return true;
    }
    return false;
}

} // namespace

// The handler behind the links the data object reaches by name, run by the
// operation names of the older PLC page.
class tst_O_OComAdminLinks : public QObject
{
    Q_OBJECT
    LegacyDataRig legacy;
    // Borrowed from legacy, which keeps the object for the whole class; set in initTestCase().
    O_ODataAdmin* data = nullptr;

private slots:
    void initTestCase();
    void operationByName_data();
    void operationByName();
    void uploadOverTheLink_data();
    void uploadOverTheLink();
    void downloadOverTheLink_data();
    void downloadOverTheLink();
    void passwordRetryOverTheLink_data();
    void passwordRetryOverTheLink();
    void cvalRegistersFollowTheIdentifiedVersion_data();
    void cvalRegistersFollowTheIdentifiedVersion();
};

void tst_O_OComAdminLinks::initTestCase()
{
    QVERIFY2(legacy.start(), qPrintable(legacy.home.errorString()));
    data = legacy.data.get();
    // Has to be set before the first rig calls createPLCWifiDirect(). Loopback keeps the server
    // off the network, and port 0 lets the system pick a free one.
    data->wifiDirectListenAddress = QHostAddress::LocalHost;
    data->wifiDirectListenPort = 0;
}

void tst_O_OComAdminLinks::operationByName_data()
{
    QTest::addColumn<bool>("wifi");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("message");

    // Four operations on two links make eight rows, with the link in the row name to tell them
    // apart.
    for (const bool wifi : {true, false}) {
        const char* link = wifi ? "Wi-Fi direct: " : "serial: ";
        QTest::newRow(QByteArray(link).append("Detect Connection"))
            << wifi << "Detect Connection" << QString(Tr::instance()->online);
        QTest::newRow(QByteArray(link).append("Format")) << wifi << "Format" << "PLC format completed";
        QTest::newRow(QByteArray(link).append("Restart")) << wifi << "Restart" << "PLC reboot completed";
        QTest::newRow(QByteArray(link).append("CalibrationTime"))
            << wifi << "CalibrationTime" << QStringLiteral("Success Calibration Time");
    }
}

// The controller identifies first, then the operation runs.
void tst_O_OComAdminLinks::operationByName()
{
    QFETCH(bool, wifi);
    QFETCH(QString, operation);
    QFETCH(QString, message);
    LinkRig rig;
    QVERIFY(rig.open(data, wifi));
    // Attached before the operation starts, so that no message is missed.
    QSignalSpy said(data, &O_OData::popUpMessage);
    QCOMPARE(data->operationOfPLC(operation), QString());
    WAIT_VERIFY_WITHIN(anyEndsWith(said, message), 10000);
    // The message may come before the last request has left the queue, so this is a wait of its
    // own.
    WAIT_VERIFY(rig.handler->sendersList.isEmpty());
    QCOMPARE(rig.sim.frames().first().kind, Kind::Information);
    QCOMPARE(data->taskType, 67);
}

void tst_O_OComAdminLinks::uploadOverTheLink_data()
{
    QTest::addColumn<bool>("wifi");
    QTest::newRow("Wi-Fi direct: paced by OK") << true;
    QTest::newRow("serial: streamed") << false;
}

void tst_O_OComAdminLinks::uploadOverTheLink()
{
    QFETCH(bool, wifi);
    LinkRig rig;
    QVERIFY(rig.open(data, wifi));
    QSignalSpy shown(data, &O_ODataAdmin::setModelVisible);
    QCOMPARE(data->operationOfPLC(QStringLiteral("Upload Task")), QString());
    // A whole upload takes many exchanges, hence the 60 seconds; the single ForceRun frame is what
    // the test waits for.
    WAIT_COMPARE_WITHIN(rig.sim.frameCount(Kind::ForceRun), 1, 60000);
    WAIT_COMPARE(shown.size(), 67);
    // Checks both ways: OK frames must occur on Wi-Fi and must be absent on serial.
    QCOMPARE(rig.sim.frameCount(Kind::WifiOk) > 0, wifi);
    WAIT_VERIFY(rig.handler->sendersList.isEmpty());
}

void tst_O_OComAdminLinks::downloadOverTheLink_data()
{
    uploadOverTheLink_data();
}

void tst_O_OComAdminLinks::downloadOverTheLink()
{
    QFETCH(bool, wifi);
    LinkRig rig;
    QVERIFY(rig.open(data, wifi));
    O_OTaskTableModel* table = data->taskTables.value(7);
    QList<O_OTaskTableModel::Pair> rows{{QStringLiteral("Delay 00:00:01.00"), QString()},
                                        {O_OCommandTableModel::attributeTypeEnumToString(O_OCommandTableModel::End),
                                         QString()}};
    // Task 7 gets a short program of one delay and the End row, so the download has something
    // small to write.
    table->fileToCentral(rows, true);
    // Download Current names no task itself, so the index has to be set before the operation
    // starts.
    data->set_taskIndex(7);
    QSignalSpy said(data, &O_OData::popUpMessage);
    QCOMPARE(data->operationOfPLC(QStringLiteral("Download Current")), QString());
    WAIT_VERIFY_WITHIN(anyEndsWith(said, QStringLiteral("Successful write Task:07")), 10000);
    // Needs no wait: the spy has kept the messages, and this one belongs to the writing that has
    // just succeeded.
    QVERIFY(anyEndsWith(said, QStringLiteral("Writing Task:07")));
    QCOMPARE(quint8(rig.sim.image(7).at(15)), quint8(7));
    // The table belongs to the shared data object, so the rows are removed for the tests that
    // follow.
    table->clearExcludeEnd();
}

void tst_O_OComAdminLinks::passwordRetryOverTheLink_data()
{
    uploadOverTheLink_data();
}

// The first refusal is answered with the stored password, without a word.
void tst_O_OComAdminLinks::passwordRetryOverTheLink()
{
    QFETCH(bool, wifi);
    LinkRig rig;
    QVERIFY(rig.open(data, wifi));
    rig.sim.setPassword(PlcSim::passwordArea(QStringLiteral("123456"), QStringLiteral("654321")));
    // The same twelve bytes, written as hex text, are the key of the password row below; if the
    // two differed, the stored password would not be found.
    rig.sim.setIdentifier(QByteArray::fromHex("016EEEDED5894FFA98B19D3E"));
    legacy.passwords->insertRow(QStringLiteral("016EEEDED5894FFA98B19D3E"), QStringLiteral("123456"),
                                QStringLiteral("654321"));
    QSignalSpy asked(legacy.passwords.get(), &O_OPlcPasswordModel::qmlInputPassword);
    QCOMPARE(data->operationOfPLC(QStringLiteral("Format")), QString());
    WAIT_COMPARE_WITHIN(rig.sim.formatCount(), 1, 10000);
    // Two Format frames for one format done: the first was refused, the second carried the
    // password.
    QCOMPARE(rig.sim.frameCount(Kind::Format), 2);
    QCOMPARE(asked.size(), 0);
    legacy.passwords->deleteRow(QStringLiteral("016EEEDED5894FFA98B19D3E"));
}

void tst_O_OComAdminLinks::cvalRegistersFollowTheIdentifiedVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("firstRegister");

    QTest::newRow("4.4: 16-bit values from 350") << "4.4" << 350;
    QTest::newRow("5.4: 32-bit values from 600") << "5.4" << 600;
}

// The monitor's Cval poll takes its registers from what this controller
// said of itself, not from a version never set.
void tst_O_OComAdminLinks::cvalRegistersFollowTheIdentifiedVersion()
{
    QFETCH(QString, version);
    QFETCH(int, firstRegister);
    LinkRig rig;
    QVERIFY(rig.open(data, false));
    // Replaces the version set in open(). It must happen before Detect Connection, which makes the
    // controller identify itself.
    rig.sim.setVersion(version);
    QSignalSpy online(rig.handler, &O_OComAdminBase::deviceOnline);
    data->operationOfPLC(QStringLiteral("Detect Connection"));
    WAIT_COMPARE(online.size(), 1);
    data->currentAdministrator = rig.handler;
    // Drops the frames of the identification, so the first Modbus frame found below comes from the
    // poll.
    rig.sim.clearFrames();
    data->qmlSwitchSender(0, O_OComAdminBase::GetCvalRegister);
    WAIT_VERIFY(rig.sim.frameCount(Kind::Modbus) > 0);
    const QByteArray read = rig.sim.frames(Kind::Modbus).first().bytes;
    QCOMPARE(quint8(read.at(1)), quint8(0x03));
    // The register stands high byte first: 350 is 01 5E, and 1 * 256 + 94 gives 350 again. The
    // casts keep bytes from 80 up from turning negative.
    QCOMPARE((quint8(read.at(2)) << 8) | quint8(read.at(3)), firstRegister);
    // Polling is ended and the queue cleared before the pointer is reset, as the rig is about to
    // destroy the port this handler came from.
    data->qmlSwitchSender(0, -1);
    data->senderClear();
    data->currentAdministrator = nullptr;
}

// Supplies the application object whose event loop drives the sockets, the serial port and the
// waits.
QTEST_MAIN(tst_O_OComAdminLinks)
#include "tst_o_ocomadminlinks.moc"
