// The PLC and Lua tabs of the running program side by side, where they share
// what the far end offers: one 4G module (one IMEI) that relays a controller
// and runs the Lua program, used by both tabs in turn through the real
// broker; and the Lua tab's own fixed serial port beside a controller that
// the PLC tab holds on another port.
#include "Air724Sim.h"
#include "Application.h"
#include "Folder.h"
#include "KTry.h"
#include "Kv.h"
#include "MainItem.h"
#include "MainPage.h"
#include "MosquittoBroker.h"
#include "O_OAir724.h"
#include "O_OAir724Device.h"
#include "O_OAir724ToolBar.h"
#include "O_OButtonTextImage.h"
#include "O_OComAdminPlus.h"
#include "O_ODeviceAir724.h"
#include "O_ODevicePLCPlus.h"
#include "O_OKvMqttClient2.h"
#include "O_OLineEdit.h"
#include "O_OMqttCloud.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCToolBar.h"
#include "O_OSerialPortCreator.h"
#include "O_OStackLayoutView.h"
#include "O_OTcpThreadCall.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "O_OThread.h"
#include "PagePointDevice.h"
#include "PagePointDeviceItem.h"
#include "PlcCloudRelay.h"
#include "PlcSim.h"
#include "PortListerReset.h"
#include "PtyPair.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "ThreadSpy.h"
#include "Tr.h"
#include "WaitLimit.h"

#include <QJsonObject>
#include <QQuickWindow>
#include <QSerialPort>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QTest>
#include <QMutex>
#include <QStandardPaths>

#include <memory>

namespace {

const QString sharedImei = QStringLiteral("861234567890123");

// Device-row buttons of the PLC tool bar.
constexpr int plcChooseDevice = 0;
constexpr int plcDetect = 1;
constexpr int plcRestart = 10;
// Module-row buttons of the Lua tool bar.
constexpr int luaChooseDevice = 0;
constexpr int luaDetect = 1;
constexpr int luaDownload = 3;
constexpr int plcDownloadAll = 4;

template<typename Fn>
auto inWorker(Fn fn)
{
    return O_OTcpThreadCall::call(O_OThread::thread(0), fn);
}

// The Lua tool bar learns of a new current driver by a call queued from
// worker thread 0 when the driver changed; once the worker has been seen with
// it, that call is among the posted events.
void settleLuaToolBar()
{
    QCoreApplication::sendPostedEvents(O_OAir724::instance(), QEvent::MetaCall);
}

O_OPLCDevice* plcDocument()
{
    return O_OPLC::instance()->plcDevice;
}

O_OAir724Device* luaDevice()
{
    return O_OAir724::instance()->device;
}

bool press(O_OButtonTextImage* button)
{
    auto* control = button ? qobject_cast<QQuickAbstractButton*>(button->background) : nullptr;
    if (!control || !control->isEnabled())
        return false;
    emit control->clicked();
    return true;
}

PagePointDeviceItem* entryOf(PagePointDevice* page, int row)
{
    auto* view = page ? qobject_cast<QQuickListView*>(page->listView) : nullptr;
    return view ? qobject_cast<PagePointDeviceItem*>(view->itemAtIndex(row)) : nullptr;
}

// What the PLC tab's link is made of, read in worker thread 0.
struct PlcLink
{
    QMap<int, QString> serialSettings;
    int serialPortPlcType = -1;
    quint16 modbusAddress = 0;
    O_ODevicePLCPlus* driver = nullptr;
    int mode = -1;
    O_OComAdminPlus* link = nullptr;
    QString portName;
    bool portOpen = false;

