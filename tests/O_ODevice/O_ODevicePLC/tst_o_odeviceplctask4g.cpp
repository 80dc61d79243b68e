// The older PLC task device behind a 4G module: the cloud router makes it
// (type 7), its channel verifies the module with the control words through
// a real mosquitto, and the controller simulator behind the module relay
// identifies itself and takes the downloaded tasks.

#include "LegacyPlcRig.h"
#include "PlcProgram.h"

#include "O_OMqtt24G.h"
#include "O_OMqtt2Creator_.h"
#include "ProgressWait.h"

#include <QTest>
#include <QSignalSpy>
#include <QVersionNumber>

// Runs the cloud router's PLC device end to end, then checks which devices the router lets be
// pointed at. Setup builds the page, the broker and the program once, in that order, and both
// tests rely on them. The first test sends a request from the device through the broker to the
// relay and simulator, and judges the result by message lines and recorded frames. The router is a
// single shared instance, so the second test uses IMEIs of its own.
class tst_O_ODevicePLCTask4G : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void identifiesAndDownloadsOverTheChannel();
    void pointsOnlyTaskDevices();
};

namespace {
const QString imei = QStringLiteral("862000000000001");
}

void tst_O_ODevicePLCTask4G::initTestCase()
{
    initPlcPage();
    // Null when mosquitto cannot start; failing here makes QtTest skip both tests. It comes before
    // the first use of the router, so that connections go to this broker.
    QVERIFY(cloudBroker());
    QVERIFY(loadProgram());
}

void tst_O_ODevicePLCTask4G::identifiesAndDownloadsOverTheChannel()
{
    PlcSim sim;
    sim.setVersion(QStringLiteral("5.2Y"));
    auto* relay = new PlcCloudRelay(&sim, imei);
    // The second word must stay equal to the one passed to addToMqtt below.
    relay->setControlWords(QStringLiteral("1.2.3"), QStringLiteral("123456"));
    QVERIFY(relay->start(cloudBroker()->host(), cloudBroker()->port()));
    QStringList lines;
    // Declared after `lines`, so it is destroyed first and its connections end before the list
    // they append to.
    QObject collector;
    QObject::connect(app, &Application::popUpMsgBottom, &collector, [&lines](const QString& l) { lines << l; });
    QObject::connect(app, &Application::addMsgBottom, &collector, [&lines](const QString& l) { lines << l; });

    auto* device = qobject_cast<O_ODevicePLC_Task*>(O_OMqtt2Creator_::instance()->addToMqtt(
            O_ODeviceBase::Mqtt4GPLC, imei, QStringLiteral("123456"), QStringLiteral("press")));
    QVERIFY(device);
    device->setIntervals(legacyIntervals());
    QCOMPARE(device->communicationMode, O_ODeviceBase::Mqtt4GPLC);
    QVERIFY(device->mqtt4G && device->priorityGroup);

    // Asked before the module accepted the channel: it waits, then goes.
    QSignalSpy online(device, &O_ODeviceBase::deviceOnline);
    device->doing(O_ODeviceBase::CheckDevice);
    WAIT_VERIFY_WITHIN(relay->isAccepted(), PlcRig::arrivalMs);
    // The signal may already have come while the acceptance was awaited, and wait() sees only
    // later ones.
    QVERIFY(online.count() > 0 || online.wait(PlcRig::arrivalMs));
    QCOMPARE(device->mqtt4G->online, 1);
    // The simulator reports "5.2Y"; the trailing letter is not part of the compared number.
    QCOMPARE(device->version, QVersionNumber(5, 2));
    const QString said = lines.join(QLatin1Char('|'));
    QVERIFY2(said.contains(QStringLiteral("press(862000000000001):")), qPrintable(said));

    sim.clearFrames();
    QVERIFY(device->doing(O_ODeviceBase::PLCDownloadNonEmpty));
    // Task 7 is the last that loadProgram fills, so its line marks the end of the download.
    const auto done = [&lines] {
        return lines.join(QLatin1Char('|')).contains(QStringLiteral("Successful write Task:07"));
    };
    QVERIFY2(TestSupport::waitProgressing(done, [&sim] { return sim.frames().size(); }, PlcRig::movingIdleMs),
             qPrintable(lines.join(QLatin1Char('|'))));
    QList<int> tasks;
    for (const PlcSim::Frame& frame : sim.frames(PlcSim::Kind::TaskImage)) {
        QVERIFY(!frame.refused);
        tasks << quint8(frame.bytes.at(15));
    }
    // Exactly the filled tasks, in ascending order: an empty task sent, or an image repeated, as
    // in 0, 5, 5, 7, would fail.
    QCOMPARE(tasks, QList<int>({0, 5, 7}));
    relay->stop();
}

void tst_O_ODevicePLCTask4G::pointsOnlyTaskDevices()
{
    O_OMqtt2Creator_* router = O_OMqtt2Creator_::instance();
    const QString task = QStringLiteral("862000000000010");
    const QString modbus = QStringLiteral("862000000000011");
    O_ODeviceBase* device = router->addToMqtt(O_ODeviceBase::Mqtt4GPLC, task, QString(), QString());
    QVERIFY(qobject_cast<O_ODevicePLC_Task*>(device));
    router->addToMqtt(O_ODeviceBase::Mqtt4GModbus, modbus, QString(), QString());
    // Created after both devices are added, so it counts only what the pointing calls emit.
    QSignalSpy pointed(router, &O_OMqtt2Creator_::pointDeviceChanged);
    router->pointTheDevice(modbus);
    // This IMEI was never added to the router.
    router->pointTheDevice(QStringLiteral("862000000000099"));
    QCOMPARE(pointed.size(), 0);
    router->pointTheDevice(task);
    QCOMPARE(pointed.size(), 1);
    QCOMPARE(router->pointedDevice, device);
    QCOMPARE(device->communicationMode, O_ODeviceBase::Mqtt4GPLC);
    // Pointing at the current device again emits nothing, so the count stays 1.
    router->pointTheDevice(task);
    QCOMPARE(pointed.size(), 1);
    // Replaced under its IMEI: no longer the pointed device.
    router->addToMqtt(O_ODeviceBase::Mqtt4GPLC, task, QString(), QString());
    QVERIFY(!router->pointedDevice);
}

QTEST_MAIN(tst_O_ODevicePLCTask4G)
#include "tst_o_odeviceplctask4g.moc"
