// The user's program to the controller and back through the real page in an
// offscreen window, on every link the page offers: point mode on a paced
// pseudo-terminal (download current, non-empty and all, upload one,
// monitoring), WiFi-direct over loopback TCP and a 4G module on a real
// mosquitto (download current and upload one). What reaches the controller
// is compared byte for byte with what the tables encode for its firmware.
#include "PlcPageRig.h"

#include "MosquittoBroker.h"
#include "O_O.h"
#include "O_OComAdminPlus.h"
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
#include <QtQuick/private/qquickmousearea_p.h>
#include <QVersionNumber>

#include <memory>

namespace {
using Row = O_OPLCToolBar::Row;

// Toolbar entries of the device row, in their order on the bar.
enum { Detect = 1, DownloadCurrent = 2, DownloadNonEmpty = 3, DownloadAll = 4, UploadOne = 5, Upload = 6,
       Monitor = 8 };

const QMap<int, O_OTaskTableModel*>& tables()
{
    return O_OPLC::instance()->tableAll->tables;
}

void fillTask(int task, int rows, int first = 1)
{
    O_OTaskTableModel* table = tables().value(task);
    table->initRow();
    for (int i = 0; i < rows; ++i)
        table->addCommand(QStringLiteral("Delay==M0%1").arg((first + i - 1) % 9 + 1), QString());
}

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

QStringList rowsOf(int task)
{
    O_OTaskTableModel* table = tables().value(task);
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r)
        rows << table->data(table->index(r, 1)).toString();
    return rows;
}

struct Identity {
    QVersionNumber firmware;
    QString type;
};

Identity identityOf(O_ODevicePLCPlus* driver)
{
    return inWorker([driver] { return Identity{driver->deviceInfo.version, driver->deviceInfo.type}; });
}

// The image a task's table encodes for this controller, as it goes on the
// wire (check code included); empty when the encoder gives nothing.
QByteArray encoded(int task, const Identity& id, bool skipEmpty)
{
    O_OTaskTableModel* table = tables().value(task);
    const QString text = table->encodeImage(table->imageContext(id.firmware, id.type), skipEmpty);
    return text.isEmpty() ? QByteArray() : O_O::byte_plcCheckCode(text);
}

// The task images the controller took, in order, by their task number
// (header byte 15).
QList<QPair<int, QByteArray>> imagesTaken(const PlcSim& sim)
{
    QList<QPair<int, QByteArray>> taken;
    for (const PlcSim::Frame& frame : sim.frames(PlcSim::Kind::TaskImage))
        taken.append({frame.bytes.size() > 15 ? int(quint8(frame.bytes.at(15))) : -1, frame.bytes});
    return taken;
}

// Where an image the controller took parts from the encoder's.
QString imageDifference(const QByteArray& got, const QByteArray& expected)
{
    int at = 0;
    while (at < qMin(got.size(), expected.size()) && got.at(at) == expected.at(at))
        ++at;
    return QStringLiteral("the controller's image differs from the encoder's: %1 bytes against %2, from byte %3: "
                          "%4 / %5")
            .arg(got.size())
            .arg(expected.size())
            .arg(at)
            .arg(QString::fromLatin1(got.mid(at, 16).toHex(' ')), QString::fromLatin1(expected.mid(at, 16).toHex(' ')));
}

