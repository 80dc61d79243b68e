// The reconnecting TCP client against loopback servers that start late, drop
// the connection or never exist, with devices bound while it is connected.

#include "FakeTransport.h"
#include "KTry.h"
#include "O_OComAdminPlus.h"
#include "O_ODevice.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"
#include "O_OTcpClient.h"
#include "O_OTcpCreator.h"
#include "TestSupport.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QTest>
#include <QThread>

namespace {

// Upper bound on a wait, not a delay: a wait ends as soon as its condition holds, so only a
// failing test spends the whole three seconds.
constexpr int waitMs = 3000;
// Short enough that three timer rounds take about 75 ms, far inside waitMs.
constexpr int retryMs = 25;

// The link the device served before the client connected.
struct OtherLink {
    O_OComAdminPlus link;
    FakeTransport transport;
    OtherLink() { transport.attach(&link); }
    // The destructor body runs before the members go, so the link is cleared while its transport
    // still exists; the transport, declared last, is then destroyed first.
    ~OtherLink() { link.clear(); }
};

// Builds a request that stays outstanding, so a test can move or destroy the link while the
// request is still on it. The caller passes it to the device's writeSender().
O_OSender* pendingRequest(O_ODevice* device)
{
    O_OSender* sender = O_OSenderCreator::instance()->createSender();
    sender->device = device;
    sender->name = O_ODevice::Qml;
    sender->data = "ping";
    // Twenty times waitMs: within a test the request can't end by timing out, so an empty queue
    // means that something removed it.
    sender->timeout = 60000;
    sender->variant = QVariantList{"r", "ping"};
    return sender;
}

} // namespace

class tst_TcpClient : public QObject
{
    Q_OBJECT

private slots:
    void clientWithoutHostNeverConnects();
    void lateServerIsFoundByTheRetries();
    void dropUnbindsAndReconnectsAtOnce();
    void connectTakesDevicesOffTheirOldLink();
    void addDeviceBindsOnlyWhileConnected_data();
    void addDeviceBindsOnlyWhileConnected();
    void destroyedClientDetachesItsDevices();
    void factoryMakesClientsInTheCallingThread();
};

void tst_TcpClient::clientWithoutHostNeverConnects()
{
    O_OTcpClient client(nullptr, retryMs);
    QSignalSpy states(&client, &QAbstractSocket::stateChanged);
    QSignalSpy errors(&client, &QAbstractSocket::errorOccurred);
    QSignalSpy ticks(client.reconnectTimer, &QTimer::timeout);

    // Three timeouts show that the timer runs from construction and repeats, though
    // connectToHost() was never called. Without this wait the checks below would pass before a
    // retry had had its chance.
    KTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 3, waitMs);
    QCOMPARE(client.state(), QAbstractSocket::UnconnectedState);
    // Stricter than the state check above: an attempt that failed would also end in
    // UnconnectedState, but would leave state changes and an error behind.
    QCOMPARE(states.count(), 0);
    QCOMPARE(errors.count(), 0);
    QVERIFY(client.reconnectTimer->isActive());
}

void tst_TcpClient::lateServerIsFoundByTheRetries()
{
    // The port has to be known before anything listens on it, so that the client is refused first
    // and the server can take the same port later.
    const quint16 port = TestSupport::freeLoopbackPort();
    O_OTcpClient client(nullptr, retryMs);
    QCOMPARE(client.reconnectTimer->interval(), retryMs);
    O_ODevice device;
    // Added before there is a connection, so the device is only listed here; the last check of
    // this test expects the connect to bind it.
    client.addDevice(&device);
    QSignalSpy errors(&client, &QAbstractSocket::errorOccurred);

    client.connectToHost(QStringLiteral("127.0.0.1"), port);
    QCOMPARE(client.hostName, QStringLiteral("127.0.0.1"));
    QCOMPARE(client.port, port);
    // Refused again and again while nothing listens.
    KTRY_VERIFY_WITH_TIMEOUT(errors.count() >= 3, waitMs);
    QVERIFY(!device.comAdminPlus);

    // Started only after three refusals and with no further connectToHost() from the test, so the
    // connection below has to come from the client's own retries.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, port));
    KTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::ConnectedState, waitMs);
    // Retrying ends with the connection.
    QVERIFY(!client.reconnectTimer->isActive());
    QCOMPARE(device.comAdminPlus, client.comAdminPlus);
}

