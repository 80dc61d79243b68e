#include <QTest>
#include <QSignalSpy>

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickcontainer_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

#include "Application.h"
#include "FastAnimations.h"
#include "KTry.h"
#include "Kv.h"
#include "LineWhole.h"
#include "MainItem.h"
#include "ModbusSim.h"
#include "O_OBlockingCall.h"
#include "O_OSerialPortCreator.h"
#include "O_OThread.h"
#include "PtyPair.h"
#include "PageDevice.h"
#include "PageDeviceItem.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "ScreenGrab.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "BusyPort.h"

namespace {

// Each wait ends at its condition; the bound only decides when a machine
// that runs many screens at once has given up.
constexpr int linkWaitMs = 20000;

bool saveGrab(QQuickWindow* window, const QString& name)
{
    return TestSupport::saveScreenImage(window->grabWindow(), QStringLiteral(KORVANE_SCREEN_DIR), name);
}

QColor portrait(int row)
{
    QQuickItem* item = app->pageDevice->listView->itemAtIndex(row);
    PageDeviceItem* card = item ? item->findChild<PageDeviceItem*>() : nullptr;
    return card && card->headPortrait ? card->headPortrait->color() : QColor();
}

QString cardLine(int row)
{
    QQuickItem* item = app->pageDevice->listView->itemAtIndex(row);
    PageDeviceItem* card = item ? item->findChild<PageDeviceItem*>() : nullptr;
    return card && card->comName ? card->comName->text() : QString();
}

void add(const QList<QPair<QString, QString>>& fields)
{
    for (const auto& field : fields)
        Kv::instance()->addProperty(field.first, field.second);
    Kv::instance()->refreshDeviceInfo();
}

} // namespace

// The device centre on a real X server, grabbed for a person to look at:
// five cards, one of them online, one naming the WiFi-direct controller on
// its link, one saying that its port is taken, and the add dialog over them.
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
    // The add dialog fades in: the grab waits for it to be open, not for
    // its transition's length.
    TestSupport::speedUpAnimations();
    // The serial creator in worker thread 0, as the program starts it, seeing
    // only the simulator's line; the WiFi-direct page on loopback.
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    creator->moveToThread(O_OThread::i(0));
    const QString line = pty.pathA();
    O_OBlockingCall::run(creator, [creator, line] {
        creator->setPortLister([line] { return QList<O_OSerialPortCreator::PortEntry>{{line, "pty"}}; });
        creator->init();
    });
    // Port 0: the system gives the page's listener a port no other process
    // holds. A port found free and closed again could be taken by another
    // test before the page listens, or the page could take one that another
    // test is about to listen on.
    Kv::instance()->wifiDirectAddress = QStringLiteral("127.0.0.1");
    Kv::instance()->wifiDirectPort = 0;
    // The presence read, every second in the program: the grab waits for
    // its answer, not for its period.
    Kv::instance()->presencePeriodMs = 100;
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
    KTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, linkWaitMs);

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
    // The window starts on the PLC tab: its device centre tab chosen, every
    // page connects and polls its device, and the cards are what is grabbed.
    QVERIFY(!Kv::instance()->dvCenterVisible);
    auto* tabs = qobject_cast<QQuickContainer*>(app->mainItem->tabBar);
    QVERIFY(tabs);
    tabs->setCurrentIndex(0);
    KTRY_VERIFY_WITH_TIMEOUT(Kv::instance()->dvCenterVisible, linkWaitMs);
    Kv::instance()->setDeviceText(QStringLiteral("1"), QStringLiteral("-71"));
    QQuickItem* boiler = Kv::instance()->uiItems.value(QStringLiteral("0"));
    QVERIFY(boiler);
    KTRY_VERIFY_WITH_TIMEOUT(boiler->property("realConnected").toBool(), linkWaitMs);
    KTRY_VERIFY_WITH_TIMEOUT(plc.requestCount() > 0, linkWaitMs);
    // The conveyor's controller dials its page from its own address; its
    // card names it.
    QQuickItem* conveyor = Kv::instance()->uiItems.value(QStringLiteral("2"));
    QVERIFY(conveyor);
    QObject* server = conveyor->property("tcpServer").value<QObject*>();
    QVERIFY(server);
    ushort port = 0;
    KTRY_VERIFY_WITH_TIMEOUT((QMetaObject::invokeMethod(server, "serverPort", Q_RETURN_ARG(ushort, port)), port != 0),
                             linkWaitMs);
    ModbusSim conveyorPlc;
    conveyorPlc.setIdentification("Model:PLC\r\nType:PLC-20x12\r\nVer:5.7Y\r\nID:0123456789AB\r\n");
    conveyorPlc.connectTcp(QStringLiteral("127.0.0.1"), port, QHostAddress(QStringLiteral("127.0.0.6")));
    KTRY_COMPARE_WITH_TIMEOUT(cardLine(2), QStringLiteral("PLC_WiFiDirect · PLC PLC-20x12 5.7Y · 127.0.0.6"),
                              linkWaitMs);
    // A second WiFi-direct device whose port another program holds: its
    // card's line says why no controller can dial in, whole and inside the
    // card.
    TestSupport::BusyPort busy(TestSupport::BusyPort::retryNeverMs, QHostAddress(QStringLiteral("127.0.0.1")));
    QVERIFY(busy.held());
    Kv::instance()->wifiDirectPort = busy.port();
    add({{"deviceTpye", "PLC_WifiDirect"}, {"uiPath", ":/PLC_WiFi.qml"}, {"ModbusAddress", "01"},
         {"postscript", "Dryer (port taken)"}});
    const int dryer = Kv::instance()->deviceInfos.size() - 1;
    KTRY_VERIFY2_WITH_TIMEOUT(cardLine(dryer).contains(QStringLiteral("Failed to listen")), qPrintable(cardLine(dryer)),
                              linkWaitMs);
    QVERIFY(cardLine(dryer).contains(QString::number(busy.port())));
    Kv::instance()->wifiDirectPort = 0;
    {
        QQuickItem* item = app->pageDevice->listView->itemAtIndex(dryer);
        PageDeviceItem* card = item ? item->findChild<PageDeviceItem*>() : nullptr;
        QVERIFY(card && card->comName && card->signalIntensity);
        TestSupport::verifyLineWhole(card->comName, card->root, linkWaitMs);
        if (QTest::currentTestFailed())
            return;
        // The square keeps to its own: nothing of the failure is in it.
        QCOMPARE(card->signalIntensity->text(), QString());
    }
    // The card turns green a moment after the answer: grabbed once it has.
    KTRY_COMPARE_WITH_TIMEOUT(portrait(0), QColor(0, 192, 0), linkWaitMs);
    QVERIFY(saveGrab(app->mainWindow, QStringLiteral("devicecentre-cards.png")));

    KTRY_VERIFY_WITH_TIMEOUT(app->pageDevice->dialog, linkWaitMs);
    app->pageDevice->dialog->open();
    KTRY_VERIFY_WITH_TIMEOUT(app->pageDevice->dialog->isOpened(), linkWaitMs);
    QVERIFY(saveGrab(app->mainWindow, QStringLiteral("devicecentre-adddialog.png")));

    // The worker threads stop here, as the program stops them when it is
    // about to quit: the line and its simulator go at the end of this
    // function, and a worker left running would handle the hung-up line
    // while the application is taken down around it.
    O_OThread::quitAll();
}

QTEST_MAIN(tst_DeviceCentreScreen)
#include "tst_devicecentrescreen.moc"
