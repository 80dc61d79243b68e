/*
 * Follows Kv::createModbusCOM from its text arguments to a device that polls over a serial line. A
 * PtyPair takes the place of the cable: the device opens end A while a ModbusSim answers on end B,
 * and polled bits come back through received03Bit. A device counts as linked when it holds a
 * priorityGroup from the shared O_OComCreator. Other tests check how port names are normalised and
 * what is reported when a port will not open.
 */
#include <QTest>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QQuickItem>

#include <QtQuickTemplates2/private/qquicktextarea_p.h>

#include "Application.h"
#include "KTry.h"
#include "Kv.h"
#include "ModbusSim.h"
#include "O_OComCreator.h"
#include "O_ODeviceUi.h"
#include "O_OSerialPort.h"
#include "PriorityGroup.h"
#include "PtyPair.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"

namespace {

QString bottomText()
{
    return app->bottomText ? app->bottomText->text() : QString();
}

} // namespace

// The registry's older serial Modbus device with the real application
// object, the older port manager and a simulator on a pty.
class tst_KvModbusCom : public QObject
{
    Q_OBJECT
    TempDocuments home;
    // What a port scan finds. The lister set in initTestCase reads this member at each call, so a
    // test can change it after the lister is installed.
    QStringList ports;

private slots:
    void initTestCase();
    void init();
    void deviceLinksOnItsPortAndPolls_data();
    void deviceLinksOnItsPortAndPolls();
    void portNames_data();
    void portNames();
    void portThatWillNotOpenIsReportedInTheBottomWindow();
};

void tst_KvModbusCom::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    new Application(nullptr);
    QVERIFY(app);
    O_OComCreator::instance()->setPortLister([this] { return ports; });
}

// The port manager is a singleton, so ports opened by one test would still be there for the next.
// The list is cleared after the deletion because it would otherwise keep dangling pointers.
void tst_KvModbusCom::init()
{
    ports.clear();
    O_OComCreator* creator = O_OComCreator::instance();
    qDeleteAll(creator->comAdmins);
    creator->comAdmins.clear();
}

void tst_KvModbusCom::deviceLinksOnItsPortAndPolls_data()
{
    QTest::addColumn<bool>("listed");
    QTest::newRow("port the system lists") << true;
    // A pseudo-terminal, or a port typed as its path, is had by the name
    // typed: no scan ever lists it.
    QTest::newRow("typed path the system does not list") << false;
}

void tst_KvModbusCom::deviceLinksOnItsPortAndPolls()
{
    QFETCH(bool, listed);
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    ModbusSim sim;
    QVERIFY2(sim.openSerial(pty.pathB(), 9600), qPrintable(sim.errorString()));
    // Sets register 12 to 1, so its lowest bit, the first one the device reports below, is true.
    sim.setHoldingRegister(12, 1);
    if (listed)
        ports = QStringList{pty.pathA()};

    // Parent of both devices made here. It is declared after the simulator and the pty, so it is
    // destroyed before them and takes the devices along while the line still exists.
    QObject page;
    QObject* made = Kv::instance()->createModbusCOM(pty.pathA(), QStringLiteral("9600"), QStringLiteral("8"),
                                                    QStringLiteral("N"), QStringLiteral("1"), &page);
    auto* device = qobject_cast<O_ODeviceUi*>(made);
    QVERIFY(device);
    QCOMPARE(device->parent(), &page);
    QCOMPARE(device->communicationMode, O_ODeviceBase::SerialPortPoint);
    QCOMPARE(device->serialPort->pointBaudRate, 9600);
    // The port is opened by its name at once; a later scan keeps it.
    KTRY_VERIFY(device->priorityGroup);
    O_OComCreator::instance()->getSerialPort();
    QVERIFY(O_OComCreator::instance()->record(pty.pathA()));
    QVERIFY(device->priorityGroup);

    QObject lamp;
    QSignalSpy bits(device, &O_ODeviceUi::received03Bit);
    QVERIFY(QMetaObject::invokeMethod(device, "bind03Bit", Q_ARG(QObject*, &lamp), Q_ARG(ushort, 12),
                                      Q_ARG(ushort, 1)));
    KTRY_VERIFY_WITH_TIMEOUT(!bits.isEmpty(), 5000);
    QCOMPARE(bits.at(0).at(0).value<QObject*>(), &lamp);
    QCOMPARE(bits.at(0).at(3).value<QList<bool>>().value(0), true);

    // A second device on the known port links at once, without a scan.
    QObject* second = Kv::instance()->createModbusCOM(pty.pathA(), QStringLiteral("9600"), QStringLiteral("8"),
                                                      QStringLiteral("N"), QStringLiteral("1"), &page);
    // The same pointer, not just an equal port: both devices share one group.
    QCOMPARE(qobject_cast<O_ODeviceUi*>(second)->priorityGroup, device->priorityGroup);
}

