// The user's program to the controller and back through the real page in an
// offscreen window, on every link the page offers: point mode on a paced
// pseudo-terminal (download current, non-empty and all, upload one,
// monitoring), WiFi-direct over loopback TCP and a 4G module on a real
// mosquitto (download current and upload one). What reaches the controller
// is compared byte for byte with what the tables encode for its firmware.
// The page is shown once, for its tool bar to build its work face; the
// cases run with it hidden.
#include "PlcPageRig.h"
#include "PlcTransferSteps.h"
#include "WaitLimit.h"

#include "MosquittoBroker.h"
#include "O_OKvMqttClient2.h"
#include "O_OMqttCloud.h"
#include "O_OPLCSwitchButton.h"
#include "O_OPLCSwitchItem.h"
#include "O_OPLCSwitchListItem.h"
#include "O_OPLCSwitchTask.h"
#include "O_OTcpServer.h"
#include "O_OTcpSocket.h"
#include "PlcCloudRelay.h"
#include "PlcSim.h"
#include "PtyPair.h"

#include <QHostAddress>
#include <QItemSelectionModel>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QVersionNumber>

#include <memory>

namespace {
using Row = O_OPLCToolBar::Row;
using namespace PlcTransferSteps;

// A program (numbering 67) with commands in a few ordinary tasks; the others
// hold only End.
void fillProgram()
{
    for (O_OTaskTableModel* table : tables())
        table->initRow();
    fillTask(0, 3, 1);
    fillTask(2, 3, 4);
    fillTask(5, 1, 7);
    fillTask(17, 2, 2);
    fillTask(40, 4, 5);
}
} // namespace

class tst_PlcPageTransfers : public QObject
{
    Q_OBJECT
    std::unique_ptr<PlcPageRig> rig;
    // The point-mode controller, kept from the whole-program case for the
    // monitoring case.
    std::unique_ptr<PtyPair> line;
    std::unique_ptr<PlcSim> pointSim;

    bool showTask(int task) { return PlcTransferSteps::showTask(*rig, task); }

    // Download Current of a shown task and Upload One into its emptied
    // table, on whatever link the current driver has.
    void currentTaskBothWays(PlcSim& sim, O_ODevicePLCPlus* driver, int task);

    // A table takes only the commands its task's class allows, judged on
    // the shown task: each special one is shown while it is filled.
    bool fillSpecialTasks()
    {
        const QList<QPair<int, QString>> rows{{62, QStringLiteral("Output  Y05====ON")},
                                              {64, QStringLiteral("DDay   01   -   31")},
                                              {65, QStringLiteral("Aval12  04.75 V/mA")}};
        for (const auto& row : rows) {
            if (!showTask(row.first))
                return false;
            tables().value(row.first)->addCommand(row.second, QString());
            if (rowsOf(row.first) != QStringList{row.second, rowsOf(row.first).last()})
                return false;
        }
        return showTask(0);
    }

