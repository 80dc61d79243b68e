#include <QTest>
#include <QPointer>
#include <QSignalSpy>

#include "EventWait.h"
#include "MosquittoBroker.h"
#include "Mqtt4GModuleSim.h"
#include "O_ODeviceUi.h"
#include "O_OMqtt24G.h"
#include "O_OMqtt2Creator_.h"
#include "O_OMqttCloud.h"
#include "PriorityGroup.h"
#include "QMqttClient.h"
#include "QtComAdmin.h"

#include <QTimer>

#include <memory>

using TestSupport::MosquittoBroker;

// The router of the older cloud devices against a real mosquitto, with the
// 4G module simulator speaking the control words at the far end. The router
// is the process-wide one, so every case uses IMEIs of its own.
class tst_O_OMqtt2Creator_ : public QObject
{
    Q_OBJECT
    MosquittoBroker broker;
    O_OMqtt2Creator_* router = nullptr;

    std::unique_ptr<Mqtt4GModuleSim> module(const QString& imei, const QString& version, const QString& password,
                                            int zeros = 0);
    O_ODeviceUi* addModbus(const QString& imei, const QString& password);
    bool connected() const { return router->client && router->client->state() == QMqttClient::Connected; }

private slots:
    void initTestCase();
    void verification_data();
    void verification();
    void signalStrengthOnDemand();
    void firstChannelInImeiOrderTakesTheTopic();
    void sameImeiAgainReplacesTheDevice();
    void otherTypesMakeNothing();
    void reconnectsAfterBrokerRestart();
};

std::unique_ptr<Mqtt4GModuleSim> tst_O_OMqtt2Creator_::module(const QString& imei, const QString& version,
                                                                const QString& password, int zeros)
{
    auto sim = std::make_unique<Mqtt4GModuleSim>(imei);
    sim->setControlWords(version, password, zeros);
    return sim->start(broker.host(), broker.port()) ? std::move(sim) : nullptr;
}

O_ODeviceUi* tst_O_OMqtt2Creator_::addModbus(const QString& imei, const QString& password)
{
    return qobject_cast<O_ODeviceUi*>(
            router->addToMqtt(O_ODeviceBase::Mqtt4GModbus, imei, password, QStringLiteral("pump")));
}

void tst_O_OMqtt2Creator_::initTestCase()
{
    QVERIFY2(broker.start(), qPrintable(broker.errorString()));
    O_OMqttCloud::setBroker(broker.host(), broker.port());
    router = O_OMqtt2Creator_::instance();
    QCOMPARE(O_OMqtt2Creator_::instance(), router);
    QVERIFY(!router->client);
}

void tst_O_OMqtt2Creator_::verification_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("modulePassword");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("zeros");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("online");

    const QStringList accepted{"mkr-getVersion", "mkr-comparePasswork-0", "mkr-comparePasswork-123456"};
    QTest::newRow("right password") << "861000000000001" << "1.2.3" << "123456" << "123456" << 0 << accepted << 1;
    QTest::newRow("words padded with zeros") << "861000000000002" << "1.2.3" << "123456" << "123456" << 3
                                             << accepted << 1;
    QTest::newRow("wrong password") << "861000000000003" << "1.2.3" << "123456" << "654321" << 0
                                    << QStringList{"mkr-getVersion", "mkr-comparePasswork-0",
                                                   "mkr-comparePasswork-654321"}
                                    << 2;
    QTest::newRow("short password is not offered") << "861000000000004" << "2.0.0" << "123456" << "12345" << 0
                                                   << QStringList{"mkr-getVersion", "mkr-comparePasswork-0"} << 2;
    QTest::newRow("module 1.0.0 is not asked") << "861000000000005" << "1.0.0" << "123456" << "123456" << 0
                                               << QStringList{"mkr-getVersion"} << 0;
}