    bool operator==(const PlcLink& o) const
    {
        return serialSettings == o.serialSettings && serialPortPlcType == o.serialPortPlcType
                && modbusAddress == o.modbusAddress && driver == o.driver && mode == o.mode && link == o.link
                && portName == o.portName && portOpen == o.portOpen;
    }
};

char* toString(const PlcLink& l)
{
    QStringList settings;
    for (auto it = l.serialSettings.constBegin(); it != l.serialSettings.constEnd(); ++it)
        settings << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
    return qstrdup(QStringLiteral("{settings %1, type %2, address %3, driver %4, mode %5, link %6, port %7 %8}")
                           .arg(settings.join(QLatin1Char(' ')))
                           .arg(l.serialPortPlcType)
                           .arg(l.modbusAddress)
                           .arg(quintptr(l.driver), 0, 16)
                           .arg(l.mode)
                           .arg(quintptr(l.link), 0, 16)
                           .arg(l.portName)
                           .arg(l.portOpen ? QStringLiteral("open") : QStringLiteral("closed"))
                           .toLocal8Bit()
                           .constData());
}

PlcLink plcLink()
{
    return inWorker([] {
        PlcLink l;
        O_OPLCDevice* document = plcDocument();
        l.serialSettings = document->serialSettings;
        l.serialPortPlcType = document->serialPortPlcType;
        l.modbusAddress = document->modbusAddress;
        l.driver = document->devicePLCPlus;
        if (l.driver) {
            l.mode = l.driver->deviceInfo.communicationMode;
            l.link = l.driver->comAdminPlus;
            if (auto* port = l.link ? qobject_cast<QSerialPort*>(l.link->transport) : nullptr) {
                l.portName = port->portName();
                l.portOpen = port->isOpen();
            }
        }
        return l;
    });
}

} // namespace

class tst_SharedCloud : public QObject
{
    Q_OBJECT
    TempDocuments home;
    std::unique_ptr<TestSupport::MosquittoBroker> broker;
    QStringList messages;
    QObject collector;
    QMutex portMutex;
    QStringList ports;
    // The serial rig stays up to the end: the ports the tabs hold must not
    // vanish under them while the next test runs.
    std::unique_ptr<PtyPair> plcLine;
    std::unique_ptr<PtyPair> moduleLine;
    std::unique_ptr<PlcSim> serialController;
    std::unique_ptr<Air724Sim> serialModule;
    // The peers of the one IMEI both tabs share, for the turns that follow
    // each other.
    std::unique_ptr<PlcSim> cloudController;
    std::unique_ptr<PlcCloudRelay> cloudRelay;
    std::unique_ptr<Air724Sim> cloudModule;
    O_ODevicePLCPlus* cloudPlcDriver = nullptr;
    int cloudRestarts = 0;

private slots:
    void initTestCase();
    void cleanupTestCase();
    // First: once a cloud driver is the Lua tab's current one, its tool bar
    // only queries that driver and never opens a serial port again.
    void luaPageFixedPortLeavesThePlcLink();
    // One IMEI serves both tabs in turn.
    void plcTabPointedAtTheImei();
    void luaTabPointedAtTheSameImei();
    void plcTabShownAgainKeepsItsTurn();
    void luaTabShownAgainKeepsItsTurn();
    void luaStopLeavesThePlcRequests();
    void pointingReportsTheOtherTabsDroppedRequests();

private:
    void setPorts(const QStringList& names);
    bool showTab(MainPage::Slot slot);
    O_OButtonTextImage* plcButton(int index) const;
    O_OButtonTextImage* luaButton(int index) const;
    bool openProgram(const QString& name);
    bool pickFromDevicePage(O_OStackLayoutView* stack, PagePointDevice* page, O_OButtonTextImage* opener);
    bool waitMessage(const QString& part, int from, int ms = 8000);
    bool hasMessage(const QString& part, int from) const;
    void plcTurn(int round);
    void luaTurn(int round);
};

void tst_SharedCloud::initTestCase()
{
    if (TestSupport::MosquittoBroker::program().isEmpty())
        QSKIP("mosquitto is not installed");
    if (QStandardPaths::findExecutable(QStringLiteral("lua5.3")).isEmpty())
        QSKIP("lua5.3 is needed by the module simulator");
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    broker = std::make_unique<TestSupport::MosquittoBroker>();
    QVERIFY2(broker->start(), qPrintable(broker->errorString()));
    O_OMqttCloud::setBroker(broker->host(), broker->port());

    // The program's start-up, the ports listed being the tests' pseudo-terminals.
    myQmlRegisterType();
    installTranslator(false);
    O_OThread::i(0)->start();
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    creator->setPortLister([this] {
        QMutexLocker lock(&portMutex);
        QList<O_OSerialPortCreator::PortEntry> entries;
        for (const QString& name : qAsConst(ports))
            entries.append({name, QStringLiteral("pseudo-terminal")});
        return entries;
    });
    creator->moveToThread(O_OThread::i(0));
    inWorker([creator] { creator->init(); });
    new Application(nullptr);
    QVERIFY(app && app->mainWindow && app->mainItem);
    connect(app, &Application::popUpMsgBottom, &collector, [this](const QString& line) { messages << line; });
    connect(app, &Application::addMsgBottom, &collector, [this](const QString& line) { messages << line; });
    QVERIFY(QTest::qWaitForWindowExposed(app->mainWindow));
    QVERIFY(openProgram(QStringLiteral("shared")));
}

