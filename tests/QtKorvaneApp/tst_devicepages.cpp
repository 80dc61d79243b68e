#include <QtQuickTemplates2/private/qquickcontainer_p.h>
#include <QTest>
#include <QtQuick/private/qquicktext_p.h>
#include <QSignalSpy>

#include <QJsonObject>
#include <QPointer>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTcpServer>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>
#include <QtQml/qqml.h>

#include <algorithm>
#include <memory>

#include "BusyPort.h"
#include "Application.h"
#include "EventWait.h"
#include "KTry.h"
#include "Kv.h"
#include "LineWhole.h"
#include "MainItem.h"
#include "ModbusRig.h"
#include "ModbusSim.h"
#include "MosquittoBroker.h"
#include "Mqtt4GModuleSim.h"
#include "O_OComAdminPlus.h"
#include "O_ODevice.h"
#include "O_ODeviceQml.h"
#include "O_OKvMqttClient2.h"
#include "O_OListenRetry.h"
#include "O_OMqttCloud.h"
#include "O_OMqttReconnection.h"
#include "O_OPLCRegisterPanel.h"
#include "O_OSerialPortCreator.h"
#include "O_OSerialPortCreatorQml.h"
#include "O_OTcpSocket.h"
#include "O_OTcpSocketQml.h"
#include "O_OThread.h"
#include "PageDevice.h"
#include "PageDeviceItem.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "TestSupport.h"
#include "ThreadCall.h"
#include "WaitLimit.h"

namespace {

using TestSupport::MosquittoBroker;

// A wait ends as soon as its condition holds; the bound only has to cover a
// page built and linked on two cores shared with other work (9 s seen).
constexpr int linkTimeout = 20000;
// The register panels' reads on a cadence of their own. At the program's
// 1 s they share the presence poll's group, which sends one request of the
// group per period in turn: the presence read would go every third second.
constexpr int panelPollMs = 5000;
// The pages' presence read, every second in the program: the cases wait for
// its answer, not for its period.
constexpr int presencePeriodMs = 100;
// The card's colour follows a change after 200 ms in the program
// (tst_pagedevice holds that); here the cases wait for the colour itself.
constexpr int colourDelayMs = 10;
const QColor onlineColour(0, 192, 0);
const QColor offlineColour(128, 128, 128);

using TestSupport::inWorker0;

// A WiFi-direct page's server listens for its controller.
bool wifiPageListens(QQuickItem* document)
{
    QObject* server = document->property("tcpServer").value<QObject*>();
    bool listening = false;
    return server && QMetaObject::invokeMethod(server, "isListening", Q_RETURN_ARG(bool, listening)) && listening;
}

QString bottomText()
{
    return app->bottomText ? app->bottomText->text() : QString();
}

QColor portrait(int row)
{
    QQuickItem* item = app->pageDevice->listView->itemAtIndex(row);
    PageDeviceItem* card = item ? item->findChild<PageDeviceItem*>() : nullptr;
    return card && card->headPortrait ? card->headPortrait->color() : QColor();
}

QString add(const QList<QPair<QString, QString>>& fields)
{
    Kv* kv = Kv::instance();
    const QString key = Kv::nextKey(kv->deviceInfos.keys());
    for (const auto& field : fields)
        kv->addProperty(field.first, field.second);
    kv->refreshDeviceInfo();
    return key;
}

QQuickItem* page(const QString& key)
{
    return Kv::instance()->uiItems.value(key);
}

// The device object of the left panel: the document's own `dv0`, or, in the
// serial document, its panels'.
QObject* leftDevice(QQuickItem* document)
{
    if (!document)
        return nullptr;
    const QVariant own = document->property("dv0");
    if (own.isValid())
        return own.value<QObject*>();
    for (QQuickItem* child : document->childItems()) {
        const QVariant panels = child->property("dv0");
        if (panels.isValid())
            return panels.value<QObject*>();
    }
    return nullptr;
}

QObject* rightDevice(QQuickItem* document)
{
    const QVariant own = document->property("dv1");
    if (own.isValid())
        return own.value<QObject*>();
    for (QQuickItem* child : document->childItems()) {
        const QVariant panels = child->property("dv1");
        if (panels.isValid())
            return panels.value<QObject*>();
    }
    return nullptr;
}

O_ODevice* behind(QObject* face)
{
    auto* qml = qobject_cast<O_ODeviceQml*>(face);
    return qml ? qml->device.data() : nullptr;
}

bool isLinked(QObject* face)
{
    O_ODevice* device = behind(face);
    return device && inWorker0<bool>([device] { return device->comAdminPlus != nullptr; });
}

bool realConnected(QQuickItem* document)
{
    return document && document->property("realConnected").toBool();
}

// What a register panel does with the device it is given: a read now and then.
void panelRead(QObject* face, const QString& note)
{
    QMetaObject::invokeMethod(face, "bind03UShort", Q_ARG(QString, note), Q_ARG(ushort, 0), Q_ARG(ushort, 2),
                              Q_ARG(int, 200), Q_ARG(int, 1000), Q_ARG(int, 0));
}

QList<O_ODevice*> socketDevices(QObject* socketFace)
{
    auto* face = qobject_cast<O_OTcpSocketQml*>(socketFace);
    if (!face)
        return {};
    O_OTcpSocket* socket = face->tcpSocket;
    return inWorker0<QList<O_ODevice*>>([socket] { return socket->devices; });
}

} // namespace

