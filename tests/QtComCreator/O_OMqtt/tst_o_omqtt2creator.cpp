// The MQTT creator and the QML face of its clients: every call is posted to
// the client in worker thread 0, and the client goes with its face.

#include "CloudRig.h"
#include "KTry.h"
#include "O_OBlockingCall.h"
#include "O_ODeviceQml.h"
#include "O_OMqtt2Client.h"
#include "O_OMqtt2ClientQml.h"
#include "O_OMqtt2Creator.h"
#include "O_OMqtt2Data.h"
#include "ThreadCall.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

using CloudRig::ModbusDevice;
using TestSupport::inWorker0;

// All tests but the last build a client face through the creator singleton, call it from the test
// thread and then look at the client behind it with lambdas run in worker thread 0. A face call
// returns before the client has acted on it, so its effect is polled for, and client state is read
// in the client's own thread. No broker takes part, so a device that needs a scheduler is given
// one by hand.
class tst_O_OMqtt2Creator : public QObject
{
    Q_OBJECT

private slots:
    void createMqttGivesAnIdleClientInWorkerThread0();
    void faceAddDevicePassesTopicsAndQos_data();
    void faceAddDevicePassesTopicsAndQos();
    void faceClearAndZombie();
    void nullDeviceFacePostsNothing();
    void faceTakesItsClientAlong();
    void messageErrorText();
};

void tst_O_OMqtt2Creator::createMqttGivesAnIdleClientInWorkerThread0()
{
    QObject owner;
    auto* face = qobject_cast<O_OMqtt2ClientQml*>(O_OMqtt2Creator::instance()->createMqtt(&owner));
    QVERIFY(face);
    QCOMPARE(face->parent(), &owner);
    QCOMPARE(face->thread(), QThread::currentThread());
    QCOMPARE(face->mqttClient->thread(), CloudRig::thread0());
    // Qt does not allow a parent and its child in different threads, so the client cannot be a
    // child of the face. Its deletion has to be arranged separately, which faceTakesItsClientAlong
    // checks.
    QCOMPARE(face->mqttClient->parent(), nullptr);
    O_OMqtt2Client* client = face->mqttClient;
    QCOMPARE(inWorker0<int>([client] { return client->state(); }), int(QMqttClient::Disconnected));
    // Its set-up has run there: the reconnect timer exists but does not run.
    QVERIFY(inWorker0<bool>([client] { return client->reconnectTimer && !client->reconnectTimer->isActive(); }));

    // Called without an owner, the creator returns a face without a parent, which the caller must
    // delete.
    std::unique_ptr<QObject> orphan(O_OMqtt2Creator::instance()->createMqtt());
    QCOMPARE(orphan->parent(), nullptr);
}

// Qt Test calls this first to fill the table, then runs the test of the same name once for each
// row.
void tst_O_OMqtt2Creator::faceAddDevicePassesTopicsAndQos_data()
{
    QTest::addColumn<bool>("withQos");
    QTest::addColumn<int>("qos");
    QTest::addColumn<int>("stored");
    QTest::newRow("three arguments bind with qos 0") << false << 0 << 0;
    QTest::newRow("qos passed on") << true << 1 << 1;
    // MQTT has the QoS levels 0 to 2, so a 7 given to the face must end up as 2 in the pair's
    // data.
    QTest::newRow("qos clamped by the client") << true << 7 << 2;
}

void tst_O_OMqtt2Creator::faceAddDevicePassesTopicsAndQos()
{
    QFETCH(bool, withQos);
    QFETCH(int, qos);
    QFETCH(int, stored);
    std::unique_ptr<O_OMqtt2ClientQml> face(
        qobject_cast<O_OMqtt2ClientQml*>(O_OMqtt2Creator::instance()->createMqtt()));
    auto* device = new ModbusDevice;
    device->moveToThread(CloudRig::thread0());
    O_ODeviceQml deviceFace(device, nullptr);
    if (withQos)
        face->addDevice(&deviceFace, "$9/Send", "$9/Receive", uchar(qos));
    else
        face->addDevice(&deviceFace, "$9/Send", "$9/Receive");
    O_OMqtt2Client* client = face->mqttClient;
    // The add is only posted, so wait for the pair before the checks below call first(), which
    // must not be used on an empty list.
    KTRY_COMPARE(inWorker0<int>([client] { return client->mqttDatas.size(); }), 1);
    QVERIFY(inWorker0<bool>([client, device] {
        const O_OMqtt2Data* data = client->mqttDatas.first();
        return data->subscribeTopic == "$9/Send" && data->publishTopic == "$9/Receive"
            && data->devices == QList<O_ODevice*>{device};
    }));
    QCOMPARE(inWorker0<int>([client] { return client->mqttDatas.first()->qos; }), stored);
}

