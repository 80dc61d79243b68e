// The DTU test devices through the real MQTT client, a real broker with the
// test broker's login and the DTU simulator: pass, failure and silence told
// apart, replies in pieces or two to a message, polling and reconnection.

#include "CloudRig.h"
#include "DeviceTestDTU.h"
#include "DeviceTestDTU1In1Out.h"
#include "DtuCalls.h"
#include "DtuRig.h"
#include "EventWait.h"
#include "DtuSim.h"
#include "MosquittoBroker.h"
#include "O_OComAdminPlus.h"
#include "O_OMqtt2Client.h"
#include "O_OMqttReconnection.h"
#include "O_OSender.h"
#include "ThreadCall.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>
#include <QJsonValue>
#include <QJsonDocument>
#include <QTimer>

#include <memory>

using CloudRig::SpyIn0;
using TestSupport::inWorker0;
using TestSupport::MosquittoBroker;

namespace {

const QString imei = QStringLiteral("860000000000042");
using DtuRig::brokerTimeout;
// Long enough that a busy machine never times out an answered call; the
// silent cases wait it out.
constexpr int shortTimeout = 800;
// Where the DTU is meant to stay silent: a short time-out shows the same as
// a long one.
constexpr int silentTimeout = 100;
// The 1-in-1-out page's pace: a round of three reads each tick, a round
// still queued being kept once.
constexpr int shortPoll = 50;

QJsonValue statusValue(const QString& text)
{
    if (text == QLatin1String("absent"))
        return QJsonValue(QJsonValue::Undefined);
    return QJsonDocument::fromJson("[" + text.toUtf8() + "]").array().at(0);
}

QString lastText(const SpyIn0& spy)
{
    const auto calls = spy.calls();
    return calls.isEmpty() ? QString() : calls.last().value(0).toString();
}

} // namespace

class tst_DtuDevices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rs485Outcomes_data();
    void rs485Outcomes();
    void secondPressWhileQueuedQueuesNothing();
    void pressWithoutLinkSaysSo();

    void oneInOneOutPollsYXAndCurrent();
    void oneInOneOutSwitchesAndSetsAo_data();
    void oneInOneOutSwitchesAndSetsAo();
    void pollStopsWithTheLinkAndResumes();

private:
    template<class Device>
    Device* makeDevice();
    void bind(O_ODevice* device);

    MosquittoBroker broker;
    std::unique_ptr<DtuSim> sim;
    O_OMqtt2Client* client = nullptr;
    O_ODevice* device = nullptr;
};

void tst_DtuDevices::initTestCase()
{
    O_OMqttReconnection::setInterval(50);
    DeviceTestDTU1In1Out::setPollInterval(shortPoll);
    QVERIFY2(DtuRig::startTestBroker(broker), qPrintable(broker.errorString()));
}

void tst_DtuDevices::init()
{
    sim = std::make_unique<DtuSim>(imei);
    QVERIFY(DtuRig::startDtu(*sim, broker));
    inWorker0([this] {
        client = DtuCalls::newTestBrokerClient();
        client->connectToHost();
    });
    O_OMqtt2Client* c = client;
    QVERIFY(QTest::qWaitFor([c] { return inWorker0<bool>([c] { return c->state() == QMqttClient::Connected; }); },
                            brokerTimeout));
}

void tst_DtuDevices::cleanup()
{
    O_ODevice* d = device;
    O_OMqtt2Client* c = client;
    inWorker0([d, c] {
        delete d;
        delete c;
    });
    device = nullptr;
    client = nullptr;
    sim.reset();
    if (!broker.isRunning())
        QVERIFY(broker.start());
}

template<class Device>
Device* tst_DtuDevices::makeDevice()
{
    auto* made = new Device(nullptr);
    made->moveToThread(CloudRig::thread0());
    device = made;
    return made;
}