// Every kind of device page over its real link, against the simulators of
// the far end: the serial creator on a pseudo-terminal, the cloud client on
// a real broker, the page's own listener on loopback.
class tst_DevicePages : public QObject
{
    Q_OBJECT
    TempDocuments home;
    MosquittoBroker broker;

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void comNameIsTheCreatorsName_data();
    void comNameIsTheCreatorsName();
    void serialOnlineOnPresenceAnswers_data();
    void serialOnlineOnPresenceAnswers();
    void serialPortTypedAsPath_data();
    void serialPortTypedAsPath();
    void fourGBoundAtLoadPolledWhenShown();
    void fourGShortImeiIsRefused();
    void routerKeepsPolling();
    void wifiDirectAttachesOnlyWhileTheCentreShows();
    void wifiDirectBusyPortIsReported_data();
    void wifiDirectBusyPortIsReported();
    void wifiDirectCardNamesTheControllerOnItsLink();

private:
    void offerPorts(const QStringList& paths);
};

void tst_DevicePages::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    QVERIFY2(broker.start(), qPrintable(broker.errorString()));
    O_OMqttReconnection::setInterval(50);
    O_OPLCRegisterPanel::setPollIntervalMs(panelPollMs);
    Kv::instance()->presencePeriodMs = presencePeriodMs;
    PageDevice::setColourDelayMs(colourDelayMs);
    O_OMqttCloud::setBroker(broker.host(), broker.port());
    Kv::instance()->wifiDirectAddress = QStringLiteral("127.0.0.1");
    Kv::instance()->wifiDirectPort = TestSupport::freeLoopbackPort();
    // The serial creator works in worker thread 0, as the program starts it.
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    creator->moveToThread(O_OThread::i(0));
    // Its scans see only the test's pseudo-terminals, never the machine's ports.
    offerPorts({});
    inWorker0([creator] { creator->init(); });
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
    QVERIFY(app && app->mainItem && app->pageDevice);
    // The window starts on the PLC tab: these tests look at the device centre.
    if (auto* bar = qobject_cast<QQuickContainer*>(app->mainItem->tabBar))
        bar->setCurrentIndex(0);
    WAIT_COMPARE_WITHIN(loaded.count(), 1, Application::deviceListDelayMs + 2000);
}

void tst_DevicePages::init()
{
    Kv* kv = Kv::instance();
    kv->set_dvCenterVisible(false);
    const QList<QPointer<QQuickItem>> pages = kv->uiItems.values();
    while (!kv->deviceInfos.isEmpty())
        kv->removeDevice(0);
    // The pages of the removed devices go with their links before the next
    // test: these pages and those a case removed itself at their deferred
    // deletion, then what they left to worker thread 0, then its answers.
    QVERIFY(QTest::qWaitFor([&pages] {
        return std::all_of(pages.cbegin(), pages.cend(), [](const QPointer<QQuickItem>& page) { return page.isNull(); });
    }, linkTimeout));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    inWorker0([] {});
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app->bottomText->clear();
}