// From the subscription to device replies: the module is asked for its
// version at once, then for the password; the Modbus poll is answered only
// after "mkr-true".
void tst_O_OMqtt2Creator_::verification()
{
    QFETCH(QString, imei);
    QFETCH(QString, version);
    QFETCH(QString, modulePassword);
    QFETCH(QString, password);
    QFETCH(int, zeros);
    QFETCH(QStringList, words);
    QFETCH(int, online);

    auto sim = module(imei, version, modulePassword, zeros);
    QVERIFY(sim);
    sim->setRegister(0x10, 0xFFFF);
    sim->setRegister(0x11, 0xFFFF);
    O_ODeviceUi* device = addModbus(imei, password);
    QVERIFY(device);
    O_OMqtt24G* channel = device->mqtt4G;
    QVERIFY(channel);
    QCOMPARE(device->communicationMode, O_ODeviceBase::Mqtt4GModbus);
    QCOMPARE(router->devices.value(imei), device);
    QObject control;
    QSignalSpy bits(device, &O_ODeviceUi::received03Bit);
    QSignalSpy polled(channel->qtComAdmin, &QtComAdmin::write);
    device->bind03Bit(&control, 0x10, 2);

    WAIT_COMPARE(sim->controlWords(), words);
    WAIT_COMPARE(channel->version, version);
    WAIT_COMPARE(channel->online, online);
    if (online != 1) {
        // Never accepted: the poll, once written, is held by the channel
        // (what it publishes, it publishes at once) and never reaches the
        // module.
        WAIT_VERIFY(!polled.isEmpty());
        QCOMPARE(sim->requestCount(), 0);
        QCOMPARE(bits.size(), 0);
        return;
    }
    QCOMPARE(channel->verificationState, 2);
    // A poll: it goes on as long as it is answered.
    WAIT_VERIFY(bits.size() >= 2);
    QCOMPARE(sim->requests().first(), QByteArray::fromHex("010300100002c5ce"));
    const QList<bool> values = bits.first().at(3).value<QList<bool>>();
    QVERIFY(values.size() >= 2);
    QVERIFY(!values.contains(false));
}

void tst_O_OMqtt2Creator_::signalStrengthOnDemand()
{
    const QString imei = QStringLiteral("861000000000010");
    auto sim = module(imei, QStringLiteral("1.2.3"), QStringLiteral("123456"));
    QVERIFY(sim);
    O_ODeviceUi* device = addModbus(imei, QStringLiteral("123456"));
    WAIT_COMPARE(device->mqtt4G->online, 1);
    QSignalSpy changed(device->mqtt4G, &O_OMqtt24G::signalIntensityChanged);
    QVERIFY(sim->sendSignalIntensity(23));
    WAIT_COMPARE(device->mqtt4G->signalIntensity, QStringLiteral("23%"));
    QCOMPARE(changed.size(), 1);
    // Verified: no new version question.
    QCOMPARE(sim->controlWords().count(QStringLiteral("mkr-getVersion")), 1);
}

// Two channels on one send topic: the first in IMEI order takes every
// message of it; the other sees nothing.
void tst_O_OMqtt2Creator_::firstChannelInImeiOrderTakesTheTopic()
{
    const QString first = QStringLiteral("861000000000020");
    const QString second = QStringLiteral("861000000000021");
    auto sim = module(first, QStringLiteral("1.0.0"), QString());
    QVERIFY(sim);
    O_ODeviceUi* a = addModbus(first, QString());
    O_ODeviceUi* b = addModbus(second, QString());
    // The module's version reached the first channel: the router's
    // subscription to the topic is in place (a connection alone is not).
    WAIT_COMPARE(a->mqtt4G->version, QStringLiteral("1.0.0"));
    b->mqtt4G->setImei(first);
    QSignalSpy intoA(a->mqtt4G, &O_OMqtt24G::signalIntensityChanged);
    QSignalSpy intoB(b->mqtt4G, &O_OMqtt24G::signalIntensityChanged);
    QVERIFY(sim->sendSignalIntensity(60));
    WAIT_COMPARE(intoA.size(), 1);
    QVERIFY(sim->sendSignalIntensity(61));
    WAIT_COMPARE(a->mqtt4G->signalIntensity, QStringLiteral("61%"));
    QCOMPARE(intoB.size(), 0);
    QCOMPARE(b->mqtt4G->signalIntensity, QString());
}

