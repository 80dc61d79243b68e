#include <QTest>
#include <QSignalSpy>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QtQuickTemplates2/private/qquickdialog_p.h>

#include "Application.h"
#include "Kv.h"
#include "ModbusSim.h"
#include "O_OSerialPortCreator.h"
#include "O_OThread.h"
#include "PtyPair.h"
#include "PageDevice.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"

namespace {

// Each wait ends at its condition; the bound only decides when a machine
// that runs many screens at once has given up.
constexpr int linkWaitMs = 20000;

bool saveGrab(QQuickWindow* window, const QString& name)
{
    const QImage image = window->grabWindow();
    if (image.isNull())
        return false;
    QDir().mkpath(QStringLiteral(KORVANE_SCREEN_DIR));
    return image.save(QDir(QStringLiteral(KORVANE_SCREEN_DIR)).filePath(name));
}

void add(const QList<QPair<QString, QString>>& fields)
{
    for (const auto& field : fields)
        Kv::instance()->addProperty(field.first, field.second);
    Kv::instance()->refreshDeviceInfo();
}

} // namespace

// The device centre on a real X server, grabbed for a person to look at:
// four cards, one of them online, and the add dialog over them.
class tst_DeviceCentreScreen : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void fourCardsAndTheAddDialog();
};

void tst_DeviceCentreScreen::fourCardsAndTheAddDialog()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    // The serial creator in worker thread 0, as the program starts it, seeing
    // only the simulator's line; the WiFi-direct page on loopback.
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    creator->moveToThread(O_OThread::i(0));
    const QString line = pty.pathA();
    QMetaObject::invokeMethod(
        creator,
        [creator, line] {
            creator->setPortLister([line] { return QList<O_OSerialPortCreator::PortEntry>{{line, "pty"}}; });
            creator->init();
        },
        Qt::BlockingQueuedConnection);
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        Kv::instance()->wifiDirectAddress = QStringLiteral("127.0.0.1");
        Kv::instance()->wifiDirectPort = probe.serverPort();
    }
    ModbusSim plc;
    QVERIFY2(plc.openSerial(pty.pathB(), 115200), qPrintable(plc.errorString()));

    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    {
        QFile list(Kv::filePath());
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("{}\n");
    }
    QSignalSpy loaded(Kv::instance(), &Kv::deviceInfosChanged);
    // The list at once: the delay keeps the program's first frame quick,
    // the tests wait for the load itself.
    Application::setDeviceListDelay(0);
    new Application(nullptr);
    QVERIFY(app && app->pageDevice);
    QVERIFY(QTest::qWaitForWindowExposed(app->mainWindow, linkWaitMs));
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, linkWaitMs);

    // The program's own pages; the first answers its simulator.
    add({{"uiPath", ":/PLC_SerialPort.qml"}, {"COM", line}, {"baudRate", "115200"}, {"dataBit", "8"},
         {"parityBit", "N"}, {"stopBit", "1"}, {"ModbusAddress", "01"}, {"postscript", "Boiler room"}});
    add({{"uiPath", ":/PLC_4G.qml"}, {"IMEI", "861234567890123"}, {"password", ""}, {"ModbusAddress", "01"},
         {"postscript", "Pump station"}});
    add({{"deviceTpye", "PLC_WifiDirect"}, {"uiPath", ":/PLC_WiFi.qml"}, {"ModbusAddress", "01"},
         {"postscript", "Conveyor (WiFi direct)"}});
    add({{"uiPath", ":/PLC_SerialPort.qml"}, {"COM", "/dev/ttyUSB0"}, {"baudRate", "9600"}, {"dataBit", "8"},
         {"parityBit", "E"}, {"stopBit", "1"}, {"ModbusAddress", "01"}, {"postscript", "Packing line"}});
    QCOMPARE(Kv::instance()->deviceInfos.size(), 4);
    // The device centre shown anew: every page connects and polls its device.
    Kv::instance()->set_dvCenterVisible(false);
    Kv::instance()->set_dvCenterVisible(true);
    Kv::instance()->setDeviceText(QStringLiteral("1"), QStringLiteral("-71"));
    QQuickItem* boiler = Kv::instance()->uiItems.value(QStringLiteral("0"));
    QVERIFY(boiler);
    QTRY_VERIFY_WITH_TIMEOUT(boiler->property("realConnected").toBool(), linkWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(plc.requestCount() > 0, linkWaitMs);
    QTest::qWait(PageDevice::colourDelayMs + 200);
    QVERIFY(saveGrab(app->mainWindow, QStringLiteral("devicecentre-cards.png")));

    QTRY_VERIFY_WITH_TIMEOUT(app->pageDevice->dialog, linkWaitMs);
    app->pageDevice->dialog->open();
    QTRY_VERIFY_WITH_TIMEOUT(app->pageDevice->dialog->isOpened(), linkWaitMs);
    QVERIFY(saveGrab(app->mainWindow, QStringLiteral("devicecentre-adddialog.png")));
}

QTEST_MAIN(tst_DeviceCentreScreen)
#include "tst_devicecentrescreen.moc"
