// The MQTT client with topic pairs: its bookkeeping of pairs and devices, and
// whole requests through a real broker to simulated 4G modules.

#include "CloudRig.h"
#include "EventWait.h"
#include "MosquittoBroker.h"
#include "Mqtt4GModuleSim.h"
#include "O_OMqtt2AttachedData.h"
#include "O_OMqtt2Client.h"
#include "O_OMqtt2Data.h"
#include "ThreadCall.h"

#include <QPointer>
#include <QTest>

#include <memory>

using CloudRig::ModbusDevice;
using CloudRig::SpyIn0;
using TestSupport::inWorker0;
using TestSupport::MosquittoBroker;

namespace {

constexpr int brokerTimeout = 5000;
constexpr int shortInterval = 50;

// Builds a read request for slave 1, function 3, with both values high byte first:
// readRegisters(0x20, 3) gives 01 03 00 20 00 03, followed by the CRC.
QByteArray readRegisters(quint16 start, quint16 count)
{
    QByteArray body = QByteArray::fromHex("0103");
    body.append(char(start >> 8)).append(char(start & 0xFF)).append(char(count >> 8)).append(char(count & 0xFF));
    return Mqtt4GModuleSim::withCrc(body);
}

// Named from the module's side: the module sends on this topic, so the tests pass it as the
// client's subscribe topic, and receiveTopic() as its publish topic. For "861234567890001" the
// result is "$861234567890001/Send".
QString sendTopic(const QString& imei)
{
    return QLatin1Char('$') + imei + QStringLiteral("/Send");
}

QString receiveTopic(const QString& imei)
{
    return QLatin1Char('$') + imei + QStringLiteral("/Receive");
}

// Deleted in its own thread, as the QML face does.
struct ClientDeleter {
    // The call returns only when the deletion is done, so after reset() a test can check at once
    // what the client left behind.
    void operator()(O_OMqtt2Client* client) const
    {
        inWorker0([client] { delete client; });
    }
};
using ClientPtr = std::unique_ptr<O_OMqtt2Client, ClientDeleter>;

// Devices live in worker thread 0 after newDevice() and are deleted there. The tests declare the
// client before its devices, so at the end of a test the devices go first and the client has to
// cope with losing them.
struct DeviceDeleter {
    void operator()(ModbusDevice* device) const
    {
        inWorker0([device] { delete device; });
    }
};
using DevicePtr = std::unique_ptr<ModbusDevice, DeviceDeleter>;

// The device is made in the test thread and then pushed to worker thread 0; moveToThread() works
// only from the object's current thread, so the push has to happen here. From then on its fields
// are read through inWorker0.
DevicePtr newDevice()
{
    auto* device = new ModbusDevice;
    device->moveToThread(CloudRig::thread0());
    return DevicePtr(device);
}

// A device counts as linked while it points to a scheduler. The pointer is read in worker thread 0
// because the client sets and clears it there.
bool isLinked(ModbusDevice* device)
{
    return inWorker0<bool>([device] { return device->comAdminPlus != nullptr; });
}

} // namespace

// The tests share one broker, started by initTestCase, while each client and device belongs to a
// single test, so pairs and links do not carry over. The pool of attached records is reached
// through static functions and outlives the clients, which is why tests that count it first note
// how many records it holds.
class tst_O_OMqtt2Client : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // Bookkeeping, no broker needed.
    void blankTopicPairs_data();
    void blankTopicPairs();
    void sameCallTwiceKeepsOneRecord();
    void qosIsClampedAndStored();
    void devicesOfOnePairShareItsScheduler();
    void newerPairWinsTheSubscribeTopic();
    void clearDeviceExceptWithPublishTopicOfNewerPair();
    void wildcardSubscribeTopicHearsWhatItCovers_data();
    void wildcardSubscribeTopicHearsWhatItCovers();
    void attachedDataPoolIsLastInFirstOut();
    void callsFromOtherThreadsArePosted();
    void destroyedDeviceLeavesEveryRecord();
    void clientReleasesItsRecordsAndSchedulers();

    // Through the broker.
    void requestReachesModuleAndReplyCompletes_data();
    void requestReachesModuleAndReplyCompletes();
    void silentModuleTimesOutAndRetries_data();
    void silentModuleTimesOutAndRetries();
    void twoDevicesDoNotSeeEachOthersReplies();
    void everyReplyReturnsItsAttachedRecord();
    void clearDeviceAndZombieDevice();
    void reconnectsAfterBrokerRestart();
    void removingDeviceWithQueuedRequests();

