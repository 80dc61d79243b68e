// A LAN controller (its name starts with "000") reached through the cloud
// client, on the real page, then a 4G controller on the same cloud driver:
// each is framed by its own kind of link.
#include "PlcPageRig.h"
#include "PlcTransferSteps.h"
#include "WaitLimit.h"

#include "MosquittoBroker.h"
#include "Mqtt4GModuleSim.h"
#include "O_O.h"
#include "O_OComAdminPlus.h"
#include "O_OKvMqttClient2.h"
#include "O_OMqttCloud.h"
#include "PlcSim.h"

#include <QVersionNumber>

#include <memory>

class tst_PlcCloudLan : public QObject
{
    Q_OBJECT

private slots:
    void lanControllerThroughTheBroker();
};

void tst_PlcCloudLan::lanControllerThroughTheBroker()
{
    if (TestSupport::MosquittoBroker::program().isEmpty())
        QSKIP("mosquitto is not installed");
    TestSupport::MosquittoBroker broker;
    QVERIFY2(broker.start(), qPrintable(broker.errorString()));
    O_OMqttCloud::setBroker(broker.host(), broker.port());
    PlcPageRig rig;
    QVERIFY(QTest::qWaitForWindowExposed(rig.window));
    O_OKvMqttClient2* client = O_OKvMqttClient2::instance();
    WAIT_VERIFY_WITHIN(inWorker([client] { return client->state() == QMqttClient::Connected; }), 10000);

    const QString name = QStringLiteral("000lan0027");
    PlcSim sim;
    Mqtt4GModuleSim relay(name);
    relay.setAnswer(Mqtt4GModuleSim::Answer::Handler);
    relay.setHandler([&sim](const QByteArray& request) {
        QMetaObject::invokeMethod(&sim, [&sim, request] { sim.feed(request); }, Qt::QueuedConnection);
        return QList<QByteArray>();
    });
    QObject::connect(&sim, &PlcSim::output, &rig.collector, [&relay](const QByteArray& bytes) { relay.send(bytes); });
    QVERIFY(relay.start(broker.host(), broker.port()));

    inWorker([&rig, name] { rig.document->pointDevice(name); });
    O_ODevicePLCPlus* driver = rig.current();
    QVERIFY(driver);
    QCOMPARE(inWorker([driver] { return int(driver->deviceInfo.communicationMode); }), int(O_ODeviceInfo::MqttLanPLC));
    // The driver's pauses shortened (none of them is what this test
    // checks): the force run after a cloud download waited 2 s, the
    // identification 100 ms, each image 250 ms. The module answers no
    // chunk: the driver sends the next one when the chunk's wait ends.
    shortenImageWait(driver);
    inWorker([driver] {
        O_ODevicePLCPlus::Intervals waits = driver->intervals();
        waits.identifyDelay = 1;
        waits.forceRunDelay = 150;
        waits.forceRunRepeat = 150;
        waits.forceRunPass = 400;
        driver->setIntervals(waits);
    });
    WAIT_VERIFY_WITHIN(inWorker([driver] { return driver->comAdminPlus != nullptr; }), 5000);
    WAIT_VERIFY_WITHIN(rig.bar->button(O_OPLCToolBar::PLCRow, 10), TestSupport::hangLimitMs);
    QVERIFY(rig.click(O_OPLCToolBar::PLCRow, 1));
    WAIT_VERIFY_WITHIN(inWorker([driver] { return driver->isOnline; }), 8000);
    QVERIFY(rig.click(O_OPLCToolBar::PLCRow, 10));
    WAIT_COMPARE_WITHIN(sim.restartCount(), 1, 5000);

    // The user's main sequence on this link: the shown task goes to the
    // controller as its table encodes it for the controller's firmware, in
    // chunks the module carries, and comes back into the emptied table.
    O_OTaskTableModel* table = rig.page->tableAll->tables.value(3);
    table->initRow();
    table->addCommand(QStringLiteral("Delay==M02"), QString());
    table->addCommand(QStringLiteral("Delay==M07"), QString());
    QStringList written;
    for (int r = 0; r < table->rowCount(); ++r)
        written << table->data(table->index(r, 1)).toString();
    rig.page->tableAll->setCurrentIndex(3);
    O_OPLCDevice* doc = rig.document;
    QVERIFY(TestSupport::waitFor([doc] { return inWorker([doc] { return doc->currentPage(); }) == 3; }, 3000));
    const QVersionNumber firmware = inWorker([driver] { return driver->deviceInfo.version; });
    const QString typeText = inWorker([driver] { return driver->deviceInfo.type; });
    const QByteArray expected
            = O_O::byte_plcCheckCode(table->encodeImage(table->imageContext(firmware, typeText), false));
    QCOMPARE(expected.size(), 6138);
    const int requests = relay.requestCount();
    QVERIFY(rig.click(O_OPLCToolBar::PLCRow, 2));
    WAIT_COMPARE_WITHIN(sim.frameCount(PlcSim::Kind::TaskImage), 1, 15000);
    QVERIFY2(sim.image(3) == expected, "the controller's image differs from the encoder's");
    // 256-byte chunks on the LAN module: 24 for one image.
    QVERIFY(relay.requestCount() - requests >= 24);
    WAIT_VERIFY_WITHIN(inWorker([driver] { return !driver->downloading; }), 10000);
    table->initRow();
    QVERIFY(rig.click(O_OPLCToolBar::PLCRow, 5));
    WAIT_VERIFY_WITHIN(table->rowCount() == written.size(), 15000);
    for (int r = 0; r < table->rowCount(); ++r)
        QCOMPARE(table->data(table->index(r, 1)).toString(), written.at(r));

    // The whole program both ways, in the module's small chunks.
    PlcTransferSteps::fillTask(0, 2);
    PlcTransferSteps::fillTask(40, 3, 4);
    // Nothing of the whole program is read off the screen: the software
    // renderer repainting the window for every task shown took most of
    // the transfer's time.
    rig.window->hide();
    PlcTransferSteps::wholeProgramBothWays(rig, sim, driver);
    if (QTest::currentTestFailed())
        return;
    rig.window->show();

    relay.stop();
    QObject::disconnect(&sim, nullptr, &rig.collector, nullptr);

    // A later name of another kind takes its own kind of link, and its
    // controller answers.
    const QString imei = QStringLiteral("860000000000028");
    PlcSim second;
    Mqtt4GModuleSim module(imei);
    module.setAnswer(Mqtt4GModuleSim::Answer::Handler);
    module.setHandler([&second](const QByteArray& request) {
        QMetaObject::invokeMethod(&second, [&second, request] { second.feed(request); }, Qt::QueuedConnection);
        return QList<QByteArray>();
    });
    QObject::connect(&second, &PlcSim::output, &rig.collector, [&module](const QByteArray& bytes) { module.send(bytes); });
    QVERIFY(module.start(broker.host(), broker.port()));
    inWorker([&rig, imei] { rig.document->pointDevice(imei); });
    QCOMPARE(rig.current(), driver);
    QCOMPARE(inWorker([driver] { return int(driver->deviceInfo.communicationMode); }), int(O_ODeviceInfo::Mqtt4GPLC));
    QVERIFY(rig.click(O_OPLCToolBar::PLCRow, 10));
    WAIT_COMPARE_WITHIN(second.restartCount(), 1, 5000);
    QCOMPARE(sim.restartCount(), 1);
    // And back: the LAN name is framed as LAN again.
    inWorker([&rig, name] { rig.document->pointDevice(name); });
    QCOMPARE(inWorker([driver] { return int(driver->deviceInfo.communicationMode); }), int(O_ODeviceInfo::MqttLanPLC));
    module.stop();
    QObject::disconnect(&second, nullptr, &rig.collector, nullptr);
}

QTEST_MAIN(tst_PlcCloudLan)
#include "tst_plccloudlan.moc"
