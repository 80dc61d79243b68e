// Hosts on a gateway's address that dial and say nothing, or stream
// garbage, against both lighting roots (one gateway server rule serves
// both), with gateway simulators dialling in from the address the root knows
// them by: the gateway that answers keeps its polls, and its first
// connection is kept while it has not answered yet.

#include "ApplicationLighting12_12_8_8.h"
#include "GarbageStreamers.h"
#include "EventWait.h"
#include "LightingGatewayServer.h"
#include "LightingGatewaySim.h"
#include "LightingRig.h"
#include "ProgressWait.h"
#include "SimThread.h"
#include "TestSupport.h"

#include <QFile>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTcpSocket>

using namespace LightingRig;

namespace {

constexpr int waitMs = 10000;
// A Modbus RTU read request: address, function, register, count, CRC.
constexpr int readRequestSize = 8;

// What a row needs of its root: the address its gateway dials from, the
// modules behind it and the master that serves it.
struct Root
{
    QHostAddress gateway;
    quint16 port = 0;
    QList<int> modules;
    O_ODeviceModbusPlus* master = nullptr;
    // Plan addresses whose gateways are not connected.
    QList<QHostAddress> away;
};

// Addresses in no plan.
QList<QHostAddress> strangers()
{
    QList<QHostAddress> addresses;
    for (int n = 1; n <= 5; ++n)
        addresses.append(QHostAddress(QStringLiteral("127.0.3.%1").arg(n)));
    return addresses;
}

// Empty when `bytes` are only probes: whole read requests, each for a module
// of the gateway; otherwise what is wrong.
QString onlyProbes(const QByteArray& bytes, const QList<int>& modules)
{
    if (bytes.isEmpty() || bytes.size() % readRequestSize != 0)
        return QStringLiteral("not whole probes: ") + QString::fromLatin1(bytes.toHex(' '));
    for (int at = 0; at < bytes.size(); at += readRequestSize) {
        if (bytes.at(at + 1) != 0x03 || !modules.contains(quint8(bytes.at(at))))
            return QStringLiteral("more than probes: ") + QString::fromLatin1(bytes.toHex(' '));
    }
    return QString();
}

qint64 residentKiB()
{
    return TestSupport::memoryKiB("VmRSS");
}

bool masterHeldIs(O_ODeviceModbusPlus* master, bool held)
{
    return TestSupport::waitFor(
        [master, held] { return inWorker([master] { return master->comAdminPlus != nullptr; }) == held; }, waitMs);
}

bool masterFree(O_ODeviceModbusPlus* master)
{
    return masterHeldIs(master, false);
}

// A gateway's answer to its probe gives it the master, and closes the other
// newcomers of its address: a host that dials before then is closed with it.
// The probes count among its requests, so being asked says nothing of this.
bool masterHeld(O_ODeviceModbusPlus* master)
{
    return masterHeldIs(master, true);
}

int requests(LightingGatewaySim& sim)
{
    return sim.gateway()->requestCount();
}

} // namespace

class tst_LightingGateways : public QObject
{
    Q_OBJECT
    ApplicationLighting12_12_8_8* relays = nullptr;
    const int silenceBefore = LightingGatewayServer::silenceMs;
    const int probeBefore = LightingGatewayServer::probeMs;

    Root root(const QString& name) const;
    static void roots();

private slots:
    void initTestCase();
    void cleanupTestCase();
    void gatewayKeepsItsPollsWhileASilentHostRedials_data() { roots(); }
    void gatewayKeepsItsPollsWhileASilentHostRedials();
    void firstConnectionKeptBeforeItsFirstAnswer_data() { roots(); }
    void firstConnectionKeptBeforeItsFirstAnswer();
    void gatewayKeepsItsPaceWhileStrangersStream_data() { roots(); }
    void gatewayKeepsItsPaceWhileStrangersStream();
    void slowGatewayTakesTheMasterByAnEarlierProbe_data() { roots(); }
    void slowGatewayTakesTheMasterByAnEarlierProbe();
};

void tst_LightingGateways::initTestCase()
{
    // No connection here is closed for its silence: what the rows show must
    // hold however long a silent host stays, and each row closes its own.
    LightingGatewayServer::silenceMs = 10 * 60 * 1000;
    // The polls counted here come at an eighth of the rig's output pace (a
    // twentieth of the product's), near the relay root's below; set before
    // the rig makes the application, which shortens them by its own
    // measure. No row judges the pace: the shortest loops go as fast as the
    // link's rest lets them, which keeps the link busy while strangers talk.
    for (int& loopMs : ApplicationLighting6In12Out::linkPeriods.outputLoopMs)
        loopMs /= 8;
    QVERIFY(app());
    app()->mainWindow->hide();

    ApplicationLighting12_12_8_8::setListenAddress(QHostAddress::LocalHost);
    ApplicationLighting12_12_8_8::setListenPort(TestSupport::freeLoopbackPort());
    ApplicationLighting12_12_8_8::setGatewayAddress(QHostAddress(QStringLiteral("127.0.0.9")));
    // The relay root's loop at a sixtieth of the installation's, its rest
    // before each poll shortened with it so that the loop sets the pace.
    ApplicationLighting12_12_8_8::setPollLoopMs(ApplicationLighting12_12_8_8::defaultPollLoopMs / 60);
    ApplicationLighting12_12_8_8::setPollGapMs(ApplicationLighting12_12_8_8::defaultPollGapMs / 5);
    // A probe the gateway missed goes again soon (the slow gateway's delay
    // follows it).
    LightingGatewayServer::probeMs = 50;
    relays = new ApplicationLighting12_12_8_8(this);
    relays->window->hide();
    O_OTcpServer* server = relays->tcpServer;
    QVERIFY(TestSupport::waitFor([server] { return inWorker([server] { return server->isListening(); }); }, waitMs));
}