private:
    ClientPtr connectedClient();

    // reconnectsAfterBrokerRestart stops it and has to start it again, because the test that
    // follows connects to the same broker.
    MosquittoBroker broker;
};

// The reconnection interval is shortened before the first client is made, so tests that lose their
// connection see the next one within brokerTimeout.
void tst_O_OMqtt2Client::initTestCase()
{
    O_OMqttReconnection::setInterval(shortInterval);
    QVERIFY2(broker.start(), qPrintable(broker.errorString()));
}

// Makes a client, lets it connect in worker thread 0 and polls its state there. After a time-out
// it only warns and still returns the client, so a test that needs the connection fails at its own
// later check.
ClientPtr tst_O_OMqtt2Client::connectedClient()
{
    ClientPtr client(new O_OMqtt2Client(nullptr));
    O_OMqtt2Client* raw = client.get();
    // Copied here so that the lambda running in worker thread 0 does not touch the broker object,
    // which belongs to the test.
    const QString host = broker.host();
    const quint16 port = broker.port();
    inWorker0([raw, host, port] {
        // Host and port have to be set before connectToHost(), which uses them to open the
        // connection.
        raw->setHostname(host);
        raw->setPort(port);
        raw->connectToHost();
    });
    if (!TestSupport::waitFor(
            [raw] { return inWorker0<bool>([raw] { return raw->state() == QMqttClient::Connected; }); }, brokerTimeout))
        qWarning("the client did not connect to the test broker");
    return client;
}

void tst_O_OMqtt2Client::blankTopicPairs_data()
{
    QTest::addColumn<QString>("subscribeTopic");
    QTest::addColumn<QString>("publishTopic");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("storedSubscribe");
    QTest::addColumn<QString>("storedPublish");

    // Three spaces count as no topic. With both topics blank no record is expected, while a
    // subscribe topic alone is enough for one.
    QTest::newRow("both blank binds nothing") << "" << "   " << 0 << "" << "";
    QTest::newRow("empty publish topic still makes a pair") << "$1/Send" << "" << 1 << "$1/Send" << "";
    QTest::newRow("surrounding blanks are trimmed") << " $1/Send " << "\t$1/Receive " << 1 << "$1/Send"
                                                    << "$1/Receive";
}

void tst_O_OMqtt2Client::blankTopicPairs()
{
    QFETCH(QString, subscribeTopic);
    QFETCH(QString, publishTopic);
    QFETCH(int, records);
    QFETCH(QString, storedSubscribe);
    QFETCH(QString, storedPublish);

    ClientPtr client(new O_OMqtt2Client(nullptr));
    DevicePtr device = newDevice();
    O_OMqtt2Client* c = client.get();
    ModbusDevice* d = device.get();
    inWorker0([&] { c->addDevice(d, subscribeTopic, publishTopic, 0); });
    QCOMPARE(inWorker0<int>([c] { return c->mqttDatas.size(); }), records);
    // Nothing was stored in this case, and first() below must not be called on an empty list.
    if (records == 0)
        return;
    const auto stored = inWorker0<QStringList>([c] {
        return QStringList{c->mqttDatas.first()->subscribeTopic, c->mqttDatas.first()->publishTopic};
    });
    QCOMPARE(stored, (QStringList{storedSubscribe, storedPublish}));
    // The lookup key has to be the trimmed text as well, or messages on "$1/Send" would not find
    // their pair.
    QVERIFY(inWorker0<bool>([c, storedSubscribe] { return c->subscribeDatas.contains(storedSubscribe); }));
    QVERIFY(!isLinked(d)); // not connected
}

void tst_O_OMqtt2Client::sameCallTwiceKeepsOneRecord()
{
    ClientPtr client = connectedClient();
    DevicePtr device = newDevice();
    O_OMqtt2Client* c = client.get();
    ModbusDevice* d = device.get();
    // The spy has to exist before the device is added, or it could miss the first connected signal
    // and the count would be too low.
    SpyIn0 connected(d, &O_ODevice::connected);
    inWorker0([&] {
        c->addDevice(d, "$2/Send", "$2/Receive", 0);
        c->addDevice(d, "$2/Send", "$2/Receive", 0);
    });
    QCOMPARE(inWorker0<int>([c] { return c->mqttDatas.size(); }), 1);
    QCOMPARE(inWorker0<int>([c] { return c->mqttDatas.first()->devices.size(); }), 1);
    // Linked once: the same scheduler given again changes nothing.
    WAIT_COMPARE(connected.count(), 1);
    QVERIFY(isLinked(d));
}

