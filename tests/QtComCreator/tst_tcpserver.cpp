// TCP servers in worker thread 0 driven through their QML face, with real
// peers on loopback: listening, the connection limit, reuse of the sockets of
// dropped connections, devices served over an accepted socket, and a server
// given a controller's admission (as a WiFi-direct page's is).

#include "BusyPort.h"
#include "EventWait.h"
#include "O_OComAdminPlus.h"
#include "O_ODevice.h"
#include "O_ODeviceQml.h"
#include "O_OSender.h"
#include "O_OThread.h"
#include "DialCrowd.h"
#include "O_OPLCIdentification.h"
#include "O_OListenRetry.h"
#include "O_OTcpAdmission.h"
#include "O_OTcpCreator.h"
#include "O_OTcpServer.h"
#include "O_OTcpServerQml.h"
#include "O_OTcpSocket.h"
#include "O_OTcpSocketQml.h"
#include "O_OTcpThreadCall.h"
#include "PlcDialCases.h"
#include "ProgressWait.h"
#include "PlcSim.h"
#include "TestSupport.h"

#include <QJSEngine>
#include <QPointer>
#include <QScopeGuard>
#include <QQmlEngine>
#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int waitMs = 3000;
const QString loopback = QStringLiteral("127.0.0.1");

template<typename Fn>
auto inWorker(Fn fn)
{
    return O_OTcpThreadCall::call(O_OThread::thread(0), fn);
}

// A server made by the factory, its face owned as a QML page would own it;
// `Admitted`: given the controllers' admission, as a WiFi-direct page gives
// it, with the identification time shortened (what goes on the wire is the
// controller's own).
struct ServerRig {
    enum Kind { Plain, Admitted };
    QObject page;
    O_OTcpServerQml* face = nullptr;
    std::unique_ptr<QSignalSpy> accepted;
    std::unique_ptr<QSignalSpy> holders;

    // The default time is long enough for an answer on a loaded machine,
    // short enough that a silent host's close is seen at once.
    // `hold`: what to change of the holder's release (tests shorten it).
    explicit ServerRig(Kind kind = Plain, int identifyMs = 1000,
                       const std::function<void(O_OTcpAdmission::Identification&)>& hold = {})
    {
        face = qobject_cast<O_OTcpServerQml*>(O_OTcpCreator::instance()->createTcpServer(&page));
        if (kind == Admitted) {
            O_OTcpAdmission::Identification identification = O_OPLCIdentification::dialIn();
            identification.timeMs = identifyMs;
            if (hold)
                hold(identification);
            O_OTcpServer* server = face->tcpServer;
            inWorker([server, identification] { server->setAdmission(new O_OTcpAdmission(identification)); });
        }
        accepted = std::make_unique<QSignalSpy>(face, &O_OTcpServerQml::tcpConnected);
        holders = std::make_unique<QSignalSpy>(face, &O_OTcpServerQml::holderChanged);
    }
    // The peers of a test go first; their sockets are back in the factory's
    // pool before the next test counts it.
    ~ServerRig() { (void)TestSupport::waitFor([this] { return held() == 0; }, waitMs); }
    bool listen()
    {
        face->listen(loopback);
        return TestSupport::waitFor([this] { return face->isListening(); }, waitMs);
    }
    int held() const
    {
        O_OTcpServer* server = face->tcpServer;
        return inWorker([server] { return int(server->tcpSockets.size()); });
    }
    O_OTcpSocketQml* socketFace(int n) const
    {
        return qobject_cast<O_OTcpSocketQml*>(accepted->at(n).at(0).value<QObject*>());
    }
};

struct Peer {
    QTcpSocket socket;
    // From another loopback address than 127.0.0.1: another host.
    bool connectTo(quint16 port, const QString& from = QString())
    {
        if (!from.isEmpty() && !socket.bind(QHostAddress(from)))
            return false;
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(waitMs);
    }
};

// A plain device in worker thread 0 with its front in the test's thread, as
// "DV" hands them to a page.
struct DeviceRig {
    QObject page;
    QPointer<O_ODevice> device = new O_ODevice;
    O_ODeviceQml* front = nullptr;

    DeviceRig()
    {
        device->moveToThread(O_OThread::i(0));
        front = new O_ODeviceQml(device, &page);
        O_ODeviceQml::relayDeviceSignals(front);
    }
    O_OComAdminPlus* link() const
    {
        O_ODevice* dv = device;
        return inWorker([dv] { return dv->comAdminPlus; });
    }
};

