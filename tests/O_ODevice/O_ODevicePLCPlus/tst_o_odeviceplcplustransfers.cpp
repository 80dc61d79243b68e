// Programs written to the controller simulator and read back, over the
// pseudo-terminal and over WiFi-direct TCP, at the firmware versions whose
// sequences differ; and the transfers that break half-way.

#include "PlcRig.h"

#include "O_OFirmwareUpdate.h"
#include <QTemporaryDir>

#include "O_OPLCSwitchTask.h"
#include "O_OStackLayoutView.h"
#include <QtQuick/private/qquicklistview_p.h>

#include "O_OCommandTableModel.h"
#include "O_OTaskMenu.h"
#include "O_OTaskTableModel.h"
#include "TestSupport.h"
#include "Tr.h"

namespace {

QString programText(const QString& name)
{
    QFile file(TestSupport::sourceDir() + QStringLiteral("/tests/O_OPLC/data/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool openProgram(const QString& name)
{
    const QString text = programText(name);
    if (text.isEmpty())
        return false;
    O_OPLCDevice* doc = O_OPLC::instance()->plcDevice;
    QSignalSpy opened(doc, &O_OPLCDevice::opened);
    QMetaObject::invokeMethod(doc, [doc, text] { doc->openFile(text); }, Qt::QueuedConnection);
    return opened.wait(5000) && opened.first().at(0).toBool();
}

using Rows = QList<QPair<QString, QString>>;

// Rows written straight into a table's cells, as the program-file reader
// does; the End row closes them.
void loadTable(int task, const Rows& rows)
{
    O_OTaskTableModel* table = O_OPLC::instance()->tableAll->tables.value(task);
    table->setRowCount(0);
    table->setRowCount(rows.size() + 1);
    for (int r = 0; r < rows.size(); ++r) {
        table->setItemText(r, 0, O_OCommandTableModel::explainToCmd(task, rows.at(r).first, true));
        table->setItemText(r, 1, rows.at(r).first);
        table->setItemText(r, 2, rows.at(r).second);
    }
    const int last = rows.size();
    table->setItemText(last, 0, O_OCommandTableModel::attributeTypeEnumToCommand(O_OCommandTableModel::End));
    table->setItemText(last, 1, O_OCommandTableModel::attributeTypeEnumToString(O_OCommandTableModel::End));
    table->modifyVerticalHeader();
}

// A program the task image encoder takes: commands with notes in a few
// tasks, the others empty. The document gets the annotations as an edit
// would give them.
bool loadProgram()
{
    if (!openProgram(QStringLiteral("empty67.txt")))
        return false;
    loadTable(0, {{"Delay==M01", "first note"}, {"Delay==M05", ""}, {"Delay==M09", "third"}});
    loadTable(5, {{"Delay==M02", "second note"}});
    loadTable(7, {{"Delay==M03", ""}, {"Delay==M04", "last"}});
    O_OPLCDevice* doc = O_OPLC::instance()->plcDevice;
    const QString combined = O_OPLCDevice::combineAllAnnotation(O_OPLC::instance()->tableAll->tables);
    inWorker([doc, combined] { doc->setAnnotations(combined); });
    return true;
}

// Every task's rows (detail and annotation), as the tables show them.
QStringList tableTexts(bool withNotes)
{
    QStringList texts;
    const QMap<int, O_OTaskTableModel*>& tables = O_OPLC::instance()->tableAll->tables;
    for (auto it = tables.constBegin(); it != tables.constEnd(); ++it) {
        if (it.key() == 63)
            continue;
        O_OTaskTableModel* table = it.value();
        for (int r = 0; r < table->rowCount(); ++r) {
            QString row = QString::number(it.key()) + QLatin1Char('/') + QString::number(r) + QLatin1Char(' ')
                    + table->data(table->index(r, 1)).toString();
            if (withNotes)
                row += QLatin1Char('|') + table->data(table->index(r, 2)).toString();
            texts.append(row);
        }
    }
    return texts;
}

O_ODevicePLCPlus::Intervals fastTransfers()
{
    O_ODevicePLCPlus::Intervals waits = rigIntervals();
    waits.downloadDelay = 2;
    waits.downloadCurrentDelay = 2;
    waits.chunkTimeout = 15;
    waits.uploadBlock = 300;
    return waits;
}

void startPending(PlcRig& rig, int code)
{
    rig.run([code](O_ODevicePLCPlus* d) {
        d->nextTodo = code;
        d->doing(O_ODevice::GetInformation);
    });
}

bool queueEmpty(PlcRig& rig)
{
    return rig.read<bool>([](O_ODevicePLCPlus* d) { return d->comAdminPlus->o_oSenders.isEmpty(); });
}

} // namespace

class tst_O_ODevicePLCPlusTransfers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void brokenDownloadKeepsOldImage();
    void stalledUploadEnds();
    void wifiResendReplacesBrokenBlock();
    void taskControl();
    void transfersSelectEachTask_data();
    void transfersSelectEachTask();
    void firmwarePackets_data();
    void firmwarePackets();
    void firmwareFilePackets_data();
    void firmwareFilePackets();
    void firmwarePageUpdates();
    void firmwarePageFollowsDocumentDriver();
};

void tst_O_ODevicePLCPlusTransfers::initTestCase()
{
    initPlcPage();
}

void tst_O_ODevicePLCPlusTransfers::roundTrip_data()
{
    QTest::addColumn<PlcRig::Link>("link");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("notesBack");

    for (PlcRig::Link link : {PlcRig::Link::Serial, PlcRig::Link::Tcp}) {
        const char* via = link == PlcRig::Link::Serial ? "pty" : "wifi";
        QTest::addRow("%s, 5.2: no annotation store", via) << link << "5.2" << false;
        QTest::addRow("%s, 5.5: annotations written and read first", via) << link << "5.5" << true;
        QTest::addRow("%s, 5.7: annotations read after the menu", via) << link << "5.7" << true;
    }
}

void tst_O_ODevicePLCPlusTransfers::roundTrip()
{
    QFETCH(PlcRig::Link, link);
    QFETCH(QString, version);
    QFETCH(bool, notesBack);

    QVERIFY(loadProgram());
    QVERIFY(showPage(0));
    const QStringList written = tableTexts(true);

    PlcRig rig;
    rig.sim.setVersion(version);
    QVERIFY(rig.open(link));
    rig.run([](O_ODevicePLCPlus* d) { d->setIntervals(fastTransfers()); });
    QVERIFY(rig.identified());
    // 5.7 keeps the annotations only when something wrote them: seed the
    // block as a 5.5 download would have.
    QSignalSpy downloading(rig.driver, &O_ODevicePLCPlus::downloadingChanged);
    startPending(rig, O_ODevice::PLCDownloadAll);
    QVERIFY2(QTest::qWaitFor([&rig] { return rig.sim.imageCount() == 65; }, 20000),
             qPrintable(QStringLiteral("%1 images, %2 frames; ").arg(rig.sim.imageCount()).arg(rig.sim.frames().size())
                        + rig.messages.join(QLatin1Char('\n'))));
    QTRY_VERIFY_WITH_TIMEOUT(queueEmpty(rig), 10000);
    QVERIFY(!rig.read<bool>([](O_ODevicePLCPlus* d) { return d->downloading; }));
    QVERIFY(downloading.count() >= 2);
    QVERIFY(rig.waitMessage(QStringLiteral("Successful write Task:65")));
    if (version == QLatin1String("5.7")) {
        rig.doing(O_ODevice::SetMyData);
        QTRY_VERIFY_WITH_TIMEOUT(queueEmpty(rig), 5000);
    }
    const bool blockWritten = !rig.sim.userDataPages().isEmpty();
    QCOMPARE(blockWritten, notesBack);

    // A second download gives the same images.
    QMap<int, QByteArray> first;
    for (int task = 0; task <= 65; ++task)
        first.insert(task, rig.sim.image(task));
    startPending(rig, O_ODevice::PLCDownloadAll);
    QVERIFY(rig.waitFrames(PlcSim::Kind::TaskImage, 130, 30000));
    QTRY_VERIFY_WITH_TIMEOUT(queueEmpty(rig), 10000);
    for (int task = 0; task <= 65; ++task)
        QCOMPARE(rig.sim.image(task), first.value(task));

    // Cleared tables, then the upload fills them again.
    QVERIFY(openProgram(QStringLiteral("empty67.txt")));
    QVERIFY(tableTexts(false) != tableTexts(false).mid(0, 0));
    rig.messages.clear();
    startPending(rig, O_ODevice::PLCUpload);
    QTRY_VERIFY_WITH_TIMEOUT(rig.sim.frameCount(PlcSim::Kind::Upload) == 1, 5000);
    QStringList plain;
    for (const QString& row : written)
        plain.append(row.section(QLatin1Char('|'), 0, 0));
    (void)QTest::qWaitFor([&] { return queueEmpty(rig) && tableTexts(false) == plain; }, 30000);
    const QStringList back = tableTexts(false);
    for (int i = 0; i < qMin(back.size(), plain.size()); ++i)
        QCOMPARE(back.at(i), plain.at(i));
    QCOMPARE(back, plain);
    if (notesBack)
        QTRY_COMPARE_WITH_TIMEOUT(tableTexts(true), written, 5000);
    QVERIFY2(!rig.hasMessage(QStringLiteral("Stop Upload")), qPrintable(rig.messages.join(QLatin1Char('\n'))));
    QCOMPARE(rig.sim.frameCount(PlcSim::Kind::Upload), 1);
}

void tst_O_ODevicePLCPlusTransfers::brokenDownloadKeepsOldImage()
{
    // A refused image and a lost acknowledgement: nothing is reported as
    // written, the refused image leaves the old one in place, and the next
    // download works.
    QVERIFY(loadProgram());
    QVERIFY(showPage(5));
    PlcRig rig;
    QVERIFY(rig.open(PlcRig::Link::Serial));
    rig.run([](O_ODevicePLCPlus* d) { d->setIntervals(fastTransfers()); });
    QVERIFY(rig.identified());
    const QByteArray old = QByteArray(6138, '\x11');
    rig.sim.setImage(5, old);
    rig.sim.setForcedStatus(1, 1);
    rig.messages.clear();
    startPending(rig, O_ODevice::PLCDownloadCurrent);
    QVERIFY(rig.waitMessage(QStringLiteral("Writing to Task:05 Check code error")));
    QCOMPARE(rig.sim.image(5), old);
    QVERIFY(!rig.hasMessage(QStringLiteral("Successful write Task:05")));

    // The acknowledgement lost: said as a failure, never as written.
    rig.sim.setSilent(1);
    rig.doing(O_ODevice::PLCDownloadCurrent);
    QVERIFY(rig.waitMessage(QStringLiteral("Failed to write Task:05"), 8000));
    QVERIFY(!rig.hasMessage(QStringLiteral("Successful write Task:05")));

    startPending(rig, O_ODevice::PLCDownloadCurrent);
    QVERIFY(rig.waitMessage(QStringLiteral("Successful write Task:05"), 5000));
    QVERIFY(rig.sim.image(5) != old);
    QCOMPARE(rig.sim.image(5).size(), 6138);
}

void tst_O_ODevicePLCPlusTransfers::stalledUploadEnds()
{
    // The stream stops after three images, once with the stop marker, once
    // without a word: either way the upload ends with "Stop Upload" (the
    // second by the watchdog) and the link goes on.
    QVERIFY(openProgram(QStringLiteral("empty67.txt")));
    PlcRig rig;
    QVERIFY(rig.open(PlcRig::Link::Serial));
    rig.run([](O_ODevicePLCPlus* d) { d->setIntervals(fastTransfers()); });
    QVERIFY(rig.identified());
    for (bool marker : {true, false}) {
        if (marker)
            rig.sim.setStopMarkerAfter(3);
        else
            rig.sim.setStallAfter(3);
        rig.messages.clear();
        const int restarts = rig.sim.frameCount(PlcSim::Kind::Restart);
        rig.doing(O_ODevice::PLCUpload);
        rig.doing(O_ODevice::PLCRestart);
        QVERIFY(rig.waitMessage(QStringLiteral("Stop Upload"), 5000));
        QVERIFY(rig.waitFrames(PlcSim::Kind::Restart, restarts + 1, 3000));
    }
}

void tst_O_ODevicePLCPlusTransfers::wifiResendReplacesBrokenBlock()
{
    // WiFi: a block arrives cut short; the block timer asks again with "ERR"
    // and the resent block replaces the broken part, so the image is whole.
    QVERIFY(loadProgram());
    QVERIFY(showPage(0));
    PlcRig rig;
    QVERIFY(rig.open(PlcRig::Link::Tcp));
    rig.run([](O_ODevicePLCPlus* d) { d->setIntervals(fastTransfers()); });
    QVERIFY(rig.identified());
    startPending(rig, O_ODevice::PLCDownloadCurrent);
    QVERIFY(rig.waitMessage(QStringLiteral("Successful write Task:00"), 5000));
    const QStringList written = tableTexts(false).filter(QRegularExpression(QStringLiteral("^0/")));
    QVERIFY(openProgram(QStringLiteral("empty67.txt")));
    rig.sim.setDropBlock(1);
    rig.doing(O_ODevice::PLCUploadOne);
    QVERIFY(rig.waitFrames(PlcSim::Kind::WifiErr, 1, 3000));
    QTRY_COMPARE_WITH_TIMEOUT(tableTexts(false).filter(QRegularExpression(QStringLiteral("^0/"))), written, 5000);
}

void tst_O_ODevicePLCPlusTransfers::taskControl()
{
    // Task enable: one register per task from 100, written by 06.
    PlcRig rig;
    QVERIFY(rig.open(PlcRig::Link::Serial));
    QVERIFY(rig.identified());
    rig.run([](O_ODevicePLCPlus* d) {
        d->setTaskControl(7, true);
        d->setTaskControl(64, false);
    });
    QVERIFY(rig.waitFrames(PlcSim::Kind::Modbus, 2));
    QTRY_COMPARE_WITH_TIMEOUT(rig.sim.holdingRegister(107), quint16(1), 3000);
    QCOMPARE(rig.sim.frames(PlcSim::Kind::Modbus).at(1).bytes, PlcSim::crc16(QByteArray::fromHex("010600A40000")).prepend(QByteArray::fromHex("010600A40000")));
    rig.sim.setHoldingRegister(164, 1);
    QSignalSpy flags(rig.driver, &O_ODevicePLCPlus::taskDefaultChanged);
    rig.doing(O_ODevice::GetTaskControl);
    QTRY_COMPARE_WITH_TIMEOUT(flags.count(), 1, 3000);
    const QList<quint16> got = rig.read<QList<quint16>>([](O_ODevicePLCPlus* d) { return d->taskDefault; });
    QCOMPARE(got.size(), 65);
    QCOMPARE(got.at(7), quint16(1));
    QCOMPARE(got.at(64), quint16(1));
}

void tst_O_ODevicePLCPlusTransfers::transfersSelectEachTask_data()
{
    QTest::addColumn<PlcRig::Link>("link");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("startAt");
    QTest::addColumn<QList<int>>("selected");

    // The controller sends its menu first, then the tasks in order.
    QList<int> menuThenTasks{66};
    for (int task = 0; task <= 65; ++task)
        menuThenTasks << task;
    QTest::newRow("download non-empty, pty: each acknowledged task")
            << PlcRig::Link::Serial << int(O_ODevice::PLCDownloadNonEmpty) << 3 << QList<int>{0, 5, 7};
    QTest::newRow("upload all, wifi: each image as it comes")
            << PlcRig::Link::Tcp << int(O_ODevice::PLCUpload) << 3 << menuThenTasks;
}

void tst_O_ODevicePLCPlusTransfers::transfersSelectEachTask()
{
    // The driver (worker thread 0) shows each task it writes or reads in the
    // page's task switcher (GUI thread), which then shows its table.
    QFETCH(PlcRig::Link, link);
    QFETCH(int, code);
    QFETCH(int, startAt);
    QFETCH(QList<int>, selected);

    QVERIFY(loadProgram());
    QVERIFY(showPage(startAt));
    O_OPLC* page = O_OPLC::instance();
    O_OPLCSwitchTask* switcher = page->switchTask;
    QVERIFY(switcher);
    // The menu's view is made only once the switcher selects it: built
    // here, it would still be building (in the simulator's thread) while
    // the driver waits for the identification.
    switcher->setCurrentIndex(startAt);
    QList<int> seen;
    QObject context;
    connect(switcher->listView, &QQuickItemView::currentIndexChanged, &context,
            [&seen, switcher] { seen << switcher->currentIndex(); });

    PlcRig rig;
    QVERIFY(rig.open(link));
    rig.run([](O_ODevicePLCPlus* d) {
        // The switcher's selections share this thread with the simulator:
        // on a loaded machine a pause in the stream must not end the upload.
        O_ODevicePLCPlus::Intervals waits = fastTransfers();
        waits.forceRunWatchdog = 10000;
        d->setIntervals(waits);
    });
    QVERIFY(rig.identified());
    startPending(rig, code);
    const bool ended = QTest::qWaitFor([&] { return seen.size() >= selected.size() && queueEmpty(rig); }, 60000);
    QStringList shown;
    for (int index : seen)
        shown << QString::number(index);
    QVERIFY2(ended, qPrintable(QStringLiteral("selected %1; queue empty: %2\n").arg(shown.join(QLatin1Char(' ')))
                                       .arg(queueEmpty(rig))
                               + rig.messages.join(QLatin1Char('\n'))));
    QCoreApplication::processEvents();
    QCOMPARE(seen, selected);
    QCOMPARE(page->tableAll->currentIndex(), selected.last());
}

void tst_O_ODevicePLCPlusTransfers::firmwarePackets_data()
{
    QTest::addColumn<int>("packets");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("taken");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<QString>("lastLine");

    const Tr* w = Tr::instance();
    const QString done = w->updateSuccess + QLatin1Char(',') + w->please + w->restart + QStringLiteral(" PLC");
    QTest::newRow("three packets, all taken") << 3 << QString() << 3 << true << done;
    QTest::newRow("ERR1 at the first: stop") << 3 << "err1" << 0 << false << w->stop + w->send;
    QTest::newRow("silence: three resends, then stop") << 1 << "silent" << 0 << false << w->stop + w->send;
    QTest::newRow("one packet unanswered once, then taken") << 2 << "silent once" << 2 << true << done;
}

void tst_O_ODevicePLCPlusTransfers::firmwarePackets()
{
    QFETCH(int, packets);
    QFETCH(QString, fault);
    QFETCH(int, taken);
    QFETCH(bool, finished);
    QFETCH(QString, lastLine);

    PlcRig rig;
    QVERIFY(rig.open(PlcRig::Link::Serial));
    rig.run([](O_ODevicePLCPlus* d) {
        O_ODevicePLCPlus::Intervals waits = fastTransfers();
        waits.packetTimeout = 150;
        waits.packetDelay = 5;
        d->setIntervals(waits);
    });
    QVERIFY(rig.identified());
    QStringList lines;
    QObject::connect(rig.driver, &O_ODevicePLCPlus::firmwareShowMessage, &rig.collector,
                     [&lines](const QString& line) { lines.append(line); });
    QList<QByteArray> list;
    for (int n = 1; n <= packets; ++n) {
        QByteArray packet = QByteArray::fromHex("EEEE00") + char(n) + QByteArray(6144, char(n));
        list.append(packet + PlcSim::plcCheck(packet));
    }
    if (fault == QLatin1String("err1"))
        rig.sim.setForcedStatus(1, 1);
    else if (fault == QLatin1String("silent"))
        rig.sim.setSilent(-1);
    else if (fault == QLatin1String("silent once"))
        rig.sim.setSilent(1);
    rig.run([list](O_ODevicePLCPlus* d) { d->firmwareUpdate(list); });
    QTRY_VERIFY_WITH_TIMEOUT(!lines.isEmpty() && lines.last() == lastLine, 8000);
    QTRY_VERIFY_WITH_TIMEOUT(queueEmpty(rig), 3000);
    QCOMPARE(rig.sim.firmwareFinished(), finished);
    QCOMPARE(rig.read<int>([](O_ODevicePLCPlus* d) { return d->currentPack; }), taken);
    if (fault == QLatin1String("silent"))
        QCOMPARE(rig.sim.frameCount(PlcSim::Kind::FirmwarePacket), 1 + O_ODevicePLCPlus::maxPacketResends);
}

namespace {
QByteArray firmwareFileData(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 7 + i / 251) & 0xFF);
    return data;
}
}