// MQTT knows the levels 0 to 2, so 7 is stored as 2. The second call names the same pair with
// level 1 and must change the existing record, not leave it at 2.
void tst_O_OMqtt2Client::qosIsClampedAndStored()
{
    ClientPtr client(new O_OMqtt2Client(nullptr));
    DevicePtr device = newDevice();
    O_OMqtt2Client* c = client.get();
    ModbusDevice* d = device.get();
    inWorker0([&] { c->addDevice(d, "$3/Send", "$3/Receive", 7); });
    QCOMPARE(inWorker0<int>([c] { return c->mqttDatas.first()->qos; }), 2);
    inWorker0([&] { c->addDevice(d, "$3/Send", "$3/Receive", 1); });
    QCOMPARE(inWorker0<int>([c] { return c->mqttDatas.first()->qos; }), 1);
}

// The scheduler belongs to the pair and not to a device: both devices must point to the one in the
// record, so their requests pass through a single queue.
void tst_O_OMqtt2Client::devicesOfOnePairShareItsScheduler()
{
    ClientPtr client = connectedClient();
    DevicePtr first = newDevice();
    DevicePtr second = newDevice();
    O_OMqtt2Client* c = client.get();
    inWorker0([&] {
        c->addDevice(first.get(), "$4/Send", "$4/Receive", 0);
        c->addDevice(second.get(), "$4/Send", "$4/Receive", 0);
    });
    QCOMPARE(inWorker0<int>([c] { return c->mqttDatas.size(); }), 1);
    const QList<O_ODevice*> expected{first.get(), second.get()};
    QCOMPARE(inWorker0<QList<O_ODevice*>>([c] { return c->mqttDatas.first()->devices; }), expected);
    // The null check comes first because two unlinked devices would also compare equal. No wait is
    // used: on a connected client the devices are expected to be linked when the worker call
    // returns.
    QVERIFY(inWorker0<bool>([&] {
        return first->comAdminPlus && first->comAdminPlus == second->comAdminPlus
            && first->comAdminPlus == c->mqttDatas.first()->comAdmin;
    }));
}

// S/P1 and S/P2 differ only in the publish topic, yet they get separate records and schedulers.
// Looking up S gives the record added last, at index 1, while P1 still leads to index 0.
void tst_O_OMqtt2Client::newerPairWinsTheSubscribeTopic()
{
    ClientPtr client(new O_OMqtt2Client(nullptr));
    DevicePtr first = newDevice();
    DevicePtr second = newDevice();
    O_OMqtt2Client* c = client.get();
    inWorker0([&] {
        c->addDevice(first.get(), "S", "P1", 0);
        c->addDevice(second.get(), "S", "P2", 0);
    });
    QCOMPARE(inWorker0<int>([c] { return c->mqttDatas.size(); }), 2);
    QVERIFY(inWorker0<bool>([c] {
        return c->subscribeDatas.value("S") == c->mqttDatas.at(1) && c->publishDatas.value("P1") == c->mqttDatas.at(0)
            && c->adminDatas.size() == 2 && c->mqttDatas.at(0)->comAdmin != c->mqttDatas.at(1)->comAdmin;
    }));
}

// Device 1 on S1/P, device 2 on S2/P; making device 3 the only one of S1 ends
// in a third record for S1/P that takes S1's messages.
void tst_O_OMqtt2Client::clearDeviceExceptWithPublishTopicOfNewerPair()
{
    ClientPtr client = connectedClient();
    DevicePtr one = newDevice();
    DevicePtr two = newDevice();
    DevicePtr three = newDevice();
    O_OMqtt2Client* c = client.get();
    inWorker0([&] {
        c->addDevice(one.get(), "S1", "P", 0);
        c->addDevice(two.get(), "S2", "P", 0);
    });
    WAIT_VERIFY(isLinked(one.get()));
    inWorker0([&] { c->clearDeviceExcept("S1", three.get()); });

    QVERIFY(!isLinked(one.get()));
    // Device two shares only the publish topic P, so making three the only device of S1 must leave
    // its link alone.
    QVERIFY(isLinked(two.get()));
    QCOMPARE(inWorker0<int>([c] { return c->mqttDatas.size(); }), 3);
    // Device three is listed in the old S1/P record at index 0 and in the new one at index 2, with
    // S2/P between them at index 1. Its link and the lookup of S1 both lead to index 2.
    const QList<O_ODevice*> onlyThree{three.get()};
    QCOMPARE(inWorker0<QList<O_ODevice*>>([c] { return c->mqttDatas.at(0)->devices; }), onlyThree);
    QCOMPARE(inWorker0<QList<O_ODevice*>>([c] { return c->mqttDatas.at(2)->devices; }), onlyThree);
    QVERIFY(inWorker0<bool>([&] {
        return c->subscribeDatas.value("S1") == c->mqttDatas.at(2)
            && three->comAdminPlus == c->mqttDatas.at(2)->comAdmin;
    }));
}