bool downloadEnded(O_ODevicePLCPlus* driver)
{
    return inWorker([driver] {
        return !driver->downloading && driver->comAdminPlus && driver->comAdminPlus->o_oSenders.isEmpty();
    });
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

    bool showTask(int task)
    {
        rig->page->tableAll->setCurrentIndex(task);
        O_OPLCDevice* doc = rig->document;
        return QTest::qWaitFor([doc, task] { return inWorker([doc] { return doc->currentPage(); }) == task; }, 3000);
    }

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
    QVERIFY(QTest::qWaitForWindowExposed(rig->window));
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
    QTRY_COMPARE_WITH_TIMEOUT(sim.frameCount(PlcSim::Kind::TaskImage), before + 1, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(downloadEnded(driver), 10000);
    QVERIFY2(sim.image(task) == expected, qPrintable(imageDifference(sim.image(task), expected)));

    const QStringList written = rowsOf(task);
    tables().value(task)->initRow();
    QCOMPARE(rowsOf(task).size(), 1);
    QVERIFY(rig->click(Row::PLCRow, UploadOne));
    QTRY_COMPARE_WITH_TIMEOUT(rowsOf(task), written, 15000);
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
    QTRY_VERIFY_WITH_TIMEOUT(rig->bar->button(Row::PLCRow, 13), 3000);
    QVERIFY(rig->click(Row::PLCRow, Detect));
    QTRY_VERIFY_WITH_TIMEOUT(rig->current(), 10000);
    O_ODevicePLCPlus* driver = rig->current();
    QCOMPARE(inWorker([driver] { return int(driver->deviceInfo.communicationMode); }), int(O_ODeviceInfo::SerialPortPoint));
    QTRY_VERIFY_WITH_TIMEOUT(inWorker([driver] { return driver->isOnline; }), 10000);
    // The controller's own 250 ms before each image is its business, not
    // this test's: the line stays paced, the wait is shortened.
    inWorker([driver] {
        O_ODevicePLCPlus::Intervals waits = driver->intervals();
        waits.downloadDelay = 20;
        driver->setIntervals(waits);
    });
    const Identity id = identityOf(driver);
    QCOMPARE(id.firmware, QVersionNumber(5, 7));

    // Current: the shown task, then back into its emptied table.
    currentTaskBothWays(sim, driver, 2);
    if (QTest::currentTestFailed())
        return;

    // Non-empty: exactly the tasks the encoder does not skip, in order, each
    // as encoded.
    QList<QPair<int, QByteArray>> nonEmpty;
    for (auto it = tables().constBegin(); it != tables().constEnd(); ++it) {
        if (it.key() == 63)
            continue;
        const QByteArray image = encoded(it.key(), id, true);
        if (!image.isEmpty())
            nonEmpty.append({it.key(), image});
    }
    QVERIFY(nonEmpty.size() >= 6);
    sim.clearFrames();
    QVERIFY(rig->click(Row::PLCRow, DownloadNonEmpty));
    QTRY_COMPARE_WITH_TIMEOUT(sim.frameCount(PlcSim::Kind::TaskImage), nonEmpty.size(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(downloadEnded(driver), 10000);
    // Until the bar shows the download ended, its button stops downloads.
    QTRY_VERIFY_WITH_TIMEOUT(!rig->bar->downloading, 3000);
    QList<QPair<int, QByteArray>> taken = imagesTaken(sim);
    QCOMPARE(taken.size(), nonEmpty.size());
    for (int i = 0; i < taken.size(); ++i) {
        QCOMPARE(taken.at(i).first, nonEmpty.at(i).first);
        QVERIFY2(taken.at(i).second == nonEmpty.at(i).second,
                 qPrintable(QStringLiteral("task %1: ").arg(taken.at(i).first)
                            + imageDifference(taken.at(i).second, nonEmpty.at(i).second)));
    }

    // All: every task but 63, the empty ones too.
    QMap<int, QByteArray> all;
    for (auto it = tables().constBegin(); it != tables().constEnd(); ++it) {
        if (it.key() != 63)
            all.insert(it.key(), encoded(it.key(), id, false));
    }
    QCOMPARE(all.size(), 65);
    sim.clearFrames();
    QVERIFY(rig->click(Row::PLCRow, DownloadAll));
    // 65 images at 11,520 bytes a second: about 35 s on the wire.
    QVERIFY2(QTest::qWaitFor([&sim] { return sim.frameCount(PlcSim::Kind::TaskImage) == 65; }, 120000),
             qPrintable(QStringLiteral("%1 images taken").arg(sim.frameCount(PlcSim::Kind::TaskImage))));
    QTRY_VERIFY_WITH_TIMEOUT(downloadEnded(driver), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!rig->bar->downloading, 3000);
    QCOMPARE(rig->image(Row::PLCRow, DownloadAll), QStringLiteral("downloadAll.png"));
    taken = imagesTaken(sim);
    QCOMPARE(taken.size(), 65);
    for (int i = 0; i < taken.size(); ++i) {
        const int task = taken.at(i).first;
        QCOMPARE(task, all.keys().at(i));
        QVERIFY2(taken.at(i).second == all.value(task),
                 qPrintable(QStringLiteral("task %1: ").arg(task) + imageDifference(taken.at(i).second, all.value(task))));
        QCOMPARE(sim.image(task), all.value(task));
    }
    QVERIFY(rig->waitMessage(QStringLiteral("Successful write Task:65"), 0, 5000));

    // Upload: the whole program comes back into emptied tables.
    QMap<int, QStringList> written;
    for (auto it = tables().constBegin(); it != tables().constEnd(); ++it) {
        if (it.key() != 63)
            written.insert(it.key(), rowsOf(it.key()));
    }
    QVERIFY(written.value(62).size() == 2 && written.value(64).size() == 2 && written.value(65).size() == 2);
    for (auto it = tables().constBegin(); it != tables().constEnd(); ++it)
        it.value()->initRow();
    QVERIFY(rig->click(Row::PLCRow, Upload));
    QVERIFY2(QTest::qWaitFor([&written] {
                 for (auto it = written.constBegin(); it != written.constEnd(); ++it) {
                     if (rowsOf(it.key()) != it.value())
                         return false;
                 }
                 return true;
             }, 120000),
             qPrintable([&written] {
                 QStringList differing;
                 for (auto it = written.constBegin(); it != written.constEnd(); ++it) {
                     if (rowsOf(it.key()) != it.value())
                         differing << QStringLiteral("task %1: %2 / %3")
                                              .arg(it.key())
                                              .arg(rowsOf(it.key()).join(QLatin1Char('|')), it.value().join(QLatin1Char('|')));
                 }
                 return differing.join(QLatin1String("; "));
             }()));
}

void tst_PlcPageTransfers::monitoringShowsController()
{
    // The point-mode controller of the previous case.
    QVERIFY(pointSim);
    PlcSim& sim = *pointSim;
    O_ODevicePLCPlus* driver = rig->current();
    QVERIFY(driver);
    QTRY_VERIFY_WITH_TIMEOUT(inWorker([driver] { return driver->isOnline; }), 10000);
    fillTask(2, 3, 1);

    sim.setTaskRow(2, 1);
    sim.setRunningTime(2, 98765);
    sim.setTaskRunning(1, true);
    sim.setTaskRunning(4, true);
    QVERIFY(rig->click(Row::PLCRow, Monitor));
    QTRY_VERIFY_WITH_TIMEOUT(rig->bar->monitorIsOpened, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(sim.frameCount(PlcSim::Kind::Monitor) > 0, 5000);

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
    QTRY_COMPARE_WITH_TIMEOUT(sim.frames(PlcSim::Kind::RunningTime).isEmpty() ? -1
                              : int(quint8(sim.frames(PlcSim::Kind::RunningTime).last().bytes.at(3))), 2, 5000);

    O_OTaskTableModel* table = tables().value(2);
    auto pointer = [table] {
        return table->itemSelectionModel ? table->itemSelectionModel->currentIndex().row() : -2;
    };
    auto clew = [table](int row) {
        return table->data(table->index(row, 1), O_OTaskTableModel::PLCShortcutVarClew).toString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(pointer(), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(clew(1), QStringLiteral("00:16:27.65"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(runs(1) && runs(4), 5000);
    QVERIFY(!runs(2));
    QVERIFY(!runs(3));

    // The controller moves on: the page follows, the old row's time goes.
    sim.setTaskRow(2, 2);
    sim.setRunningTime(2, 6000);
    sim.setTaskRunning(4, false);
    sim.setTaskRunning(3, true);
    QTRY_COMPARE_WITH_TIMEOUT(pointer(), 2, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(clew(2), QStringLiteral("00:01:00.00"), 5000);
    QVERIFY(clew(1).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(runs(3) && !runs(4), 5000);
    QVERIFY(runs(1));

    QVERIFY(rig->click(Row::PLCRow, Monitor));
    QTRY_VERIFY_WITH_TIMEOUT(!rig->bar->monitorIsOpened, 3000);
    sim.close();
}

void tst_PlcPageTransfers::wifiDirectCurrentTask()
{
    PlcSim sim;
    O_OTcpServer* server = inWorker([] {
        auto* listener = new O_OTcpServer;
        return listener->listen(QHostAddress::LocalHost, 0) ? listener : nullptr;
    });
    QVERIFY(server);
    QPointer<O_OTcpSocket> accepted;
    QObject::connect(server, &O_OTcpServer::tcpConnected, &rig->collector,
                     [&accepted](O_OTcpSocket* socket) { accepted = socket; });
    QVERIFY(sim.connectTcp(inWorker([server] { return server->serverPort(); })));
    QTRY_VERIFY_WITH_TIMEOUT(accepted, 3000);
    O_OTcpSocket* socket = accepted;
    inWorker([this, socket] {
        rig->document->setTcpSocket_PLCWiFi(socket);
        rig->document->pointDeviceWiFi(true);
    });
    O_ODevicePLCPlus* driver = rig->current();
    QVERIFY(driver);
    QCOMPARE(inWorker([driver] { return int(driver->deviceInfo.communicationMode); }), int(O_ODeviceInfo::WiFi));
    QVERIFY(rig->click(Row::PLCRow, Detect));
    QTRY_VERIFY_WITH_TIMEOUT(inWorker([driver] { return driver->isOnline; }), 8000);

    fillTask(5, 4, 3);
    currentTaskBothWays(sim, driver, 5);

    inWorker([this] { rig->document->pointDeviceWiFi(false); });
    sim.close();
    inWorker([server] { delete server; });
}

void tst_PlcPageTransfers::cloud4GCurrentTask()
{
    if (TestSupport::MosquittoBroker::program().isEmpty())
        QSKIP("mosquitto is not installed");
    TestSupport::MosquittoBroker broker;
    QVERIFY2(broker.start(), qPrintable(broker.errorString()));
    O_OMqttCloud::setBroker(broker.host(), broker.port());
    O_OKvMqttClient2* client = O_OKvMqttClient2::instance();
    QTRY_VERIFY_WITH_TIMEOUT(inWorker([client] { return client->state() == QMqttClient::Connected; }), 10000);

    const QString imei = QStringLiteral("860000000000127");
    PlcSim sim;
    auto* relay = new PlcCloudRelay(&sim, imei);
    QVERIFY(relay->start(broker.host(), broker.port()));

    inWorker([this, imei] { rig->document->pointDevice(imei); });
    O_ODevicePLCPlus* driver = rig->current();
    QVERIFY(driver);
    QCOMPARE(inWorker([driver] { return int(driver->deviceInfo.communicationMode); }), int(O_ODeviceInfo::Mqtt4GPLC));
    QTRY_VERIFY_WITH_TIMEOUT(inWorker([driver] { return driver->comAdminPlus != nullptr; }), 5000);
    QVERIFY(rig->click(Row::PLCRow, Detect));
    QTRY_VERIFY_WITH_TIMEOUT(inWorker([driver] { return driver->isOnline; }), 8000);

    fillTask(7, 2, 6);
    currentTaskBothWays(sim, driver, 7);
    QVERIFY(relay->requestCount() > 0);
    relay->stop();
}

QTEST_MAIN(tst_PlcPageTransfers)
#include "tst_plcpagetransfers.moc"
