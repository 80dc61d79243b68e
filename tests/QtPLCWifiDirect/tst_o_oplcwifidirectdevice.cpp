#include <QTest>
#include <QScopeGuard>
#include <QSignalSpy>

#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

#include "BusyPort.h"
#include "DialCrowd.h"
#include "EventWait.h"
#include "O_OComAdmin.h"
#include "O_OListenRetry.h"
#include "O_ODataAdmin.h"
#include "O_OPLCIdentification.h"
#include "O_OPLCWifiDirectDevice.h"
#include "O_OPLCWifiDirectQmlInterface.h"
#include "PlcDialCases.h"
#include "ProgressWait.h"
#include "PlcSim.h"

// The Wi-Fi direct link: a TCP server on loopback that the controller
// simulator dials, the data object's online flag, and the run command after
// a download.
class tst_O_OPLCWifiDirectDevice : public QObject
{
    Q_OBJECT
    O_ODataAdmin* admin = nullptr;

    // Listening on 127.0.0.1 at a free port; its port, 0 on failure. The
    // default time is long enough for an answer on a loaded machine, short
    // enough that a silent host's close is seen at once.
    static quint16 listen(O_OPLCWifiDirectDevice& device, int identifyMs = 1000);
    // The identification request, through the link's own signal.
    static void askInformation(O_OPLCWifiDirectDevice& device)
    {
        emit device.writeSender(
                new Sender(O_OComAdminBase::GetInformation, QStringLiteral("get information"), 0, 1, 0));
    }

private slots:
    void initTestCase();
    void init();
    void initMakesAPacedHandler();
    void onlineFollowsTheConnection();
    void failedListenIsSaid();
    void busyPortIsListenedOnOnceFreed_data();
    void busyPortIsListenedOnOnceFreed();
    void newestConnectionIsTheOnlyOne();
    void anotherHostCannotTakeTheLink();
    void linkGoesToTheHostThatIdentifies_data();
    void linkGoesToTheHostThatIdentifies();
    void strangersNeverKeepTheControllerOut_data();
    void strangersNeverKeepTheControllerOut();
    void quietHolderIsReleased_data();
    void quietHolderIsReleased();
    void serverMadeAgainDropsItsConnections();
    void runCommandFollowsAFinishedDownload();
    void runCommandLeavesTheRequestInFlight();
    void qmlInterfaceStoresWithoutSignals();
};

quint16 tst_O_OPLCWifiDirectDevice::listen(O_OPLCWifiDirectDevice& device, int identifyMs)
{
    device.listenAddress = QHostAddress::LocalHost;
    device.listenPort = 0;
    device.admission->identification.timeMs = identifyMs;
    device.init();
    return device.createServer() ? device.server->serverPort() : 0;
}

void tst_O_OPLCWifiDirectDevice::initTestCase()
{
    admin = new O_ODataAdmin(this);
}

void tst_O_OPLCWifiDirectDevice::init()
{
    admin->setWifiDirectOnline(false);
}

void tst_O_OPLCWifiDirectDevice::initMakesAPacedHandler()
{
    O_OPLCWifiDirectDevice device(O_OPLCIdentification::dialIn());
    QCOMPARE(device.listenPort, quint16(5000));
    QCOMPARE(device.listenAddress, QHostAddress(QHostAddress::Any));
    QVERIFY(device.statusInterface.isNull());
    device.init();
    QVERIFY(device.handler);
    QCOMPARE(device.handler->overtime, 2500);
    QVERIFY2(device.handler->pacedUpload, "a Wi-Fi upload waits for OK after every block");
    QVERIFY(device.handler->downLoadTimer);
    QVERIFY(device.handler->upLoadTimer8266);
}

void tst_O_OPLCWifiDirectDevice::onlineFollowsTheConnection()
{
    O_OPLCWifiDirectDevice device(O_OPLCIdentification::dialIn());
    QSignalSpy changes(admin, &O_ODataAdmin::wifiDirectOnlineChanged);
    const quint16 port = listen(device);
    QVERIFY(port);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.takeFirst().at(0).toBool(), false);

    PlcSim controller;
    QVERIFY2(controller.connectTcp(port), qPrintable(controller.errorString()));
    WAIT_VERIFY(admin->wifiDirectOnline);
    QCOMPARE(changes.takeFirst().at(0).toBool(), true);
    // It identified itself to take the link.
    QCOMPARE(controller.frameCount(PlcSim::Kind::Information), 1);
    controller.clearFrames();

    QSignalSpy identified(device.handler, &O_OComAdminBase::deviceOnline);
    device.handler->checkDevice();
    WAIT_COMPARE(identified.count(), 1);
    QCOMPARE(controller.frameCount(PlcSim::Kind::Information), 1);

    controller.close();
    WAIT_VERIFY(!admin->wifiDirectOnline);
    QCOMPARE(changes.takeLast().at(0).toBool(), false);
    QVERIFY(!device.socket);
}