QList<O_ODevice*> devicesOf(O_OTcpSocket* socket)
{
    return inWorker([socket] { return socket->devices; });
}

// Collects the warnings Qt prints when an object is used from a thread that
// is not its own.
struct ThreadWarnings {
    static inline QStringList caught;
    static inline QtMessageHandler previous = nullptr;
    ThreadWarnings()
    {
        caught.clear();
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (text.contains(QLatin1String("thread"), Qt::CaseInsensitive))
                caught.append(text);
            previous(type, context, text);
        });
    }
    ~ThreadWarnings() { qInstallMessageHandler(previous); }
};

} // namespace

class tst_TcpServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listenReportsWhereItListens_data();
    void listenReportsWhereItListens();
    void qmlListensAndQueriesThroughTheFace();
    void listenFailureBecomesAMessage_data();
    void listenFailureBecomesAMessage();
    void busyPortIsListenedOnOnceFreed_data();
    void busyPortIsListenedOnOnceFreed();
    void faceCallsRunInTheServersThread();
    void connectionLimitHolds_data();
    void connectionLimitHolds();
    void crowdOverTheLimitIsRefused();
    void reconnectsReuseTheSocketsOfDroppedConnections();
    void controllersLinkGoesToTheHostThatIdentifies_data();
    void controllersLinkGoesToTheHostThatIdentifies();
    void quietHolderIsReleased_data();
    void quietHolderIsReleased();
    void strangersNeverKeepTheControllerOut_data();
    void strangersNeverKeepTheControllerOut();
    void socketFacesLiveInTheGuiThread();
    void deviceOnAcceptedSocketDoesARoundTrip();
    void droppedSocketLeavesAMovedDeviceOnItsNewLink();
    void nonDevicesAreRefused();
    void qmlCallsWithADeviceArgumentActOnTheWholeSocket();
    void serverGoesWithItsFaceInItsThread();
};

void tst_TcpServer::initTestCase()
{
    O_OTcpCreator::instance();
}

void tst_TcpServer::listenReportsWhereItListens_data()
{
    QTest::addColumn<bool>("givenPort");
    QTest::newRow("address only: the system chooses the port") << false;
    QTest::newRow("address and port") << true;
}

void tst_TcpServer::listenReportsWhereItListens()
{
    QFETCH(bool, givenPort);
    ServerRig rig;
    const quint16 port = givenPort ? TestSupport::freeLoopbackPort() : 0;
    if (givenPort)
        rig.face->listen(loopback, port);
    else
        rig.face->listen(loopback);

    WAIT_VERIFY_WITHIN(rig.face->isListening(), waitMs);
    QCOMPARE(rig.face->serverAddress(), loopback);
    if (givenPort)
        QCOMPARE(rig.face->serverPort(), port);
    else
        QVERIFY(rig.face->serverPort() != 0);

    rig.face->close();
    WAIT_VERIFY_WITHIN(!rig.face->isListening(), waitMs);
}

// The page's own calls, with the port as a JavaScript number.
void tst_TcpServer::qmlListensAndQueriesThroughTheFace()
{
    ServerRig rig;
    const quint16 port = TestSupport::freeLoopbackPort();
    QJSEngine engine;
    QQmlEngine::setObjectOwnership(rig.face, QQmlEngine::CppOwnership);
    engine.globalObject().setProperty("server", engine.newQObject(rig.face));

    QJSValue result = engine.evaluate(QStringLiteral("server.listen(\"127.0.0.1\", %1)").arg(port));
    QVERIFY2(!result.isError(), qPrintable(result.toString()));
    WAIT_VERIFY_WITHIN(engine.evaluate("server.isListening()").toBool(), waitMs);
    QCOMPARE(engine.evaluate("server.serverPort()").toInt(), int(port));
    QCOMPARE(engine.evaluate("server.serverAddress()").toString(), loopback);
}

void tst_TcpServer::listenFailureBecomesAMessage_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("portHeldElsewhere");
    QTest::addColumn<QString>("reason"); // empty: the server's own error text
    QTest::newRow("port held by another server") << loopback << true << QString();
    // Must not fall back to listening on every interface.
    QTest::newRow("address that is no host address")
        << QStringLiteral("127.0.0.300") << false << QStringLiteral("The address is not a host address");
}