// A bare number gets the COM prefix and a small "com" becomes capital, while paths and tty names
// stay as typed. Text that names no port gives an empty name.
void tst_KvModbusCom::portNames_data()
{
    QTest::addColumn<QString>("com");
    QTest::addColumn<QString>("port");
    QTest::newRow("number") << "3" << "COM3";
    QTest::newRow("COM name") << "COM3" << "COM3";
    QTest::newRow("lower-case com") << "com3" << "COM3";
    QTest::newRow("pty path") << "/dev/pts/9" << "/dev/pts/9";
    QTest::newRow("Linux name") << "ttyUSB0" << "ttyUSB0";
    QTest::newRow("no port name") << "" << "";
    QTest::newRow("not a port") << "pump" << "";
}

void tst_KvModbusCom::portNames()
{
    QFETCH(QString, com);
    QFETCH(QString, port);
    QObject page;
    auto* device = qobject_cast<O_ODeviceUi*>(Kv::instance()->createModbusCOM(
        com, QStringLiteral("115200"), QStringLiteral("8"), QStringLiteral("E"), QStringLiteral("1"), &page));
    QVERIFY(device);
    QCOMPARE(device->serialPort->pointCom, port);
    // A refused name is reported with the text as typed. An accepted one also shows that parity
    // "E" became 2, the value of QSerialPort::EvenParity.
    if (port.isEmpty())
        KTRY_VERIFY(bottomText().endsWith(QStringLiteral("COM name does not match:") + com));
    else
        QCOMPARE(device->serialPort->pointParity, 2);
}

void tst_KvModbusCom::portThatWillNotOpenIsReportedInTheBottomWindow()
{
    const QString gone = QStringLiteral("/dev/pts/not-there");
    // The device centre's page of a device: its card says the port too.
    const QString card = QStringLiteral("card of the typed port");
    QQuickItem page;
    // The device is given this child and not the registered page itself, so the failure has to
    // find its card through the parent.
    QObject panel(&page);
    Kv* kv = Kv::instance();
    kv->uiItems.insert(card, &page);
    // The page lives on this stack frame, so the registry must forget it before it is destroyed.
    // The guard is declared later and therefore runs first, also when a check returns early.
    const auto forget = qScopeGuard([kv, card] {
        kv->uiItems.remove(card);
        kv->deviceFailures.remove(card);
    });
    auto* device = qobject_cast<O_ODeviceUi*>(kv->createModbusCOM(
        gone, QStringLiteral("115200"), QStringLiteral("8"), QStringLiteral("N"), QStringLiteral("1"), &panel));
    KTRY_VERIFY(bottomText().contains(QStringLiteral("Serial port cannot be opened:") + gone));
    QVERIFY(!device->priorityGroup);
    QVERIFY2(kv->deviceFailures.value(card).startsWith(QStringLiteral("the port cannot be opened: ")),
             qPrintable(kv->deviceFailures.value(card)));
}

QTEST_MAIN(tst_KvModbusCom)
#include "tst_kvmodbuscom.moc"