void tst_DtuDevices::bind(O_ODevice* d)
{
    O_OMqtt2Client* c = client;
    inWorker0([c, d] { c->addDevice(d, DtuCalls::subscribeTopic(imei), DtuCalls::publishTopic(imei), 0); });
    WAIT_VERIFY(inWorker0<bool>([d] { return d->comAdminPlus != nullptr; }));
}

void tst_DtuDevices::rs485Outcomes_data()
{
    QTest::addColumn<int>("onCode");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("answered"); // calls the DTU answers; -1 all
    QTest::addColumn<bool>("split");
    QTest::addColumn<bool>("twoObjects");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("calls");

    const QString pass1 = QStringLiteral("485-1 is OK!");
    const QString fail1 = QStringLiteral("485-1 test failed!");
    const QString silent1 = QStringLiteral("485-1 test timed out: the DTU did not answer!");
    QTest::newRow("port 1 passes") << 110 << "1" << -1 << false << false << pass1 << 2;
    QTest::newRow("port 2 passes") << 112 << "1" << -1 << false << false << QStringLiteral("485-2 is OK!") << 2;
    QTest::newRow("status 1.0 passes") << 110 << "1.0" << -1 << false << false << pass1 << 2;
    QTest::newRow("status true fails") << 110 << "true" << -1 << false << false << fail1 << 1;
    QTest::newRow("status text 1 fails") << 110 << "\"1\"" << -1 << false << false << fail1 << 1;
    QTest::newRow("status 0 fails") << 110 << "0" << -1 << false << false << fail1 << 1;
    QTest::newRow("no status fails") << 112 << "absent" << -1 << false << false << QStringLiteral("485-2 test failed!") << 1;
    QTest::newRow("silent DTU times out") << 110 << "1" << 0 << false << false << silent1 << 1;
    QTest::newRow("off call unanswered times out") << 110 << "1" << 1 << false << false << silent1 << 2;
    QTest::newRow("reply in two messages") << 110 << "1" << -1 << true << false << pass1 << 2;
    QTest::newRow("two objects judged by the first") << 110 << "1" << -1 << false << true << pass1 << 2;
}

void tst_DtuDevices::rs485Outcomes()
{
    QFETCH(int, onCode);
    QFETCH(QString, status);
    QFETCH(int, answered);
    QFETCH(bool, split);
    QFETCH(bool, twoObjects);
    QFETCH(QString, text);
    QFETCH(int, calls);

    sim->setStatus(statusValue(status));
    sim->answerOnly(answered);
    sim->setTwoObjects(twoObjects);
    if (split)
        sim->faults().setSplit({9}, 50, -1);
    auto* d = makeDevice<DeviceTestDTU>();
    DtuRig::shortenTimeouts(d, answered == 0 ? silentTimeout : shortTimeout);
    // Only the call left unanswered is waited out.
    if (answered == 1)
        DtuRig::shortenTimeout(d, onCode + 1, silentTimeout);
    bind(d);
    SpyIn0 messages(d, &DeviceTestDTU::message);
    QMetaObject::invokeMethod(d, [d, onCode] { d->doing(onCode); }, Qt::QueuedConnection);
    WAIT_COMPARE_WITHIN(messages.count(), 1, 2 * shortTimeout + brokerTimeout);
    QCOMPARE(lastText(messages), text);
    QCOMPARE(sim->requests().size(), calls);
    // On first, then off, with the bodies of this port.
    const QList<QByteArray> bodies{DtuCalls::body(DtuCalls::Bodies::Rs485, onCode),
                                   DtuCalls::body(DtuCalls::Bodies::Rs485, onCode + 1)};
    QCOMPARE(sim->requests(), bodies.mid(0, calls));
}