void tst_O_OPLCWifiDirectDevice::failedListenIsSaid()
{
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::LocalHost));
    O_OPLCWifiDirectDevice device(O_OPLCIdentification::dialIn());
    device.listenAddress = QHostAddress::LocalHost;
    device.listenPort = holder.serverPort();
    device.init();
    QSignalSpy messages(admin, &O_OData::popUpMessage);
    QVERIFY2(!device.createServer(), "a port in use is reported as a listening server");
    QCOMPARE(messages.count(), 1);
    // Where and why, in the messages and, for as long as it lasts, in the
    // link's status.
    const QString said = messages.first().at(0).toString();
    QVERIFY2(said.contains(QStringLiteral("127.0.0.1")) && said.contains(QString::number(holder.serverPort()))
                 && said.contains(device.server->errorString()),
             qPrintable(said));
    QVERIFY2(said.endsWith(device.listenError), qPrintable(device.listenError));
    QVERIFY(!admin->wifiDirectOnline);

    holder.close();
    QVERIFY(device.createServer());
    QVERIFY(device.listenError.isEmpty());
}

void tst_O_OPLCWifiDirectDevice::busyPortIsListenedOnOnceFreed_data()
{
    TestSupport::BusyPort::addRows("by the link's own retry", "at once on the entry's click");
}

// Started while another program holds the port: once it is free the link
// listens without being made again, says so, and the controller that dials
// in is served.
void tst_O_OPLCWifiDirectDevice::busyPortIsListenedOnOnceFreed()
{
    QFETCH(int, retryMs);
    QFETCH(bool, asked);
    TestSupport::BusyPort busy(retryMs);
    QVERIFY(busy.held());
    const quint16 port = busy.port();
    O_OPLCWifiDirectDevice device(O_OPLCIdentification::dialIn());
    device.listenAddress = QHostAddress::LocalHost;
    device.listenPort = port;
    device.init();
    QSignalSpy messages(admin, &O_OData::popUpMessage);
    QSignalSpy errors(&device, &O_OPLCWifiDirectDevice::listenErrorChanged);
    QVERIFY(!device.createServer());
    QVERIFY(!device.listenError.isEmpty());

    busy.free();
    if (asked)
        QVERIFY(device.retryListen());
    WAIT_VERIFY_WITHIN(device.listenError.isEmpty(), 5000);
    QVERIFY(device.server->isListening());
    QCOMPARE(device.server->serverPort(), port);
    QCOMPARE(errors.count(), 2);
    QCOMPARE(errors.last().at(0).toString(), QString());
    // The failure once, then that it listens, with its port.
    QCOMPARE(messages.count(), 2);
    const QString now = messages.at(1).at(0).toString();
    QVERIFY2(now.contains(QString::number(port)) && now.contains(QStringLiteral("listens")), qPrintable(now));

    PlcSim controller;
    QVERIFY2(controller.connectTcp(port), qPrintable(controller.errorString()));
    WAIT_VERIFY(admin->wifiDirectOnline);
    QCOMPARE(controller.frameCount(PlcSim::Kind::Information), 1);
}

void tst_O_OPLCWifiDirectDevice::newestConnectionIsTheOnlyOne()
{
    O_OPLCWifiDirectDevice device(O_OPLCIdentification::dialIn());
    const quint16 port = listen(device);
    QVERIFY(port);
    PlcSim first;
    PlcSim second;
    QVERIFY(first.connectTcp(port));
    WAIT_VERIFY(device.socket);
    QTcpSocket* firstSocket = device.socket;
    QVERIFY(second.connectTcp(port));
    WAIT_VERIFY(device.socket && device.socket != firstSocket);
    // The older connection is closed by us; its loss is not the link's.
    WAIT_VERIFY(!first.isTcpConnected());
    QVERIFY(admin->wifiDirectOnline);

    first.clearFrames();
    second.clearFrames();
    askInformation(device);
    WAIT_COMPARE(second.frameCount(PlcSim::Kind::Information), 1);
    QCOMPARE(first.frameCount(PlcSim::Kind::Information), 0);

    second.close();
    WAIT_VERIFY(!admin->wifiDirectOnline);
}