void tst_SharedCloud::cleanupTestCase()
{
    TestSupport::forgetPortLister();
}

void tst_SharedCloud::setPorts(const QStringList& names)
{
    QMutexLocker lock(&portMutex);
    ports = names;
}

// As the user picks the tab: the stack shows the page and the registry's
// flags follow it; the Lua page is built on its first showing.
bool tst_SharedCloud::showTab(MainPage::Slot slot)
{
    MainItem* main = app->mainItem;
    const int tab = main->tabPages.indexOf(slot);
    if (tab < 0)
        return false;
    main->tabBar->setProperty("currentIndex", tab);
    const Kv* kv = Kv::instance();
    const bool shown = QTest::qWaitFor(
            [&] {
                return main->stack->currentIndex == slot
                        && (slot == MainPage::Plc ? kv->plcUiVisible && !kv->luaUiVisible
                                                  : kv->luaUiVisible && !kv->plcUiVisible);
            },
            3000);
    if (!shown || slot != MainPage::Lua)
        return shown;
    O_OAir724* page = O_OAir724::instance();
    return QTest::qWaitFor(
            [page] {
                return page->toolBar && page->pagePointDevice && page->toolBar->button(O_OAir724ToolBar::Air724, luaDetect);
            },
            5000);
}

O_OButtonTextImage* tst_SharedCloud::plcButton(int index) const
{
    O_OPLCToolBar* bar = O_OPLC::instance()->toolBar;
    return bar ? bar->button(O_OPLCToolBar::PLCRow, index) : nullptr;
}

O_OButtonTextImage* tst_SharedCloud::luaButton(int index) const
{
    O_OAir724ToolBar* bar = O_OAir724::instance()->toolBar;
    return bar ? bar->button(O_OAir724ToolBar::Air724, index) : nullptr;
}

// The PLC tab works on an open program: opened from its file list.
bool tst_SharedCloud::openProgram(const QString& name)
{
    QtMyFile* files = QtMyFile::instance();
    O_OPLC* page = O_OPLC::instance();
    if (!files->fileAdd(name, 67) || !QTest::qWaitFor([page] { return page->folder != nullptr; }, 5000))
        return false;
    TestSupport::ThreadSpy opened(plcDocument(), &O_OPLCDevice::opened);
    files->set_selectFileName(name);
    page->folder->openFile(name);
    return QTest::qWaitFor([&opened] { return opened.count() > 0; }, 5000)
            && QTest::qWaitFor([this] { return plcButton(plcRestart) != nullptr; }, 3000);
}

// As the user does: the tab's tool bar opens its device page, the listed
// module is clicked, the page is left.
bool tst_SharedCloud::pickFromDevicePage(O_OStackLayoutView* stack, PagePointDevice* page, O_OButtonTextImage* opener)
{
    if (!stack || !page || !press(opener)
        || !QTest::qWaitFor([stack, page] { return stack->currentItem == page; }, 3000))
        return false;
    if (!QTest::qWaitFor([page] { return entryOf(page, 0) && entryOf(page, 0)->id->text() == sharedImei; }, 3000))
        return false;
    emit qobject_cast<QQuickAbstractButton*>(entryOf(page, 0)->itemDelegate)->clicked();
    const bool ticked = entryOf(page, 0)->tick->isVisible();
    stack->pop();
    return ticked;
}

