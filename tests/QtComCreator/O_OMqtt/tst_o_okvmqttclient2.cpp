// The cloud broker clients: the one client that binds devices by IMEI, and
// the update-notice listener. Both find the broker through O_OMqttCloud, which
// points at the test broker before either is made.

#include "CloudRig.h"
#include "EventWait.h"
#include "MosquittoBroker.h"
#include "Mqtt4GModuleSim.h"
#include "O_OKvMqttClient2.h"
#include "O_OKvMqttClient2Wildcards.h"
#include "O_OMqtt2Data.h"
#include "O_OMqttCloud.h"
#include "ThreadCall.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using CloudRig::ModbusDevice;
using CloudRig::SpyIn0;
using TestSupport::inWorker0;
using TestSupport::MosquittoBroker;

namespace {

constexpr int brokerTimeout = 5000;

ModbusDevice* newDevice()
{
    auto* device = new ModbusDevice;
    device->moveToThread(CloudRig::thread0());
    return device;
}

void deleteIn0(QObject* object)
{
    inWorker0([object] { delete object; });
}

bool isLinked(ModbusDevice* device)
{
    return inWorker0<bool>([device] { return device->comAdminPlus != nullptr; });
}

bool cloudConnected()
{
    return inWorker0<bool>([] { return O_OKvMqttClient2::instance()->state() == QMqttClient::Connected; });
}

} // namespace

class tst_O_OKvMqttClient2 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bindingWhileBrokerUnreachable();
    void clientIdAndNoCredentials();
    void imeiRules_data();
    void imeiRules();
    void bindingFromOtherThreadIsPosted();
    void twoDevicesShareTheImeiPair();
    void requestThroughTheCloudClient();
    void listenerSubscribesAtFirstConnection_data();
    void listenerSubscribesAtFirstConnection();
    void updateNoticeNamesTheDevice_data();
    void updateNoticeNamesTheDevice();
    void updateClientsHaveTheirOwnIds();
    void updateNoticesAfterReconnection();

private:
    using ListenerPtr = std::unique_ptr<O_OKvMqttClient2Wildcards, void (*)(QObject*)>;

    static bool listenerConnected(O_OKvMqttClient2Wildcards* listener);
    bool publish(const QString& topic, const QByteArray& payload, bool retain);
    bool publishOnce(const QString& topic, const QByteArray& payload);
    bool publishRetained(const QString& topic, const QByteArray& payload);
    bool subscribedListener();

    MosquittoBroker broker;
    ListenerPtr notices {nullptr, deleteIn0};
};

void tst_O_OKvMqttClient2::initTestCase()
{
    O_OMqttReconnection::setInterval(50);
    // Started once for its port, then stopped: the cloud client's first
    // attempt fails.
    QVERIFY2(broker.start(), qPrintable(broker.errorString()));
    broker.stop();
    O_OMqttCloud::setBroker(broker.host(), broker.port());
}

void tst_O_OKvMqttClient2::bindingWhileBrokerUnreachable()
{
    O_OKvMqttClient2* cloud = O_OKvMqttClient2::instance();
    QCOMPARE(cloud->thread(), CloudRig::thread0());
    ModbusDevice* device = newDevice();
    inWorker0([&] { cloud->setKvMqttDv(device, "sn-1", "861234567890100"); });
    QCOMPARE(inWorker0<int>([cloud] { return cloud->mqttDatas.size(); }), 1);
    QVERIFY(!cloudConnected());
    QVERIFY(!isLinked(device));

    QVERIFY2(broker.start(), qPrintable(broker.errorString()));
    WAIT_VERIFY_WITHIN(cloudConnected(), brokerTimeout);
    WAIT_VERIFY(isLinked(device));
    deleteIn0(device);
}