void tst_O_OMqtt2Client::wildcardSubscribeTopicHearsWhatItCovers_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<int>("wildcardPair");
    QTest::addColumn<int>("exactPair");

    // In MQTT "mod/#" covers every level below mod and also mod itself, so "mod" is heard and
    // "other/a" is not. "mod/in" is the second pair's exact topic too, so there each scheduler
    // expects one delivery.
    QTest::newRow("one level under the filter") << "mod/a" << 1 << 0;
    QTest::newRow("deeper levels") << "mod/a/b" << 1 << 0;
    QTest::newRow("the parent level itself") << "mod" << 1 << 0;
    QTest::newRow("another tree") << "other/a" << 0 << 0;
    QTest::newRow("exact pair and wildcard both hear it") << "mod/in" << 1 << 1;
}

// "/Pub/#" must hear every DTU's "/Pub/<IMEI>"; each pair's scheduler gets
// the message once and its attached record goes back to the pool.
void tst_O_OMqtt2Client::wildcardSubscribeTopicHearsWhatItCovers()
{
    QFETCH(QString, topic);
    QFETCH(int, wildcardPair);
    QFETCH(int, exactPair);

    ClientPtr client(new O_OMqtt2Client(nullptr));
    DevicePtr device = newDevice();
    DevicePtr other = newDevice();
    O_OMqtt2Client* c = client.get();
    inWorker0([&] {
        c->addDevice(device.get(), "mod/#", "mod/out", 0);
        c->addDevice(other.get(), "mod/in", "mod/x", 0);
    });
    // Counted before the message is fed in, because the pool may hold records from earlier tests.
    // Starting from 0, a message that is heard leaves 1 record; starting from 3, it leaves 3.
    const int pooled = O_OMqtt2AttachedData::pooledCount();
    SpyIn0 wildcard(inWorker0<O_OComAdminPlus*>([c] { return c->mqttDatas.at(0)->comAdmin; }),
                    &O_OComAdminPlus::deliverDatas);
    SpyIn0 exact(inWorker0<O_OComAdminPlus*>([c] { return c->mqttDatas.at(1)->comAdmin; }),
                 &O_OComAdminPlus::deliverDatas);
    // Listeners take bytes that arrive with an empty queue.
    inWorker0([&] {
        for (int i = 0; i < 2; ++i) {
            O_OSender* listener = O_OSenderCreator::instance()->createSender();
            // Index 0 is the "mod/#" pair with device and index 1 the "mod/in" pair with other, in
            // the order they were added above.
            listener->device = i == 0 ? static_cast<O_ODevice*>(device.get()) : other.get();
            listener->name = 110;
            listener->finished = O_OSender::Keep;
            c->mqttDatas.at(i)->comAdmin->addPureSender(listener);
        }
        // The message is handed straight to the client, which is not connected, so this test
        // covers the routing to the schedulers without the broker.
        c->myMessageReceived("x", QMqttTopicName(topic));
    });
    QCOMPARE(wildcard.count(), wildcardPair);
    QCOMPARE(exact.count(), exactPair);
    // Taken and given back one at a time: the pool ends as it was, or with
    // the one record it had to make.
    QCOMPARE(O_OMqtt2AttachedData::pooledCount(), wildcardPair + exactPair > 0 ? qMax(pooled, 1) : pooled);
}