// Any host on the network could dial the port: while the controller is
// connected, a connection from another address gets nothing of the link.
void tst_O_OPLCWifiDirectDevice::anotherHostCannotTakeTheLink()
{
    O_OPLCWifiDirectDevice device(O_OPLCIdentification::dialIn());
    const quint16 port = listen(device);
    QVERIFY(port);
    QSignalSpy peers(&device, &O_OPLCWifiDirectDevice::peerChanged);
    QSignalSpy refused(&device, &O_OPLCWifiDirectDevice::refused);
    PlcSim controller;
    QVERIFY(controller.connectTcp(port));
    WAIT_VERIFY(device.socket);
    QTcpSocket* controllerSocket = device.socket;
    QCOMPARE(device.peer, QStringLiteral("127.0.0.1"));
    QCOMPARE(peers.count(), 1);

    QTcpSocket intruder;
    QVERIFY(intruder.bind(QHostAddress(QStringLiteral("127.0.0.2"))));
    QSignalSpy intruderClosed(&intruder, &QTcpSocket::disconnected);
    intruder.connectToHost(QHostAddress::LocalHost, port);
    WAIT_COMPARE(refused.count(), 1);
    QCOMPARE(refused.first().at(0).toString(), QStringLiteral("127.0.0.2"));
    WAIT_COMPARE(intruderClosed.count(), 1);
    QCOMPARE(device.socket, controllerSocket);
    QCOMPARE(device.peer, QStringLiteral("127.0.0.1"));
    QVERIFY(controller.isTcpConnected());
    QVERIFY(admin->wifiDirectOnline);

    // The next request still goes to the controller, and to it only.
    controller.clearFrames();
    askInformation(device);
    WAIT_COMPARE(controller.frameCount(PlcSim::Kind::Information), 1);
    QCOMPARE(intruder.bytesAvailable(), 0);

    controller.close();
    WAIT_VERIFY(!admin->wifiDirectOnline);
    QVERIFY(device.peer.isEmpty());
    QCOMPARE(peers.last().at(0).toString(), QString());
}

// Two hosts dial one after the other, each from its own loopback address;
// only a host that answers the identification may hold the link.
void tst_O_OPLCWifiDirectDevice::linkGoesToTheHostThatIdentifies_data()
{
    addPlcDialCases();
}

void tst_O_OPLCWifiDirectDevice::linkGoesToTheHostThatIdentifies()
{
    QFETCH(QString, firstFrom);
    QFETCH(bool, firstAnswers);
    QFETCH(QString, secondFrom);
    QFETCH(bool, secondAnswers);
    QFETCH(int, holder);
    // Each dial has the time of its kind: a silent host's close is waited
    // for, one that answers has the time a loaded machine needs.
    const auto identifyMs = [](bool answers) { return answers ? answerDialIdentifyMs : silentDialIdentifyMs; };
    O_OPLCWifiDirectDevice device(O_OPLCIdentification::dialIn());
    const quint16 port = listen(device, identifyMs(firstAnswers));
    QVERIFY(port);
    PlcSim first;
    PlcSim second;
    first.setSilent(firstAnswers ? 0 : -1);
    second.setSilent(secondAnswers ? 0 : -1);
    QVERIFY2(first.connectTcp(port, 3000, firstFrom), qPrintable(first.errorString()));
    WAIT_COMPARE(first.frameCount(PlcSim::Kind::Information), 1);
    if (firstAnswers)
        WAIT_COMPARE(device.peer, firstFrom);
    device.admission->identification.timeMs = identifyMs(secondAnswers);
    QVERIFY2(second.connectTcp(port, 3000, secondFrom), qPrintable(second.errorString()));

    PlcSim& held = holder == 1 ? first : second;
    PlcSim& closed = holder == 1 ? second : first;
    WAIT_VERIFY2(!closed.isTcpConnected(), "the connection that may not hold the link is still open");
    WAIT_VERIFY(device.socket);
    QCOMPARE(device.peer, holder == 1 ? firstFrom : secondFrom);
    // What it answered, for the entry that shows the link.
    QCOMPARE(device.identity, QStringLiteral("PLC PLC-20x12 5.7Y"));
    QVERIFY(held.isTcpConnected());
    QVERIFY(admin->wifiDirectOnline);

    // The link's requests go to the holder, and to it only.
    first.clearFrames();
    second.clearFrames();
    askInformation(device);
    WAIT_COMPARE(held.frameCount(PlcSim::Kind::Information), 1);
    QCOMPARE(closed.frameCount(PlcSim::Kind::Information), 0);
}