void tst_DtuDevices::secondPressWhileQueuedQueuesNothing()
{
    sim->faults().setReplyDelay(150, -1);
    auto* d = makeDevice<DeviceTestDTU>();
    bind(d);
    SpyIn0 messages(d, &DeviceTestDTU::message);
    inWorker0([d] {
        d->doing(110);
        d->doing(110);
    });
    QMetaObject::invokeMethod(d, [d] { d->doing(110); }, Qt::QueuedConnection);
    WAIT_COMPARE_WITHIN(messages.count(), 1, brokerTimeout);
    QCOMPARE(lastText(messages), QStringLiteral("485-1 is OK!"));
    QCOMPARE(sim->countOf("setExpandY"), 2);
}

void tst_DtuDevices::pressWithoutLinkSaysSo()
{
    auto* d = makeDevice<DeviceTestDTU>();
    SpyIn0 messages(d, &DeviceTestDTU::message);
    QMetaObject::invokeMethod(d, [d] { d->doing(112); }, Qt::QueuedConnection);
    WAIT_COMPARE(messages.count(), 1);
    QCOMPARE(lastText(messages), DeviceTestDTU::notConnectedText());
    QCOMPARE(sim->requests().size(), 0);
}

void tst_DtuDevices::oneInOneOutPollsYXAndCurrent()
{
    sim->setX1(1);
    sim->setCurrent(12.3456789);
    auto* d = makeDevice<DeviceTestDTU1In1Out>();
    SpyIn0 outs(d, &DeviceTestDTU1In1Out::outStatus);
    SpyIn0 ins(d, &DeviceTestDTU1In1Out::inStatus);
    SpyIn0 currents(d, &DeviceTestDTU1In1Out::YmAStatus);
    QElapsedTimer elapsed;
    elapsed.start();
    bind(d);
    WAIT_VERIFY_WITHIN(sim->countOf("getY") >= 5, brokerTimeout);
    // One round per tick: four ticks at least lie between five rounds.
    QVERIFY2(elapsed.elapsed() >= 4 * shortPoll, qPrintable(QString::number(elapsed.elapsed())));
    QVERIFY(sim->countOf("getX") >= 4);
    QVERIFY(sim->countOf("getYmA") >= 4);
    WAIT_VERIFY(ins.count() > 0 && currents.count() > 0 && outs.count() > 0);
    QCOMPARE(ins.calls().last().value(0).value<QList<int>>(), QList<int>{1});
    QCOMPARE(outs.calls().last().value(0).value<QList<int>>(), QList<int>{0});
    QCOMPARE(currents.calls().last().value(0).toDouble(), 12.3456789);
}

void tst_DtuDevices::oneInOneOutSwitchesAndSetsAo_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("answered"); // calls answered; -1 all
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("text"); // empty: no text
    QTest::addColumn<QByteArray>("sent");

    const QByteArray setY0 = DtuCalls::setYBody(0);
    const QByteArray ao = DtuCalls::setAoBody(7.5);
    // The Y1 rows have an Ao call in flight ahead of them (answered).
    QTest::newRow("Y1 off") << "setY" << -1 << "1" << QString() << setY0;
    QTest::newRow("Y1 refused") << "setY" << -1 << "0" << QStringLiteral("Setting Y1 failed!") << setY0;
    QTest::newRow("Y1 unanswered") << "setY" << 1 << "1" << QStringLiteral("Setting Y1 timed out: the DTU did not answer!") << setY0;
    QTest::newRow("Ao accepted") << "setAo" << -1 << "1" << QStringLiteral("Ao set to 7.5 V: the DTU accepted it.") << ao;
    QTest::newRow("Ao refused") << "setAo" << -1 << "true" << QStringLiteral("Setting Ao failed!") << ao;
    QTest::newRow("Ao unanswered") << "setAo" << 0 << "1" << QStringLiteral("Setting Ao timed out: the DTU did not answer!") << ao;
}