void tst_O_OKvMqttClient2::clientIdAndNoCredentials()
{
    O_OKvMqttClient2* cloud = O_OKvMqttClient2::instance();
    const QString id = inWorker0<QString>([cloud] { return cloud->clientId(); });
    QVERIFY2(QRegularExpression("^mkr-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
                 .match(id)
                 .hasMatch(),
             qPrintable(id));
    QCOMPARE(id.size(), 40);
    // The modules' broker takes anonymous clients; the link carries no credentials.
    QVERIFY(inWorker0<QString>([cloud] { return cloud->username() + cloud->password(); }).isEmpty());
    QCOMPARE(inWorker0<quint16>([cloud] { return cloud->port(); }), broker.port());
}

void tst_O_OKvMqttClient2::imeiRules_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QString>("subscribeTopic"); // empty: nothing bound
    QTest::addColumn<QString>("publishTopic");

    QTest::newRow("14 digits") << "86123456789010" << "" << "";
    QTest::newRow("14 digits after a blank") << " 86123456789010" << "" << "";
    QTest::newRow("15 digits") << "861234567890101" << "$861234567890101/Send" << "$861234567890101/Receive";
    QTest::newRow("15 digits and a blank: trimmed")
        << "861234567890102 " << "$861234567890102/Send" << "$861234567890102/Receive";
}

void tst_O_OKvMqttClient2::imeiRules()
{
    QFETCH(QString, imei);
    QFETCH(QString, subscribeTopic);
    QFETCH(QString, publishTopic);
    O_OKvMqttClient2* cloud = O_OKvMqttClient2::instance();
    ModbusDevice* device = newDevice();
    const int before = inWorker0<int>([cloud] { return cloud->mqttDatas.size(); });
    inWorker0([&] { cloud->setKvMqttDv(device, "sn", imei); });
    if (subscribeTopic.isEmpty()) {
        QCOMPARE(inWorker0<int>([cloud] { return cloud->mqttDatas.size(); }), before);
        QVERIFY(!isLinked(device));
    } else {
        QVERIFY(inWorker0<bool>([&] {
            const O_OMqtt2Data* data = cloud->subscribeDatas.value(subscribeTopic);
            return data && data->publishTopic == publishTopic && data->devices.contains(device)
                && cloud->serialNumbers.value(subscribeTopic) == "sn";
        }));
        WAIT_VERIFY(isLinked(device));
    }
    deleteIn0(device);
}

void tst_O_OKvMqttClient2::bindingFromOtherThreadIsPosted()
{
    O_OKvMqttClient2* cloud = O_OKvMqttClient2::instance();
    ModbusDevice* device = newDevice();
    cloud->setKvMqttDv(device, "sn-gui", "861234567890103"); // test thread, not worker thread 0
    WAIT_VERIFY(isLinked(device));
    deleteIn0(device);
}

void tst_O_OKvMqttClient2::twoDevicesShareTheImeiPair()
{
    Mqtt4GModuleSim module(QStringLiteral("861234567890104"));
    module.setRegister(0, 0x0A0B);
    QVERIFY(module.start(broker.host(), broker.port()));
    O_OKvMqttClient2* cloud = O_OKvMqttClient2::instance();
    ModbusDevice* first = newDevice();
    ModbusDevice* second = newDevice();
    inWorker0([&] {
        cloud->setKvMqttDv(first, "a", module.imei());
        cloud->setKvMqttDv(second, "b", module.imei());
    });
    WAIT_VERIFY(isLinked(first) && isLinked(second));
    QVERIFY(inWorker0<bool>([&] { return first->comAdminPlus == second->comAdminPlus; }));
    inWorker0([&] {
        first->request(Mqtt4GModuleSim::withCrc(QByteArray::fromHex("010300000001")));
        second->request(Mqtt4GModuleSim::withCrc(QByteArray::fromHex("010300000001")));
    });
    WAIT_COMPARE_WITHIN(inWorker0<int>([&] { return first->frames.size() + second->frames.size(); }), 2, brokerTimeout);
    QCOMPARE(inWorker0<int>([&] { return first->frames.size(); }), 1);
    deleteIn0(first);
    deleteIn0(second);
}