// Silent strangers on the port, before the controller dials: they wait in a
// pool of their own, bounded per address and in all, so the controller still
// takes the link and is polled, and what the process holds open stays bounded
// however many dial (each used to be held for the whole identification time).
void tst_O_OPLCWifiDirectDevice::strangersNeverKeepTheControllerOut_data()
{
    addStrangerCrowdCases();
}

void tst_O_OPLCWifiDirectDevice::strangersNeverKeepTheControllerOut()
{
    QFETCH(int, connections);
    QFETCH(int, addresses);
    QFETCH(bool, redial);
    O_OPLCWifiDirectDevice device(O_OPLCIdentification::dialIn());
    // Silent strangers stay until pushed out, never closed for their silence
    // during the case.
    const quint16 port = listen(device, 60000);
    QVERIFY(port);
    const O_OTcpAdmission::Bounds& bounds = device.admission->bounds;
    const CrowdBounds held = crowdBounds(connections, addresses, bounds.perAddress, bounds.inAll,
                                         DialCrowd::openDescriptors(), DialCrowd::maxInFlight);
    const int kept = held.kept;
    const int descriptorBound = held.descriptors;

    DialCrowd crowd(port, connections, addresses, redial);
    crowd.start();
    QVERIFY(crowd.waitHeld(kept, 3000));
    QVERIFY2(crowd.othersDescriptors() <= descriptorBound, qPrintable(QString::number(crowd.othersDescriptors())));

    PlcSim controller;
    QVERIFY2(controller.connectTcp(port, 3000, QStringLiteral("127.0.0.5")), qPrintable(controller.errorString()));
    WAIT_COMPARE(device.peer, QStringLiteral("127.0.0.5"));
    QVERIFY(admin->wifiDirectOnline);

    // Polled while the strangers go on dialling.
    for (int poll = 0; poll < 5; ++poll) {
        const int dialled = crowd.dialled();
        controller.clearFrames();
        askInformation(device);
        WAIT_COMPARE(controller.frameCount(PlcSim::Kind::Information), 1);
        // Answered: the request leaves the queue (an equal one asked while
        // it waits would be merged into it).
        WAIT_VERIFY(device.handler->sendersList.isEmpty());
        if (redial)
            WAIT_VERIFY(crowd.dialled() > dialled);
        QVERIFY2(crowd.othersDescriptors() <= descriptorBound, qPrintable(QString::number(crowd.othersDescriptors())));
    }
    QVERIFY(controller.isTcpConnected());
    QCOMPARE(device.peer, QStringLiteral("127.0.0.5"));
    crowd.stop();
}

void tst_O_OPLCWifiDirectDevice::quietHolderIsReleased_data()
{
    addQuietHolderCases();
}

void tst_O_OPLCWifiDirectDevice::quietHolderIsReleased()
{
    QFETCH(bool, polled);
    QFETCH(bool, quiet);
    const QString stranger = QStringLiteral("127.0.0.7");
    const QString controllerAddress = QStringLiteral("127.0.0.5");
    const QuietHolderTimes times;
    O_OPLCWifiDirectDevice device(O_OPLCIdentification::dialIn());
    device.admission->identification.releaseMs = quiet ? times.quietReleaseMs : times.releaseMs;
    device.admission->identification.recheckMs = polled ? 0 : times.recheckMs;
    const quint16 port = listen(device);
    QVERIFY(port);
    // A poll left unanswered times out soon.
    device.handler->overtime = 300;
    PlcSim holder;
    const QString holderAddress = quiet ? stranger : controllerAddress;
    QVERIFY2(holder.connectTcp(port, 3000, holderAddress), qPrintable(holder.errorString()));
    WAIT_COMPARE(device.peer, holderAddress);
    const QString identity = device.identity;
    if (quiet)
        holder.setSilent(-1);
    holder.clearFrames();

    if (!quiet) {
        // Asked three times over, by the link's polls or by the link itself
        // on its own: each answered, the holder keeps the link.
        for (int ask = 1; ask <= 3; ++ask) {
            if (polled)
                askInformation(device);
            WAIT_COMPARE(holder.frameCount(PlcSim::Kind::Information), ask);
            WAIT_VERIFY(device.handler->sendersList.isEmpty());
        }
        QVERIFY(holder.isTcpConnected());
        QCOMPARE(device.peer, holderAddress);
        QVERIFY(device.released.isEmpty());
        return;
    }

    if (polled)
        askInformation(device);
    WAIT_VERIFY2(!holder.isTcpConnected(), "a holder that stopped answering kept the link");
    QVERIFY(holder.frameCount(PlcSim::Kind::Information) >= 1);
    QVERIFY(device.peer.isEmpty());
    QVERIFY(!admin->wifiDirectOnline);
    // Said where the holder was shown.
    QCOMPARE(device.released, O_OTcpAdmission::releasedText(identity, stranger));

    // The controller that identifies itself next takes the link.
    PlcSim controller;
    QVERIFY2(controller.connectTcp(port, 3000, controllerAddress), qPrintable(controller.errorString()));
    WAIT_COMPARE(device.peer, controllerAddress);
    QVERIFY(admin->wifiDirectOnline);
    QVERIFY(device.released.isEmpty());
    // The poll the stranger left unanswered has timed out; the next goes to
    // the controller.
    WAIT_VERIFY(device.handler->sendersList.isEmpty());
    controller.clearFrames();
    askInformation(device);
    WAIT_COMPARE(controller.frameCount(PlcSim::Kind::Information), 1);
}