void tst_DevicePages::cleanupTestCase()
{
    Kv* kv = Kv::instance();
    while (!kv->deviceInfos.isEmpty())
        kv->removeDevice(0);
}

void tst_DevicePages::offerPorts(const QStringList& paths)
{
    inWorker0([paths] {
        O_OSerialPortCreator::i()->setPortLister([paths] {
            QList<O_OSerialPortCreator::PortEntry> entries;
            for (const QString& path : paths)
                entries.append({path, QStringLiteral("pty")});
            return entries;
        });
    });
}

void tst_DevicePages::comNameIsTheCreatorsName_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("name");
    QTest::newRow("number") << "3" << "COM3";
    QTest::newRow("COM name") << "COM3" << "COM3";
    QTest::newRow("lower case") << "com3" << "COM3";
    QTest::newRow("pty path") << "/dev/pts/3" << "/dev/pts/3";
    QTest::newRow("tty name") << "ttyUSB0" << "ttyUSB0";
}

// The page adds its devices under the name the creator gave the port it set
// up; "COM" + the stored text found no port for "COM3" or a Linux name.
void tst_DevicePages::comNameIsTheCreatorsName()
{
    QFETCH(QString, stored);
    QFETCH(QString, name);
    const QString key = add({{"uiPath", ":/PLC_SerialPort.qml"}, {"COM", stored}, {"baudRate", "115200"},
                             {"dataBit", "8"}, {"parityBit", "N"}, {"stopBit", "1"}, {"ModbusAddress", "01"}});
    QVERIFY(page(key));
    QCOMPARE(page(key)->property("comName").toString(), name);
    QString creatorName = stored;
    QVERIFY(inWorker0<bool>([&creatorName] { return O_OSerialPortCreator::i()->checkComName(creatorName); }));
    QCOMPARE(creatorName, name);
}

void tst_DevicePages::serialOnlineOnPresenceAnswers_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("libmodbus");
    QTest::newRow("\"02\" reaches slave 2") << "02" << 2 << false;
    QTest::newRow("\"\" reaches slave 1") << "" << 1 << false;
    QTest::newRow("libmodbus slave") << "01" << 1 << true;
}

void tst_DevicePages::serialOnlineOnPresenceAnswers()
{
    QFETCH(QString, address);
    QFETCH(int, unit);
    QFETCH(bool, libmodbus);
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    offerPorts({pty.pathA()});
    ModbusSim sim;
    LibmodbusSlave peer;
    if (libmodbus) {
        QVERIFY(peer.startRtu(pty.pathB()));
    } else {
        sim.setUnitId(quint8(unit));
        QVERIFY2(sim.openSerial(pty.pathB(), 115200), qPrintable(sim.errorString()));
    }
    const QString key = add({{"uiPath", ":/PLC_SerialPort.qml"}, {"COM", pty.pathA()}, {"baudRate", "115200"},
                             {"dataBit", "8"}, {"parityBit", "N"}, {"stopBit", "1"}, {"ModbusAddress", address}});
    QQuickItem* document = page(key);
    QVERIFY(document);
    QVERIFY(document->isVisible());
    QVERIFY(!leftDevice(document));

    Kv::instance()->set_dvCenterVisible(true);
    QObject* dv0 = leftDevice(document);
    QVERIFY(dv0);
    WAIT_VERIFY_WITHIN(isLinked(dv0) && isLinked(rightDevice(document)), linkTimeout);
    if (!libmodbus) {
        // The register panels the page hosts poll the same slave, so the
        // presence read is one request among theirs. While the first one is
        // at the slave, not answered yet, a panel's answer on the same
        // object comes: it is no presence answer.
        const QByteArray presence = QByteArray::fromHex("0300000001").prepend(char(unit));
        int presenceReads = 0;
        bool onlineByPanel = false;
        const QMetaObject::Connection atSlave =
            connect(&sim, &ModbusSim::requestReceived, &sim, [&](const QByteArray& request) {
                if (request != presence || presenceReads++ > 0)
                    return;
                QMetaObject::invokeMethod(dv0, "received03Bit", Q_ARG(QString, "panel"), Q_ARG(ushort, 0),
                                          Q_ARG(ushort, 1), Q_ARG(QList<bool>, QList<bool>{true}));
                onlineByPanel = realConnected(document);
            });
        WAIT_VERIFY_WITHIN(presenceReads > 0, linkTimeout);
        disconnect(atSlave);
        QVERIFY(!onlineByPanel);
    }
    WAIT_VERIFY_WITHIN(realConnected(document), linkTimeout);
    WAIT_COMPARE_WITHIN(portrait(0), onlineColour, linkTimeout);
    if (libmodbus)
        QVERIFY(peer.served > 0);

    // The link lost: the device leaves its port.
    O_OSerialPortCreatorQml::instance()->clearDevice(dv0);
    WAIT_VERIFY_WITHIN(!realConnected(document), linkTimeout);
    WAIT_COMPARE_WITHIN(portrait(0), offlineColour, linkTimeout);
    Kv::instance()->removeDevice(key);
}

