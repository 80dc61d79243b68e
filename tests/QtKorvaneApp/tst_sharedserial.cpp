// One serial port wanted by several pages: the device centre's page of a
// controller, the PLC tab's search and the Lua tab's module search each take
// it for their own flag. An operation whose port another page took gets the
// port back and says so, and the program (or the script) still reaches the
// controller (or the module): the real pages in an offscreen window, the
// controller and module simulators on pseudo-terminals.
#include "O_OTextFit.h"
#include "PlcPageRig.h"

#include "Air724Sim.h"
#include "EventWait.h"
#include "Kv.h"
#include "O_O.h"
#include "O_OAir724.h"
#include "O_OAir724Device.h"
#include "O_OComAdminPlus.h"
#include "O_ODeviceAir724.h"
#include "PlcSim.h"
#include "PtyPair.h"
#include "WaitLimit.h"

#include <QQuickItem>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVersionNumber>
#include <QSignalSpy>

#include <memory>

namespace {
using Row = O_OPLCToolBar::Row;

enum { Detect = 1, DownloadCurrent = 2, Restart = 10 };

const QString renewalText = QStringLiteral("port taken by another page, reconnecting");
const QString noLinkText = QStringLiteral("No link to the controller: the operation was not sent");

O_OTaskTableModel* table(int task)
{
    return O_OPLC::instance()->tableAll->tables.value(task);
}

void fillTask(int task, int rows, int first)
{
    table(task)->initRow();
    for (int i = 0; i < rows; ++i)
        table(task)->addCommand(QStringLiteral("Delay==M0%1").arg((first + i - 1) % 9 + 1), QString());
}

// The image the shown task's table encodes for this controller, as it goes
// on the wire.
QByteArray encoded(int task, O_ODevicePLCPlus* driver)
{
    const auto id = inWorker([driver] { return qMakePair(driver->deviceInfo.version, driver->deviceInfo.type); });
    const QString text = table(task)->encodeImage(table(task)->imageContext(id.first, id.second), false);
    return text.isEmpty() ? QByteArray() : O_O::byte_plcCheckCode(text);
}

QString holderOf(const QString& port)
{
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    return inWorker([creator, port] { return creator->getSerialPortFlag(port); });
}

bool linked(O_ODevice* device)
{
    return inWorker([device] { return device->comAdminPlus != nullptr; });
}

QString addSerialController(const QString& port)
{
    Kv* kv = Kv::instance();
    const QString key = Kv::nextKey(kv->deviceInfos.keys());
    const QList<QPair<QString, QString>> fields{{"uiPath", ":/PLC_SerialPort.qml"}, {"COM", port},
                                                {"baudRate", "115200"}, {"dataBit", "8"}, {"parityBit", "N"},
                                                {"stopBit", "1"}, {"ModbusAddress", "01"}};
    for (const auto& field : fields)
        kv->addProperty(field.first, field.second);
    kv->refreshDeviceInfo();
    return key;
}

bool realConnected(const QString& key)
{
    QQuickItem* page = Kv::instance()->uiItems.value(key);
    return page && page->property("realConnected").toBool();
}
} // namespace

class tst_SharedSerial : public QObject
{
    Q_OBJECT
    std::unique_ptr<PlcPageRig> rig;
    // The controller of the first case stays connected for the second.
    std::unique_ptr<PtyPair> plcLine;
    std::unique_ptr<PlcSim> plc;
    QString deviceKey;

    bool showTask(int task)
    {
        rig->page->tableAll->setCurrentIndex(task);
        O_OPLCDevice* doc = rig->document;
        return QTest::qWaitFor([doc, task] { return inWorker([doc] { return doc->currentPage(); }) == task; }, 3000);
    }