void tst_TcpServer::listenFailureBecomesAMessage()
{
    QFETCH(QString, address);
    QFETCH(bool, portHeldElsewhere);
    QFETCH(QString, reason);
    QTcpServer holder;
    quint16 port = 0;
    if (portHeldElsewhere) {
        QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
        port = holder.serverPort();
    }
    ServerRig rig;
    QSignalSpy messages(O_OTcpCreator::instance(), &O_OComCreatorBase::message);
    QSignalSpy failed(rig.face, &O_OTcpServerQml::listenFailed);

    rig.face->listen(address, port);

    WAIT_COMPARE_WITHIN(messages.count(), 1, waitMs);
    // The page keeps the same words on its card.
    WAIT_COMPARE_WITHIN(failed.count(), 1, waitMs);
    QCOMPARE(QStringLiteral("TCPError:") + failed.at(0).at(0).toString() + QLatin1Char('!'),
             messages.at(0).at(0).toString());
    const QString text = messages.at(0).at(0).toString();
    const QString prefix = QStringLiteral("TCPError:Failed to listen:%1:%2 ").arg(address).arg(port);
    QVERIFY2(text.startsWith(prefix) && text.endsWith('!'), qPrintable(text));
    QVERIFY(!rig.face->isListening());
    if (reason.isEmpty())
        reason = rig.face->errorString();
    QCOMPARE(text, prefix + reason + '!');
}

void tst_TcpServer::busyPortIsListenedOnOnceFreed_data()
{
    TestSupport::BusyPort::addRows("by the server's own retry", "at once when the page asks");
}

// A port held by another program when the page listens: said once, and
// taken without a new listen as soon as it is free; a peer that dials in
// then is handed out.
void tst_TcpServer::busyPortIsListenedOnOnceFreed()
{
    QFETCH(int, retryMs);
    QFETCH(bool, asked);
    TestSupport::BusyPort busy(retryMs);
    QVERIFY(busy.held());
    const quint16 port = busy.port();
    ServerRig rig;
    QSignalSpy messages(O_OTcpCreator::instance(), &O_OComCreatorBase::message);
    QSignalSpy failed(rig.face, &O_OTcpServerQml::listenFailed);
    QSignalSpy listened(rig.face, &O_OTcpServerQml::listened);

    rig.face->listen(loopback, port);
    WAIT_COMPARE_WITHIN(failed.count(), 1, waitMs);
    QVERIFY(!rig.face->isListening());

    busy.free();
    if (asked)
        rig.face->retryListen();
    WAIT_COMPARE_WITHIN(listened.count(), 1, waitMs);
    QCOMPARE(listened.at(0).at(0).value<quint16>(), port);
    QVERIFY(rig.face->isListening());
    QCOMPARE(rig.face->serverPort(), port);
    // Said where the user looks: the failure once, then that it listens.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(messages.count(), 2);
    const QString now = messages.at(1).at(0).toString();
    QVERIFY2(now.contains(QStringLiteral("%1:%2").arg(loopback).arg(port)), qPrintable(now));

    Peer peer;
    QVERIFY(peer.connectTo(port));
    WAIT_COMPARE_WITHIN(rig.accepted->count(), 1, waitMs);
}

// Pausing touches the server's socket notifier, which Qt refuses (with a
// warning, leaving it enabled) from any thread but the server's own.
void tst_TcpServer::faceCallsRunInTheServersThread()
{
    ServerRig rig;
    QVERIFY(rig.listen());
    ThreadWarnings warnings;

    rig.face->setMaxPendingConnections(7);
    QCOMPARE(rig.face->maxPendingConnections(), 7);
    rig.face->pauseAccepting();
    Peer peer;
    QVERIFY(peer.connectTo(rig.face->serverPort()));
    // A round trip through the worker's queue: had the notifier stayed
    // enabled, the connection would have been taken by now.
    inWorker([] {});
    QCoreApplication::processEvents();
    QCOMPARE(rig.accepted->count(), 0);
    rig.face->resumeAccepting();
    WAIT_COMPARE_WITHIN(rig.accepted->count(), 1, waitMs);
    QVERIFY(rig.face->errorString().isEmpty());

    QVERIFY2(warnings.caught.isEmpty(), qPrintable(warnings.caught.join('\n')));
}

// Plain peers on the factory's server: a connection is refused only while the
// server holds more sockets than its limit, so with the limit at 1 a second
// connection is accepted while one is held and a third is refused.
void tst_TcpServer::connectionLimitHolds_data()
{
    QTest::addColumn<int>("limit");
    QTest::newRow("limit 1: two held, the third refused") << 1;
    QTest::newRow("limit 2: three held, the fourth refused") << 2;
}