void tst_O_ODevicePLCPlusTransfers::firmwareFilePackets_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("fillers");
    QTest::addColumn<int>("packets");
    QTest::newRow("100") << 100 << QList<int>{} << 1;
    QTest::newRow("6144") << 6144 << QList<int>{} << 1;
    QTest::newRow("6145") << 6145 << QList<int>{1} << 3;
    QTest::newRow("55296") << 55296 << QList<int>{1} << 10;
    QTest::newRow("60000") << 60000 << QList<int>{1, 10} << 12;
}

void tst_O_ODevicePLCPlusTransfers::firmwareFilePackets()
{
    QFETCH(int, size);
    QFETCH(QList<int>, fillers);
    QFETCH(int, packets);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    const QByteArray data = firmwareFileData(size);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();

    O_OFirmwareUpdate page;
    QSignalSpy sizeSpy(&page, &O_OFirmwareUpdate::firmwareFileSizeChanged);
    // A "file:" URL opens at its local, absolute path.
    page.firmwareOpenFile(QUrl::fromLocalFile(path).toString());
    QCOMPARE(page.firmwareFileSize, qulonglong(size));
    QCOMPARE(sizeSpy.count(), 1);
    QCOMPARE(page.packets().size(), packets);
    QByteArray carried;
    for (int i = 0; i < packets; ++i) {
        const QByteArray& packet = page.packets().at(i);
        QCOMPARE(packet.size(), O_OFirmwareUpdate::PacketSize);
        QCOMPARE(packet.left(4), QByteArray::fromHex("EEEE00") + char(i + 1));
        QCOMPARE(packet.right(2), PlcSim::plcCheck(packet.left(packet.size() - 2)).right(2));
        if (!fillers.contains(i + 1))
            carried += packet.mid(4, O_OFirmwareUpdate::PayloadSize);
    }
    const int padding = carried.size() - size;
    QVERIFY(padding >= 0 && padding < O_OFirmwareUpdate::PayloadSize);
    QCOMPARE(carried.left(size), data);
    QCOMPARE(carried.mid(size), QByteArray(padding, char(0xFF)));

    // Bad paths leave the packets and the size as they were, and say why.
    QStringList lines;
    connect(&page, &O_OFirmwareUpdate::firmwareTextAppend, this, [&lines](const QString& l) { lines.append(l); });
    page.firmwareOpenFile(QString());
    page.firmwareOpenFile(dir.filePath(QStringLiteral("missing.bin")));
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).endsWith(QStringLiteral("文件路径不能为空!")));
    QVERIFY(lines.at(1).endsWith(QStringLiteral("文件打开失败!")));
    QCOMPARE(page.packets().size(), packets);
    QCOMPARE(page.firmwareFileSize, qulonglong(size));
}