bool tst_SharedCloud::waitMessage(const QString& part, int from, int ms)
{
    if (QTest::qWaitFor([&] { return hasMessage(part, from); }, ms))
        return true;
    qWarning() << "waited for" << part << "got" << messages.mid(from);
    return false;
}

bool tst_SharedCloud::hasMessage(const QString& part, int from) const
{
    for (int i = from; i < messages.size(); ++i) {
        if (messages.at(i).contains(part))
            return true;
    }
    return false;
}

// The Lua tab's device-selection page with a fixed port: the module is
// reached on that port, though another is listed first and held by a
// controller of the PLC tab, whose link stays exactly as it was.
void tst_SharedCloud::luaPageFixedPortLeavesThePlcLink()
{
    plcLine = std::make_unique<PtyPair>();
    moduleLine = std::make_unique<PtyPair>();
    QVERIFY(plcLine->isOpen() && moduleLine->isOpen());
    serialController = std::make_unique<PlcSim>();
    PlcSim& controller = *serialController;
    QVERIFY(controller.openSerial(plcLine->pathB()));
    serialModule = std::make_unique<Air724Sim>(sharedImei);
    QVERIFY(serialModule->openSerial(moduleLine->pathB()));
    setPorts({plcLine->pathA(), moduleLine->pathA()});

    // The PLC tab: its controller on a port given on its own device page.
    QVERIFY(showTab(MainPage::Plc));
    PagePointDevice* plcChoice = O_OPLC::instance()->pointDevicePage;
    QVERIFY(plcChoice && plcChoice->portInput);
    plcChoice->portInput->setText(plcLine->pathA());
    qobject_cast<QQuickAbstractButton*>(plcChoice->pointSerialButton)->setChecked(true);
    KTRY_VERIFY_WITH_TIMEOUT(inWorker([] { return plcDocument()->serialPortPlcType == 0; }), TestSupport::hangLimitMs);
    QVERIFY(press(plcButton(plcDetect)));
    KTRY_VERIFY_WITH_TIMEOUT(inWorker([] { return plcDocument()->devicePLCPlus && plcDocument()->devicePLCPlus->isOnline; }),
                             10000);
    const PlcLink before = plcLink();
    QCOMPARE(before.mode, int(O_ODeviceInfo::SerialPortPoint));
    QCOMPARE(before.portName, QSerialPort(plcLine->pathA()).portName());
    QVERIFY(before.portOpen);

    // The Lua tab: its own device page, reached from its tool bar, the
    // module's port typed and the fixed-port choice made; the address field
    // is not the module's.
    QVERIFY(showTab(MainPage::Lua));
    O_OAir724* lua = O_OAir724::instance();
    QVERIFY(press(luaButton(luaChooseDevice)));
    KTRY_COMPARE(lua->stackView->currentItem, static_cast<QQuickItem*>(lua->pagePointDevice));
    PagePointDevice* luaChoice = lua->pagePointDevice;
    luaChoice->portInput->setText(moduleLine->pathA());
    qobject_cast<QQuickAbstractButton*>(luaChoice->pointSerialButton)->setChecked(true);
    luaChoice->addressInput->setText(QStringLiteral("42"));
    const QString modulePort = moduleLine->pathA();
    KTRY_VERIFY_WITH_TIMEOUT(inWorker([modulePort] {
                                 return luaDevice()->serialPortPlcType == 0
                                         && luaDevice()->serialSettings.value(0) == modulePort;
                             }),
                             3000);
    lua->stackView->pop();

    // Detect Connection with no module yet: the fixed port is opened and
    // the module answers the probe there; asked again, it tells who it is.
    const int from = messages.size();
    QVERIFY(press(luaButton(luaDetect)));
    KTRY_VERIFY_WITH_TIMEOUT(inWorker([] {
                                 O_ODeviceAir724* driver = luaDevice()->deviceAir724;
                                 return driver && driver->isOnline;
                             }),
                             10000);
    O_ODeviceAir724* driver = inWorker([] { return luaDevice()->deviceAir724; });
    QCOMPARE(inWorker([driver] { return driver->communicationMode; }), int(O_ODevice::SerialPortPoint));
    const QString moduleName = QSerialPort(moduleLine->pathA()).portName();
    QCOMPARE(inWorker([driver] {
                 auto* port = driver->comAdminPlus ? qobject_cast<QSerialPort*>(driver->comAdminPlus->transport) : nullptr;
                 return port && port->isOpen() ? port->portName() : QString();
             }),
             moduleName);
    settleLuaToolBar();
    QVERIFY(press(luaButton(luaDetect)));
    QVERIFY(waitMessage(QLatin1Char('[') + moduleName + QStringLiteral("]:Air724UG-1.0.5(") + sharedImei
                                + QStringLiteral(") ") + Tr::instance()->online,
                        from));

    // The PLC tab's link is untouched, and its controller still answers.
    QCOMPARE(plcLink(), before);
    QVERIFY(showTab(MainPage::Plc));
    const int identified = controller.frameCount(PlcSim::Kind::Information);
    QVERIFY(press(plcButton(plcRestart)));
    KTRY_COMPARE_WITH_TIMEOUT(controller.restartCount(), 1, 5000);
    QVERIFY(press(plcButton(plcDetect)));
    KTRY_VERIFY_WITH_TIMEOUT(controller.frameCount(PlcSim::Kind::Information) > identified, 5000);
    QCOMPARE(plcLink(), before);
}

