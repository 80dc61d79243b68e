// The older client generation: a client that stays in the thread that makes
// it, its own attached-data pool (locked), and the older cloud client that
// init() makes in worker thread 1.

#include "CloudRig.h"
#include "KTry.h"
#include "MosquittoBroker.h"
#include "Mqtt4GModuleSim.h"
#include "O_OBlockingCall.h"
#include "O_OMqtt2AttachedData.h"
#include "O_OMqttAttachedData.h"
#include "O_OMqttClient.h"
#include "O_OMqttClientBase.h"
#include "O_OMqttClientKv.h"
#include "O_OMqttCloud.h"
#include "O_OMqttData.h"
#include "ThreadCall.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSemaphore>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

using CloudRig::ModbusDevice;
using TestSupport::MosquittoBroker;

namespace {

// Upper limit in milliseconds for steps that go through the broker. The waits end as soon as their
// condition holds, so a large value costs time only on failure.
constexpr int brokerTimeout = 5000;

// Runs fn in obj's thread and waits for it.
using TestSupport::inThreadOf;

} // namespace

// The tests run against one local broker and inspect each client by running lambdas in the thread
// it lives in. Their order matters, and Qt Test runs the slots as declared. initTestCase must set
// the broker address before the cloud client exists, initWaitIsBounded needs that client not yet
// made, and olderCloudClientCarriesRequests uses it without calling init() itself. The cloud
// client is shared by the whole process, so a new test that calls init() must not be put before
// initWaitIsBounded.
class tst_O_OMqttClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void clientStaysInItsConstructingThread();
    void clearDeviceExceptWithPublishTopicOfNewerPair();
    void poolsOfTheTwoGenerationsAreSeparate();
    void olderPoolUnderConcurrentUse();
    void olderBaseClientMovesToWorkerThread0();
    void initWaitIsBounded();
    void initInWorkerThread1ItselfDoesNotWait();
    void secondInitReturnsAtOnce();
    void olderCloudClientCarriesRequests();

private:
    MosquittoBroker broker;
};

void tst_O_OMqttClient::initTestCase()
{
    O_OMqttReconnection::setInterval(50);
    QVERIFY2(broker.start(), qPrintable(broker.errorString()));
    // Must come before the first init(): no test hands the cloud client an address later, yet the
    // last one expects it to be connected to this broker.
    O_OMqttCloud::setBroker(broker.host(), broker.port());
}

void tst_O_OMqttClient::clientStaysInItsConstructingThread()
{
    QThread worker;
    worker.start();
    // A QThread object lives in the thread that created it, not in the one it runs. The companion
    // gives inThreadOf an object inside the worker before any client exists there.
    QObject companion;
    companion.moveToThread(&worker);

    O_OMqttClient* client = inThreadOf<O_OMqttClient*>(&companion, [] { return new O_OMqttClient(nullptr); });
    QCOMPARE(client->thread(), &worker);
    auto* device = new ModbusDevice;
    device->moveToThread(&worker);
    Mqtt4GModuleSim module(QStringLiteral("861234567890200"));
    module.setRegister(0, 0x4242);
    QVERIFY(module.start(broker.host(), broker.port()));

    // The lambda below runs later in the worker. Copying these values first keeps it from touching
    // the broker and module objects of the test thread.
    const QString host = broker.host();
    const quint16 port = broker.port();
    const QString sendTopic = module.sendTopic();
    const QString receiveTopic = module.receiveTopic();
    QMetaObject::invokeMethod(client, [=] {
        client->setHostname(host);
        client->setPort(port);
        client->connectToHost();
        client->addDevice(device, sendTopic, receiveTopic, 0);
    });
    // The device is added while the connection is still being made, so wait for its scheduler
    // before sending a request.
    KTRY_VERIFY_WITH_TIMEOUT(inThreadOf<bool>(client, [device] { return device->comAdminPlus != nullptr; }),
                             brokerTimeout);
    // Whatever the client creates must live in its thread as well; a QTimer, for one, can only be
    // started and stopped from its own thread.
    QVERIFY(inThreadOf<bool>(client, [client, device] {
        return client->reconnectTimer->thread() == client->thread()
            && client->mqttDatas.first()->comAdmin->thread() == client->thread()
            && device->comAdminPlus == client->mqttDatas.first()->comAdmin;
    }));
    // The frame asks unit 1 for one register from address 0 (function 3), the one set to 0x4242
    // above. Only the arrival of one answer is checked, not its value.
    QMetaObject::invokeMethod(client, [device] { device->request(Mqtt4GModuleSim::withCrc(QByteArray::fromHex("010300000001"))); });
    KTRY_COMPARE_WITH_TIMEOUT(inThreadOf<int>(client, [device] { return device->frames.size(); }), 1, brokerTimeout);

    // Both objects are deleted in their own thread and before quit(), because a blocking call
    // needs the worker's event loop to be still running.
    O_OBlockingCall::run(client, [client, device] {
        delete device;
        delete client;
    });
    worker.quit();
    worker.wait();
}

