// The MQTT client over libmosquitto against a real broker: connection states,
// failed attempts, traffic with an independent peer, loss and return of the
// broker, the owner's thread, and slots that delete the client.

#include "EventWait.h"
#include "KTry.h"
#include "MosquittoBroker.h"
#include "Mqtt4GModuleSim.h"
#include "O_OBlockingCall.h"
#include "QMqttClient.h"

#include <QPointer>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QThread>
#include <QTest>
#include <QTimer>

#include <memory>

using TestSupport::MosquittoBroker;

namespace {

// Upper limit handed to every wait macro in this file.
constexpr int brokerTimeout = 5000;

// Port 0 lets the system pick an unused port. Its number is read while the probe still listens,
// and the probe's destructor then closes it, so a connection attempt there is refused. The number
// is known to be free only at that moment, so use it at once.
quint16 closedLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort(); // closed again when probe goes
}

// Sets host and port but does not connect, so that a test can attach its spies before the first
// signal. The broker must already be running, and the caller owns the client.
std::unique_ptr<QMqttClient> clientFor(const MosquittoBroker& broker)
{
    auto client = std::make_unique<QMqttClient>();
    client->setHostname(broker.host());
    client->setPort(broker.port());
    return client;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, with initTestCase first, and
// calls a test once for each row of its _data function.
class tst_QMqttClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void topicLevels_data();
    void topicLevels();
    void filterMatch_data();
    void filterMatch();
    void connectionStates();
    void failedAttemptEmitsDisconnected();
    void trafficWithIndependentPeer_data();
    void trafficWithIndependentPeer();
    void refusedWhileDisconnected();
    void brokerLossAndReturn();
    void disconnectFromHost();
    void signalsInOwnersThread();
    void slotMayDeleteClient();

private:
    // Shared by the tests that need a connection. A test that stops it must start it again before
    // it ends, because the tests after it connect to the same broker.
    MosquittoBroker broker;
};

void tst_QMqttClient::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so none of them checks for a broker
    // itself.
    QVERIFY2(broker.start(), qPrintable(broker.errorString()));
}

void tst_QMqttClient::topicLevels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("levels");
    QTest::addColumn<bool>("valid");

    QTest::newRow("module send topic") << "$123/Send" << QStringList{"$123", "Send"} << true;
    QTest::newRow("leading slash gives an empty first level")
        << "/update/ab:cd" << QStringList{"", "update", "ab:cd"} << true;
    QTest::newRow("trailing slash gives an empty last level") << "/update/" << QStringList{"", "update", ""} << true;
    // levels() still splits a text that isValid() rejects, so the two columns are independent.
    QTest::newRow("wildcard is not a topic name") << "a/#" << QStringList{"a", "#"} << false;
    // Splitting the empty text gives one empty level, not an empty list.
    QTest::newRow("empty") << "" << QStringList{""} << false;
}

void tst_QMqttClient::topicLevels()
{
    QFETCH(QString, name);
    QFETCH(QStringList, levels);
    QFETCH(bool, valid);
    const QMqttTopicName topic(name);
    QCOMPARE(topic.levels(), levels);
    QCOMPARE(topic.isValid(), valid);
}

void tst_QMqttClient::filterMatch_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("match");

    QTest::newRow("multi-level below") << "/update/#" << "/update/m1" << true;
    QTest::newRow("multi-level matches its parent") << "/update/#" << "/update" << true;
    QTest::newRow("single level") << "m/+/Send" << "m/1/Send" << true;
    // A leading wildcard does not reach names that begin with $, so a subscriber to topics like
    // $123/Send has to spell out the first level.
    QTest::newRow("wildcards skip system-like first levels") << "+/Send" << "$1/Send" << false;
    QTest::newRow("other branch") << "/update/#" << "/other/m1" << false;
    // Without a wildcard the number of levels must agree too: two in the filter, three in the
    // name.
    QTest::newRow("plain text is exact") << "$1/Send" << "$1/Send/x" << false;
}

void tst_QMqttClient::filterMatch()
{
    QFETCH(QString, filter);
    QFETCH(QString, name);
    QFETCH(bool, match);
    QCOMPARE(QMqttTopicFilter(filter).match(QMqttTopicName(name)), match);
}

void tst_QMqttClient::connectionStates()
{
    auto client = clientFor(broker);
    QSignalSpy states(client.get(), &QMqttClient::stateChanged);
    QSignalSpy connected(client.get(), &QMqttClient::connected);
    client->setClientId(QStringLiteral("states-test"));
    client->connectToHost();
    // Checked before the event loop runs again, so connectToHost itself must have moved the state
    // to Connecting.
    QCOMPARE(client->state(), QMqttClient::Connecting);
    WAIT_COMPARE_WITHIN(connected.count(), 1, brokerTimeout);
    QCOMPARE(client->state(), QMqttClient::Connected);
    QCOMPARE(client->error(), QMqttClient::NoError);
    // Exactly two changes, Connecting and Connected. The initial state is not announced. In the
    // spy, the first index picks the emission and the second its argument.
    QCOMPARE(states.count(), 2);
    QCOMPARE(states.at(0).at(0).value<QMqttClient::ClientState>(), QMqttClient::Connecting);
    QCOMPARE(states.at(1).at(0).value<QMqttClient::ClientState>(), QMqttClient::Connected);
    // A second call while connected changes nothing.
    client->connectToHost();
    QCOMPARE(client->state(), QMqttClient::Connected);
    QCOMPARE(states.count(), 2);
}