// One IMEI, a module relaying a controller and running the Lua program: the
// PLC tab and the Lua tab take turns on it, PLC -> Lua -> PLC -> Lua, each
// tab pointed from its own device page and each query answered. One case per
// turn, sharing the peers, so that a failure names the turn that broke.
void tst_SharedCloud::plcTabPointedAtTheImei()
{
    O_OKvMqttClient2* client = O_OKvMqttClient2::instance();
    KTRY_VERIFY_WITH_TIMEOUT(inWorker([client] { return client->state() == QMqttClient::Connected; }), 10000);
    cloudController = std::make_unique<PlcSim>();
    cloudRelay = std::make_unique<PlcCloudRelay>(cloudController.get(), sharedImei);
    QVERIFY(cloudRelay->start(broker->host(), broker->port()));
    cloudModule = std::make_unique<Air724Sim>(sharedImei);
    QVERIFY(cloudModule->startCloud(broker->host(), broker->port()));

    // The module registered in the device centre: both device pages list it.
    QVERIFY(showTab(MainPage::Lua));
    Kv::instance()->deviceInfos = QJsonObject{
            {QStringLiteral("0"),
             QJsonObject{{QStringLiteral("uiPath"), QStringLiteral(":/PLC_4G.qml")}, {QStringLiteral("IMEI"), sharedImei}}}};
    emit Kv::instance()->deviceInfosChanged();
    plcTurn(1);
}

void tst_SharedCloud::luaTabPointedAtTheSameImei()
{
    QVERIFY(cloudModule);
    luaTurn(1);
}

void tst_SharedCloud::plcTabShownAgainKeepsItsTurn()
{
    QVERIFY(cloudModule);
    plcTurn(2);
}

void tst_SharedCloud::luaTabShownAgainKeepsItsTurn()
{
    QVERIFY(cloudModule);
    luaTurn(2);
    if (QTest::currentTestFailed())
        return;
    // Each operation reached its own program on the module: nothing more.
    QCOMPARE(cloudController->restartCount(), cloudRestarts);
    QCOMPARE(cloudModule->downloadCount(), 0);
    cloudRelay->stop();
    cloudModule->stopCloud();
}