void tst_O_OMqtt2Creator::faceClearAndZombie()
{
    std::unique_ptr<O_OMqtt2ClientQml> face(
        qobject_cast<O_OMqtt2ClientQml*>(O_OMqtt2Creator::instance()->createMqtt()));
    auto* device = new ModbusDevice;
    device->moveToThread(CloudRig::thread0());
    O_ODeviceQml deviceFace(device, nullptr);
    O_OMqtt2Client* client = face->mqttClient;
    face->addDevice(&deviceFace, "Z", "ZP");
    KTRY_COMPARE(inWorker0<int>([client] { return client->mqttDatas.size(); }), 1);
    // Give the device the pair's scheduler by hand (no broker here) and queue a request.
    inWorker0([client, device] {
        device->setComAdminPlus(client->mqttDatas.first()->comAdmin);
        device->request(QByteArray::fromHex("010300000001"), 5000);
        device->request(QByteArray::fromHex("010300010001"), 5000);
    });
    face->zombieDevice(&deviceFace);
    // Zombie empties the queue but leaves the device attached. The pointer is tested first because
    // the queue is reached through it.
    KTRY_VERIFY(inWorker0<bool>([device] { return device->comAdminPlus && device->comAdminPlus->queue().isEmpty(); }));
    // Clearing goes further and detaches the scheduler, so it has to come after the queue check.
    face->clearDevice(&deviceFace);
    KTRY_VERIFY(inWorker0<bool>([device] { return !device->comAdminPlus; }));
}

void tst_O_OMqtt2Creator::nullDeviceFacePostsNothing()
{
    std::unique_ptr<O_OMqtt2ClientQml> face(
        qobject_cast<O_OMqtt2ClientQml*>(O_OMqtt2Creator::instance()->createMqtt()));
    O_OMqtt2Client* client = face->mqttClient;
    bool ran = false;
    // A posted call would be queued to the client; nothing comes before this marker.
    face->addDevice(nullptr, "N", "NP");
    face->clearDevice(nullptr);
    face->zombieDevice(nullptr);
    O_OBlockingCall::run(client, [&ran] { ran = true; });
    QVERIFY(ran);
    // Calls posted from one thread to the same object run in order, so an add posted before the
    // marker would have left a pair here by now.
    QCOMPARE(inWorker0<int>([client] { return client->mqttDatas.size(); }), 0);
}

void tst_O_OMqtt2Creator::faceTakesItsClientAlong()
{
    auto* face = qobject_cast<O_OMqtt2ClientQml*>(O_OMqtt2Creator::instance()->createMqtt());
    // QPointer becomes null when the client is destroyed, so the test can watch it without owning
    // it.
    QPointer<O_OMqtt2Client> client = face->mqttClient;
    QAtomicPointer<QThread> destroyedIn;
    // The direct connection runs the lambda inside the client's destructor, in whichever thread
    // deletes it. A queued call to the dying client would never arrive. The pointer is atomic
    // because one thread writes it and another reads it.
    connect(client.data(), &QObject::destroyed, client.data(),
            [&destroyedIn] { destroyedIn = QThread::currentThread(); }, Qt::DirectConnection);
    delete face;
    KTRY_VERIFY(client.isNull());
    QCOMPARE(destroyedIn.loadAcquire(), CloudRig::thread0());
}

void tst_O_OMqtt2Creator::messageErrorText()
{
    QSignalSpy messages(O_OMqtt2Creator::instance(), &O_OComCreatorBase::message);
    O_OMqtt2Creator::instance()->messageError("no broker", "MQTT");
    // There is no wait here, so the signal must be emitted during the call itself.
    QCOMPARE(messages.count(), 1);
    // The second argument is the prefix: "MQTT", then "Error:", then "no broker", then "!", with
    // no spaces added.
    QCOMPARE(messages.first().first().toString(), QStringLiteral("MQTTError:no broker!"));
}

QTEST_GUILESS_MAIN(tst_O_OMqtt2Creator)
#include "tst_o_omqtt2creator.moc"