void tst_TcpServer::connectionLimitHolds()
{
    QFETCH(int, limit);
    ServerRig rig;
    rig.face->setMaxPendingConnections(limit);
    QVERIFY(rig.listen());
    const quint16 port = rig.face->serverPort();
    const int places = limit + 1;

    std::vector<std::unique_ptr<Peer>> held;
    for (int n = 0; n < places; ++n) {
        held.push_back(std::make_unique<Peer>());
        QVERIFY(held.back()->connectTo(port));
        WAIT_COMPARE_WITHIN(rig.accepted->count(), n + 1, waitMs);
    }
    QCOMPARE(rig.held(), places);

    Peer overLimit;
    QVERIFY(overLimit.connectTo(port));
    WAIT_COMPARE_WITHIN(overLimit.socket.state(), QAbstractSocket::UnconnectedState, waitMs);
    QCOMPARE(rig.accepted->count(), places);
    QCOMPARE(rig.held(), places);
    for (const auto& peer : held)
        QCOMPARE(peer->socket.state(), QAbstractSocket::ConnectedState);

    // A place freed by a drop is taken by the next peer.
    held.front()->socket.disconnectFromHost();
    WAIT_COMPARE_WITHIN(rig.held(), places - 1, waitMs);
    Peer next;
    QVERIFY(next.connectTo(port));
    WAIT_COMPARE_WITHIN(rig.accepted->count(), places + 1, waitMs);
    QCOMPARE(next.socket.state(), QAbstractSocket::ConnectedState);
    QCOMPARE(rig.held(), places);
}

// Many more peers at once than the listen queue holds: each one over the
// limit is accepted and closed, none is left connected and unanswered.
void tst_TcpServer::crowdOverTheLimitIsRefused()
{
    constexpr int limit = 2;
    constexpr int crowd = 200;
    ServerRig rig;
    rig.face->setMaxPendingConnections(limit);
    QVERIFY(rig.listen());
    const quint16 port = rig.face->serverPort();

    std::vector<std::unique_ptr<QTcpSocket>> peers;
    for (int n = 0; n < crowd; ++n) {
        peers.push_back(std::make_unique<QTcpSocket>());
        peers.back()->connectToHost(QHostAddress::LocalHost, port);
    }
    const auto ended = [&peers] {
        return int(std::count_if(peers.cbegin(), peers.cend(), [](const std::unique_ptr<QTcpSocket>& peer) {
            return peer->state() == QAbstractSocket::UnconnectedState;
        }));
    };
    // Bounded by progress: a peer whose handshake the full queue held back
    // is let in on the system's retry, a second or more later.
    (void)TestSupport::waitProgressing([&] { return ended() == crowd - (limit + 1); }, ended, 5000);
    const int connected = int(std::count_if(peers.cbegin(), peers.cend(), [](const std::unique_ptr<QTcpSocket>& peer) {
        return peer->state() == QAbstractSocket::ConnectedState;
    }));
    QVERIFY2(ended() == crowd - (limit + 1),
             qPrintable(QStringLiteral("%1 of %2 peers over the limit refused, %3 accepted, %4 left connected")
                            .arg(ended())
                            .arg(crowd - (limit + 1))
                            .arg(rig.accepted->count())
                            .arg(connected)));
    QCOMPARE(rig.accepted->count(), limit + 1);
    QCOMPARE(rig.held(), limit + 1);
}

void tst_TcpServer::reconnectsReuseTheSocketsOfDroppedConnections()
{
    ServerRig rig;
    QVERIFY(rig.listen());
    O_OTcpCreator* creator = O_OTcpCreator::instance();
    auto pool = [creator] { return inWorker([creator] { return creator->recycledSockets; }); };
    const int pooledBefore = pool().size();

    QSet<QObject*> faces;
    for (int cycle = 0; cycle < 6; ++cycle) {
        Peer peer;
        QVERIFY(peer.connectTo(rig.face->serverPort()));
        WAIT_COMPARE_WITHIN(rig.accepted->count(), cycle + 1, waitMs);
        faces.insert(rig.accepted->last().at(0).value<QObject*>());
        peer.socket.disconnectFromHost();
        WAIT_COMPARE_WITHIN(rig.held(), 0, waitMs);
    }

    // One connection at a time needs one socket, whatever the number of cycles.
    const int sockets = qMax(pooledBefore, 1);
    QVERIFY2(faces.size() <= sockets, qPrintable(QString::number(faces.size())));
    const QList<O_OTcpSocket*> pooled = pool();
    QCOMPARE(pooled.size(), sockets);
    for (QObject* face : qAsConst(faces))
        QVERIFY(pooled.contains(qobject_cast<O_OTcpSocketQml*>(face)->tcpSocket));
}