void tst_O_ODevicePLCPlusTransfers::firmwarePageUpdates()
{
    PlcRig rig;
    QVERIFY(rig.open(PlcRig::Link::Serial));
    rig.run([](O_ODevicePLCPlus* d) {
        O_ODevicePLCPlus::Intervals waits = fastTransfers();
        waits.packetDelay = 5;
        d->setIntervals(waits);
    });
    QVERIFY(rig.identified());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    const QByteArray data = firmwareFileData(6145);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();

    O_OFirmwareUpdate page;
    QStringList lines;
    connect(&page, &O_OFirmwareUpdate::firmwareTextAppend, this, [&lines](const QString& l) { lines.append(l); });
    page.firmwareOpenFile(path);
    QCOMPARE(page.packets().size(), 3);

    // Without a driver nothing is sent.
    page.setDriver(nullptr);
    page.confirmed(Tr::instance()->ok);
    QVERIFY(lines.last().endsWith(Tr::instance()->notHaveDeviceCanUpgrade));
    page.confirmed(Tr::instance()->cancel);
    QCOMPARE(rig.sim.frameCount(PlcSim::Kind::FirmwarePacket), 0);

    page.setDriver(rig.driver);
    page.confirmed(Tr::instance()->ok);
    QTRY_VERIFY_WITH_TIMEOUT(rig.sim.firmwareFinished(), 8000);
    QTRY_COMPARE_WITH_TIMEOUT(page.currentPack, 3, 2000);
    QCOMPARE(rig.sim.firmwarePayloads().size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(rig.sim.firmwarePayloads().at(i), page.packets().at(i).mid(4, O_OFirmwareUpdate::PayloadSize));
    QTRY_VERIFY_WITH_TIMEOUT(lines.last().contains(Tr::instance()->updateSuccess), 2000);
}

void tst_O_ODevicePLCPlusTransfers::firmwarePageFollowsDocumentDriver()
{
    // The page loader puts the firmware page after the work row; it sends
    // to whichever driver the document makes current, also one made current
    // before the page, and to none once the document has none.
    O_OPLC* page = O_OPLC::instance();
    QVERIFY(page->firmwarePage);
    QCOMPARE(page->contentView->indexOf(page->workRow), 1);
    QCOMPARE(page->contentView->indexOf(page->firmwarePage), 2);
    auto* placed = page->firmwarePage->findChild<O_OFirmwareUpdate*>();
    QVERIFY(placed);

    PlcRig rig;
    QVERIFY(rig.open(PlcRig::Link::Serial));
    rig.run([](O_ODevicePLCPlus* d) {
        O_ODevicePLCPlus::Intervals waits = fastTransfers();
        waits.packetDelay = 5;
        d->setIntervals(waits);
    });
    QVERIFY(rig.identified());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(firmwareFileData(6145));
    file.close();

    O_OPLCDevice* doc = page->plcDevice;
    QSignalSpy changed(doc, &O_OPLCDevice::devicePLCPlusChanged);
    O_ODevicePLCPlus* driver = rig.driver;
    inWorker([doc, driver] {
        doc->setDevicePLCPlus(driver);
        doc->setDevicePLCPlus(driver);
    });
    QCOMPARE(changed.count(), 1);
    QCoreApplication::processEvents();

    QStringList lines;
    connect(placed, &O_OFirmwareUpdate::firmwareTextAppend, &rig.collector,
            [&lines](const QString& l) { lines.append(l); });
    placed->firmwareOpenFile(path);
    placed->confirmed(Tr::instance()->ok);
    QTRY_VERIFY_WITH_TIMEOUT(rig.sim.firmwareFinished(), 8000);
    QTRY_COMPARE_WITH_TIMEOUT(placed->currentPack, 3, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(queueEmpty(rig), 3000);
    const int sent = rig.sim.frameCount(PlcSim::Kind::FirmwarePacket);
    QCOMPARE(sent, 3);

    // A page made while the driver is current takes it at once.
    {
        O_OFirmwareUpdate late;
        // Its question to the document's thread is answered before this
        // call returns; the answer is then waiting here.
        inWorker([] {});
        QCoreApplication::processEvents();
        late.firmwareOpenFile(path);
        late.confirmed(Tr::instance()->ok);
        QVERIFY(rig.waitFrames(PlcSim::Kind::FirmwarePacket, 2 * sent, 8000));
        QTRY_VERIFY_WITH_TIMEOUT(queueEmpty(rig), 3000);
    }

    inWorker([doc] { doc->setDevicePLCPlus(nullptr); });
    QCOMPARE(changed.count(), 2);
    QCoreApplication::processEvents();
    placed->confirmed(Tr::instance()->ok);
    QVERIFY(lines.last().endsWith(Tr::instance()->notHaveDeviceCanUpgrade));
    placed->confirmed(Tr::instance()->cancel);
    QTest::qWait(100);
    QCOMPARE(rig.sim.frameCount(PlcSim::Kind::FirmwarePacket), 2 * sent);
}

QTEST_MAIN(tst_O_ODevicePLCPlusTransfers)
#include "tst_o_odeviceplcplustransfers.moc"