void tst_DevicePages::serialPortTypedAsPath_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("listed");
    // A pseudo-terminal is never in the system's list: the typed path is
    // all the creator has to go by.
    QTest::newRow("pseudo-terminal's path, not listed") << true << false;
    // The system lists "pts/N" without "/dev/": the same port.
    QTest::newRow("path of a port listed by its short name") << true << true;
    QTest::newRow("path that names no port") << false << false;
}

// A Linux user types the port as its path: the device centre's serial
// controller opens that port and goes online, or its card says why the port
// cannot be opened (and the message window does too).
void tst_DevicePages::serialPortTypedAsPath()
{
    QFETCH(bool, exists);
    QFETCH(bool, listed);
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    offerPorts(listed ? QStringList{pty.pathA().mid(int(qstrlen("/dev/")))} : QStringList());
    const auto unlisted = qScopeGuard([this] { offerPorts({}); });
    ModbusSim sim;
    sim.setUnitId(1);
    QVERIFY2(sim.openSerial(pty.pathB(), 115200), qPrintable(sim.errorString()));
    const QString port = exists ? pty.pathA() : QStringLiteral("/dev/korvane-no-such-port");
    const QString key = add({{"uiPath", ":/PLC_SerialPort.qml"}, {"COM", port}, {"baudRate", "115200"},
                             {"dataBit", "8"}, {"parityBit", "N"}, {"stopBit", "1"}, {"ModbusAddress", "01"}});
    QQuickItem* document = page(key);
    QVERIFY(document);
    Kv* kv = Kv::instance();
    const int row = kv->row(key);
    auto cardText = [row] {
        QQuickItem* item = app->pageDevice->listView->itemAtIndex(row);
        PageDeviceItem* card = item ? item->findChild<PageDeviceItem*>() : nullptr;
        return card && card->comName ? card->comName->text() : QString();
    };
    kv->set_dvCenterVisible(true);
    if (exists) {
        WAIT_VERIFY_WITHIN(realConnected(document), linkTimeout);
        WAIT_COMPARE_WITHIN(portrait(row), onlineColour, linkTimeout);
        QVERIFY2(!cardText().contains(QStringLiteral("cannot be opened")), qPrintable(cardText()));
    } else {
        KTRY_VERIFY2_WITH_TIMEOUT(cardText().contains(QStringLiteral(" · the port cannot be opened: ")),
                                  qPrintable(cardText()), linkTimeout);
        QVERIFY2(cardText().startsWith(port), qPrintable(cardText()));
        KTRY_VERIFY2_WITH_TIMEOUT(bottomText().contains(QStringLiteral("Serial port cannot be opened:") + port),
                                  qPrintable(bottomText()), linkTimeout);
        QVERIFY(!realConnected(document));
    }
    kv->removeDevice(key);
}