// A server given the controllers' admission, as a WiFi-direct page's is. Two
// hosts dial one after the other, each from its own loopback address: only a
// host that answers the identification is handed out, a held link is refused
// to every other host, and the controller's own re-dial replaces its old
// connection.
void tst_TcpServer::controllersLinkGoesToTheHostThatIdentifies_data()
{
    addPlcDialCases();
}

void tst_TcpServer::controllersLinkGoesToTheHostThatIdentifies()
{
    QFETCH(QString, firstFrom);
    QFETCH(bool, firstAnswers);
    QFETCH(QString, secondFrom);
    QFETCH(bool, secondAnswers);
    QFETCH(int, holder);
    // Each dial has the time of its kind: a silent host's close is waited
    // for, one that answers has the time a loaded machine needs.
    const auto identifyMs = [](bool answers) { return answers ? answerDialIdentifyMs : silentDialIdentifyMs; };
    ServerRig rig(ServerRig::Admitted, identifyMs(firstAnswers));
    QVERIFY(rig.listen());
    const quint16 port = rig.face->serverPort();
    PlcSim first;
    PlcSim second;
    first.setSilent(firstAnswers ? 0 : -1);
    second.setSilent(secondAnswers ? 0 : -1);
    QVERIFY2(first.connectTcp(port, waitMs, firstFrom), qPrintable(first.errorString()));
    WAIT_COMPARE_WITHIN(first.frameCount(PlcSim::Kind::Information), 1, waitMs);
    if (firstAnswers)
        WAIT_COMPARE_WITHIN(rig.accepted->count(), 1, waitMs);
    O_OTcpServer* server = rig.face->tcpServer;
    const int secondIdentifyMs = identifyMs(secondAnswers);
    inWorker([server, secondIdentifyMs] { server->admission()->identification.timeMs = secondIdentifyMs; });
    QVERIFY2(second.connectTcp(port, waitMs, secondFrom), qPrintable(second.errorString()));

    PlcSim& held = holder == 1 ? first : second;
    PlcSim& closed = holder == 1 ? second : first;
    WAIT_VERIFY2(!closed.isTcpConnected(), "the connection that may not hold the link is still open");
    WAIT_COMPARE_WITHIN(rig.held(), 1, waitMs);
    QVERIFY(held.isTcpConnected());
    // Handed out once per host that took the link.
    const int takes = (firstAnswers ? 1 : 0) + (holder == 2 ? 1 : 0);
    QCOMPARE(rig.accepted->count(), takes);
    O_OTcpSocket* socket = rig.socketFace(takes - 1)->tcpSocket;
    const QString peer = inWorker([socket] { return O_OTcpAdmission::shown(socket->peerAddress()); });
    QCOMPARE(peer, holder == 1 ? firstFrom : secondFrom);
    // The page is told who holds the link: what it answered, and where from.
    WAIT_COMPARE_WITHIN(rig.holders->count(), takes, waitMs);
    QCOMPARE(rig.holders->last(), (QVariantList{QStringLiteral("PLC PLC-20x12 5.7Y"), peer}));

    // Requests on the handed-out socket reach the holder only.
    first.clearFrames();
    second.clearFrames();
    inWorker([socket] { socket->write("get information"); });
    WAIT_COMPARE_WITHIN(held.frameCount(PlcSim::Kind::Information), 1, waitMs);
    QCOMPARE(closed.frameCount(PlcSim::Kind::Information), 0);

    // Nobody holds it once the controller has gone.
    held.close();
    WAIT_COMPARE_WITHIN(rig.holders->count(), takes + 1, waitMs);
    QCOMPARE(rig.holders->last(), (QVariantList{QString(), QString()}));
}

void tst_TcpServer::quietHolderIsReleased_data()
{
    addQuietHolderCases();
}