// The twin's rule holds here too.
void tst_O_OMqttClient::clearDeviceExceptWithPublishTopicOfNewerPair()
{
    O_OMqttClient client(nullptr);
    ModbusDevice one, two, three;
    client.addDevice(&one, "S1", "P", 0);
    client.addDevice(&two, "S2", "P", 0);
    // Pairs 0 (S1) and 1 (S2) share publish topic P. The call does not just reuse pair 0 but adds
    // pair 2, and S1 then maps to pair 2. Device three replaces one in pair 0 and is listed in
    // pair 2 too.
    client.clearDeviceExcept("S1", &three);
    QCOMPARE(client.mqttDatas.size(), 3);
    QCOMPARE(client.mqttDatas.at(0)->devices, QList<O_ODevice*>{&three});
    QCOMPARE(client.subscribeDatas.value("S1"), client.mqttDatas.at(2));
    QCOMPARE(client.mqttDatas.at(2)->devices, QList<O_ODevice*>{&three});
}

void tst_O_OMqttClient::poolsOfTheTwoGenerationsAreSeparate()
{
    O_OMqttAttachedData* older = O_OMqttAttachedData::getAttachedData();
    O_OMqtt2AttachedData* newer = O_OMqtt2AttachedData::getAttachedData();
    // Counted after both records have been taken, so that only the return below can change a
    // number.
    const int olderPooled = O_OMqttAttachedData::pooledCount();
    const int newerPooled = O_OMqtt2AttachedData::pooledCount();
    O_OMqttAttachedData::recoveryAttachedData(older);
    QCOMPARE(O_OMqttAttachedData::pooledCount(), olderPooled + 1);
    QCOMPARE(O_OMqtt2AttachedData::pooledCount(), newerPooled);
    QVERIFY(static_cast<QObject*>(O_OMqtt2AttachedData::getAttachedData()) != older);
    // The record just returned must be the next one handed out.
    QCOMPARE(O_OMqttAttachedData::getAttachedData(), older);
    O_OMqtt2AttachedData::recoveryAttachedData(newer);
}

// Clients of the older generation may sit in several threads; the shared
// pool must never hand one record to two of them.
void tst_O_OMqttClient::olderPoolUnderConcurrentUse()
{
    QMutex mutex;
    QSet<O_OMqttAttachedData*> inUse;
    std::atomic_int doubles {0};
    QList<QThread*> threads;
    for (int t = 0; t < 4; ++t) {
        threads << QThread::create([&] {
            for (int i = 0; i < 20000; ++i) {
                // Taken outside the test's mutex on purpose: holding it here would line the
                // threads up and hide a missing lock in the pool.
                O_OMqttAttachedData* record = O_OMqttAttachedData::getAttachedData();
                {
                    QMutexLocker lock(&mutex);
                    if (inUse.contains(record))
                        ++doubles;
                    inUse.insert(record);
                }
                {
                    // Removed from the set before it goes back to the pool. In the other order
                    // another thread could get the record at once and be counted as a double.
                    QMutexLocker lock(&mutex);
                    inUse.remove(record);
                }
                O_OMqttAttachedData::recoveryAttachedData(record);
            }
        });
        threads.last()->start();
    }
    for (QThread* thread : threads) {
        // Wait before deleting, since destroying a QThread that still runs ends the program.
        QVERIFY(thread->wait(30000));
        delete thread;
    }
    QCOMPARE(doubles.load(), 0);
    // Each thread holds at most one record at a time, so four threads need no more than four; the
    // limit allows one extra.
    QVERIFY(O_OMqttAttachedData::pooledCount() <= 4 + 1);
}