// y is returned last and so comes out first, followed by x. If the second return of y were listed,
// the next two takes would both give y and two users would share one record.
void tst_O_OMqtt2Client::attachedDataPoolIsLastInFirstOut()
{
    O_OMqtt2AttachedData* x = O_OMqtt2AttachedData::getAttachedData();
    O_OMqtt2AttachedData* y = O_OMqtt2AttachedData::getAttachedData();
    QVERIFY(x && y && x != y);
    O_OMqtt2AttachedData::recoveryAttachedData(x);
    O_OMqtt2AttachedData::recoveryAttachedData(y);
    O_OMqtt2AttachedData::recoveryAttachedData(y); // a second return must not hand it out twice
    QCOMPARE(O_OMqtt2AttachedData::getAttachedData(), y);
    QCOMPARE(O_OMqtt2AttachedData::getAttachedData(), x);
    // Both records go back so that the shared pool does not lose them to this test.
    O_OMqtt2AttachedData::recoveryAttachedData(x);
    O_OMqtt2AttachedData::recoveryAttachedData(y);
}

// The program's threads call in from anywhere; such calls run in the
// client's thread, in order, instead of stopping the process.
void tst_O_OMqtt2Client::callsFromOtherThreadsArePosted()
{
    ClientPtr client = connectedClient();
    DevicePtr device = newDevice();
    O_OMqtt2Client* c = client.get();
    // The call only posts its work to the client's thread, so its effect is waited for and not
    // checked at once.
    c->addDevice(device.get(), "$5/Send", "$5/Receive", 0); // from the test's own thread
    WAIT_VERIFY(isLinked(device.get()));
    c->zombieDevice(device.get());
    c->clearDevice(device.get());
    WAIT_VERIFY(!isLinked(device.get()));
    c->clearComAdmin("$5/Send");
    c->write("$5/Receive", "x");
    // Clearing the device and the scheduler and writing to the topic must all leave the pair's
    // record in place.
    QCOMPARE(inWorker0<int>([c] { return c->mqttDatas.size(); }), 1);
}

// device sits in two records, A/PA and B/PB, and shares the first with keeper. Its deletion must
// take it out of both lists without a call to the client, which would otherwise keep dangling
// pointers.
void tst_O_OMqtt2Client::destroyedDeviceLeavesEveryRecord()
{
    ClientPtr client(new O_OMqtt2Client(nullptr));
    DevicePtr device = newDevice();
    DevicePtr keeper = newDevice();
    O_OMqtt2Client* c = client.get();
    inWorker0([&] {
        c->addDevice(device.get(), "A", "PA", 0);
        c->addDevice(device.get(), "B", "PB", 0);
        c->addDevice(keeper.get(), "A", "PA", 0);
    });
    device.reset();
    const QList<O_ODevice*> onlyKeeper{keeper.get()};
    QCOMPARE(inWorker0<QList<O_ODevice*>>([c] { return c->mqttDatas.at(0)->devices; }), onlyKeeper);
    QVERIFY(inWorker0<bool>([c] { return c->mqttDatas.at(1)->devices.isEmpty(); }));
}

void tst_O_OMqtt2Client::clientReleasesItsRecordsAndSchedulers()
{
    ClientPtr client = connectedClient();
    DevicePtr device = newDevice();
    O_OMqtt2Client* c = client.get();
    inWorker0([&] {
        c->addDevice(device.get(), "R1", "Q1", 0);
        c->addDevice(device.get(), "R2", "Q2", 0);
    });
    // A QPointer turns null when its object is destroyed, so after the reset this list shows
    // whether the client took its objects with it. Two pairs with a record and a scheduler each
    // make four entries.
    QList<QPointer<QObject>> owned;
    inWorker0([&] {
        for (O_OMqtt2Data* data : c->mqttDatas)
            owned << QPointer<QObject>(data) << QPointer<QObject>(data->comAdmin);
    });
    QCOMPARE(owned.size(), 4);
    QVERIFY(isLinked(device.get()));
    client.reset();
    for (const QPointer<QObject>& object : owned)
        QVERIFY(object.isNull());
    // The device outlives the client, so it must not go on pointing to a deleted scheduler.
    QVERIFY(!isLinked(device.get()));
}

void tst_O_OMqtt2Client::requestReachesModuleAndReplyCompletes_data()
{
    QTest::addColumn<quint16>("start");
    QTest::addColumn<quint16>("count");
    QTest::newRow("one register") << quint16(0x10) << quint16(1);
    QTest::newRow("three registers") << quint16(0x20) << quint16(3);
}