void tst_TcpClient::dropUnbindsAndReconnectsAtOnce()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    // A long interval: the second connection can only come from the
    // reconnect made at once on the drop.
    O_OTcpClient client(nullptr, 60000);
    O_ODevice device;
    // Records each bind (true) and unbind (false) in order, so the whole sequence can be checked
    // after the reconnect.
    QSignalSpy bound(&device, &O_ODevice::connected);
    client.addDevice(&device);
    client.connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
    KTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), waitMs);
    // The server can have the connection pending before the client has handled its own side.
    // Waiting for the bind makes sure that the abort hits a client that is fully connected.
    KTRY_COMPARE_WITH_TIMEOUT(bound.count(), 1, waitMs);
    QTcpSocket* first = server.nextPendingConnection();

    first->abort();

    KTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), waitMs);
    // Three signals are one bind, the unbind on the drop and the bind on the second connection:
    // true, false, true.
    KTRY_COMPARE_WITH_TIMEOUT(bound.count(), 3, waitMs);
    QCOMPARE(bound.at(0).at(0).toBool(), true);
    QCOMPARE(bound.at(1).at(0).toBool(), false);
    QCOMPARE(bound.at(2).at(0).toBool(), true);
    QCOMPARE(device.comAdminPlus, client.comAdminPlus);
    QVERIFY(!client.reconnectTimer->isActive());
    // The drop takes the device off the link but not off the client's list, which is how the
    // reconnect finds it again; it is still listed just once.
    QCOMPARE(client.devices, QList<O_ODevice*>{&device});
}

// The device's request on its old link must go with the move, or that link
// would keep sending it and hand its reply to a device bound elsewhere.
void tst_TcpClient::connectTakesDevicesOffTheirOldLink()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    // Declared before the device and the client, so it is destroyed after both and the old link
    // outlives its user.
    OtherLink other;
    O_ODevice device;
    device.setComAdminPlus(&other.link);
    device.writeSender(pendingRequest(&device));
    // Waits until the request has really gone out, so that it is awaiting a reply when the device
    // moves.
    KTRY_COMPARE_WITH_TIMEOUT(other.transport.writeCount(), 1, waitMs);
    QSignalSpy oldReplies(&device, &O_ODevice::receiveUtf8);

    O_OTcpClient client(nullptr, retryMs);
    client.addDevice(&device);
    QCOMPARE(device.comAdminPlus, &other.link); // not connected yet
    client.connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
    KTRY_COMPARE_WITH_TIMEOUT(device.comAdminPlus, client.comAdminPlus, waitMs);

    QVERIFY(other.link.queue().isEmpty());
    // A late reply on the old link: with the request gone it must not surface at the device, which
    // now belongs to the client.
    other.transport.deliver("pong");
    QCOMPARE(oldReplies.count(), 0);
}

void tst_TcpClient::addDeviceBindsOnlyWhileConnected_data()
{
    QTest::addColumn<bool>("connectFirst");
    QTest::newRow("added while connected: bound at once") << true;
    QTest::newRow("added before connecting: bound on connect") << false;
}

void tst_TcpClient::addDeviceBindsOnlyWhileConnected()
{
    QFETCH(bool, connectFirst);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    O_OTcpClient client(nullptr, retryMs);
    O_ODevice device;
    // Returns the result instead of checking it inside, because QVERIFY returns from the function
    // it stands in and would leave only the lambda.
    auto connectClient = [&] {
        client.connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
        return QTest::qWaitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }, waitMs);
    };

    if (connectFirst)
        QVERIFY(connectClient());
    client.addDevice(&device);
    // The second add is deliberate: the device must still be listed once, which the size check at
    // the end confirms.
    client.addDevice(&device);
    // Compared without a wait: on a connected client addDevice() binds before it returns, and
    // otherwise the device has no link yet.
    QCOMPARE(device.comAdminPlus, connectFirst ? client.comAdminPlus : nullptr);
    if (!connectFirst)
        QVERIFY(connectClient());

    QCOMPARE(device.comAdminPlus, client.comAdminPlus);
    QCOMPARE(client.devices.size(), 1);
}

void tst_TcpClient::destroyedClientDetachesItsDevices()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    // The device and its spy stand outside the block, so they outlive the client and can show what
    // its destructor did.
    O_ODevice device;
    QSignalSpy bound(&device, &O_ODevice::connected);
    {
        O_OTcpClient client(nullptr, retryMs);
        client.addDevice(&device);
        client.connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
        KTRY_COMPARE_WITH_TIMEOUT(device.comAdminPlus, client.comAdminPlus, waitMs);
        // Leaves a request outstanding, so the client is destroyed with work still on its link.
        device.writeSender(pendingRequest(&device));
    }
    QVERIFY(!device.comAdminPlus);
    QCOMPARE(bound.last().at(0).toBool(), false);
    // Still usable: a new link takes it.
    OtherLink other;
    device.setComAdminPlus(&other.link);
    QCOMPARE(device.comAdminPlus, &other.link);
}

void tst_TcpClient::factoryMakesClientsInTheCallingThread()
{
    QObject page;
    QObject* made = O_OTcpCreator::instance()->createTcpClient(&page);
    // The factory gives the client no parent although it is passed a page, so the test owns it.
    // Taking it before the checks frees it even when one of them returns early.
    std::unique_ptr<QObject> owned(made);
    auto* client = qobject_cast<O_OTcpClient*>(made);
    QVERIFY(client);
    QCOMPARE(client->parent(), nullptr);
    QCOMPARE(client->thread(), QThread::currentThread());
    QCOMPARE(client->reconnectTimer->interval(), O_OTcpClient::defaultReconnectInterval);
    QVERIFY(client->hostName.isEmpty());
}

QTEST_MAIN(tst_TcpClient)
#include "tst_tcpclient.moc"
