// The second lighting application against four libmodbus RTU slaves (one
// per module id) on one line behind a gateway connection from loopback.

#include "ApplicationLighting12_12_8_8.h"
#include "EventWait.h"
#include "LibmodbusBus.h"
#include "LightingGatewayServer.h"
#include "LightingRig.h"

#include "O_OColors.h"
#include "O_ODeviceCreator.h"
#include "O_ODeviceModbusPlus.h"
#include "O_OItemDelegateTextRect.h"
#include "O_OTcpServer.h"
#include "O_OTcpSocket.h"
#include "O_OTcpThreadCall.h"
#include "O_OThread.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QQuickWindow>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QTest>

#include <atomic>
#include <memory>

namespace {

constexpr int waitMs = 20000;
// A sixtieth of the installation's loop: the four modules take turns, one
// poll per tick, each sent after the link's rest (a fifth of the product's,
// well within the tick) and answered within a tick or two.
constexpr int pollLoopMs = ApplicationLighting12_12_8_8::defaultPollLoopMs / 60;
constexpr int pollGapMs = ApplicationLighting12_12_8_8::defaultPollGapMs / 5;
constexpr int modules = 4;

void setStatus(LibmodbusSlave* slave, quint16 bits)
{
    auto guard = slave->lock();
    slave->map->tab_registers[0] = bits;
}

bool coil(LibmodbusSlave* slave, int n)
{
    auto guard = slave->lock();
    return slave->map->tab_bits[n] != 0;
}

} // namespace

class tst_Lighting2 : public QObject
{
    Q_OBJECT
    std::unique_ptr<LibmodbusBus> bus;
    ApplicationLighting12_12_8_8* app = nullptr;