// Sends one request round the whole loop: device, client, broker, simulated module and back.
// Register i holds 0x1100 + i, so swapped or repeated registers would show. For three registers
// the reply is 01 03 06 11 00 11 01 11 02 and the CRC.
void tst_O_OMqtt2Client::requestReachesModuleAndReplyCompletes()
{
    QFETCH(quint16, start);
    QFETCH(quint16, count);
    const QString imei = QStringLiteral("861234567890001");
    Mqtt4GModuleSim module(imei);
    for (quint16 i = 0; i < count; ++i)
        module.setRegister(quint16(start + i), quint16(0x1100 + i));
    QVERIFY(module.start(broker.host(), broker.port()));

    ClientPtr client = connectedClient();
    DevicePtr device = newDevice();
    O_OMqtt2Client* c = client.get();
    ModbusDevice* d = device.get();
    inWorker0([&] { c->addDevice(d, sendTopic(imei), receiveTopic(imei), 0); });
    // Requests go out through the device's scheduler, so the link has to stand before the first
    // one is made.
    WAIT_VERIFY(isLinked(d));

    const QByteArray request = readRegisters(start, count);
    inWorker0([&] { d->request(request); });
    WAIT_COMPARE_WITHIN(inWorker0<int>([d] { return d->frames.size(); }), 1, brokerTimeout);
    // Comparing the whole list shows that the bytes arrived unchanged and that the request was
    // sent once, without a retry.
    QCOMPARE(module.requests(), QList<QByteArray>{request});

    QByteArray expected = QByteArray::fromHex("0103");
    expected.append(char(count * 2));
    for (quint16 i = 0; i < count; ++i)
        expected.append(char(0x11)).append(char(i));
    QCOMPARE(inWorker0<QByteArray>([d] { return d->frames.first(); }), Mqtt4GModuleSim::withCrc(expected));
    QCOMPARE(inWorker0<int>([d] { return d->overtimes; }), 0);
}

void tst_O_OMqtt2Client::silentModuleTimesOutAndRetries_data()
{
    QTest::addColumn<int>("dropped");
    QTest::addColumn<int>("retryLimit");
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("overtimes");

    // Two dropped tries and the answered third make 3 requests, which a limit of 2 retries just
    // allows.
    QTest::newRow("answered after two silent tries") << 2 << 2 << 3 << 1 << 0;
    // The first try and its one retry both go unanswered: 2 requests, no frame and one reported
    // time-out.
    QTest::newRow("silent beyond the retries") << 100 << 1 << 2 << 0 << 1;
}

void tst_O_OMqtt2Client::silentModuleTimesOutAndRetries()
{
    QFETCH(int, dropped);
    QFETCH(int, retryLimit);
    QFETCH(int, sent);
    QFETCH(int, frames);
    QFETCH(int, overtimes);

    const QString imei = QStringLiteral("861234567890002");
    Mqtt4GModuleSim module(imei);
    // Set before the module starts, so that the very first request is already dropped.
    module.dropNext(dropped);
    QVERIFY(module.start(broker.host(), broker.port()));
    ClientPtr client = connectedClient();
    DevicePtr device = newDevice();
    O_OMqtt2Client* c = client.get();
    ModbusDevice* d = device.get();
    inWorker0([&] { c->addDevice(d, sendTopic(imei), receiveTopic(imei), 0); });
    WAIT_VERIFY(isLinked(d));

    inWorker0([&] { d->request(readRegisters(0, 1), 100, retryLimit); });
    // Both rows end with either one frame or one reported time-out, so waiting for a sum of 1
    // covers the two outcomes.
    WAIT_COMPARE_WITHIN(inWorker0<int>([d] { return d->frames.size() + d->overtimes; }), 1, brokerTimeout);
    QCOMPARE(module.requestCount(), sent);
    QCOMPARE(inWorker0<int>([d] { return d->frames.size(); }), frames);
    // A time-out that leads to another try is not reported, which is why the first row expects 0
    // in spite of two silent tries.
    QCOMPARE(inWorker0<int>([d] { return d->overtimes; }), overtimes);
}