void tst_TcpServer::quietHolderIsReleased()
{
    QFETCH(bool, polled);
    QFETCH(bool, quiet);
    const QString stranger = QStringLiteral("127.0.0.7");
    const QString controllerAddress = QStringLiteral("127.0.0.5");
    const QuietHolderTimes times;
    ServerRig rig(ServerRig::Admitted, 1000, [polled, quiet, times](O_OTcpAdmission::Identification& identification) {
        identification.releaseMs = quiet ? times.quietReleaseMs : times.releaseMs;
        identification.recheckMs = polled ? 0 : times.recheckMs;
    });
    QSignalSpy releases(rig.face, &O_OTcpServerQml::holderReleased);
    QVERIFY(rig.listen());
    const quint16 port = rig.face->serverPort();
    PlcSim holder;
    const QString holderAddress = quiet ? stranger : controllerAddress;
    QVERIFY2(holder.connectTcp(port, waitMs, holderAddress), qPrintable(holder.errorString()));
    WAIT_COMPARE_WITHIN(rig.holders->count(), 1, waitMs);
    const QString identity = rig.holders->last().at(0).toString();
    QCOMPARE(rig.holders->last().at(1).toString(), holderAddress);
    if (quiet)
        holder.setSilent(-1);
    holder.clearFrames();
    O_OTcpSocket* socket = rig.socketFace(0)->tcpSocket;
    const auto poll = [socket] { inWorker([socket] { socket->write("get information"); }); };

    if (!quiet) {
        // Asked three times over, by the page's polls or by the link itself
        // on its own: each answered, the holder keeps the link.
        for (int ask = 1; ask <= 3; ++ask) {
            if (polled)
                poll();
            WAIT_COMPARE_WITHIN(holder.frameCount(PlcSim::Kind::Information), ask, waitMs);
        }
        QVERIFY(holder.isTcpConnected());
        QCOMPARE(rig.holders->count(), 1);
        QCOMPARE(releases.count(), 0);
        return;
    }

    if (polled)
        poll();
    WAIT_VERIFY2(!holder.isTcpConnected(), "a holder that stopped answering kept the link");
    // Said where the holder was shown: gone, then why.
    WAIT_COMPARE_WITHIN(releases.count(), 1, waitMs);
    QCOMPARE(releases.last().at(0).toString(), O_OTcpAdmission::releasedText(identity, stranger));
    QCOMPARE(rig.holders->count(), 2);
    QCOMPARE(rig.holders->last(), (QVariantList{QString(), QString()}));

    // The controller that identifies itself next takes the link.
    PlcSim controller;
    QVERIFY2(controller.connectTcp(port, waitMs, controllerAddress), qPrintable(controller.errorString()));
    WAIT_COMPARE_WITHIN(rig.holders->count(), 3, waitMs);
    QCOMPARE(rig.holders->last(), (QVariantList{identity, controllerAddress}));
    WAIT_COMPARE_WITHIN(rig.accepted->count(), 2, waitMs);
    O_OTcpSocket* next = rig.socketFace(1)->tcpSocket;
    controller.clearFrames();
    inWorker([next] { next->write("get information"); });
    WAIT_COMPARE_WITHIN(controller.frameCount(PlcSim::Kind::Information), 1, waitMs);
    controller.close();
}

// Silent strangers on the port, before the controller dials: they wait in a
// pool of their own, bounded per address and in all, so the controller is
// still handed the link and polled, and what the process holds open stays
// bounded however many dial.
void tst_TcpServer::strangersNeverKeepTheControllerOut_data()
{
    addStrangerCrowdCases();
}

void tst_TcpServer::strangersNeverKeepTheControllerOut()
{
    QFETCH(int, connections);
    QFETCH(int, addresses);
    QFETCH(bool, redial);
    // Silent strangers stay until pushed out, never closed for their silence
    // during the case.
    ServerRig rig(ServerRig::Admitted, 60000);
    QVERIFY(rig.listen());
    const quint16 port = rig.face->serverPort();
    const O_OTcpAdmission::Bounds bounds;
    const CrowdBounds held = crowdBounds(connections, addresses, bounds.perAddress, bounds.inAll,
                                         DialCrowd::openDescriptors(), DialCrowd::maxInFlight);
    const int kept = held.kept;
    const int descriptorBound = held.descriptors;

    DialCrowd crowd(port, connections, addresses, redial);
    crowd.start();
    QVERIFY(crowd.waitHeld(kept, waitMs));
    QVERIFY2(crowd.othersDescriptors() <= descriptorBound, qPrintable(QString::number(crowd.othersDescriptors())));

    PlcSim controller;
    QVERIFY2(controller.connectTcp(port, waitMs, QStringLiteral("127.0.0.5")), qPrintable(controller.errorString()));
    WAIT_COMPARE_WITHIN(rig.accepted->count(), 1, waitMs);
    O_OTcpSocket* socket = rig.socketFace(0)->tcpSocket;
    QCOMPARE(inWorker([socket] { return O_OTcpAdmission::shown(socket->peerAddress()); }), QStringLiteral("127.0.0.5"));

    // Polled while the strangers go on dialling.
    for (int poll = 0; poll < 5; ++poll) {
        const int dialled = crowd.dialled();
        controller.clearFrames();
        inWorker([socket] { socket->write("get information"); });
        WAIT_COMPARE_WITHIN(controller.frameCount(PlcSim::Kind::Information), 1, waitMs);
        if (redial)
            WAIT_VERIFY_WITHIN(crowd.dialled() > dialled, waitMs);
        QVERIFY2(crowd.othersDescriptors() <= descriptorBound, qPrintable(QString::number(crowd.othersDescriptors())));
    }
    QVERIFY(controller.isTcpConnected());
    QCOMPARE(rig.held(), 1);
    crowd.stop();
}