void tst_O_OMqttClient::olderBaseClientMovesToWorkerThread0()
{
    auto* client = new O_OMqttClientBase(nullptr);
    QCOMPARE(client->thread(), CloudRig::thread0());
    // The constructor has moved the client to worker thread 0, so it must be deleted there and not
    // in the test thread.
    O_OBlockingCall::run(client, [client] { delete client; });
}

void tst_O_OMqttClient::initWaitIsBounded()
{
    // Worker thread 1 is busy until released.
    // Shared: the worker still holds it for a moment after the release.
    auto release = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(O_OThread::thread(1), [release] { release->acquire(); });
    QElapsedTimer timer;
    timer.start();
    // The blocked worker cannot make the client, so this call has to give up after about 200 ms.
    // The check allows 2000 for slow machines.
    O_OMqttClientKv::init(200);
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    // Checked before the release, because a freed worker could then still make the client.
    QVERIFY(!O_OMqttClientKv::isInit());
    release->release();
}

void tst_O_OMqttClient::initInWorkerThread1ItselfDoesNotWait()
{
    const qint64 elapsed = inThreadOf<qint64>(O_OThread::thread(1), [] {
        QElapsedTimer timer;
        // Timed inside the worker, so that waiting for the thread to become free does not count.
        timer.start();
        O_OMqttClientKv::init();
        return timer.elapsed();
    });
    // Waiting for its own thread would run to the limit.
    QVERIFY2(elapsed < O_OMqttClientKv::initWaitLimit / 2, qPrintable(QString::number(elapsed)));
    QVERIFY(O_OMqttClientKv::isInit());
    QCOMPARE(O_OMqttClientKv::i()->thread(), O_OThread::i(1));
}

void tst_O_OMqttClient::secondInitReturnsAtOnce()
{
    // Makes sure the client exists even when this test is run alone.
    O_OMqttClientKv::init();
    QVERIFY(O_OMqttClientKv::isInit());
    // With worker thread 1 busy, a second call that went to it again would
    // wait to the limit.
    auto release = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(O_OThread::thread(1), [release] { release->acquire(); });
    QElapsedTimer timer;
    timer.start();
    O_OMqttClientKv::init();
    const qint64 elapsed = timer.elapsed();
    // Released before the check, since a failing QVERIFY2 leaves the function and would keep the
    // worker blocked. The id below also needs the worker free.
    release->release();
    QVERIFY2(elapsed < O_OMqttClientKv::initWaitLimit / 2, qPrintable(QString::number(elapsed)));
    const QString id = inThreadOf<QString>(O_OMqttClientKv::i(), [] { return O_OMqttClientKv::i()->clientId(); });
    // The length is 4 for "mkr-" plus 36 for a UUID with hyphens; with its braces it would be 42.
    QVERIFY2(id.startsWith("mkr-") && id.size() == 40 && !id.contains('{'), qPrintable(id));
}

void tst_O_OMqttClient::olderCloudClientCarriesRequests()
{
    O_OMqttClientKv* cloud = O_OMqttClientKv::i();
    KTRY_VERIFY_WITH_TIMEOUT(inThreadOf<bool>(cloud, [cloud] { return cloud->state() == QMqttClient::Connected; }),
                             brokerTimeout);
    Mqtt4GModuleSim module(QStringLiteral("861234567890201"));
    module.setRegister(0, 0x0707);
    QVERIFY(module.start(broker.host(), broker.port()));
    auto* device = new ModbusDevice;
    // Moved before it is added, because the client will use the device in worker thread 1.
    device->moveToThread(O_OThread::i(1));
    cloud->addDevice(device, module.sendTopic(), module.receiveTopic(), 0); // posted to worker thread 1
    KTRY_VERIFY(inThreadOf<bool>(cloud, [device] { return device->comAdminPlus != nullptr; }));
    QMetaObject::invokeMethod(cloud, [device] { device->request(Mqtt4GModuleSim::withCrc(QByteArray::fromHex("010300000001"))); });
    KTRY_COMPARE_WITH_TIMEOUT(inThreadOf<int>(cloud, [device] { return device->frames.size(); }), 1, brokerTimeout);
    // The device goes in its own thread, while the cloud client stays, as it belongs to the
    // process and not to this test.
    O_OBlockingCall::run(cloud, [device] { delete device; });
}

QTEST_GUILESS_MAIN(tst_O_OMqttClient)
#include "tst_o_omqttclient.moc"