// Both devices send the same request bytes to the same slave number, so only the topics can keep
// the replies apart. The modules hold different values in register 0, which makes a reply given to
// the wrong device visible.
void tst_O_OMqtt2Client::twoDevicesDoNotSeeEachOthersReplies()
{
    Mqtt4GModuleSim moduleA(QStringLiteral("861234567890003"));
    Mqtt4GModuleSim moduleB(QStringLiteral("861234567890004"));
    moduleA.setRegister(0, 0xAAAA);
    moduleB.setRegister(0, 0xBBBB);
    QVERIFY(moduleA.start(broker.host(), broker.port()));
    QVERIFY(moduleB.start(broker.host(), broker.port()));

    ClientPtr client = connectedClient();
    DevicePtr a = newDevice();
    DevicePtr b = newDevice();
    O_OMqtt2Client* c = client.get();
    inWorker0([&] {
        c->addDevice(a.get(), moduleA.sendTopic(), moduleA.receiveTopic(), 0);
        c->addDevice(b.get(), moduleB.sendTopic(), moduleB.receiveTopic(), 0);
    });
    WAIT_VERIFY(isLinked(a.get()) && isLinked(b.get()));
    inWorker0([&] {
        // The devices take turns so that requests of both pairs are under way together; three for
        // each make the six frames awaited below.
        for (int i = 0; i < 3; ++i) {
            a->request(readRegisters(0, 1));
            b->request(readRegisters(0, 1));
        }
    });
    WAIT_COMPARE_WITHIN(inWorker0<int>([&] { return a->frames.size() + b->frames.size(); }), 6, brokerTimeout);
    const QByteArray replyA = Mqtt4GModuleSim::withCrc(QByteArray::fromHex("010302aaaa"));
    const QByteArray replyB = Mqtt4GModuleSim::withCrc(QByteArray::fromHex("010302bbbb"));
    QCOMPARE(inWorker0<QList<QByteArray>>([&] { return a->frames; }), (QList<QByteArray>{replyA, replyA, replyA}));
    QCOMPARE(inWorker0<QList<QByteArray>>([&] { return b->frames; }), (QList<QByteArray>{replyB, replyB, replyB}));
}

void tst_O_OMqtt2Client::everyReplyReturnsItsAttachedRecord()
{
    Mqtt4GModuleSim module(QStringLiteral("861234567890005"));
    QVERIFY(module.start(broker.host(), broker.port()));
    ClientPtr client = connectedClient();
    DevicePtr device = newDevice();
    O_OMqtt2Client* c = client.get();
    ModbusDevice* d = device.get();
    inWorker0([&] { c->addDevice(d, module.sendTopic(), module.receiveTopic(), 0); });
    WAIT_VERIFY(isLinked(d));

    // Noted before any reply arrives. A client that took a new record for each of the 20 replies
    // would leave the pool far larger than this.
    const int before = O_OMqtt2AttachedData::pooledCount();
    inWorker0([&] {
        for (int i = 0; i < 20; ++i)
            d->request(readRegisters(0, 1));
    });
    WAIT_COMPARE_WITHIN(inWorker0<int>([d] { return d->frames.size(); }), 20, brokerTimeout);
    // At most the one record in use comes new; the rest is the same record again.
    QVERIFY2(O_OMqtt2AttachedData::pooledCount() <= qMax(before, 1),
             qPrintable(QString::number(O_OMqtt2AttachedData::pooledCount())));
    // The upper bound alone would also hold if records were taken and not given back; this rules
    // out a pool that was drained.
    QVERIFY(O_OMqtt2AttachedData::pooledCount() >= 1);
}

// The module receives requests but does not answer, so they are still open when the device is
// parked and later cleared.
void tst_O_OMqtt2Client::clearDeviceAndZombieDevice()
{
    Mqtt4GModuleSim module(QStringLiteral("861234567890006"));
    module.setAnswer(Mqtt4GModuleSim::Answer::Silent);
    QVERIFY(module.start(broker.host(), broker.port()));
    ClientPtr client = connectedClient();
    DevicePtr device = newDevice();
    O_OMqtt2Client* c = client.get();
    ModbusDevice* d = device.get();
    inWorker0([&] { c->addDevice(d, module.sendTopic(), module.receiveTopic(), 0); });
    WAIT_VERIFY(isLinked(d));

    // Parked: requests gone, link kept, new requests go out at once.
    inWorker0([&] {
        // All three calls run in one step of worker thread 0. The first request goes out, while
        // the second still waits in the queue and is dropped by zombieDevice, so the module counts
        // 1.
        d->request(readRegisters(0, 1), 2000);
        d->request(readRegisters(1, 1), 2000);
        c->zombieDevice(d);
    });
    QVERIFY(inWorker0<bool>([d] { return d->comAdminPlus && d->comAdminPlus->queue().isEmpty(); }));
    WAIT_COMPARE(module.requestCount(), 1);
    // The first request was never answered. If parking left the scheduler waiting for that reply,
    // this one would be held back until the time-out of 2000 and the count would stay at 1.
    inWorker0([&] { d->request(readRegisters(2, 1), 2000); });
    WAIT_COMPARE(module.requestCount(), 2);

    // Cleared: unlinked, and linked again by the next connection.
    inWorker0([&] { c->clearDevice(d); });
    QVERIFY(!isLinked(d));
    // The client connects again by itself after this, and the new connection gives the cleared
    // device its link back.
    inWorker0([c] { c->disconnectFromHost(); });
    WAIT_VERIFY_WITHIN(isLinked(d), brokerTimeout);
}