void tst_TcpServer::socketFacesLiveInTheGuiThread()
{
    ServerRig rig;
    QVERIFY(rig.listen());
    QThread* emittedIn = nullptr;
    connect(rig.face, &O_OTcpServerQml::tcpConnected, this, [&] { emittedIn = QThread::currentThread(); });
    Peer peer;
    QVERIFY(peer.connectTo(rig.face->serverPort()));
    WAIT_COMPARE_WITHIN(rig.accepted->count(), 1, waitMs);

    O_OTcpSocketQml* face = rig.socketFace(0);
    QVERIFY(face);
    QCOMPARE(emittedIn, QThread::currentThread());
    QCOMPARE(face->thread(), QThread::currentThread());
    QCOMPARE(face->tcpSocket->thread(), O_OThread::i(0));
    O_OTcpSocket* socket = face->tcpSocket;
    QCOMPARE(inWorker([socket] { return socket->socketQml; }), face);
}

void tst_TcpServer::deviceOnAcceptedSocketDoesARoundTrip()
{
    ServerRig rig;
    QVERIFY(rig.listen());
    Peer peer;
    QVERIFY(peer.connectTo(rig.face->serverPort()));
    WAIT_COMPARE_WITHIN(rig.accepted->count(), 1, waitMs);
    O_OTcpSocketQml* socketFace = rig.socketFace(0);
    O_OTcpSocket* socket = socketFace->tcpSocket;

    DeviceRig dv;
    QSignalSpy connected(dv.front, &O_ODeviceQml::connected);
    QSignalSpy hex(dv.front, &O_ODeviceQml::receiveHex);
    socketFace->addDevice(dv.front);
    WAIT_COMPARE_WITHIN(connected.count(), 1, waitMs);
    QCOMPARE(connected.at(0).at(0).toBool(), true);
    QCOMPARE(dv.link(), socket->comAdminPlus);

    // Request out through the scheduler and the socket, reply back in.
    dv.front->write("r", "AT");
    WAIT_COMPARE_WITHIN(peer.socket.bytesAvailable(), qint64(2), waitMs);
    QCOMPARE(peer.socket.readAll(), QByteArray("AT"));
    peer.socket.write("OK");
    WAIT_COMPARE_WITHIN(hex.count(), 1, waitMs);
    QCOMPARE(hex.at(0), (QVariantList{"r", "AT", "4f4b"}));

    // A drop unbinds the device; the socket keeps it listed.
    peer.socket.disconnectFromHost();
    WAIT_COMPARE_WITHIN(connected.count(), 2, waitMs);
    QCOMPARE(connected.at(1).at(0).toBool(), false);
    QVERIFY(!dv.link());
    QVERIFY(devicesOf(socket).contains(dv.device.data()));

    // A device that goes leaves the list.
    O_ODevice* gone = dv.device;
    delete dv.front;
    WAIT_VERIFY_WITHIN(!devicesOf(socket).contains(gone), waitMs);
}

void tst_TcpServer::droppedSocketLeavesAMovedDeviceOnItsNewLink()
{
    // A controller that dials again before its old connection is seen to
    // drop: its device moves to the new socket, and the old one's clean-up
    // must not take it off there.
    ServerRig rig;
    QVERIFY(rig.listen());
    Peer first;
    QVERIFY(first.connectTo(rig.face->serverPort()));
    WAIT_COMPARE_WITHIN(rig.accepted->count(), 1, waitMs);
    Peer second;
    QVERIFY(second.connectTo(rig.face->serverPort()));
    WAIT_COMPARE_WITHIN(rig.accepted->count(), 2, waitMs);
    O_OTcpSocket* oldSocket = rig.socketFace(0)->tcpSocket;
    O_OTcpSocket* newSocket = rig.socketFace(1)->tcpSocket;
    QVERIFY(oldSocket != newSocket);

    DeviceRig dv;
    rig.socketFace(0)->addDevice(dv.front);
    WAIT_COMPARE_WITHIN(dv.link(), oldSocket->comAdminPlus, waitMs);
    rig.socketFace(1)->addDevice(dv.front);
    WAIT_COMPARE_WITHIN(dv.link(), newSocket->comAdminPlus, waitMs);

    first.socket.disconnectFromHost();
    WAIT_COMPARE_WITHIN(rig.held(), 1, waitMs);
    QCOMPARE(dv.link(), newSocket->comAdminPlus);

    // Its own drop still unbinds it.
    second.socket.disconnectFromHost();
    WAIT_COMPARE_WITHIN(rig.held(), 0, waitMs);
    QVERIFY(!dv.link());
}