void tst_O_OPLCWifiDirectDevice::serverMadeAgainDropsItsConnections()
{
    O_OPLCWifiDirectDevice device(O_OPLCIdentification::dialIn());
    const quint16 port = listen(device);
    QVERIFY(port);
    PlcSim controller;
    QVERIFY(controller.connectTcp(port));
    WAIT_VERIFY(admin->wifiDirectOnline);
    QSignalSpy changes(admin, &O_ODataAdmin::wifiDirectOnlineChanged);
    QVERIFY(device.createServer());
    QVERIFY(!admin->wifiDirectOnline);
    QCOMPARE(changes.count(), 1);
    QVERIFY(!device.socket);
    WAIT_VERIFY(!controller.isTcpConnected());
    QVERIFY(controller.connectTcp(device.server->serverPort()));
    WAIT_VERIFY(admin->wifiDirectOnline);
}

void tst_O_OPLCWifiDirectDevice::runCommandFollowsAFinishedDownload()
{
    O_OPLCWifiDirectDevice device(O_OPLCIdentification::dialIn());
    device.runDelay = 50;
    const quint16 port = listen(device);
    QVERIFY(port);
    PlcSim controller;
    QVERIFY(controller.connectTcp(port));
    WAIT_VERIFY(admin->wifiDirectOnline);
    const qint64 doneAt = controller.elapsedMs();
    emit device.handler->downLoadCompleted();
    WAIT_COMPARE(controller.frameCount(PlcSim::Kind::ForceRun), 1);
    const qint64 runAt = controller.frames(PlcSim::Kind::ForceRun).first().atMs;
    QVERIFY2(runAt - doneAt >= device.runDelay - 10, qPrintable(QString::number(runAt - doneAt)));
}

// The download left the queue at its acknowledgement; what the user asked
// for since is in flight when the run command goes, and stays so.
void tst_O_OPLCWifiDirectDevice::runCommandLeavesTheRequestInFlight()
{
    O_OPLCWifiDirectDevice device(O_OPLCIdentification::dialIn());
    device.runDelay = 10;
    const quint16 port = listen(device);
    QVERIFY(port);
    PlcSim controller;
    QVERIFY(controller.connectTcp(port));
    WAIT_VERIFY(admin->wifiDirectOnline);
    controller.clearFrames();
    controller.setSilent(1);
    askInformation(device);
    WAIT_COMPARE(controller.frameCount(PlcSim::Kind::Information), 1);
    emit device.handler->downLoadCompleted();
    WAIT_COMPARE(controller.frameCount(PlcSim::Kind::ForceRun), 1);
    QCOMPARE(device.handler->sendersList.size(), 1);
    QCOMPARE(device.handler->sendersList.first()->name, int(O_OComAdminBase::GetInformation));
}

void tst_O_OPLCWifiDirectDevice::qmlInterfaceStoresWithoutSignals()
{
    O_OPLCWifiDirectQmlInterface face;
    QSignalSpy online(&face, &O_OPLCWifiDirectQmlInterface::onlineChanged);
    QSignalSpy intensity(&face, &O_OPLCWifiDirectQmlInterface::signalIntensityChanged);
    QCOMPARE(face.property("online").toBool(), false);
    QCOMPARE(face.property("signalIntensity").toString(), QString());
    QVERIFY(face.setProperty("online", true));
    QVERIFY(face.setProperty("signalIntensity", QStringLiteral("-60")));
    QCOMPARE(face.online, true);
    QCOMPARE(face.signalIntensity, QStringLiteral("-60"));
    QCOMPARE(online.count(), 0);
    QCOMPARE(intensity.count(), 0);
}

QTEST_MAIN(tst_O_OPLCWifiDirectDevice)
#include "tst_o_oplcwifidirectdevice.moc"