// PLC: pointed the first time from its page, then only shown again.
void tst_SharedCloud::plcTurn(int round)
{
    const QByteArray at = QByteArray("round ") + QByteArray::number(round);
    const auto say = [&at](const char* what) { return QByteArray(at + ": " + what); };
    PlcSim& controller = *cloudController;

    QVERIFY2(showTab(MainPage::Plc), at.constData());
    if (round == 1)
        QVERIFY(pickFromDevicePage(O_OPLC::instance()->stackView, O_OPLC::instance()->pointDevicePage,
                                   plcButton(plcChooseDevice)));
    KTRY_VERIFY_WITH_TIMEOUT(inWorker([] {
                                 O_OPLCDevice* document = plcDocument();
                                 return document->cloudDevice && document->devicePLCPlus == document->cloudDevice;
                             }),
                             3000);
    if (!cloudPlcDriver)
        cloudPlcDriver = inWorker([] { return plcDocument()->cloudDevice; });
    O_ODevicePLCPlus* plcDriver = cloudPlcDriver;
    QCOMPARE(inWorker([plcDriver] { return int(plcDriver->deviceInfo.communicationMode); }),
             int(O_ODeviceInfo::Mqtt4GPLC));
    QVERIFY2(QTest::qWaitFor([plcDriver] { return inWorker([plcDriver] { return plcDriver->comAdminPlus != nullptr; }); },
                             3000),
             say("the PLC tab's driver is off its module's pair").constData());
    const int identified = controller.frameCount(PlcSim::Kind::Information);
    QVERIFY(press(plcButton(plcDetect)));
    QVERIFY2(QTest::qWaitFor([&] { return controller.frameCount(PlcSim::Kind::Information) > identified; }, 5000),
             say("no identification reached the controller").constData());
    KTRY_VERIFY_WITH_TIMEOUT(inWorker([plcDriver] { return plcDriver->isOnline; }), 5000);
    const int restarts = controller.restartCount();
    QVERIFY(press(plcButton(plcRestart)));
    ++cloudRestarts;
    QVERIFY2(QTest::qWaitFor([&] { return controller.restartCount() == restarts + 1; }, 5000),
             say("the controller was not restarted").constData());
}

// Lua: pointed the first time from its page, then only shown again.
void tst_SharedCloud::luaTurn(int round)
{
    const QByteArray at = QByteArray("round ") + QByteArray::number(round);
    const auto say = [&at](const char* what) { return QByteArray(at + ": " + what); };
    const QString luaOnline = QLatin1Char('[') + sharedImei + QStringLiteral("]:Air724UG-1.0.5(") + sharedImei
            + QStringLiteral(") ") + Tr::instance()->online;

    QVERIFY2(showTab(MainPage::Lua), at.constData());
    if (round == 1)
        QVERIFY(pickFromDevicePage(O_OAir724::instance()->stackView, O_OAir724::instance()->pagePointDevice,
                                   luaButton(luaChooseDevice)));
    KTRY_VERIFY_WITH_TIMEOUT(inWorker([] {
                                 O_OAir724Device* device = luaDevice();
                                 return device->cloudDevice && device->deviceAir724 == device->cloudDevice;
                             }),
                             3000);
    O_ODeviceAir724* luaDriver = inWorker([] { return luaDevice()->cloudDevice; });
    QVERIFY2(QTest::qWaitFor([luaDriver] { return inWorker([luaDriver] { return luaDriver->comAdminPlus != nullptr; }); },
                             3000),
             say("the Lua tab's driver is off its module's pair").constData());
    settleLuaToolBar();
    const int from = messages.size();
    QVERIFY(press(luaButton(luaDetect)));
    QVERIFY2(waitMessage(luaOnline, from), say("the module's query was not answered").constData());
}