void tst_LightingGateways::cleanupTestCase()
{
    O_OThread::quitAll();
    LightingGatewayServer::silenceMs = silenceBefore;
    LightingGatewayServer::probeMs = probeBefore;
}

void tst_LightingGateways::roots()
{
    QTest::addColumn<QString>("root");
    QTest::newRow("lighting") << "lighting";
    // 127.0.0.1 is always taken for its gateway: any local program may dial.
    QTest::newRow("lighting2, from 127.0.0.1") << "lighting2";
}

Root tst_LightingGateways::root(const QString& name) const
{
    Root r;
    if (name == QLatin1String("lighting")) {
        Device* served = device(1, 2, QStringLiteral("1AL"));
        r.gateway = LightingPlan::testAddress(1, 2, QStringLiteral("1AL"));
        r.port = LightingPlan::listenPort();
        r.modules = modulesOf(served);
        r.master = served->master;
        const auto& table = app()->deviceNames;
        for (auto row = table.cbegin(); row != table.cend(); ++row) {
            for (auto column = row->cbegin(); column != row->cend(); ++column) {
                for (auto it = column->cbegin(); it != column->cend() && r.away.size() < 5; ++it) {
                    if (it.value() && it.value()->master != r.master)
                        r.away.append(LightingPlan::testAddress(row.key(), column.key(), it.key()));
                }
            }
        }
    } else {
        r.gateway = QHostAddress(QHostAddress::LocalHost);
        r.port = ApplicationLighting12_12_8_8::listenPort();
        r.modules = {1, 2, 3, 4};
        r.master = relays->master;
        r.away = {QHostAddress(QStringLiteral("127.0.0.9"))};
    }
    return r;
}

// A host on the gateway's address dials, says nothing and dials again, round
// after round, while the gateway answers its polls: each time the host gets
// probes of its own and the gateway goes on being polled on the connection
// it has, which is never closed.
void tst_LightingGateways::gatewayKeepsItsPollsWhileASilentHostRedials()
{
    QFETCH(QString, root);
    const Root r = this->root(root);
    QVERIFY2(masterFree(r.master), "an earlier gateway still holds the master");
    LightingGatewaySim gateway(r.modules);
    QSignalSpy dropped(gateway.gateway(), &ModbusSim::clientDisconnected);
    gateway.connectTo(r.gateway, r.port);
    QVERIFY2(masterHeld(r.master), "the gateway did not take its master");
    WAIT_VERIFY_WITHIN(requests(gateway) >= 2, waitMs);

    for (int round = 1; round <= 4; ++round) {
        QTcpSocket silent;
        QVERIFY(silent.bind(r.gateway));
        silent.connectToHost(QHostAddress::LocalHost, r.port);
        QVERIFY(silent.waitForConnected(waitMs));
        WAIT_VERIFY2_WITHIN(silent.bytesAvailable() > 0, "the silent host got no probe", waitMs);
        const int before = requests(gateway);
        WAIT_VERIFY2_WITHIN(requests(gateway) >= before + 3,
                                  qPrintable(QStringLiteral("round %1: the gateway is not polled while a silent "
                                                            "host is on its address")
                                                 .arg(round)),
                                  waitMs);
        QCOMPARE(silent.state(), QAbstractSocket::ConnectedState);
        const QString wrong = onlyProbes(silent.readAll(), r.modules);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("the silent host got ") + wrong));
        silent.abort();
    }
    QCOMPARE(dropped.count(), 0);
    gateway.disconnectFromServer();
}