void tst_O_OMqtt2Creator_::sameImeiAgainReplacesTheDevice()
{
    const QString imei = QStringLiteral("861000000000030");
    auto sim = module(imei, QStringLiteral("1.2.3"), QStringLiteral("123456"));
    QVERIFY(sim);
    QPointer<O_ODeviceUi> earlier = addModbus(imei, QStringLiteral("123456"));
    WAIT_COMPARE(earlier->mqtt4G->online, 1);
    O_ODeviceUi* later = addModbus(imei, QStringLiteral("123456"));
    QVERIFY(later != earlier);
    QCOMPARE(router->devices.value(imei), later);
    // The earlier one goes: it would still publish and verify.
    WAIT_VERIFY(earlier.isNull());
    WAIT_COMPARE(later->mqtt4G->online, 1);
    QSignalSpy changed(later->mqtt4G, &O_OMqtt24G::signalIntensityChanged);
    QVERIFY(sim->sendSignalIntensity(9));
    WAIT_COMPARE(changed.size(), 1);
}

void tst_O_OMqtt2Creator_::otherTypesMakeNothing()
{
    const int before = router->devices.size();
    for (int type : {0, 5, 6, 9})
        QVERIFY(!router->addToMqtt(type, QStringLiteral("861000000000040"), QString(), QString()));
    QCOMPARE(router->devices.size(), before);
    router->pointTheDevice(QStringLiteral("861000000000040"));
    router->pointTheDevice(QStringLiteral("861000000000001")); // a Modbus device
    QVERIFY(!router->pointedDevice);
}

// The broker goes away and comes back: the router retries at its own
// interval (3000 ms; shortened here), subscribes every channel again, an
// unverified module is asked again and a verified one answers polls again.
void tst_O_OMqtt2Creator_::reconnectsAfterBrokerRestart()
{
    const QString good = QStringLiteral("861000000000050");
    const QString refused = QStringLiteral("861000000000051");
    auto goodSim = module(good, QStringLiteral("1.2.3"), QStringLiteral("123456"));
    auto refusedSim = module(refused, QStringLiteral("1.2.3"), QStringLiteral("123456"));
    QVERIFY(goodSim && refusedSim);
    O_ODeviceUi* device = addModbus(good, QStringLiteral("123456"));
    addModbus(refused, QStringLiteral("000000"));
    QCOMPARE(router->clientInterval(), O_OMqtt2Creator_::reconnectMs);
    WAIT_COMPARE(device->mqtt4G->online, 1);
    WAIT_COMPARE(refusedSim->controlWords().size(), 3);
    // A poll that retries what is lost while the broker is away.
    device->priorityGroup->set_overtime(300);
    QObject control;
    QSignalSpy bits(device, &O_ODeviceUi::received03Bit);
    goodSim->setRegister(0x20, 0xFFFF);
    device->bind03Bit(&control, 0x20, 1);
    WAIT_VERIFY(!bits.isEmpty());

    broker.stop();
    WAIT_VERIFY(!connected());
    WAIT_VERIFY(router->reconnectTimer->isActive());
    QCOMPARE(router->reconnectTimer->interval(), O_OMqtt2Creator_::reconnectMs);
    QVERIFY2(broker.start(), qPrintable(broker.errorString()));
    // The modules are back first, so that what the router says at its
    // connection reaches them.
    QVERIFY(goodSim->start(broker.host(), broker.port()));
    QVERIFY(refusedSim->start(broker.host(), broker.port()));
    router->setClientInterval(100);
    router->reconnectTimer->start(router->clientInterval());
    WAIT_VERIFY_WITHIN(connected(), 15000);
    QVERIFY(!router->reconnectTimer->isActive());
    router->setClientInterval(O_OMqtt2Creator_::reconnectMs);

    // Subscribed again: the refused module is asked again, the verified one
    // answers the poll again.
    WAIT_VERIFY_WITHIN(refusedSim->controlWords().count(QStringLiteral("mkr-getVersion")) >= 2, 15000);
    bits.clear();
    WAIT_VERIFY_WITHIN(!bits.isEmpty(), 15000);
    QCOMPARE(bits.first().at(3).value<QList<bool>>().value(0), true);
}

QTEST_MAIN(tst_O_OMqtt2Creator_)
#include "tst_o_omqtt2creator_.moc"