void tst_QMqttClient::failedAttemptEmitsDisconnected()
{
    QMqttClient client;
    client.setHostname(QStringLiteral("127.0.0.1"));
    client.setPort(closedLoopbackPort());
    QSignalSpy disconnected(&client, &QMqttClient::disconnected);
    client.connectToHost();
    // The failure is reported from the event loop, so a caller's slot does not run while the
    // caller is still inside connectToHost.
    QCOMPARE(disconnected.count(), 0); // never from inside connectToHost
    WAIT_COMPARE_WITHIN(disconnected.count(), 1, brokerTimeout);
    QCOMPARE(client.state(), QMqttClient::Disconnected);
    QCOMPARE(client.error(), QMqttClient::TransportInvalid);

    // The same client may try again and reach a broker.
    QSignalSpy connected(&client, &QMqttClient::connected);
    client.setPort(broker.port());
    client.connectToHost();
    WAIT_COMPARE_WITHIN(connected.count(), 1, brokerTimeout);
    // The successful connection has cleared the TransportInvalid left by the first attempt.
    QCOMPARE(client.error(), QMqttClient::NoError);
}

void tst_QMqttClient::trafficWithIndependentPeer_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("modbus frame") << QByteArray::fromHex("010300000002c40b");
    // The explicit length of 4 is needed: without it the constructor would stop at the first zero
    // byte and give an empty payload.
    QTest::newRow("zero bytes inside") << QByteArray("\x00\x01\x00\xff", 4);
    QTest::newRow("64 KiB") << QByteArray(64 * 1024, 'k');
}

// The payload goes from the client through the broker to the module, which echoes it on its send
// topic, and comes back through the broker.
void tst_QMqttClient::trafficWithIndependentPeer()
{
    QFETCH(QByteArray, payload);
    Mqtt4GModuleSim module(QStringLiteral("860000000000001"));
    module.setAnswer(Mqtt4GModuleSim::Answer::Echo);
    QVERIFY(module.start(broker.host(), broker.port()));

    auto client = clientFor(broker);
    QSignalSpy connected(client.get(), &QMqttClient::connected);
    QSignalSpy received(client.get(), &QMqttClient::messageReceived);
    client->connectToHost();
    WAIT_COMPARE_WITHIN(connected.count(), 1, brokerTimeout);
    QVERIFY(client->subscribe(QMqttTopicFilter(module.sendTopic()), 0));
    // The subscription is in place once the module's own message comes back.
    KTRY_VERIFY_WITH_TIMEOUT((module.send("ping"), QTest::qWait(20), received.count() > 0), brokerTimeout);
    // The retry loop may have sent several pings. They are dropped so that the spy holds only what
    // comes from here on.
    received.clear();

    QVERIFY(client->publish(QMqttTopicName(module.receiveTopic()), payload, 0, false) >= 0);
    // Late answers to the readiness pings may come first.
    WAIT_VERIFY_WITHIN(!received.isEmpty() && received.last().at(0).toByteArray() == payload, brokerTimeout);
    QCOMPARE(received.last().at(1).value<QMqttTopicName>().name(), module.sendTopic());
    // The echo alone would not show what the module saw. The pings were sent by the module, not to
    // it, so the payload must be its first request.
    QCOMPARE(module.requests().value(0), payload);
}

// Both calls must report the refusal in their result, publish with -1, since there is no
// connection to carry them.
void tst_QMqttClient::refusedWhileDisconnected()
{
    QMqttClient client;
    QCOMPARE(client.publish(QMqttTopicName("a/b"), "x"), -1);
    QVERIFY(!client.subscribe(QMqttTopicFilter("a/b")));
}

void tst_QMqttClient::brokerLossAndReturn()
{
    auto client = clientFor(broker);
    QSignalSpy connected(client.get(), &QMqttClient::connected);
    QSignalSpy disconnected(client.get(), &QMqttClient::disconnected);
    client->connectToHost();
    WAIT_COMPARE_WITHIN(connected.count(), 1, brokerTimeout);

    broker.stop();
    WAIT_COMPARE_WITHIN(disconnected.count(), 1, brokerTimeout);
    QCOMPARE(client->state(), QMqttClient::Disconnected);
    // A lost connection leaves the same error as a refused attempt, whereas disconnectFromHost
    // leaves NoError.
    QCOMPARE(client->error(), QMqttClient::TransportInvalid);

    QVERIFY2(broker.start(), qPrintable(broker.errorString()));
    client->connectToHost();
    // The spy still holds the first connection, so the second one brings the count to 2.
    WAIT_COMPARE_WITHIN(connected.count(), 2, brokerTimeout);

    // Traffic flows on the new connection.
    QSignalSpy received(client.get(), &QMqttClient::messageReceived);
    QVERIFY(client->subscribe(QMqttTopicFilter("loss/return")));
    // A message published before the subscription is in place is not delivered, so each try
    // publishes again, runs the event loop for 20 ms and then tests the count. The outer
    // parentheses keep the commas from splitting the macro's arguments.
    KTRY_VERIFY_WITH_TIMEOUT(
        (client->publish(QMqttTopicName("loss/return"), "back"), QTest::qWait(20), received.count() > 0),
        brokerTimeout);
    QCOMPARE(received.at(0).at(0).toByteArray(), QByteArray("back"));
}