void tst_DevicePages::fourGBoundAtLoadPolledWhenShown()
{
    const QString imei = QStringLiteral("861234567890123");
    Mqtt4GModuleSim module(imei);
    QVERIFY(module.start(broker.host(), broker.port()));
    Kv* kv = Kv::instance();
    // Two devices, the 4G one first, so that its page is hidden as at a load.
    const QString key = add({{"uiPath", ":/PLC_4G.qml"}, {"IMEI", imei}, {"password", ""}, {"ModbusAddress", "01"},
                             {"postscript", ""}});
    add({{"uiPath", ":/PLC_4G.qml"}, {"IMEI", "861234567890999"}, {"ModbusAddress", "01"}});
    QQuickItem* document = page(key);
    QVERIFY(document);
    QVERIFY(!document->isVisible());
    QObject* dv0 = document->property("dv0").value<QObject*>();
    QObject* dv1 = document->property("dv1").value<QObject*>();
    QVERIFY(dv0 && dv1);
    // Bound to the cloud at once, though the device centre was never shown.
    WAIT_VERIFY_WITHIN(isLinked(dv0) && isLinked(dv1), linkTimeout);
    QCOMPARE(module.requestCount(), 0);

    // Shown: the presence poll reads register 0 of slave 1 through the cloud.
    kv->set_dvCenterVisible(true);
    kv->showDevice(key);
    WAIT_VERIFY_WITHIN(realConnected(document), linkTimeout);
    WAIT_VERIFY_WITHIN(module.requests().contains(Mqtt4GModuleSim::withCrc(QByteArray::fromHex("010300000001"))),
                             linkTimeout);
    WAIT_COMPARE_WITHIN(portrait(0), onlineColour, linkTimeout);
    const QString online = "[" + imei + "]: Online";
    // A reply late past the link's time-out on a loaded machine takes the
    // device offline and back, with the message again: count from here.
    const int onlineBefore = bottomText().count(online);
    QVERIFY(onlineBefore >= 1);

    // Each showing reconnects, online or not: offline first, then online
    // with the message again. Online before and after, two changes at least
    // are the way down and back up; a reply late past the time-out may add
    // another pair.
    QSignalSpy changes(document, SIGNAL(realConnectedChanged()));
    kv->set_dvCenterVisible(false);
    kv->set_dvCenterVisible(true);
    WAIT_VERIFY_WITHIN(changes.count() >= 2 && realConnected(document), linkTimeout);
    WAIT_VERIFY(bottomText().count(online) > onlineBefore);
}

void tst_DevicePages::fourGShortImeiIsRefused()
{
    const QString key = add({{"uiPath", ":/PLC_4G.qml"}, {"IMEI", "86123456789012"}, {"ModbusAddress", "01"}});
    QQuickItem* document = page(key);
    QVERIFY(document);
    QObject* dv0 = document->property("dv0").value<QObject*>();
    QVERIFY(dv0);
    WAIT_VERIFY(bottomText().contains("device = null Or imei's size < 15;"));
    Kv::instance()->set_dvCenterVisible(true);
    QVERIFY(!isLinked(dv0));
    QVERIFY(!realConnected(document));
}

void tst_DevicePages::routerKeepsPolling()
{
    const QString id = QStringLiteral("A0B1C2D3E4F50617");
    Mqtt4GModuleSim module(id);
    QVERIFY(module.start(broker.host(), broker.port()));
    const QString key = add({{"deviceTpye", "PLC_WifiConnectRouter"}, {"uiPath", ":/PLC_WiFiRouter.qml"},
                             {"IMEI", id}, {"ModbusAddress", "01"}});
    QQuickItem* document = page(key);
    QVERIFY(document);
    QVERIFY(document->isVisible());
    Kv::instance()->set_dvCenterVisible(true);
    WAIT_VERIFY_WITHIN(realConnected(document), linkTimeout);
    QVERIFY(bottomText().contains("[" + id + "]: Online"));
    // Read every second for as long as it is bound, unlike a 4G page.
    const int answered = module.requestCount();
    WAIT_VERIFY_WITHIN(module.requestCount() >= answered + 2, TestSupport::hangLimitMs);
}