// The program document's way: clear the pair, then bind the driver to it.
void tst_O_OKvMqttClient2::requestThroughTheCloudClient()
{
    Mqtt4GModuleSim module(QStringLiteral("861234567890105"));
    module.setRegister(5, 0x1234);
    QVERIFY(module.start(broker.host(), broker.port()));
    O_OKvMqttClient2* cloud = O_OKvMqttClient2::instance();
    ModbusDevice* driver = newDevice();
    inWorker0([&] {
        cloud->clearComAdmin(module.sendTopic());
        cloud->addDevice(driver, module.sendTopic(), module.receiveTopic(), 0);
    });
    WAIT_VERIFY(isLinked(driver));
    inWorker0([&] { driver->request(Mqtt4GModuleSim::withCrc(QByteArray::fromHex("010300050001"))); });
    WAIT_COMPARE_WITHIN(inWorker0<int>([&] { return driver->frames.size(); }), 1, brokerTimeout);
    QCOMPARE(inWorker0<QByteArray>([&] { return driver->frames.first(); }),
             Mqtt4GModuleSim::withCrc(QByteArray::fromHex("0103021234")));
    deleteIn0(driver);
}

// A retained notice is stored by the broker and handed to every later
// subscription, and a live one to every earlier: receiving it proves that the
// listener subscribed at this connection, from one publication and without
// publishing again.
void tst_O_OKvMqttClient2::listenerSubscribesAtFirstConnection_data()
{
    QTest::addColumn<int>("stallMs");

    QTest::newRow("constructor runs straight through") << 0;
    // The broker answers while the constructing thread is held up.
    QTest::newRow("constructor stalls after posting the connect step") << 50;
}

void tst_O_OKvMqttClient2::listenerSubscribesAtFirstConnection()
{
    QFETCH(int, stallMs);
    const QString mac = QStringLiteral("retained-%1").arg(stallMs);
    QVERIFY2(broker.isRunning() || broker.start(), qPrintable(broker.errorString()));

    O_OKvMqttClient2Wildcards::setStallAfterConnectPost(stallMs);
    ListenerPtr listener(new O_OKvMqttClient2Wildcards(nullptr), deleteIn0);
    O_OKvMqttClient2Wildcards::setStallAfterConnectPost(0);
    SpyIn0 updates(listener.get(), &O_OKvMqttClient2Wildcards::update);
    WAIT_VERIFY_WITHIN(listenerConnected(listener.get()), brokerTimeout);
    // Whether the subscription came before or comes after this, it hears the
    // notice once; only a listener that never subscribed misses it.
    QVERIFY(publishRetained("/update/" + mac, "v3"));
    WAIT_VERIFY2(updates.countOf(mac) == 1, "the retained notice never came: no subscription");
    QVERIFY(publishRetained("/update/" + mac, QByteArray())); // cleared for later clients
}

void tst_O_OKvMqttClient2::updateNoticeNamesTheDevice_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("mac");

    QTest::newRow("mac below /update/") << "/update/a1:b2:c3" << QByteArray("v2") << "a1:b2:c3";
    QTest::newRow("payload does not matter") << "/update/a1:b2:c4" << QByteArray("other") << "a1:b2:c4";
    QTest::newRow("the filter's own parent") << "/update" << QByteArray() << "update";
    QTest::newRow("nothing after the slash") << "/update/" << QByteArray("x") << "";
    QTest::newRow("deeper topic gives its last level") << "/update/x/y/z9" << QByteArray("x") << "z9";
}

// Each notice is published once, to a listener whose subscription stands.
void tst_O_OKvMqttClient2::updateNoticeNamesTheDevice()
{
    QFETCH(QString, topic);
    QFETCH(QByteArray, payload);
    QFETCH(QString, mac);
    QVERIFY(subscribedListener());
    SpyIn0 updates(notices.get(), &O_OKvMqttClient2Wildcards::update);
    QVERIFY(publishOnce(topic, payload));
    WAIT_COMPARE_WITHIN(updates.count(), 1, brokerTimeout);
    QCOMPARE(updates.calls().first().first().toString(), mac);
}

