// Hosts on a gateway's address that dial and say nothing, against both
// lighting roots (one gateway server rule serves both), with gateway
// simulators dialling in from the address the root knows them by: the
// gateway that answers keeps its polls, and its first connection is kept
// while it has not answered yet.

#include "ApplicationLighting12_12_8_8.h"
#include "LightingGatewayServer.h"
#include "LightingGatewaySim.h"
#include "LightingRig.h"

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
};

bool masterFree(O_ODeviceModbusPlus* master)
{
    return QTest::qWaitFor([master] { return inWorker([master] { return master->comAdminPlus == nullptr; }); },
                           waitMs);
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

    Root root(const QString& name) const;
    static void roots();

private slots:
    void initTestCase();
    void cleanupTestCase();
    void gatewayKeepsItsPollsWhileASilentHostRedials_data() { roots(); }
    void gatewayKeepsItsPollsWhileASilentHostRedials();
    void firstConnectionKeptBeforeItsFirstAnswer_data() { roots(); }
    void firstConnectionKeptBeforeItsFirstAnswer();
};

void tst_LightingGateways::initTestCase()
{
    // No connection here is closed for its silence: what the rows show must
    // hold however long a silent host stays, and each row closes its own.
    LightingGatewayServer::silenceMs = 10 * 60 * 1000;
    QVERIFY(app());
    app()->mainWindow->hide();

    ApplicationLighting12_12_8_8::setListenAddress(QHostAddress::LocalHost);
    ApplicationLighting12_12_8_8::setListenPort(TestSupport::freeLoopbackPort());
    ApplicationLighting12_12_8_8::setGatewayAddress(QHostAddress(QStringLiteral("127.0.0.9")));
    ApplicationLighting12_12_8_8::setPollLoopMs(ApplicationLighting12_12_8_8::defaultPollLoopMs / 20);
    relays = new ApplicationLighting12_12_8_8(this);
    relays->window->hide();
    O_OTcpServer* server = relays->tcpServer;
    QVERIFY(QTest::qWaitFor([server] { return inWorker([server] { return server->isListening(); }); }, waitMs));
}

void tst_LightingGateways::cleanupTestCase()
{
    O_OThread::quitAll();
    LightingGatewayServer::silenceMs = silenceBefore;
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
    } else {
        r.gateway = QHostAddress(QHostAddress::LocalHost);
        r.port = ApplicationLighting12_12_8_8::listenPort();
        r.modules = {1, 2, 3, 4};
        r.master = relays->master;
    }
    return r;
}

// A host on the gateway's address dials, says nothing and dials again, round
// after round, while the gateway answers its polls: each time the host gets
// one probe of its own and the gateway goes on being polled on the
// connection it has, which is never closed.
void tst_LightingGateways::gatewayKeepsItsPollsWhileASilentHostRedials()
{
    QFETCH(QString, root);
    const Root r = this->root(root);
    QVERIFY2(masterFree(r.master), "an earlier gateway still holds the master");
    LightingGatewaySim gateway(r.modules);
    QSignalSpy dropped(gateway.gateway(), &ModbusSim::clientDisconnected);
    gateway.connectTo(r.gateway, r.port);
    // Polled, and so answered.
    QTRY_VERIFY_WITH_TIMEOUT(requests(gateway) >= 2, waitMs);

    for (int round = 1; round <= 4; ++round) {
        QTcpSocket silent;
        QVERIFY(silent.bind(r.gateway));
        silent.connectToHost(QHostAddress::LocalHost, r.port);
        QVERIFY(silent.waitForConnected(waitMs));
        QTRY_VERIFY2_WITH_TIMEOUT(silent.bytesAvailable() > 0, "the silent host got no probe", waitMs);
        const int before = requests(gateway);
        QTRY_VERIFY2_WITH_TIMEOUT(requests(gateway) >= before + 3,
                                  qPrintable(QStringLiteral("round %1: the gateway is not polled while a silent "
                                                            "host is on its address")
                                                 .arg(round)),
                                  waitMs);
        QCOMPARE(silent.state(), QAbstractSocket::ConnectedState);
        const QByteArray probe = silent.readAll();
        QVERIFY2(probe.size() == readRequestSize && probe.at(1) == 0x03,
                 qPrintable(QStringLiteral("the silent host got more than a probe: ") + probe.toHex(' ')));
        QVERIFY2(r.modules.contains(quint8(probe.at(0))), "the probe is for no module of the gateway");
        silent.abort();
    }
    QCOMPARE(dropped.count(), 0);
    gateway.disconnectFromServer();
}

// The gateway has dialled and holds the master, but the modules have not
// answered yet when a silent host dials from its address: the gateway's
// connection stays, and once the modules answer it is polled on.
void tst_LightingGateways::firstConnectionKeptBeforeItsFirstAnswer()
{
    QFETCH(QString, root);
    const Root r = this->root(root);
    QVERIFY2(masterFree(r.master), "an earlier gateway still holds the master");
    LightingGatewaySim gateway(r.modules);
    gateway.gateway()->setSilent(-1);
    QSignalSpy dropped(gateway.gateway(), &ModbusSim::clientDisconnected);
    gateway.connectTo(r.gateway, r.port);
    QTRY_VERIFY2_WITH_TIMEOUT(requests(gateway) > 0, "the gateway's first connection is not polled", waitMs);

    QTcpSocket silent;
    QVERIFY(silent.bind(r.gateway));
    silent.connectToHost(QHostAddress::LocalHost, r.port);
    QVERIFY(silent.waitForConnected(waitMs));
    QTRY_VERIFY2_WITH_TIMEOUT(silent.bytesAvailable() > 0, "the silent host got no probe", waitMs);

    gateway.gateway()->setSilent(0);
    const int before = requests(gateway);
    QTRY_VERIFY_WITH_TIMEOUT(requests(gateway) >= before + 3 || dropped.count() > 0, waitMs);
    QVERIFY2(dropped.isEmpty(), "the gateway's connection was closed for a host that has not answered");
    QVERIFY(gateway.isConnected());
    QCOMPARE(silent.readAll().size(), readRequestSize);
    silent.abort();
    gateway.disconnectFromServer();
}

QTEST_MAIN(tst_LightingGateways)
#include "tst_lightinggateways.moc"