// The gateway has dialled and is probed, but the modules have not answered
// yet when a silent host dials from its address: the gateway's connection
// stays, and once the modules answer it takes the master and is polled on.
void tst_LightingGateways::firstConnectionKeptBeforeItsFirstAnswer()
{
    QFETCH(QString, root);
    const Root r = this->root(root);
    QVERIFY2(masterFree(r.master), "an earlier gateway still holds the master");
    LightingGatewaySim gateway(r.modules);
    gateway.gateway()->setSilent(-1);
    QSignalSpy dropped(gateway.gateway(), &ModbusSim::clientDisconnected);
    gateway.connectTo(r.gateway, r.port);
    WAIT_VERIFY2_WITHIN(requests(gateway) > 0, "the gateway's first connection is not polled", waitMs);

    QTcpSocket silent;
    QVERIFY(silent.bind(r.gateway));
    silent.connectToHost(QHostAddress::LocalHost, r.port);
    QVERIFY(silent.waitForConnected(waitMs));
    WAIT_VERIFY2_WITHIN(silent.bytesAvailable() > 0, "the silent host got no probe", waitMs);

    gateway.gateway()->setSilent(0);
    const int before = requests(gateway);
    WAIT_VERIFY_WITHIN(requests(gateway) >= before + 3 || dropped.count() > 0, waitMs);
    QVERIFY2(dropped.isEmpty(), "the gateway's connection was closed for a host that has not answered");
    QVERIFY(gateway.isConnected());
    const QString wrong = onlyProbes(silent.readAll(), r.modules);
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("the silent host got ") + wrong));
    silent.abort();
    gateway.disconnectFromServer();
}

// Strangers stream random bytes for as long as it takes the gateway to be
// polled many times over: from plan addresses whose gateways are away (each
// is probed, and closed once it has sent a few frames' worth without
// answering) and from addresses in no plan (closed at once). The gateway is
// polled on throughout and after, on the connection it had, and what the
// strangers sent is not kept.
void tst_LightingGateways::gatewayKeepsItsPaceWhileStrangersStream()
{
    QFETCH(QString, root);
    const Root r = this->root(root);
    QVERIFY2(!r.away.isEmpty(), "the plan has no address whose gateway is away");
    QVERIFY2(masterFree(r.master), "an earlier gateway still holds the master");
    LightingGatewaySim gateway(r.modules);
    QSignalSpy dropped(gateway.gateway(), &ModbusSim::clientDisconnected);
    gateway.connectTo(r.gateway, r.port);
    QVERIFY2(masterHeld(r.master), "the gateway did not take its master");
    WAIT_VERIFY_WITHIN(requests(gateway) >= 2, waitMs);
    const qint64 residentBefore = residentKiB();

    SimThread<GarbageStreamers> streamers;
    const QList<QHostAddress> sources = r.away + strangers();
    const quint16 port = r.port;
    streamers.call([port, sources](GarbageStreamers& s) {
        s.start(port, sources);
        return true;
    });
    const auto sent = [&streamers] { return streamers.call([](GarbageStreamers& s) { return s.bytesSent(); }); };
    const int before = requests(gateway);
    // A few MiB go by and the gateway is polled on: bounded by progress, as
    // two busy cores may take long for either.
    constexpr qint64 streamed = 4 << 20;
    constexpr int pollsDuring = 20;
    const bool during = TestSupport::waitProgressing(
        [&] { return sent() >= streamed && requests(gateway) >= before + pollsDuring; },
        [&] { return requests(gateway); }, waitMs);
    const qint64 sentInAll = sent();
    const int dials = streamers.call([](GarbageStreamers& s) { return s.dials(); });
    QVERIFY2(during, qPrintable(QStringLiteral("while strangers streamed %1 bytes over %2 connections the gateway "
                                               "was polled %3 times")
                                    .arg(sentInAll)
                                    .arg(dials)
                                    .arg(requests(gateway) - before)));
    const qint64 residentDuring = residentKiB();
    streamers.call([](GarbageStreamers& s) {
        s.stop();
        return true;
    });

    const int after = requests(gateway);
    WAIT_VERIFY2_WITHIN(requests(gateway) >= after + pollsDuring / 2,
                              "the gateway is not polled once the strangers have gone", waitMs);
    QVERIFY2(dropped.isEmpty(), "the gateway's connection was closed while strangers streamed");
    // Far less than what was streamed: nothing of it is kept.
    QVERIFY2(residentDuring - residentBefore < 32 * 1024,
             qPrintable(QStringLiteral("resident memory %1 KiB -> %2 KiB while %3 bytes were streamed")
                            .arg(residentBefore)
                            .arg(residentDuring)
                            .arg(sentInAll)));
    gateway.disconnectFromServer();
}

// The gateway answers each probe only after the next ones have gone: the
// answer to an earlier probe still counts, and the gateway takes its master.
void tst_LightingGateways::slowGatewayTakesTheMasterByAnEarlierProbe()
{
    QFETCH(QString, root);
    const Root r = this->root(root);
    QVERIFY2(masterFree(r.master), "an earlier gateway still holds the master");
    LightingGatewaySim gateway(r.modules);
    // Between the second and the third probe after its own.
    gateway.gateway()->setReplyDelay(LightingGatewayServer::probeMs * 5 / 2);
    gateway.connectTo(r.gateway, r.port);
    QVERIFY2(masterHeld(r.master), "the slow gateway's answers were not taken");
    gateway.gateway()->setReplyDelay(0);
    gateway.disconnectFromServer();
}

QTEST_MAIN(tst_LightingGateways)
#include "tst_lightinggateways.moc"