void tst_QMqttClient::disconnectFromHost()
{
    auto client = clientFor(broker);
    QSignalSpy connected(client.get(), &QMqttClient::connected);
    QSignalSpy disconnected(client.get(), &QMqttClient::disconnected);
    client->connectToHost();
    WAIT_COMPARE_WITHIN(connected.count(), 1, brokerTimeout);
    client->disconnectFromHost();
    // Unlike a failed attempt, a requested disconnect is reported before the call returns: no
    // event loop runs between these two lines.
    QCOMPARE(disconnected.count(), 1);
    QCOMPARE(client->state(), QMqttClient::Disconnected);
    QCOMPARE(client->error(), QMqttClient::NoError);
    // Nothing more arrives from the closed connection. It could come only
    // through the client's own paths: a queued report (the queue is run),
    // its socket's notifiers (none may still watch) or its housekeeping
    // timer (ticked here by hand, as it would tick later).
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    for (const QSocketNotifier* notifier : client->findChildren<QSocketNotifier*>())
        QVERIFY2(!notifier->isEnabled(), "a notifier still watches the closed connection");
    // Invoked by name because timeout is a private signal that code outside QTimer cannot emit
    // directly.
    for (QTimer* timer : client->findChildren<QTimer*>())
        QMetaObject::invokeMethod(timer, "timeout");
    // The ticks may have queued a report of their own, so the queue is run again before the count
    // is compared.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(disconnected.count(), 1);
    QCOMPARE(client->state(), QMqttClient::Disconnected);
}

void tst_QMqttClient::signalsInOwnersThread()
{
    QThread worker;
    worker.start();
    auto* client = new QMqttClient;
    client->setHostname(broker.host());
    client->setPort(broker.port());
    // Host and port are set before the move, while this thread still owns the client. From here on
    // it is used only from the worker.
    client->moveToThread(&worker);

    // Written in the worker and read here, hence atomic. The slots hold them by reference, so the
    // client must be gone before they are.
    QAtomicPointer<QThread> connectedIn;
    QAtomicPointer<QThread> receivedIn;
    // With the client as context object, the slot runs in the thread the client lives in, which is
    // what the test records.
    connect(client, &QMqttClient::connected, client, [&, client] {
        connectedIn = QThread::currentThread();
        client->subscribe(QMqttTopicFilter("owner/thread"));
        client->publish(QMqttTopicName("owner/thread"), "x");
    });
    connect(client, &QMqttClient::messageReceived, client, [&] { receivedIn = QThread::currentThread(); });
    // Queued, so that connectToHost runs in the worker's event loop and not in this thread.
    QMetaObject::invokeMethod(client, &QMqttClient::connectToHost, Qt::QueuedConnection);

    WAIT_COMPARE_WITHIN(connectedIn.loadAcquire(), &worker, brokerTimeout);
    WAIT_COMPARE_WITHIN(receivedIn.loadAcquire(), &worker, brokerTimeout);
    // The client has to be deleted in its own thread, and before quit(), since nothing can run
    // there once the worker's loop has ended.
    O_OBlockingCall::run(client, [client] { delete client; });
    worker.quit();
    // A QThread must not be destroyed while it still runs, so the test waits before worker goes
    // out of scope.
    worker.wait();
}

// Pages drop their client from its own signals; the client must not touch
// itself afterwards.
void tst_QMqttClient::slotMayDeleteClient()
{
    // release() gives up ownership because the slot below deletes the client. The QPointer turns
    // null when that happens.
    QPointer<QMqttClient> client = clientFor(broker).release();
    connect(client, &QMqttClient::connected, client, [client] {
        client->subscribe(QMqttTopicFilter("delete/me"));
        // Two messages are sent so that another may already be waiting when the slot deletes the
        // client during the first.
        client->publish(QMqttTopicName("delete/me"), "one");
        client->publish(QMqttTopicName("delete/me"), "two");
    });
    connect(client, &QMqttClient::messageReceived, client, [client] { delete client.data(); });
    client->connectToHost();
    // Null here means that the slot ran and the client was destroyed inside its own signal.
    WAIT_VERIFY_WITHIN(client.isNull(), brokerTimeout);
}

// The tests need an event loop but no windows, so a QCoreApplication is enough and no display is
// required.
QTEST_GUILESS_MAIN(tst_QMqttClient)
#include "tst_qmqttclient.moc"