// One IMEI serves both tabs, so both drivers queue on one link. The Lua tab's
// Stop ends the Lua download only: the PLC driver's images still wait on the
// link, its tool bar still offers to stop them, and the Lua tab's next
// download shows Stop again.
void tst_SharedCloud::luaStopLeavesThePlcRequests()
{
    O_OKvMqttClient2* client = O_OKvMqttClient2::instance();
    KTRY_VERIFY_WITH_TIMEOUT(inWorker([client] { return client->state() == QMqttClient::Connected; }), 10000);
    // A slow controller: the images of a download wait on the link for a while.
    PlcSim controller;
    controller.setReplyDelay(150);
    PlcCloudRelay relay(&controller, sharedImei);
    QVERIFY(relay.start(broker->host(), broker->port()));

    // Both tabs on the IMEI: the Lua tab's first pointing clears the pair
    // and takes the PLC driver off; the PLC tab's next showing puts it back.
    QVERIFY(showTab(MainPage::Plc));
    inWorker([] { plcDocument()->pointDevice(sharedImei); });
    QVERIFY(showTab(MainPage::Lua));
    inWorker([] { luaDevice()->pointDevice(sharedImei); });
    QVERIFY(showTab(MainPage::Plc));
    O_ODevicePLCPlus* plcDriver = inWorker([] { return plcDocument()->cloudDevice; });
    O_ODeviceAir724* luaDriver = inWorker([] { return luaDevice()->cloudDevice; });
    KTRY_VERIFY_WITH_TIMEOUT(inWorker([plcDriver, luaDriver] {
                                 return plcDocument()->devicePLCPlus == plcDriver && plcDriver->comAdminPlus
                                         && plcDriver->comAdminPlus == luaDriver->comAdminPlus;
                             }),
                             5000);

    // The relay's first request can come seconds late on a crowded machine
    // (its subscription still on its way), past the driver's wait for the
    // identification, and a download would end unstarted. The controller
    // is first reached once, by Detect Connection.
    const int identified = controller.frameCount(PlcSim::Kind::Information);
    QVERIFY(press(plcButton(plcDetect)));
    KTRY_VERIFY_WITH_TIMEOUT(controller.frameCount(PlcSim::Kind::Information) > identified, 10000);
    KTRY_VERIFY_WITH_TIMEOUT(inWorker([plcDriver] { return plcDriver->isOnline && !plcDriver->comAdminPlus->requestsOf(plcDriver).size(); }), 10000);

    // The PLC tab downloads the whole program: its images queue behind the
    // identification.
    QVERIFY(press(plcButton(plcDownloadAll)));
    KTRY_VERIFY_WITH_TIMEOUT(controller.frameCount(PlcSim::Kind::TaskImage) >= 1, 10000);
    KTRY_VERIFY_WITH_TIMEOUT(O_OPLC::instance()->toolBar->downloading, TestSupport::hangLimitMs);

    // The Lua tab starts a download that its module never answers, then stops it.
    QVERIFY(showTab(MainPage::Lua));
    inWorker([luaDriver] {
        luaDriver->queryTimeout = 60000;
        luaDriver->script = QStringLiteral("print('x')");
        luaDriver->pendingName = O_ODevice::CompileDownload;
        luaDriver->doing(O_ODevice::GetInformation);
    });
    O_OAir724ToolBar* luaBar = O_OAir724::instance()->toolBar;
    KTRY_VERIFY_WITH_TIMEOUT(luaBar->downloading, TestSupport::hangLimitMs);
    settleLuaToolBar();
    const int plcQueuedBefore = inWorker([plcDriver] { return plcDriver->comAdminPlus->requestsOf(plcDriver).size(); });
    QVERIFY2(plcQueuedBefore > 1, "the PLC download had no images waiting");
    QVERIFY(press(luaButton(luaDownload)));

    // Right after the Stop, in the worker: the Lua driver's requests and
    // state are gone, the PLC driver's are not.
    struct After
    {
        int luaQueued;
        bool luaDownloading;
        int luaPending;
        int plcQueued;
        bool plcDownloading;
    };
    const After after = inWorker([plcDriver, luaDriver] {
        O_OComAdminPlus* link = plcDriver->comAdminPlus;
        return After{link ? link->requestsOf(luaDriver).size() : -1, luaDriver->downloading, luaDriver->pendingName,
                     link ? link->requestsOf(plcDriver).size() : -1, plcDriver->downloading};
    });
    QCOMPARE(after.luaQueued, 0);
    QVERIFY2(!after.luaDownloading, "the Lua driver still thinks it downloads");
    QCOMPARE(after.luaPending, -1);
    QVERIFY2(after.plcQueued >= plcQueuedBefore - 2,
             qPrintable(QStringLiteral("the PLC driver's requests went from %1 to %2")
                                .arg(plcQueuedBefore)
                                .arg(after.plcQueued)));
    QVERIFY2(after.plcDownloading, "the PLC download was ended by the Lua tab's Stop");
    KTRY_VERIFY(!luaBar->downloading);
    QVERIFY(O_OPLC::instance()->toolBar->downloading);
    const int imagesAtStop = controller.frameCount(PlcSim::Kind::TaskImage);
    KTRY_VERIFY_WITH_TIMEOUT(controller.frameCount(PlcSim::Kind::TaskImage) > imagesAtStop, 5000);

    // The Lua tab's next download shows Stop again.
    inWorker([luaDriver] {
        luaDriver->pendingName = O_ODevice::CompileDownload;
        luaDriver->doing(O_ODevice::GetInformation);
    });
    KTRY_VERIFY_WITH_TIMEOUT(luaBar->downloading, TestSupport::hangLimitMs);
    QVERIFY(press(luaButton(luaDownload)));
    KTRY_VERIFY(!luaBar->downloading);

    // The PLC tab stops its own download; nothing of it stays on the link.
    QVERIFY(showTab(MainPage::Plc));
    QVERIFY(press(plcButton(plcDownloadAll)));
    KTRY_VERIFY_WITH_TIMEOUT(!O_OPLC::instance()->toolBar->downloading, TestSupport::hangLimitMs);
    KTRY_COMPARE_WITH_TIMEOUT(inWorker([plcDriver] {
                                  return plcDriver->comAdminPlus ? plcDriver->comAdminPlus->requestsOf(plcDriver).size()
                                                                 : 0;
                              }),
                              0, 5000);
    inWorker([luaDriver] {
        luaDriver->queryTimeout = 3000;
        luaDriver->script.clear();
    });
    relay.stop();
}