    // Download Current of task 0 with new rows; true once the controller
    // holds exactly what the table encodes.
    void downloadReaches(O_ODevicePLCPlus* driver, int first, bool expectRenewal);

private slots:
    void initTestCase();
    void cleanupTestCase();
    void deviceCentreTakesThePort();
    void luaProbeTakesThePort();
    void plcSearchTakesTheModulePort();
    void pointPortTakenByDeviceCentre();

private:
    std::unique_ptr<PtyPair> moduleLine;
    std::unique_ptr<Air724Sim> module;
};

void tst_SharedSerial::initTestCase()
{
    // The list is loaded at the first turn of the event loop, not seconds
    // after start.
    Application::setDeviceListDelay(0);
    // The serial page's presence read, every second in the program: the
    // cases wait for its answer, not for its period.
    Kv::instance()->presencePeriodMs = 100;
    rig = std::make_unique<PlcPageRig>();
    // An empty device list, read when the application loads it (before any
    // event is handled, so before its load timer can fire).
    {
        QFile list(Kv::filePath());
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("{}\n");
    }
    QSignalSpy loaded(Kv::instance(), &Kv::deviceInfosChanged);
    QVERIFY(QTest::qWaitForWindowExposed(rig->window));
    WAIT_COMPARE_WITHIN(loaded.count(), 1, Application::deviceListDelayMs + 3000);
    QVERIFY(rig->openProgram(QStringLiteral("shared"), 67));
    WAIT_VERIFY_WITHIN(rig->bar->button(Row::PLCRow, DownloadCurrent), TestSupport::hangLimitMs);
}

void tst_SharedSerial::cleanupTestCase()
{
    Kv* kv = Kv::instance();
    kv->set_dvCenterVisible(false);
    while (!kv->deviceInfos.isEmpty())
        kv->removeDevice(0);
    inWorker([this] { rig->document->serialPortPlcType = 1; });
    module.reset();
    moduleLine.reset();
    plc.reset();
    plcLine.reset();
    rig.reset();
}

void tst_SharedSerial::downloadReaches(O_ODevicePLCPlus* driver, int first, bool expectRenewal)
{
    fillTask(0, 3, first);
    QVERIFY(showTask(0));
    const int from = rig->messages.size();
    const int images = plc->frameCount(PlcSim::Kind::TaskImage);
    QVERIFY(rig->click(Row::PLCRow, DownloadCurrent));
    if (expectRenewal)
        QVERIFY2(rig->waitMessage(renewalText, from), qPrintable(rig->messages.mid(from).join(" | ")));
    WAIT_COMPARE_WITHIN(plc->frameCount(PlcSim::Kind::TaskImage), images + 1, 15000);
    const QByteArray expected = encoded(0, driver);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(plc->image(0), expected);
    // Nothing went out into a missing link on the way.
    QVERIFY2(!rig->hasMessage(noLinkText, from), qPrintable(rig->messages.mid(from).join(" | ")));
    QCOMPARE(rig->hasMessage(renewalText, from), expectRenewal);
}