    QColor colour(int module, int output) const { return app->buttons[module][output]->rect->color(); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void buttonsFollowTheStatusBits_data();
    void buttonsFollowTheStatusBits();
    void pollsOncePerLoop();
    void clickWritesOnOnly();
    void unknownPeerIsClosed();
    void silentLocalConnectionsLeaveTheGatewayItsLink();
    void pressBeforeAGatewayHoldsTheLinkIsWrittenOnceOneDoes();
};

void tst_Lighting2::initTestCase()
{
    ApplicationLighting12_12_8_8::setListenAddress(QHostAddress::LocalHost);
    ApplicationLighting12_12_8_8::setListenPort(TestSupport::freeLoopbackPort());
    ApplicationLighting12_12_8_8::setGatewayAddress(QHostAddress(QStringLiteral("127.0.0.9")));
    ApplicationLighting12_12_8_8::setPollLoopMs(pollLoopMs);
    ApplicationLighting12_12_8_8::setPollGapMs(pollGapMs);
    app = new ApplicationLighting12_12_8_8(this);
    O_OTcpServer* server = app->tcpServer;
    QVERIFY(TestSupport::waitFor(
        [server] { return O_OTcpThreadCall::call(O_OThread::thread(0), [server] { return server->isListening(); }); },
        5000));
    QCOMPARE(app->window->title(), QStringLiteral("Intelligent control system"));
    for (int id = 1; id <= 4; ++id)
        QCOMPARE(app->buttons.value(id).size(), ApplicationLighting12_12_8_8::outputCount(id));
    QCOMPARE(colour(1, 0), QColor(QColorConstants::Svg::darkgray));
    bus = std::make_unique<LibmodbusBus>(QList<int>{1, 2, 3, 4}, 100);
    QVERIFY(bus->start(QHostAddress::LocalHost, ApplicationLighting12_12_8_8::listenPort()));
}

void tst_Lighting2::cleanupTestCase()
{
    bus.reset();
    O_OThread::quitAll();
}

void tst_Lighting2::buttonsFollowTheStatusBits_data()
{
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("bits");
    QTest::newRow("module 1: outputs 1 and 3") << 1 << 0x0005;
    QTest::newRow("module 2: output 12 only") << 2 << 0x0800;
    // Bits 8 to 15 of an 8-output module belong to no button.
    QTest::newRow("module 3: all eight, high byte ignored") << 3 << 0xFFFF;
    QTest::newRow("module 4: none") << 4 << 0xFF00;
}

void tst_Lighting2::buttonsFollowTheStatusBits()
{
    QFETCH(int, module);
    QFETCH(int, bits);
    setStatus(bus->slave(module), quint16(bits));
    const int n = ApplicationLighting12_12_8_8::outputCount(module);
    auto expected = [bits](int i) { return (bits >> i) & 1 ? switchOnColor : switchOffColor; };
    // Every button, not only the ends: the previous row left this module's
    // buttons in a state whose ends may already match the new bits.
    auto allShown = [&] {
        for (int i = 0; i < n; ++i) {
            if (colour(module, i) != expected(i))
                return false;
        }
        return true;
    };
    WAIT_VERIFY_WITHIN(allShown(), waitMs);
    // Another module's reply colours its own group only.
    const int other = module == 1 ? 2 : 1;
    const quint16 otherBits = quint16(~bits);
    setStatus(bus->slave(other), otherBits);
    WAIT_COMPARE_WITHIN(colour(other, 0), (otherBits & 1) ? switchOnColor : switchOffColor, waitMs);
    for (int i = 0; i < n; ++i)
        QCOMPARE(colour(module, i), expected(i));
}

void tst_Lighting2::pollsOncePerLoop()
{
    auto polled = [this] {
        int n = 0;
        for (int id = 1; id <= modules; ++id)
            n += bus->slave(id)->served;
        return n;
    };
    LibmodbusSlave* slave = bus->slave(4);
    const int start = polled();
    const int first = slave->served;
    QElapsedTimer clock;
    clock.start();
    // Polling goes on: a module is polled again and again, not once.
    WAIT_VERIFY_WITHIN(slave->served >= first + 3, waitMs);
    // One poll per tick of the loop, whatever the load: counted over the
    // time the test itself saw pass, so a late look only adds ticks. A
    // reply held up lets the polls queued behind it go at once, at most one
    // per module; a timer may fire a little early.
    const int count = polled() - start;
    const qint64 ticks = clock.elapsed() * 10 / (pollLoopMs * 9) + 1;
    QVERIFY2(count <= ticks + modules,
             qPrintable(QStringLiteral("%1 polls in %2 ms").arg(count).arg(clock.elapsed())));
}

void tst_Lighting2::clickWritesOnOnly()
{
    LibmodbusSlave* slave = bus->slave(2);
    QVERIFY(!coil(slave, 4));
    auto* button = qobject_cast<QQuickAbstractButton*>(app->buttons[2][4]->background);
    QVERIFY(button);
    // Run alone, the click would come before the gateway has answered its
    // admission probe: only then does the master have a link to write on.
    O_ODeviceModbusPlus* master = app->master;
    WAIT_VERIFY2_WITHIN(
        O_OTcpThreadCall::call(master, [master] { return master->comAdminPlus != nullptr; }),
        "the gateway was never admitted", waitMs);
    emit button->clicked();
    WAIT_VERIFY_WITHIN(coil(slave, 4), waitMs);
    // The same button again: the write is ON once more, never OFF.
    const int served = slave->served;
    emit button->clicked();
    WAIT_VERIFY_WITHIN(slave->served > served + 1, waitMs);
    QVERIFY(coil(slave, 4));
    for (int module : {1, 3, 4})
        QVERIFY(!coil(bus->slave(module), 4));
}

void tst_Lighting2::unknownPeerIsClosed()
{
    QTcpSocket stranger;
    QVERIFY(stranger.bind(QHostAddress(QStringLiteral("127.0.0.5"))));
    stranger.connectToHost(QHostAddress::LocalHost, ApplicationLighting12_12_8_8::listenPort());
    QVERIFY(stranger.waitForConnected(5000));
    WAIT_COMPARE_WITHIN(stranger.state(), QAbstractSocket::UnconnectedState, waitMs);
    // The gateway's own connection is untouched.
    QCOMPARE(bus->socket.state(), QAbstractSocket::ConnectedState);
}

// Many connections from the gateway's own address that never say a word:
// they neither fill the server nor keep the master; the gateway already on
// the link is polled again, and the one that dials afterwards gets in. (A
// newcomer before the gateway's first answer has a test of its own, with
// both roots.)
void tst_Lighting2::silentLocalConnectionsLeaveTheGatewayItsLink()
{
    // Run alone, the flood would come before anything on the bus has
    // answered: the gateway on the link must have answered first.
    WAIT_VERIFY2_WITHIN(colour(1, 0) != QColor(QColorConstants::Svg::darkgray), "the bus never answered",
                              waitMs);
    struct ShortSilence {
        const int before = LightingGatewayServer::silenceMs;
        ShortSilence() { LightingGatewayServer::silenceMs = 100; }
        ~ShortSilence() { LightingGatewayServer::silenceMs = before; }
    } silence;
    O_OTcpServer* server = app->tcpServer;
    // The most connections the server holds, looked at in its thread as each
    // one comes, once the gateway server has taken it: a look from here once
    // the flood is over would find the silent ones closed whatever the bound.
    auto most = std::make_shared<std::atomic<int>>(0);
    const QMetaObject::Connection watch = connect(
        server, &O_OTcpServer::tcpConnected, server,
        [server, most](O_OTcpSocket*) {
            const int held = int(server->tcpSockets.size());
            if (held > most->load())
                most->store(held);
        },
        Qt::DirectConnection);
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < 200; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        // From 127.0.0.1, as the gateway on the link.
        QTcpSocket* socket = silent.back().get();
        socket->connectToHost(QHostAddress::LocalHost, ApplicationLighting12_12_8_8::listenPort());
        QVERIFY(socket->waitForConnected(5000));
    }
    // Every one of them is closed, unanswered.
    for (const auto& socket : silent)
        WAIT_COMPARE_WITHIN(socket->state(), QAbstractSocket::UnconnectedState, waitMs);
    // Of the newcomers that have not answered, the gateway kept the newest
    // few besides its own connection.
    disconnect(watch);
    QVERIFY2(*most <= 1 + LightingGatewayServer::newcomersPerGateway, qPrintable(QString::number(*most)));
    QCOMPARE(bus->socket.state(), QAbstractSocket::ConnectedState);

