#include <QTest>
#include <QSignalSpy>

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
    QStringList ports;

private slots:
    void initTestCase();
    void init();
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

void tst_KvModbusCom::init()
{
    ports.clear();
    O_OComCreator* creator = O_OComCreator::instance();
    qDeleteAll(creator->comAdmins);
    creator->comAdmins.clear();
}

void tst_KvModbusCom::deviceLinksOnItsPortAndPolls()
{
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    ModbusSim sim;
    QVERIFY2(sim.openSerial(pty.pathB(), 9600), qPrintable(sim.errorString()));
    sim.setHoldingRegister(12, 1);
    ports = QStringList{pty.pathA()};

    QObject page;
    QObject* made = Kv::instance()->createModbusCOM(pty.pathA(), QStringLiteral("9600"), QStringLiteral("8"),
                                                    QStringLiteral("N"), QStringLiteral("1"), &page);
    auto* device = qobject_cast<O_ODeviceUi*>(made);
    QVERIFY(device);
    QCOMPARE(device->parent(), &page);
    QCOMPARE(device->communicationMode, O_ODeviceBase::SerialPortPoint);
    QCOMPARE(device->serialPort->pointBaudRate, 9600);
    // An unknown port is found by a scan; the device links on its announcement.
    KTRY_VERIFY(device->priorityGroup);
    KTRY_VERIFY(bottomText().contains(QStringLiteral("Port detected:") + pty.pathA()));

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
    QCOMPARE(qobject_cast<O_ODeviceUi*>(second)->priorityGroup, device->priorityGroup);
}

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
    if (port.isEmpty())
        KTRY_VERIFY(bottomText().endsWith(QStringLiteral("COM name does not match:") + com));
    else
        QCOMPARE(device->serialPort->pointParity, 2);
}

void tst_KvModbusCom::portThatWillNotOpenIsReportedInTheBottomWindow()
{
    const QString gone = QStringLiteral("/dev/pts/not-there");
    ports = QStringList{gone};
    QObject page;
    auto* device = qobject_cast<O_ODeviceUi*>(Kv::instance()->createModbusCOM(
        gone, QStringLiteral("115200"), QStringLiteral("8"), QStringLiteral("N"), QStringLiteral("1"), &page));
    KTRY_VERIFY(bottomText().contains(QStringLiteral("Serial port cannot be opened:") + gone));
    QVERIFY(!device->priorityGroup);
}

QTEST_MAIN(tst_KvModbusCom)
#include "tst_kvmodbuscom.moc"