void tst_SharedSerial::deviceCentreTakesThePort()
{
    plcLine = std::make_unique<PtyPair>();
    QVERIFY(plcLine->isOpen());
    plc = std::make_unique<PlcSim>();
    QVERIFY(plc->openSerial(plcLine->pathB()));
    const QString port = plcLine->pathA();
    rig->setPorts({port});

    // Registered in the device centre: while its page shows, the port is the
    // forms' and the page finds the controller there.
    const QString key = addSerialController(port);
    deviceKey = key;
    Kv* kv = Kv::instance();
    QVERIFY(kv->uiItems.value(key));
    kv->set_dvCenterVisible(true);
    WAIT_VERIFY_WITHIN(realConnected(key), 5000);
    QCOMPARE(holderOf(port), QStringLiteral("Qml"));
    kv->set_dvCenterVisible(false);

    // The PLC tab's search takes it and finds the controller; the hidden page
    // is no longer on the port.
    QVERIFY(rig->detectUntil([&] { return rig->current() != nullptr; }));
    O_ODevicePLCPlus* driver = rig->current();
    WAIT_VERIFY_WITHIN(inWorker([driver] { return driver->isOnline; }), 5000);
    QCOMPARE(holderOf(port), O_OPLCDevice::searchPrefix + port);
    WAIT_VERIFY_WITHIN(!realConnected(key), TestSupport::hangLimitMs);
    const QString portName = QSerialPort(port).portName();
    const int serialButton = 7;
    WAIT_COMPARE_WITHIN(rig->text(Row::EditRow, serialButton), Tr::instance()->joined(Tr::instance()->close, O_OTextFit::captionName(portName)),
        TestSupport::hangLimitMs);

    // Its page shown again takes the port back: the PLC driver is off it,
    // and the PLC tool bar says who holds the port it showed open.
    kv->set_dvCenterVisible(true);
    WAIT_VERIFY_WITHIN(realConnected(key), 5000);
    QCOMPARE(holderOf(port), QStringLiteral("Qml"));
    QVERIFY(!linked(driver));
    WAIT_COMPARE_WITHIN(rig->text(Row::EditRow, serialButton),
                              O_OTextFit::captionName(portName) + QStringLiteral(" held by ") + Tr::instance()->deviceCenter, 3000);
    kv->set_dvCenterVisible(false);

    // Back on the PLC tab: the download renews the link, then goes out.
    downloadReaches(driver, 1, true);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(holderOf(port), O_OPLCDevice::searchPrefix + port);
    WAIT_COMPARE_WITHIN(rig->text(Row::EditRow, serialButton), Tr::instance()->joined(Tr::instance()->close, O_OTextFit::captionName(portName)),
        TestSupport::hangLimitMs);
    QCOMPARE(rig->current(), driver);

    // With the port its own, the next one goes straight out.
    downloadReaches(driver, 4, false);
}

void tst_SharedSerial::luaProbeTakesThePort()
{
    QVERIFY(plc);
    O_ODevicePLCPlus* driver = rig->current();
    QVERIFY(driver && linked(driver));
    const QString plcPort = plcLine->pathA();

    moduleLine = std::make_unique<PtyPair>();
    QVERIFY(moduleLine->isOpen());
    module = std::make_unique<Air724Sim>();
    QVERIFY(module->openSerial(moduleLine->pathB()));
    const QString modulePort = moduleLine->pathA();
    rig->setPorts({plcPort, modulePort});

    // The Lua tab searches every listed port for its module, the PLC's too.
    O_OAir724::instance()->init();
    O_OAir724Device* lua = O_OAir724::instance()->device;
    QVERIFY(lua);
    inWorker([lua] {
        lua->serialPortPlcType = 1;
        lua->startSerialPort();
    });
    WAIT_VERIFY_WITHIN(inWorker([lua] { return lua->deviceAir724 != nullptr; }), 10000);
    O_ODeviceAir724* moduleDriver = inWorker([lua] { return lua->deviceAir724; });
    QCOMPARE(holderOf(modulePort), QStringLiteral("MKRAir724") + modulePort);
    // The search let the PLC's port go again, but its driver lost the link.
    WAIT_VERIFY_WITHIN(!holderOf(plcPort).startsWith(QStringLiteral("MKRAir724")), 5000);
    QVERIFY(!linked(driver));

    // The PLC is told and the link renewed; the module keeps its port.
    downloadReaches(driver, 7, true);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(holderOf(plcPort), O_OPLCDevice::searchPrefix + plcPort);
    QCOMPARE(holderOf(modulePort), QStringLiteral("MKRAir724") + modulePort);
    QVERIFY(linked(moduleDriver));
}