void tst_O_OKvMqttClient2::updateClientsHaveTheirOwnIds()
{
    ListenerPtr a(new O_OKvMqttClient2Wildcards(nullptr), deleteIn0);
    ListenerPtr b(new O_OKvMqttClient2Wildcards(nullptr), deleteIn0);
    const QString idA = inWorker0<QString>([&] { return a->clientId(); });
    const QString idB = inWorker0<QString>([&] { return b->clientId(); });
    QVERIFY(idA.startsWith("mkr-update-") && idB.startsWith("mkr-update-"));
    QCOMPARE(idA.size(), 11 + 36);
    QVERIFY(idA != idB);
    QCOMPARE(a->thread(), CloudRig::thread0());
}

// A broker that restarts has forgotten every subscription: the listener
// makes its own again at the new connection.
void tst_O_OKvMqttClient2::updateNoticesAfterReconnection()
{
    QVERIFY(subscribedListener());
    O_OKvMqttClient2Wildcards* listener = notices.get();
    broker.stop();
    WAIT_VERIFY_WITHIN(!listenerConnected(listener), brokerTimeout);
    QVERIFY2(broker.start(), qPrintable(broker.errorString()));
    WAIT_VERIFY_WITHIN(listenerConnected(listener), brokerTimeout);

    SpyIn0 updates(listener, &O_OKvMqttClient2Wildcards::update);
    QVERIFY(publishRetained("/update/back", "1"));
    WAIT_VERIFY2(
        updates.countOf(QStringLiteral("back")) >= 1, "no notice after the reconnection: not subscribed again");
    QVERIFY(publishRetained("/update/back", QByteArray()));
    // The cloud client came back too.
    WAIT_VERIFY_WITHIN(cloudConnected(), brokerTimeout);
}

bool tst_O_OKvMqttClient2::listenerConnected(O_OKvMqttClient2Wildcards* listener)
{
    return inWorker0<bool>([listener] { return listener->state() == QMqttClient::Connected; });
}

// Publishes once from a client of the test thread and waits until the broker
// has passed the message on: the client's own subscription hears it back, so
// a retained message is stored by then.
bool tst_O_OKvMqttClient2::publish(const QString& topic, const QByteArray& payload, bool retain)
{
    // Run alone, a test finds the broker still stopped by initTestCase.
    if (!broker.isRunning() && !broker.start())
        return false;
    QMqttClient publisher;
    publisher.setHostname(broker.host());
    publisher.setPort(broker.port());
    QSignalSpy echoed(&publisher, &QMqttClient::messageReceived);
    publisher.connectToHost();
    if (!TestSupport::waitFor([&] { return publisher.state() == QMqttClient::Connected; }, brokerTimeout))
        return false;
    // The broker takes a client's packets in order: the subscription stands
    // before the publication arrives.
    if (!publisher.subscribe(QMqttTopicFilter(topic), 0)
        || publisher.publish(QMqttTopicName(topic), payload, 0, retain) < 0)
        return false;
    return TestSupport::waitFor([&] { return !echoed.isEmpty(); }, brokerTimeout);
}

bool tst_O_OKvMqttClient2::publishOnce(const QString& topic, const QByteArray& payload)
{
    return publish(topic, payload, false);
}

bool tst_O_OKvMqttClient2::publishRetained(const QString& topic, const QByteArray& payload)
{
    return publish(topic, payload, true);
}

// The shared listener, once a retained notice has shown its subscription.
bool tst_O_OKvMqttClient2::subscribedListener()
{
    if (!notices)
        notices.reset(new O_OKvMqttClient2Wildcards(nullptr));
    SpyIn0 updates(notices.get(), &O_OKvMqttClient2Wildcards::update);
    if (!publishRetained("/update/ready", "1"))
        return false;
    const bool heard
        = TestSupport::waitFor([&] { return updates.countOf(QStringLiteral("ready")) >= 1; }, brokerTimeout);
    return publishRetained("/update/ready", QByteArray()) && heard
        && TestSupport::waitFor([&] { return updates.countOf(QStringLiteral("ready")) >= 2; }, brokerTimeout);
}

QTEST_GUILESS_MAIN(tst_O_OKvMqttClient2)
#include "tst_o_okvmqttclient2.moc"