// The Lua tab pointed for the first time at the IMEI the PLC tab downloads
// to: pairing anew drops what waits on the pair, the PLC images among it;
// the user is told, and the PLC tab no longer shows a download.
void tst_SharedCloud::pointingReportsTheOtherTabsDroppedRequests()
{
    const QString imei = QStringLiteral("869000000000042");
    O_OKvMqttClient2* client = O_OKvMqttClient2::instance();
    KTRY_VERIFY_WITH_TIMEOUT(inWorker([client] { return client->state() == QMqttClient::Connected; }), 10000);
    PlcSim controller;
    controller.setReplyDelay(150);
    PlcCloudRelay relay(&controller, imei);
    QVERIFY(relay.start(broker->host(), broker->port()));

    QVERIFY(showTab(MainPage::Plc));
    inWorker([imei] { plcDocument()->pointDevice(imei); });
    O_ODevicePLCPlus* plcDriver = inWorker([] { return plcDocument()->cloudDevice; });
    KTRY_VERIFY_WITH_TIMEOUT(inWorker([plcDriver] { return plcDocument()->devicePLCPlus == plcDriver && plcDriver->comAdminPlus; }),
                             5000);
    QVERIFY(press(plcButton(plcDownloadAll)));
    KTRY_VERIFY_WITH_TIMEOUT(controller.frameCount(PlcSim::Kind::TaskImage) >= 1, 10000);
    KTRY_VERIFY_WITH_TIMEOUT(O_OPLC::instance()->toolBar->downloading, TestSupport::hangLimitMs);

    const int from = messages.size();
    QVERIFY(showTab(MainPage::Lua));
    inWorker([imei] { luaDevice()->pointDevice(imei); });
    QVERIFY(waitMessage(QLatin1Char('[') + imei + QStringLiteral("]:"), from));
    QVERIFY(waitMessage(QStringLiteral("request(s) of the other tab to this device dropped"), from));
    KTRY_VERIFY_WITH_TIMEOUT(!inWorker([plcDriver] { return plcDriver->downloading; }), TestSupport::hangLimitMs);
    KTRY_VERIFY_WITH_TIMEOUT(!O_OPLC::instance()->toolBar->downloading, TestSupport::hangLimitMs);

    // Pointed again at the module it already serves, the Lua tab drops nothing.
    const int again = messages.size();
    inWorker([imei] { luaDevice()->pointDevice(imei); });
    inWorker([] {});
    QVERIFY(!hasMessage(QStringLiteral("dropped"), again));
    // Back on the pair when its tab is shown; its own requests only.
    QVERIFY(showTab(MainPage::Plc));
    KTRY_VERIFY_WITH_TIMEOUT(inWorker([plcDriver] { return plcDriver->comAdminPlus != nullptr; }), 5000);
    relay.stop();
}

QTEST_MAIN(tst_SharedCloud)
#include "tst_sharedcloud.moc"