    bool runs(int index)
    {
        O_OPLCSwitchListItem* item = rig->page->switchTask->entry(index);
        return item && item->item->buttons->firstButton->isChecked() && !item->item->buttons->secondButton->isChecked();
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pointModeWholeProgram();
    void monitoringShowsController();
    void wifiDirectCurrentTask();
    void cloud4GCurrentTask();
};

void tst_PlcPageTransfers::initTestCase()
{
    rig = std::make_unique<PlcPageRig>();
    // The tool bar builds its work face once the page has been shown.
    QVERIFY(QTest::qWaitForWindowExposed(rig->window));
    // No case reads pixels. Redrawn by the software renderer at every change
    // of a table, and the message window at every line, they took half the
    // transfers' time. The page's items keep their places, so a click still
    // reaches them; the lines are still collected from the application's
    // signals.
    rig->window->hide();
    QObject::disconnect(app, &Application::popUpMsgBottom, app, nullptr);
    QObject::disconnect(app, &Application::addMsgBottom, app, nullptr);
    app->bottomWindow->hide();
    QVERIFY(rig->bar);
    QVERIFY(rig->page->folder);
}

void tst_PlcPageTransfers::cleanupTestCase()
{
    pointSim.reset();
    line.reset();
    rig.reset();
}

void tst_PlcPageTransfers::currentTaskBothWays(PlcSim& sim, O_ODevicePLCPlus* driver, int task)
{
    QVERIFY(showTask(task));
    const Identity id = identityOf(driver);
    const QByteArray expected = encoded(task, id, false);
    QCOMPARE(expected.size(), 6138);
    const int before = sim.frameCount(PlcSim::Kind::TaskImage);
    QVERIFY(rig->click(Row::PLCRow, DownloadCurrent));
    WAIT_COMPARE_WITHIN(sim.frameCount(PlcSim::Kind::TaskImage), before + 1, 15000);
    WAIT_VERIFY_WITHIN(downloadEnded(driver), 10000);
    QVERIFY2(sim.image(task) == expected, qPrintable(imageDifference(sim.image(task), expected)));

    const QStringList written = rowsOf(task);
    tables().value(task)->initRow();
    QCOMPARE(rowsOf(task).size(), 1);
    QVERIFY(rig->click(Row::PLCRow, UploadOne));
    WAIT_COMPARE_WITHIN(rowsOf(task), written, 15000);
}

void tst_PlcPageTransfers::pointModeWholeProgram()
{
    line = std::make_unique<PtyPair>();
    QVERIFY(line->isOpen());
    line->setPacing(true);
    pointSim = std::make_unique<PlcSim>();
    PlcSim& sim = *pointSim;
    sim.setVersion(QStringLiteral("5.7Y"));
    QVERIFY(sim.openSerial(line->pathB()));
    rig->setPorts({line->pathA()});
    QVERIFY(rig->openProgram(QStringLiteral("whole67"), 67));
    fillProgram();
    QVERIFY(fillSpecialTasks());
    QVERIFY(rig->choosePointPort(line->pathA()));
    WAIT_VERIFY_WITHIN(rig->bar->button(Row::PLCRow, 13), TestSupport::hangLimitMs);
    QVERIFY(rig->detectUntil([&] { return rig->current() != nullptr; }));
    O_ODevicePLCPlus* driver = rig->current();
    QCOMPARE(inWorker([driver] { return int(driver->deviceInfo.communicationMode); }), int(O_ODeviceInfo::SerialPortPoint));
    WAIT_VERIFY_WITHIN(inWorker([driver] { return driver->isOnline; }), 10000);
    shortenImageWait(driver);
    const Identity id = identityOf(driver);
    QCOMPARE(id.firmware, QVersionNumber(5, 7));

    // Current: the shown task, then back into its emptied table.
    currentTaskBothWays(sim, driver, 2);
    if (QTest::currentTestFailed())
        return;

    // 65 images at 11,520 bytes a second would take some 35 s on the wire
    // each way: the line's pace is shown by the single task above, the whole
    // program goes at the pseudo-terminal's own speed.
    line->setPacing(false);
    wholeProgramBothWays(*rig, sim, driver);
    line->setPacing(true);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(rig->waitMessage(QStringLiteral("Successful write Task:65"), 0, 5000));
}

void tst_PlcPageTransfers::monitoringShowsController()
{
    // The point-mode controller of the previous case.
    QVERIFY(pointSim);
    PlcSim& sim = *pointSim;
    O_ODevicePLCPlus* driver = rig->current();
    QVERIFY(driver);
    WAIT_VERIFY_WITHIN(inWorker([driver] { return driver->isOnline; }), 10000);
    QVERIFY(showTask(2));
    fillTask(2, 3, 1);
    shortenMonitorPoll(driver);

    sim.setTaskRow(2, 1);
    sim.setRunningTime(2, 98765);
    sim.setTaskRunning(1, true);
    sim.setTaskRunning(4, true);
    QVERIFY(rig->click(Row::PLCRow, Monitor));
    WAIT_VERIFY_WITHIN(rig->bar->monitorIsOpened, TestSupport::hangLimitMs);
    WAIT_VERIFY_WITHIN(sim.frameCount(PlcSim::Kind::Monitor) > 0, 5000);

    // The user selects task 2 in the switcher: its table is shown and its
    // running time asked for.
    O_OPLCSwitchTask* switcher = rig->page->switchTask;
    switcher->listView->positionViewAtIndex(2, QQuickItemView::Contain);
    O_OPLCSwitchListItem* entry = switcher->entry(2);
    QVERIFY(entry);
    const qreal y = entry->y() - switcher->listView->contentY() + entry->height() / 2;
    const QPoint at = switcher->mouseArea->mapToScene(QPointF(2, y)).toPoint();
    QTest::mousePress(rig->window, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(rig->window, Qt::LeftButton, Qt::NoModifier, at);
    WAIT_COMPARE_WITHIN(sim.frames(PlcSim::Kind::RunningTime).isEmpty() ? -1
                        : int(quint8(sim.frames(PlcSim::Kind::RunningTime).last().bytes.at(3))), 2, 5000);

    O_OTaskTableModel* table = tables().value(2);
    auto pointer = [table] {
        return table->itemSelectionModel ? table->itemSelectionModel->currentIndex().row() : -2;
    };
    auto clew = [table](int row) {
        return table->data(table->index(row, 1), O_OTaskTableModel::PLCShortcutVarClew).toString();
    };
    WAIT_COMPARE_WITHIN(pointer(), 1, 5000);
    WAIT_COMPARE_WITHIN(clew(1), QStringLiteral("00:16:27.65"), 5000);
    WAIT_VERIFY_WITHIN(runs(1) && runs(4), 5000);
    QVERIFY(!runs(2));
    QVERIFY(!runs(3));

    // The controller moves on: the page follows, the old row's time goes.
    sim.setTaskRow(2, 2);
    sim.setRunningTime(2, 6000);
    sim.setTaskRunning(4, false);
    sim.setTaskRunning(3, true);
    WAIT_COMPARE_WITHIN(pointer(), 2, 5000);
    WAIT_COMPARE_WITHIN(clew(2), QStringLiteral("00:01:00.00"), 5000);
    QVERIFY(clew(1).isEmpty());
    WAIT_VERIFY_WITHIN(runs(3) && !runs(4), 5000);
    QVERIFY(runs(1));

    QVERIFY(rig->click(Row::PLCRow, Monitor));
    WAIT_VERIFY_WITHIN(!rig->bar->monitorIsOpened, TestSupport::hangLimitMs);
    sim.close();
}

void tst_PlcPageTransfers::wifiDirectCurrentTask()
{
    PlcSim sim;
    const WifiDirectLink link = linkWifiDirect(*rig, sim);
    QVERIFY(link.server);
    O_ODevicePLCPlus* driver = link.driver;
    QVERIFY(driver);
    QCOMPARE(inWorker([driver] { return int(driver->deviceInfo.communicationMode); }), int(O_ODeviceInfo::WiFi));
    QVERIFY(rig->detectUntil([&] { return inWorker([driver] { return driver->isOnline; }); }));

    QVERIFY(showTask(5));
    fillTask(5, 4, 3);
    currentTaskBothWays(sim, driver, 5);
    if (QTest::currentTestFailed())
        return;
    shortenImageWait(driver);
    wholeProgramBothWays(*rig, sim, driver);

    inWorker([this] { rig->document->pointDeviceWiFi(false); });
    sim.close();
    O_OTcpServer* server = link.server;
    inWorker([server] { delete server; });
}

void tst_PlcPageTransfers::cloud4GCurrentTask()
{
    if (TestSupport::MosquittoBroker::program().isEmpty())
        QSKIP("mosquitto is not installed");
    TestSupport::MosquittoBroker broker;
    QString why;
    QVERIFY2(startCloud(broker, &why), qPrintable(why));

    const QString imei = QStringLiteral("860000000000127");
    PlcSim sim;
    auto* relay = new PlcCloudRelay(&sim, imei);
    QVERIFY(relay->start(broker.host(), broker.port()));

    inWorker([this, imei] { rig->document->pointDevice(imei); });
    O_ODevicePLCPlus* driver = rig->current();
    QVERIFY(driver);
    QCOMPARE(inWorker([driver] { return int(driver->deviceInfo.communicationMode); }), int(O_ODeviceInfo::Mqtt4GPLC));
    WAIT_VERIFY_WITHIN(inWorker([driver] { return driver->comAdminPlus != nullptr; }), 5000);
    QVERIFY(rig->detectUntil([&] { return inWorker([driver] { return driver->isOnline; }); }));

    QVERIFY(showTask(7));
    fillTask(7, 2, 6);
    currentTaskBothWays(sim, driver, 7);
    if (QTest::currentTestFailed())
        return;
    shortenImageWait(driver);
    wholeProgramBothWays(*rig, sim, driver);
    QVERIFY(relay->requestCount() > 0);
    relay->stop();
}

QTEST_MAIN(tst_PlcPageTransfers)
#include "tst_plcpagetransfers.moc"
