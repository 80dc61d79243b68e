// The link against libmodbus as an independent output module: an RTU slave
// on one end of a pseudo-terminal pair, the other end bridged by socat to
// the lighting server from a test-plan address. Output polls, a coil write
// and a clock write must be frames libmodbus accepts and answers.

#include "EventWait.h"
#include "LightingRig.h"

#include "Lamp.h"
#include "LightingGatewayServer.h"
#include "ModbusRig.h"
#include "O_OLineEdit2.h"
#include "SingleScene.h"

#include <QDate>
#include <QProcess>
#include <QtQuick/private/qquickrectangle_p.h>

using namespace LightingRig;

namespace {
// libmodbus answers one module of the gateway; the other's polls run to
// their time-outs, so a round is slow and slower on a busy machine. The
// gateway of the PDI workshop has two modules, one per box: module 1 is
// libmodbus, module 2 the one silent poll of a round. Each wait ends as
// soon as its check holds.
constexpr int waitMs = 60000;
constexpr int gatewayRow = 1;
constexpr int gatewayColumn = 5;
const QString gatewayName = QStringLiteral("1AL");
// Long enough for libmodbus behind socat on a busy machine; a late answer
// is only a resend.
constexpr int requestTimeoutMs = 1000;
// The clock registers of an output module are high up its map.
constexpr int moduleRegisters = 30400;
}

class tst_LightingLibmodbus : public QObject
{
    Q_OBJECT
    PtyPair pty;
    std::unique_ptr<LibmodbusSlave> slave;
    QProcess bridge;
    Device* gateway = nullptr;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void outputPollLightsTheLamps();
    void lampClickSetsTheCoil();
    void openedBoxSetsTheClock();
};

void tst_LightingLibmodbus::initTestCase()
{
    QVERIFY(pty.isOpen());
    pty.setSpeedCheck(false);
    slave = std::make_unique<LibmodbusSlave>(moduleRegisters);
    QVERIFY(slave->startRtu(pty.pathA()));
    ApplicationLighting6In12Out::linkPeriods.timeoutMs = requestTimeoutMs;
    // The socat bridge stands for the gateway but does not dial again once
    // closed, as a gateway does: a start-up slowed by a busy machine must not
    // count as a silent connection here (that rule has its own test).
    LightingGatewayServer::silenceMs = 10 * 60 * 1000;
    QVERIFY(app());
    // No case here reads the map's pixels: shown, the window would be
    // painted in software at every lamp and zoom step on the thread that
    // takes the link's replies.
    app()->mainWindow->hide();
    gateway = device(gatewayRow, gatewayColumn, gatewayName);
    QCOMPARE(modulesOf(gateway), (QList<int>{1, 2}));
    QCOMPARE(gateway->boxes.first()->moduleMap.keys(), QList<int>{1});
    const QString source = LightingPlan::testAddress(gatewayRow, gatewayColumn, gatewayName).toString();
    bridge.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bridge.start(QStringLiteral("socat"),
                 {QStringLiteral("TCP:127.0.0.1:%1,bind=%2").arg(LightingPlan::listenPort()).arg(source),
                  QStringLiteral("FILE:%1,raw,echo=0").arg(pty.pathB())});
    QVERIFY(bridge.waitForStarted());
    const QColor green = QColorConstants::Svg::green;
    WAIT_COMPARE_WITHIN(gateway->boxes.first()->background->color(), green, waitMs);
}

void tst_LightingLibmodbus::cleanupTestCase()
{
    bridge.terminate();
    bridge.waitForFinished(3000);
    slave.reset();
    O_OThread::quitAll();
}

void tst_LightingLibmodbus::outputPollLightsTheLamps()
{
    {
        auto guard = slave->lock();
        slave->map->tab_registers[0] = 0x0009;
    }
    const QList<Lamp*> lamps = gateway->boxes.first()->lamps.value(1);
    WAIT_VERIFY_WITHIN(lamps.at(0)->status && lamps.at(3)->status, waitMs);
    QVERIFY(!lamps.at(1)->status);
}

void tst_LightingLibmodbus::lampClickSetsTheCoil()
{
    Lamp* lamp = gateway->boxes.first()->lamps.value(1).at(5);
    emit lamp->clicked(1, 5, 0);
    WAIT_VERIFY_WITHIN([this] {
        auto guard = slave->lock();
        return slave->map->tab_bits[5] == 1;
    }(), waitMs);
}

void tst_LightingLibmodbus::openedBoxSetsTheClock()
{
    // libmodbus starts with a clock of zeros, which is no date: it is set.
    ElectricBox* box = gateway->boxes.first();
    QVERIFY(zoomTo(box->zoomNode));
    auto clockYear = [this] {
        auto guard = slave->lock();
        return int(slave->map->tab_registers[30000]);
    };
    WAIT_COMPARE_WITHIN(clockYear(), QDate::currentDate().year() - 2000, waitMs);
    {
        auto guard = slave->lock();
        QCOMPARE(int(slave->map->tab_registers[30001]), QDate::currentDate().month());
        QCOMPARE(int(slave->map->tab_registers[30002]), QDate::currentDate().day());
    }
    WAIT_VERIFY_WITHIN(box->sceneEditor->deviceTime->text().startsWith(QString::number(QDate::currentDate().year())),
                             waitMs);
    QVERIFY(zoomTo(nullptr));
}

QTEST_MAIN(tst_LightingLibmodbus)
#include "tst_lightinglibmodbus.moc"