void tst_DtuDevices::oneInOneOutSwitchesAndSetsAo()
{
    QFETCH(QString, method);
    QFETCH(int, answered);
    QFETCH(QString, status);
    QFETCH(QString, text);
    QFETCH(QByteArray, sent);

    DeviceTestDTU1In1Out::setPollInterval(60000); // no poll in the way
    auto* d = makeDevice<DeviceTestDTU1In1Out>();
    DeviceTestDTU1In1Out::setPollInterval(shortPoll);
    DtuRig::shortenTimeouts(d, answered == 0 ? silentTimeout : shortTimeout);
    // The Y1 rows' Ao call is answered; only the call left unanswered is
    // waited out.
    if (answered == 1)
        DtuRig::shortenTimeout(d, DtuCalls::SetY, silentTimeout);
    sim->setStatusFor(method, statusValue(status));
    sim->answerOnly(answered);
    bind(d);
    SpyIn0 messages(d, &DeviceTestDTU::message);
    if (method == QLatin1String("setY")) {
        // Two presses while the request still waits behind another: queued
        // once, and the body of the last press is sent.
        inWorker0([d] {
            d->setAo(7.5);
            d->setY(1);
            d->setY(0);
        });
    } else {
        QMetaObject::invokeMethod(d, [d] { d->setAo(7.5); }, Qt::QueuedConnection);
    }
    // The Y1 rows' Ao call ahead says its own answer first.
    const QString aoAccepted = QStringLiteral("Ao set to 7.5 V: the DTU accepted it.");
    const int ahead = method == QLatin1String("setY") ? 1 : 0;
    WAIT_COMPARE(sim->countOf(method), 1);
    // A poll may follow the request on a busy machine: judge the request itself.
    QCOMPARE(sim->calls(method).value(0), QJsonDocument::fromJson(sent).object());
    if (text.isEmpty()) {
        WAIT_VERIFY(method == QLatin1String("setY") ? sim->y1() == 0 : sim->ao() == 7.5);
        // The request leaves the queue with its reply judged, or with its
        // time-out: either text would have been said by then.
        const int code = method == QLatin1String("setY") ? DtuCalls::SetY : DtuCalls::SetAo;
        WAIT_VERIFY_WITHIN(inWorker0<bool>([d, code] {
                                     return !d->comAdminPlus || !d->comAdminPlus->isSendersCotains(d, code);
                                 }), 2 * shortTimeout + brokerTimeout);
        QCOMPARE(messages.count() - messages.countOf(aoAccepted), 0);
        return;
    }
    WAIT_COMPARE_WITHIN(messages.count(), 1 + ahead, brokerTimeout);
    QCOMPARE(lastText(messages), text);
    QCOMPARE(sim->countOf(method), 1);
}

void tst_DtuDevices::pollStopsWithTheLinkAndResumes()
{
    auto* d = makeDevice<DeviceTestDTU1In1Out>();
    // The client is often back on the broker before the DTU: the read it
    // sends then is lost and waited out. What is judged is the reads the DTU
    // gets, so a read answered late only lets the next one go sooner.
    DtuRig::shortenTimeouts(d, silentTimeout);
    bind(d);
    WAIT_VERIFY(sim->countOf("getY") >= 2);
    broker.stop();
    WAIT_VERIFY_WITHIN(inWorker0<bool>([d] { return d->comAdminPlus == nullptr; }), brokerTimeout);
    QVERIFY(!inWorker0<bool>([d] { return d->pollTimer()->isActive(); }));
    QVERIFY(broker.start());
    // The simulated DTU's own library would dial again only after a second.
    QVERIFY(DtuRig::startDtu(*sim, broker));
    WAIT_VERIFY_WITHIN(inWorker0<bool>([d] { return d->pollTimer()->isActive(); }), brokerTimeout);
    const int before = sim->countOf("getY");
    WAIT_VERIFY_WITHIN(sim->countOf("getY") >= before + 2, brokerTimeout);
}

QTEST_MAIN(tst_DtuDevices)
#include "tst_dtudevices.moc"
