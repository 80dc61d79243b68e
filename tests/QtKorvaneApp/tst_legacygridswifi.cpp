// The output and input grids of the older control monitor, opened through
// the legacy root from a stored Wi-Fi direct entry, against a first-
// generation controller simulator dialled in on loopback: a click on an
// output cell switches the controller's coil, and the cells of both grids
// show what the controller's registers hold.
#include <QTest>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>

#include "EventWait.h"
#include "ItemFind.h"
#include "LegacyRootRig.h"
#include "O_ODataAdmin.h"
#include "O_ODeviceModel.h"
#include "O_OMySql2.h"
#include "O_OPLCWifiDirectDevice.h"
#include "PlcMonitorSim.h"
#include "ProgressWait.h"
#include "QmlRegisterType.h"
#include "QtComAdministrator.h"
#include "QtMyFile.h"
#include "StartOptions.h"
#include "TempDocuments.h"

#include <memory>

namespace {

using TestSupport::findNamed;

// Goes on while the controller still takes frames.
constexpr int idleMs = 6000;
constexpr int quickLoopMs = 50;

} // namespace

class tst_LegacyGridsWifi : public QObject, LegacyRootRig
{
    Q_OBJECT
    PlcMonitorSim controller;
    QObject* monitor = nullptr;

    int modbusFrames() const { return controller.frameCount(PlcSim::Kind::Modbus); }
    void showTab(int tab);

private slots:
    void initTestCase();
    void outputClickSwitchesTheCoil_data();
    void outputClickSwitchesTheCoil();
    void inputCellFollowsTheController_data();
    void inputCellFollowsTheController();
    void cleanupTestCase();
};

void tst_LegacyGridsWifi::initTestCase()
{
    const QString homeFailure = prepareHome();
    QVERIFY2(homeFailure.isEmpty(), qPrintable(homeFailure));
    QVERIFY(O_ODataAdmin::createTables());
    {
        // The entry the user added at an earlier run.
        O_ODeviceModel stored;
        stored.insertRowDevice(QStringLiteral("PLC"), QStringLiteral("PLC"), QString(), QString(), QString(),
                               O_ODeviceModel::WifiDirect, QStringLiteral("WifiDirect"), QStringLiteral("bench"),
                               -1);
    }
    // The data object the root takes over, its Wi-Fi direct server bound to
    // loopback on a free port instead of every address on 5000.
    auto* ours = new O_ODataAdmin(QCoreApplication::instance());
    ours->wifiDirectListenAddress = QHostAddress::LocalHost;
    ours->wifiDirectListenPort = 0;

    const QString failure = startLegacyRoot();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(admin, ours);
    QCOMPARE(admin->deviceModel()->rowCount(), 1);
    QVERIFY2(admin->wifiDirectDevice && admin->wifiDirectDevice->server
                 && admin->wifiDirectDevice->server->isListening(),
             "the stored Wi-Fi direct entry has no listening link");

    controller.setFirstGenerationBits(true);
    QVERIFY2(controller.connectTcp(admin->wifiDirectDevice->server->serverPort()),
             qPrintable(controller.errorString()));
    WAIT_VERIFY(admin->wifiDirectOnline);
    monitor = openMonitorFromTheEntry();
    QVERIFY(monitor);
    QVERIFY(admin->currentAdministrator);
    // The link sends one of its loop reads a tick, every half second: the
    // cells follow the controller at a tenth of that pace, the same reads.
    QtComAdministrator* link = admin->currentAdministrator;
    link->loopInterval = quickLoopMs;
    if (link->loopTimer)
        link->loopTimer->setInterval(quickLoopMs);
}

void tst_LegacyGridsWifi::showTab(int tab)
{
    QObject* tabs = findNamed(monitor, QStringLiteral("tabBar"));
    QVERIFY(tabs);
    tabs->setProperty("currentIndex", tab);
    QCOMPARE(findNamed(monitor, QStringLiteral("swipeView"))->property("currentIndex").toInt(), tab);
}

void tst_LegacyGridsWifi::outputClickSwitchesTheCoil_data()
{
    QTest::addColumn<int>("output");
    QTest::newRow("Y05, first output register") << 5;
    QTest::newRow("Y21, second output register") << 21;
}

// Each click writes the opposite of what the cell shows; the polled output
// register then shows the coil in its cell.
void tst_LegacyGridsWifi::outputClickSwitchesTheCoil()
{
    QFETCH(int, output);
    showTab(0);
    const QString failure = switchOutputOnAndOff(
            monitor, output, [this](int point) { return controller.coil(point); }, [this] { return modbusFrames(); });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void tst_LegacyGridsWifi::inputCellFollowsTheController_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("inputRegister");
    QTest::newRow("X03, first input register") << 3 << 1;
    QTest::newRow("X18, second input register") << 18 << 17;
}

void tst_LegacyGridsWifi::inputCellFollowsTheController()
{
    QFETCH(int, input);
    QFETCH(int, inputRegister);
    showTab(1);
    const QString cell = QStringLiteral("input%1").arg(input);
    for (const bool on : {true, false}) {
        controller.setHoldingRegister(inputRegister, on ? quint16(1 << (input % 16)) : 0);
        QVERIFY2(TestSupport::waitProgressing([&] { return cellColour(monitor, cell) == (on ? cellOn() : cellOff()); },
                                              [this] { return modbusFrames(); }, idleMs),
                 qPrintable(cell + " does not follow the controller's input"));
    }
}

void tst_LegacyGridsWifi::cleanupTestCase()
{
    made.reset();
}

QTEST_MAIN(tst_LegacyGridsWifi)
#include "tst_legacygridswifi.moc"