    QTcpSocket gateway;
    QVERIFY(gateway.bind(ApplicationLighting12_12_8_8::gatewayAddress()));
    gateway.connectToHost(QHostAddress::LocalHost, ApplicationLighting12_12_8_8::listenPort());
    QVERIFY(gateway.waitForConnected(5000));
    WAIT_VERIFY2_WITHIN(gateway.bytesAvailable() > 0, "the gateway that dialled got no probe", waitMs);
    // It does not answer either: closed, and the master goes back.
    WAIT_COMPARE_WITHIN(gateway.state(), QAbstractSocket::UnconnectedState, waitMs);
    QCOMPARE(bus->socket.state(), QAbstractSocket::ConnectedState);
    LibmodbusSlave* slave = bus->slave(1);
    const int served = slave->served;
    WAIT_VERIFY2_WITHIN(slave->served > served + 2, "the gateway on the link is not polled again", waitMs);
}

// A press while no gateway holds the link (none has dialled, or the one that
// dialled has not answered its probe yet) is said, and written to the
// gateway that then answers; nothing else is switched.
void tst_Lighting2::pressBeforeAGatewayHoldsTheLinkIsWrittenOnceOneDoes()
{
    O_ODeviceModbusPlus* master = app->master;
    auto linked = [master] {
        return O_OTcpThreadCall::call(O_OThread::thread(0), [master] { return master->comAdminPlus != nullptr; });
    };
    WAIT_VERIFY_WITHIN(linked(), waitMs);
    // The creator says it from the worker: heard here through a queued call.
    QStringList said;
    QStringList noted;
    QObject hearing;
    connect(O_ODeviceCreator::instance(), &O_ODeviceCreator::message, &hearing,
            [&said](const QString& text) { said << text; });
    // A success is a note, never said as a failure (in red).
    connect(O_ODeviceCreator::instance(), &O_ODeviceCreator::note, &hearing,
            [&noted](const QString& text) { noted << text; });
    bus->socket.abort();
    WAIT_VERIFY_WITHIN(!linked(), waitMs);

    auto* button = qobject_cast<QQuickAbstractButton*>(app->buttons[3][6]->background);
    QVERIFY(button);
    emit button->clicked();
    const QString held = QStringLiteral("No gateway holds the link yet: relay 7 of module 3 is switched on once the "
                                        "gateway answers");
    WAIT_VERIFY2_WITHIN(said.contains(held), qPrintable(said.join(QLatin1Char('\n'))), waitMs);

    auto gateway = std::make_unique<LibmodbusBus>(QList<int>{1, 2, 3, 4}, 100);
    QVERIFY(gateway->start(QHostAddress::LocalHost, ApplicationLighting12_12_8_8::listenPort()));
    WAIT_VERIFY2_WITHIN(coil(gateway->slave(3), 6), qPrintable(said.join(QLatin1Char('\n'))), waitMs);
    WAIT_VERIFY2_WITHIN(noted.contains(QStringLiteral("The gateway answered: switching relay 7 of module 3 on")),
                        qPrintable(noted.join(QLatin1Char('\n'))), waitMs);
    QVERIFY2(said.filter(QStringLiteral("The gateway answered")).isEmpty(), qPrintable(said.join(QLatin1Char('\n'))));
    for (int module = 1; module <= modules; ++module) {
        for (int output = 0; output < ApplicationLighting12_12_8_8::outputCount(module); ++output)
            QCOMPARE(coil(gateway->slave(module), output), module == 3 && output == 6);
    }
    bus = std::move(gateway);
}

QTEST_MAIN(tst_Lighting2)
#include "tst_lighting2.moc"