void tst_TcpServer::nonDevicesAreRefused()
{
    ServerRig rig;
    QVERIFY(rig.listen());
    Peer peer;
    QVERIFY(peer.connectTo(rig.face->serverPort()));
    WAIT_COMPARE_WITHIN(rig.accepted->count(), 1, waitMs);
    O_OTcpSocketQml* socketFace = rig.socketFace(0);
    const QList<O_ODevice*> before = devicesOf(socketFace->tcpSocket);
    QSignalSpy messages(O_OTcpCreator::instance(), &O_OComCreatorBase::message);

    QObject notADevice;
    socketFace->addDevice(&notADevice);
    socketFace->addDevice(nullptr);

    WAIT_COMPARE_WITHIN(messages.count(), 1, waitMs);
    const QString expected = QStringLiteral("127.0.0.1:%1Error:Failed to add device, The pointer passed in is "
                                            "not a device type!")
                                 .arg(peer.socket.localPort());
    QCOMPARE(messages.at(0).at(0).toString(), expected);
    QCOMPARE(devicesOf(socketFace->tcpSocket), before);
}

void tst_TcpServer::qmlCallsWithADeviceArgumentActOnTheWholeSocket()
{
    ServerRig rig;
    QVERIFY(rig.listen());
    Peer peer;
    QVERIFY(peer.connectTo(rig.face->serverPort()));
    WAIT_COMPARE_WITHIN(rig.accepted->count(), 1, waitMs);
    O_OTcpSocketQml* socketFace = rig.socketFace(0);
    O_OComAdminPlus* link = socketFace->tcpSocket->comAdminPlus;
    auto queued = [link] { return inWorker([link] { return int(link->queue().size()); }); };

    DeviceRig first;
    DeviceRig second;
    socketFace->addDevice(first.front);
    socketFace->addDevice(second.front);
    WAIT_VERIFY_WITHIN(first.link() == link && second.link() == link, waitMs);

    QJSEngine engine;
    QQmlEngine::setObjectOwnership(socketFace, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(first.front, QQmlEngine::CppOwnership);
    engine.globalObject().setProperty("socket", engine.newQObject(socketFace));
    engine.globalObject().setProperty("front", engine.newQObject(first.front));

    // Requests the peer never answers stay queued until a clear.
    first.front->write("a", "1", "Utf8", 60000);
    second.front->write("b", "2", "Utf8", 60000);
    WAIT_COMPARE_WITHIN(queued(), 2, waitMs);

    QJSValue result = engine.evaluate("socket.zombieDevice(front)");
    QVERIFY2(!result.isError(), qPrintable(result.toString()));
    WAIT_COMPARE_WITHIN(queued(), 0, waitMs);
    QCOMPARE(first.link(), link);
    QCOMPARE(second.link(), link);

    result = engine.evaluate("socket.clearDevice(front)");
    QVERIFY2(!result.isError(), qPrintable(result.toString()));
    WAIT_VERIFY_WITHIN(!first.link() && !second.link(), waitMs);
    QCOMPARE(devicesOf(socketFace->tcpSocket).size(), 2);
}

void tst_TcpServer::serverGoesWithItsFaceInItsThread()
{
    auto* rig = new ServerRig;
    QVERIFY(rig->listen());
    const quint16 port = rig->face->serverPort();
    std::atomic<QThread*> deletedIn{nullptr};
    connect(rig->face->tcpServer, &QObject::destroyed, rig->face->tcpServer,
            [&deletedIn] { deletedIn = QThread::currentThread(); }, Qt::DirectConnection);

    delete rig;

    WAIT_COMPARE_WITHIN(deletedIn.load(), O_OThread::i(0), waitMs);
    QTcpServer again;
    QVERIFY2(again.listen(QHostAddress::LocalHost, port), "the port was not given back");
}

QTEST_MAIN(tst_TcpServer)
#include "tst_tcpserver.moc"