void tst_DevicePages::wifiDirectAttachesOnlyWhileTheCentreShows()
{
    Kv* kv = Kv::instance();
    const QString key = add({{"deviceTpye", "PLC_WifiDirect"}, {"uiPath", ":/PLC_WiFi.qml"}, {"ModbusAddress", "02"}});
    QQuickItem* document = page(key);
    QVERIFY(document);
    WAIT_VERIFY(wifiPageListens(document));

    // The controller dials in while the device centre is hidden.
    ModbusSim controller;
    controller.setUnitId(2);
    // The link is handed to the page once the controller has said who it is.
    controller.setIdentification("Model:PLC\r\nType:PLC-20x12\r\nVer:5.7Y\r\nID:0123456789AB\r\n");
    QSignalSpy dialled(&controller, &ModbusSim::clientConnected);
    controller.connectTcp(kv->wifiDirectAddress, quint16(kv->wifiDirectPort));
    WAIT_COMPARE_WITHIN(dialled.count(), 1, linkTimeout);
    WAIT_VERIFY_WITHIN(document->property("tcpSocket").value<QObject*>(), linkTimeout);
    QObject* socket = document->property("tcpSocket").value<QObject*>();
    QVERIFY(socketDevices(socket).isEmpty());
    QObject* dv0 = document->property("dv0").value<QObject*>();
    QVERIFY(!isLinked(dv0));

    // Shown: both devices go onto the socket; a panel's read is answered over it.
    kv->set_dvCenterVisible(true);
    WAIT_COMPARE_WITHIN(socketDevices(socket).size(), 2, linkTimeout);
    QVERIFY(isLinked(dv0));
    panelRead(dv0, QStringLiteral("panel"));
    WAIT_VERIFY_WITHIN(realConnected(document), linkTimeout);
    QCOMPARE(controller.requests().first(), QByteArray::fromHex("020300000002"));
    WAIT_COMPARE_WITHIN(portrait(0), onlineColour, linkTimeout);

    // Hidden again: the socket's polls are dropped, its devices stay.
    O_OTcpSocket* link = qobject_cast<O_OTcpSocketQml*>(socket)->tcpSocket;
    QVERIFY(inWorker0<bool>([link] { return !link->comAdminPlus->groups().isEmpty(); }));
    kv->set_dvCenterVisible(false);
    WAIT_VERIFY_WITHIN(inWorker0<bool>([link] { return link->comAdminPlus->groups().isEmpty(); }), linkTimeout);
    QCOMPARE(socketDevices(socket).size(), 2);
    controller.disconnectTcp();
}

void tst_DevicePages::wifiDirectBusyPortIsReported_data()
{
    TestSupport::BusyPort::addRows("listened on at the page's next try", "listened on at once on the card's click");
}