void tst_O_OMqtt2Client::reconnectsAfterBrokerRestart()
{
    Mqtt4GModuleSim module(QStringLiteral("861234567890007"));
    module.setRegister(0, 0x0102);
    QVERIFY(module.start(broker.host(), broker.port()));
    ClientPtr client = connectedClient();
    DevicePtr device = newDevice();
    O_OMqtt2Client* c = client.get();
    ModbusDevice* d = device.get();
    inWorker0([&] { c->addDevice(d, module.sendTopic(), module.receiveTopic(), 0); });
    WAIT_VERIFY(isLinked(d));

    broker.stop();
    // The loss has to be seen first; otherwise the wait for a link further down could be met by
    // the old one.
    WAIT_VERIFY_WITHIN(!isLinked(d), brokerTimeout);
    QVERIFY2(broker.start(), qPrintable(broker.errorString()));
    WAIT_VERIFY_WITHIN(isLinked(d), brokerTimeout);
    // The module is a client of the same broker and lost its connection too, so it is started
    // again before the request is made.
    QVERIFY(module.start(broker.host(), broker.port()));

    inWorker0([&] { d->request(readRegisters(0, 1)); });
    WAIT_COMPARE_WITHIN(inWorker0<int>([d] { return d->frames.size(); }), 1, brokerTimeout);
    QCOMPARE(inWorker0<QByteArray>([d] { return d->frames.first(); }),
             Mqtt4GModuleSim::withCrc(QByteArray::fromHex("0103020102")));
}

// Deletes a device while its requests fill a scheduler that it shares with a second device, then
// checks that the survivor can still use the pair.
void tst_O_OMqtt2Client::removingDeviceWithQueuedRequests()
{
    Mqtt4GModuleSim module(QStringLiteral("861234567890008"));
    module.setAnswer(Mqtt4GModuleSim::Answer::Silent);
    QVERIFY(module.start(broker.host(), broker.port()));
    ClientPtr client = connectedClient();
    DevicePtr doomed = newDevice();
    DevicePtr survivor = newDevice();
    O_OMqtt2Client* c = client.get();
    inWorker0([&] {
        c->addDevice(doomed.get(), module.sendTopic(), module.receiveTopic(), 0);
        c->addDevice(survivor.get(), module.sendTopic(), module.receiveTopic(), 0);
    });
    WAIT_VERIFY(isLinked(doomed.get()));
    // Only the first of the five requests reaches the module, as the scheduler waits for its
    // reply; the other four stay queued. The long time-out keeps a retry from raising the count
    // meanwhile.
    inWorker0([&] {
        for (int i = 0; i < 5; ++i)
            doomed->request(readRegisters(quint16(i), 1), 2000, 3);
    });
    WAIT_COMPARE(module.requestCount(), 1);
    doomed.reset();
    QCOMPARE(inWorker0<int>([c] { return c->mqttDatas.first()->devices.size(); }), 1);
    // Each queued request points to its device, so one left behind would refer to a deleted
    // object.
    QVERIFY(inWorker0<bool>([c] { return c->mqttDatas.first()->comAdmin->queue().isEmpty(); }));

    // The next connection walks the device lists again.
    inWorker0([c] { c->disconnectFromHost(); });
    WAIT_VERIFY_WITHIN(
        isLinked(survivor.get()) && inWorker0<bool>([c] { return c->state() == QMqttClient::Connected; }),
        brokerTimeout);
    // The module answers from here on, so the survivor's frame proves that the shared scheduler
    // works after the removal and the new connection.
    module.setAnswer(Mqtt4GModuleSim::Answer::Modbus);
    inWorker0([&] { survivor->request(readRegisters(0, 1)); });
    WAIT_COMPARE_WITHIN(inWorker0<int>([&] { return survivor->frames.size(); }), 1, brokerTimeout);
}

QTEST_GUILESS_MAIN(tst_O_OMqtt2Client)
#include "tst_o_omqtt2client.moc"