void tst_SharedSerial::plcSearchTakesTheModulePort()
{
    if (QStandardPaths::findExecutable(QStringLiteral("lua5.3")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        QSKIP("the module simulator needs lua5.3 and openssl");
    QVERIFY(module);
    O_OAir724Device* lua = O_OAir724::instance()->device;
    O_ODeviceAir724* moduleDriver = inWorker([lua] { return lua->deviceAir724; });
    QVERIFY(moduleDriver && linked(moduleDriver));
    const QString modulePort = moduleLine->pathA();
    auto luaLines = std::make_shared<QStringList>();
    connect(lua, &O_OAir724Device::message, &rig->collector, [luaLines](const QString& line) { *luaLines << line; });

    // The PLC tab searches again, the module's port among the others: the
    // module's driver loses its link.
    // Posted from worker thread 0: kept alive for calls still on their way.
    auto holders = std::make_shared<QStringList>();
    connect(O_OSerialPortCreator::i(), &O_OSerialPortCreator::serialPortFlagChanged, &rig->collector,
            [holders, modulePort](const QString& com, const QString& flag) {
                if (com == modulePort)
                    *holders << flag;
            });
    inWorker([this] { rig->document->startSerialPort(); });
    WAIT_VERIFY_WITHIN(holders->contains(O_OPLCDevice::searchPrefix + modulePort), 5000);
    WAIT_VERIFY_WITHIN(!linked(moduleDriver), TestSupport::hangLimitMs);
    disconnect(O_OSerialPortCreator::i(), nullptr, &rig->collector, nullptr);

    // A download from the Lua tab takes the port back, says so and is sent
    // once the module answers there again.
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString output = work.filePath(QStringLiteral("main.lua"));
    {
        QFile file(output);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("print(\"shared\")\n");
    }
    const int downloads = module->downloadCount();
    inWorker([lua, output] {
        lua->outputPath = output;
        lua->resourcePaths.clear();
        lua->downloadRequested = true;
        lua->download();
    });
    WAIT_VERIFY_WITHIN(!luaLines->filter(renewalText).isEmpty(), TestSupport::hangLimitMs);
    WAIT_COMPARE_WITHIN(module->downloadCount(), downloads + 1, 15000);
    QVERIFY2(module->lastScript().contains(QStringLiteral("print(\"shared\")")), qPrintable(module->lastScript()));
    QCOMPARE(holderOf(modulePort), QStringLiteral("MKRAir724") + modulePort);
    QVERIFY(luaLines->filter(QStringLiteral("not connected")).isEmpty());
    disconnect(lua, nullptr, &rig->collector, nullptr);
}

void tst_SharedSerial::pointPortTakenByDeviceCentre()
{
    QVERIFY(plc && !deviceKey.isEmpty());
    const QString port = plcLine->pathA();
    rig->setPorts({port});
    O_ODevicePLCPlus* former = rig->current();
    // The controller's port given on the device selection page.
    inWorker([this, port] {
        rig->document->serialPortPlcType = 0;
        rig->document->serialSettings.insert(0, port);
        rig->document->startSerialPort();
    });
    WAIT_VERIFY_WITHIN(rig->current() && rig->current() != former, 10000);
    O_ODevicePLCPlus* driver = rig->current();
    WAIT_VERIFY_WITHIN(inWorker([driver] { return driver->isOnline; }), 5000);
    QCOMPARE(holderOf(port), O_OPLCDevice::pointFlag);

    Kv* kv = Kv::instance();
    kv->set_dvCenterVisible(true);
    WAIT_VERIFY_WITHIN(realConnected(deviceKey), 5000);
    QVERIFY(!linked(driver));
    kv->set_dvCenterVisible(false);

    // Every click renews a point-mode link: now it says why, and the
    // restart still goes out with it.
    const int from = rig->messages.size();
    const int restarts = plc->restartCount();
    QVERIFY(rig->click(Row::PLCRow, Restart));
    WAIT_COMPARE_WITHIN(plc->restartCount(), restarts + 1, 5000);
    QVERIFY(rig->waitMessage(renewalText, from));
    QVERIFY(!rig->hasMessage(noLinkText, from));
    QCOMPARE(holderOf(port), O_OPLCDevice::pointFlag);
}

QTEST_MAIN(tst_SharedSerial)
#include "tst_sharedserial.moc"