// Busy when the page listens: the messages and the card say where and why,
// the card on its own line, whole and readable; freed, the port is listened
// on without a restart, the card's line goes back to the connection, and the
// controller that dials is served.
void tst_DevicePages::wifiDirectBusyPortIsReported()
{
    QFETCH(int, retryMs);
    QFETCH(bool, asked);
    // A port of its own: the listener of the case before may still be
    // closing on the shared one, and another process may have taken it.
    Kv* kv = Kv::instance();
    kv->wifiDirectPort = TestSupport::freeLoopbackPort();
    TestSupport::BusyPort busy(retryMs, QHostAddress(kv->wifiDirectAddress), quint16(kv->wifiDirectPort));
    QVERIFY(busy.held());
    const QString key = add({{"deviceTpye", "PLC_WifiDirect"}, {"uiPath", ":/PLC_WiFi.qml"}, {"ModbusAddress", "01"}});
    QQuickItem* document = page(key);
    QVERIFY(document);
    KTRY_VERIFY2_WITH_TIMEOUT(bottomText().contains(QStringLiteral("Failed to listen")), qPrintable(bottomText()),
                              linkTimeout);
    QVERIFY(bottomText().contains(QString::number(kv->wifiDirectPort)));
    // And the device's card keeps saying it.
    const int row = kv->row(key);
    auto card = [row]() -> PageDeviceItem* {
        QQuickItem* item = app->pageDevice->listView->itemAtIndex(row);
        return item ? item->findChild<PageDeviceItem*>() : nullptr;
    };
    auto cardText = [&card] {
        PageDeviceItem* shown = card();
        return shown && shown->comName ? shown->comName->text() : QString();
    };
    const QString connection = PageDeviceItem::connectionText(kv->deviceInfos.value(key).toObject());
    KTRY_VERIFY2_WITH_TIMEOUT(cardText().contains(QStringLiteral("Failed to listen"))
                                  && cardText().contains(QString::number(kv->wifiDirectPort)),
                              qPrintable(cardText()), linkTimeout);
    // The PLC tab names the port as the reason when this controller is chosen.
    QCOMPARE(cardText(), connection + QStringLiteral(" · ") + kv->wifiDirectListenError);

    // On the card's line, inside the card, whole: not cut, not overflowing,
    // at a size that can be read; the square keeps only a signal strength.
    QQuickText* line = card()->comName;
    QQuickItem* cardRoot = card()->root;
    TestSupport::verifyLineWhole(line, cardRoot, linkTimeout);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(card()->signalIntensity->text(), QString());
    QCOMPARE(line->color(), QColor(Qt::red));
    QCOMPARE(QQmlProperty(cardRoot, QStringLiteral("ToolTip.text"), qmlContext(cardRoot)).read().toString(),
             cardText());

    busy.free();
    if (asked)
        card()->rootPressed();
    KTRY_VERIFY2_WITH_TIMEOUT(wifiPageListens(document), qPrintable(bottomText()), linkTimeout);
    KTRY_COMPARE_WITH_TIMEOUT(cardText(), connection, linkTimeout);
    QCOMPARE(card()->comName->color(), QColor(Qt::black));
    QVERIFY(kv->wifiDirectListenError.isEmpty());
    KTRY_VERIFY2_WITH_TIMEOUT(bottomText().contains(QStringLiteral("listening on")), qPrintable(bottomText()),
                              linkTimeout);

    // Served: the controller that dials in takes the card's link.
    ModbusSim controller;
    controller.setUnitId(1);
    controller.setIdentification("Model:PLC\r\nType:PLC-20x12\r\nVer:5.7Y\r\nID:0123456789AB\r\n");
    controller.connectTcp(kv->wifiDirectAddress, quint16(kv->wifiDirectPort), QHostAddress(QStringLiteral("127.0.0.7")));
    KTRY_VERIFY_WITH_TIMEOUT(kv->deviceLinks.value(key).contains(QStringLiteral("127.0.0.7")), linkTimeout);
    controller.disconnectTcp();
}

// The card of a WiFi-direct device says which controller holds its link:
// what it answered when it identified itself, and its address.
void tst_DevicePages::wifiDirectCardNamesTheControllerOnItsLink()
{
    Kv* kv = Kv::instance();
    kv->wifiDirectPort = TestSupport::freeLoopbackPort();
    const QString key = add({{"deviceTpye", "PLC_WifiDirect"}, {"uiPath", ":/PLC_WiFi.qml"}, {"ModbusAddress", "03"}});
    QQuickItem* document = page(key);
    QVERIFY(document);
    WAIT_VERIFY(wifiPageListens(document));
    const int row = kv->row(key);
    auto cardLine = [row] {
        QQuickItem* item = app->pageDevice->listView->itemAtIndex(row);
        PageDeviceItem* card = item ? item->findChild<PageDeviceItem*>() : nullptr;
        return card && card->comName ? card->comName->text() : QString();
    };
    const QString linkText = QStringLiteral("PLC_WiFiDirect");
    KTRY_COMPARE_WITH_TIMEOUT(cardLine(), linkText, linkTimeout);

    ModbusSim controller;
    controller.setUnitId(3);
    controller.setIdentification("Model:PLC\r\nType:PLC-20x12\r\nVer:5.7Y\r\nID:0123456789AB\r\n");
    controller.connectTcp(kv->wifiDirectAddress, quint16(kv->wifiDirectPort), QHostAddress(QStringLiteral("127.0.0.6")));
    KTRY_COMPARE_WITH_TIMEOUT(cardLine(), linkText + QStringLiteral(" · PLC PLC-20x12 5.7Y · 127.0.0.6"), linkTimeout);

    // Gone: the card says only how the device is linked.
    controller.disconnectTcp();
    KTRY_COMPARE_WITH_TIMEOUT(cardLine(), linkText, linkTimeout);
}

QTEST_MAIN(tst_DevicePages)
#include "tst_devicepages.moc"
