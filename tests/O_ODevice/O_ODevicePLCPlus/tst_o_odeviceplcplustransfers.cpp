// Programs written to the controller simulator and read back, over the
// pseudo-terminal and over WiFi-direct TCP, at the firmware versions whose
// sequences differ; and the transfers that break half-way. (The cloud links
// have their own executable.)

#include "PlcProgram.h"
#include "WaitLimit.h"

#include "O_OFirmwareUpdate.h"
#include "O_OPLCSwitchTask.h"
#include "O_OStackLayoutView.h"
#include <QtQuick/private/qquicklistview_p.h>

#include "O_OCommandTableModel.h"
#include "O_OTaskMenu.h"
#include "Tr.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

namespace {
// The blob written to the controller when task 0's one command carries this
// note: the document's compressed annotations and CR LF.
QByteArray blobWithNote(const QString& note)
{
    loadTable(0, {{"Delay==M01", note}});
    O_OPLCDevice* doc = O_OPLC::instance()->plcDevice;
    const QString combined = O_OPLCDevice::combineAllAnnotation(O_OPLC::instance()->tableAll->tables);
    return inWorker([doc, combined] {
        doc->setAnnotations(combined);
        return doc->dataToMap() + QByteArray("\r\n");
    });
}

int pagesOf(const QByteArray& blob)
{
    return (blob.size() + 239) / 240;
}

// A note (letters and digits, which hardly compress) whose blob fills
// exactly `pages` pages of 240 bytes with an odd or even length.
QString noteForPages(int pages, bool odd)
{
    static QString letters;
    if (letters.isEmpty()) {
        QRandomGenerator random(22);
        const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        for (int i = 0; i < 8000; ++i)
            letters += alphabet.at(int(random.bounded(alphabet.size())));
    }
    int low = 1;
    int high = letters.size();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (pagesOf(blobWithNote(letters.left(middle))) < pages)
            low = middle + 1;
        else
            high = middle;
    }
    for (int length = low; length < low + 200; ++length) {
        const QByteArray blob = blobWithNote(letters.left(length));
        if (pagesOf(blob) == pages && (blob.size() % 2 == 1) == odd)
            return letters.left(length);
    }
    return QString();
}

} // namespace

class tst_O_ODevicePLCPlusTransfers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void fullTaskKeeps179Commands();
    void brokenDownloadKeepsOldImage();
    void identificationWaitsForWholeImage();
    void downloadOrder_data();
    void downloadOrder();
    void downloadingState_data();
    void downloadingState();
    void slowLineDownload();
    void stalledUploadEnds();
    void wifiResendReplacesBrokenBlock();
    void taskControl();
    void transfersSelectEachTask_data();
    void transfersSelectEachTask();
    void uploadEndsOnFirstFilledTask();
    void userDataPages_data();
    void userDataPages();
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
    QTest::addColumn<bool>("againAll");
    QTest::addColumn<FirstDownload>("first");

    for (PlcRig::Link link : {PlcRig::Link::Serial, PlcRig::Link::Tcp}) {
        const bool serial = link == PlcRig::Link::Serial;
        const char* via = serial ? "pty" : "wifi";
        // The whole program once per link; once, every task is written
        // again and compared.
        QTest::addRow("%s, 5.2: no annotation store", via) << link << "5.2" << false << serial << FirstDownload::All;
        QTest::addRow("%s, 5.5: annotations written and read first", via)
                << link << "5.5" << true << false << FirstDownload::NonEmpty;
        QTest::addRow("%s, 5.7: annotations read after the menu", via)
                << link << "5.7" << true << false << FirstDownload::NonEmpty;
    }
}

void tst_O_ODevicePLCPlusTransfers::roundTrip()
{
    QFETCH(PlcRig::Link, link);
    QFETCH(QString, version);
    QFETCH(bool, notesBack);
    QFETCH(bool, againAll);
    QFETCH(FirstDownload, first);
    ::roundTrip(link, -1, version, notesBack, againAll, first);
}

void tst_O_ODevicePLCPlusTransfers::fullTaskKeeps179Commands()
{
    // The controller holds task 5 with all 180 slots used. Read back, the
    // table keeps 179 commands and its End row and says why; written again,
    // those 179 commands reach the controller and the last slot is free; a
    // second read keeps them without a word.
    QVERIFY(openProgram(QStringLiteral("empty67.txt")));
    QVERIFY(showPage(5));
    // Byte 14 says the task runs at power-up; byte 15 alone names it.
    QByteArray seeded = QByteArray::fromHex("EDDA") + QByteArray(12, '\0') + char(1) + char(5);
    for (int i = 0; i < 180; ++i)
        seeded += QByteArray::fromHex("0002000100") + char(i % 100) + QByteArray(28, '\0');
    seeded += PlcSim::plcCheck(seeded);
    QCOMPARE(seeded.size(), 6138);

    PlcRig rig;
    QVERIFY(rig.open(PlcRig::Link::Serial));
    rig.run([](O_ODevicePLCPlus* d) { d->setIntervals(fastTransfers()); });
    QVERIFY(rig.identified());
    rig.sim.setImage(5, seeded);
    const QString limit = QStringLiteral("Task5:Cannot Exceed 180 Line");
    O_OTaskTableModel* table = O_OPLC::instance()->tableAll->tables.value(5);
    rig.doing(O_ODevice::PLCUploadOne);
    QVERIFY(rig.waitMessage(limit, 5000));
    QCOMPARE(table->rowCount(), 180);
    QCOMPARE(table->data(table->index(178, 1)).toString(), QStringLiteral("Delay==M78"));
    QCOMPARE(table->data(table->index(179, 0)).toString(),
             O_OCommandTableModel::attributeTypeEnumToCommand(O_OCommandTableModel::End));

    rig.messages.clear();
    rig.doing(O_ODevice::PLCDownloadCurrent);
    QVERIFY(rig.waitMessage(QStringLiteral("Successful write Task:05"), 5000));
    const QByteArray written = rig.sim.image(5);
    QCOMPARE(written.size(), 6138);
    QCOMPARE(written.mid(16, 34 * 179), seeded.mid(16, 34 * 179));
    QCOMPARE(written.mid(16 + 34 * 179, 34), QByteArray(34, '\0'));

    const QStringList before = tableTexts(false);
    rig.doing(O_ODevice::PLCUploadOne);
    QVERIFY(rig.waitMessage(QStringLiteral("Successful get the Task:05"), 5000));
    QVERIFY(drained(rig));
    QCOMPARE(tableTexts(false), before);
    QVERIFY2(!rig.hasMessage(limit), qPrintable(rig.messages.join(QLatin1Char('\n'))));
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

    // The acknowledgement lost: said as a failure, never as written. Only
    // this image waits less for it, so that the test does not sit out the
    // controller's 4 s.
    rig.run([](O_ODevicePLCPlus* d) {
        O_ODevicePLCPlus::Intervals waits = fastTransfers();
        waits.imageAck = 120;
        waits.imageWrite = 120;
        d->setIntervals(waits);
    });
    rig.sim.setSilent(1);
    rig.doing(O_ODevice::PLCDownloadCurrent);
    QVERIFY(rig.waitMessage(QStringLiteral("Failed to write Task:05"), 8000));
    QVERIFY(!rig.hasMessage(QStringLiteral("Successful write Task:05")));
    rig.run([](O_ODevicePLCPlus* d) { d->setIntervals(fastTransfers()); });

    startPending(rig, O_ODevice::PLCDownloadCurrent);
    QVERIFY(rig.waitMessage(QStringLiteral("Successful write Task:05"), 5000));
    QVERIFY(rig.sim.image(5) != old);
    QCOMPARE(rig.sim.image(5).size(), 6138);
}

void tst_O_ODevicePLCPlusTransfers::identificationWaitsForWholeImage()
{
    // On WiFi an image goes in chunks. An identification asked for while
    // they are queued (the Detect button, the one after a binding) goes
    // before the waiting requests, but not between the chunks: the
    // controller would read it as image data and refuse the image.
    QVERIFY(loadProgram());
    QVERIFY(showPage(5));
    PlcRig rig;
    QVERIFY(rig.open(PlcRig::Link::Tcp));
    rig.run([](O_ODevicePLCPlus* d) {
        O_ODevicePLCPlus::Intervals waits = fastTransfers();
        // Time enough to ask while the chunks wait.
        waits.chunkTimeout = 200;
        d->setIntervals(waits);
    });
    QVERIFY(rig.identified());
    const int informations = rig.sim.frameCount(PlcSim::Kind::Information);
    rig.messages.clear();
    rig.doing(O_ODevice::PLCDownloadCurrent);
    const bool asked = TestSupport::waitFor([&rig] {
        return rig.read<bool>([](O_ODevicePLCPlus* d) {
            int chunks = 0;
            for (O_OSender* sender : qAsConst(d->comAdminPlus->queue()))
                chunks += sender->device == d && sender->name == O_ODevice::PLCDownloadCurrent;
            if (chunks < 3)
                return false;
            d->doing(O_ODevice::GetInformation);
            return true;
        });
    }, 5000);
    QVERIFY(asked);
    QVERIFY2(rig.waitMessage(QStringLiteral("Successful write Task:05"), 8000),
             qPrintable(rig.messages.join(QLatin1Char('\n'))));
    WAIT_COMPARE_WITHIN(rig.sim.frameCount(PlcSim::Kind::Information), informations + 1, 5000);
    const QList<PlcSim::Frame> images = rig.sim.frames(PlcSim::Kind::TaskImage);
    QCOMPARE(images.size(), 1);
    QVERIFY(!images.first().refused);
    QCOMPARE(rig.sim.image(5).size(), 6138);
    QVERIFY(rig.sim.frames(PlcSim::Kind::Information).last().atMs >= images.first().atMs);
}

void tst_O_ODevicePLCPlusTransfers::downloadOrder_data()
{
    // T a task image, F the force run, M the user-data write (its frames as
    // one), in the order the controller takes them; three tasks hold
    // commands.
    QTest::addColumn<PlcRig::Link>("link");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("order");

    for (PlcRig::Link link : {PlcRig::Link::Serial, PlcRig::Link::Tcp}) {
        const char* via = link == PlcRig::Link::Serial ? "pty" : "wifi";
        QTest::addRow("%s, 5.2: images only", via) << link << "5.2" << "TTT";
        // On WiFi the last image goes in chunks: both go before it, whole.
        QTest::addRow("%s, 5.5: force run and user data before the last image", via) << link << "5.5" << "TTFMT";
        QTest::addRow("%s, 5.6: user data after the images", via) << link << "5.6" << "TTTM";
        QTest::addRow("%s, 5.7: images only", via) << link << "5.7" << "TTT";
    }
}

void tst_O_ODevicePLCPlusTransfers::downloadOrder()
{
    QFETCH(PlcRig::Link, link);
    QFETCH(QString, version);
    QFETCH(QString, order);

    QVERIFY(loadProgram());
    PlcRig rig;
    rig.sim.setVersion(version);
    QVERIFY(rig.open(link));
    rig.run([](O_ODevicePLCPlus* d) { d->setIntervals(fastTransfers()); });
    QVERIFY(rig.identified());
    rig.sim.clearFrames();
    startPending(rig, O_ODevice::PLCDownloadNonEmpty);
    QVERIFY(rig.waitMoving([&rig] { return rig.hasMessage(QStringLiteral("Successful write Task:07")); }));
    QVERIFY(drained(rig));
    QString seen;
    for (const PlcSim::Frame& frame : rig.sim.frames()) {
        QVERIFY2(!frame.refused, "the controller refused a frame");
        const QChar letter = frame.kind == PlcSim::Kind::TaskImage ? QLatin1Char('T')
                : frame.kind == PlcSim::Kind::ForceRun            ? QLatin1Char('F')
                : frame.kind == PlcSim::Kind::Modbus              ? QLatin1Char('M')
                                                                  : QChar();
        if (!letter.isNull() && !(letter == QLatin1Char('M') && seen.endsWith(letter)))
            seen += letter;
    }
    // What follows the download (the force run of network links) is not its
    // order.
    QCOMPARE(seen.left(order.size()), order);
    QCOMPARE(rig.sim.frameCount(PlcSim::Kind::TaskImage), 3);
}

void tst_O_ODevicePLCPlusTransfers::downloadingState_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("said");

    QTest::newRow("nothing to write: never downloading") << "nothing" << "Successful write Task:00";
    // A table the encoder refuses stops the whole download before anything
    // is queued, the tables before it too.
    QTest::newRow("a faulty row in task 5: nothing sent") << "faulty row" << "Successful write Task:00";
    QTest::newRow("last image unanswered: said, downloading ends") << "last silent" << "Failed to write Task:07";
    QTest::newRow("the link goes mid-download: said at once, downloading ends")
            << "link lost" << "the link to the controller was lost";
}

void tst_O_ODevicePLCPlusTransfers::downloadingState()
{
    QFETCH(QString, fault);
    QFETCH(QString, said);

    const bool nothingSent = fault == QLatin1String("nothing") || fault == QLatin1String("faulty row");
    if (fault == QLatin1String("nothing"))
        QVERIFY(openProgram(QStringLiteral("empty67.txt")));
    else
        QVERIFY(loadProgram());
    if (fault == QLatin1String("faulty row"))
        loadTable(5, {{"Delay==M02", ""}, {"Delay", ""}});
    QVERIFY(showPage(0));
    PlcRig rig;
    QVERIFY(rig.open(PlcRig::Link::Tcp));
    rig.run([fault](O_ODevicePLCPlus* d) {
        O_ODevicePLCPlus::Intervals waits = fastTransfers();
        // The unanswered last chunk is waited for this long instead of the
        // controller's 3 s; the answered ones come well within it.
        if (fault == QLatin1String("last silent"))
            waits.imageAck = 400;
        d->setIntervals(waits);
    });
    QVERIFY(rig.identified());
    TestSupport::ThreadSpy changed(rig.driver, &O_ODevicePLCPlus::downloadingChanged);
    const auto downloading = [&rig] { return rig.read<bool>([](O_ODevicePLCPlus* d) { return d->downloading; }); };
    int images = 0;
    connect(&rig.sim, &PlcSim::frameReceived, &rig.collector, [&](PlcSim::Kind kind) {
        if (kind != PlcSim::Kind::TaskImage)
            return;
        ++images;
        if (fault == QLatin1String("last silent") && images == 3)
            rig.sim.setSilent(1);
        if (fault == QLatin1String("link lost") && images == 1)
            QTimer::singleShot(0, &rig.sim, [&rig] { rig.sim.close(); });
    });

    if (nothingSent) {
        // The shown task's download is asked after it and goes the same
        // way, so when it is acknowledged the first download has been seen.
        rig.doing(O_ODevice::PLCDownloadNonEmpty);
        rig.doing(O_ODevice::PLCDownloadCurrent);
        QVERIFY(rig.waitMessage(said, 5000));
        QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(images, 1);
        if (fault == QLatin1String("faulty row"))
            QVERIFY(rig.hasMessage(QStringLiteral("Task05 Uninitialized command<Delay>")));
        return;
    }
    rig.doing(fault == QLatin1String("link lost") ? O_ODevice::PLCDownloadAll : O_ODevice::PLCDownloadNonEmpty);
    WAIT_VERIFY_WITHIN(changed.count() >= 1, 5000);
    if (fault == QLatin1String("link lost")) {
        // At once, naming the task it stopped at (the first image, or the
        // second when the first was answered before the link went); no
        // time-out comes first.
        QVERIFY2(TestSupport::waitFor([&] { return !rig.messages.filter(said).isEmpty(); }, 2000),
                 qPrintable(rig.messages.join(QLatin1Char('\n'))));
        const QString line = rig.messages.filter(said).first();
        QVERIFY2(line.contains(QStringLiteral("Download stopped at Task:00: "))
                         || line.contains(QStringLiteral("Download stopped at Task:01: ")),
                 qPrintable(line));
        QVERIFY(rig.messages.filter(QStringLiteral("Failed to write Task")).isEmpty());
        QVERIFY(rig.messages.filter(QStringLiteral("Download finished")).isEmpty());
    } else if (!said.isEmpty()) {
        QVERIFY(rig.waitMessage(said, 8000));
    }
    WAIT_VERIFY_WITHIN(!downloading(), 8000);
    // The change was emitted before the state read above; its record may
    // still be on its way to this thread.
    QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    QCOMPARE(changed.count(), 2);
    QVERIFY(!rig.hasMessage(QStringLiteral("Successful write Task:07")));
}

void tst_O_ODevicePLCPlusTransfers::slowLineDownload()
{
    // At 38400 baud an image takes 1.6 s on the wire, more than the
    // acknowledgement's wait at 115200 (shortened here from 4000 to 1400
    // ms): the wait grows with the line.
    QVERIFY(loadProgram());
    QVERIFY(showPage(5));
    PlcRig rig;
    QVERIFY(rig.open(PlcRig::Link::Serial));
    QVERIFY(rig.identified());
    rig.run([](O_ODevicePLCPlus* d) {
        O_ODevicePLCPlus::Intervals waits = d->intervals();
        waits.imageAck = 1400;
        waits.imageWrite = 1400;
        d->setIntervals(waits);
    });
    QVERIFY(rig.sim.setBaudRate(38400));
    QVERIFY(inWorker([&rig] { return rig.port->setBaudRate(38400); }));
    rig.pty.setPacing(true);
    rig.messages.clear();
    rig.doing(O_ODevice::PLCDownloadCurrent);
    QVERIFY2(rig.waitMessage(QStringLiteral("Successful write Task:05"), 15000),
             qPrintable(rig.messages.join(QLatin1Char('\n'))));
    QVERIFY(!rig.hasMessage(QStringLiteral("Failed to write Task:05")));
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
    rig.run([](O_ODevicePLCPlus* d) {
        O_ODevicePLCPlus::Intervals waits = fastTransfers();
        // The silence that ends the stalled stream; a pause of a busy
        // machine ending the other early says the same line.
        waits.forceRunWatchdog = 150;
        d->setIntervals(waits);
    });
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
    rig.run([](O_ODevicePLCPlus* d) {
        O_ODevicePLCPlus::Intervals waits = fastTransfers();
        // The broken block is waited out before "ERR": a block slowed by a
        // busy machine is asked again too, and still replaced whole.
        waits.uploadBlock = 100;
        d->setIntervals(waits);
    });
    QVERIFY(rig.identified());
    startPending(rig, O_ODevice::PLCDownloadCurrent);
    QVERIFY(rig.waitMessage(QStringLiteral("Successful write Task:00"), 5000));
    const QStringList written = tableTexts(false).filter(QRegularExpression(QStringLiteral("^0/")));
    QVERIFY(openProgram(QStringLiteral("empty67.txt")));
    rig.sim.setDropBlock(1);
    rig.doing(O_ODevice::PLCUploadOne);
    QVERIFY(rig.waitFrames(PlcSim::Kind::WifiErr, 1, 3000));
    WAIT_COMPARE_WITHIN(tableTexts(false).filter(QRegularExpression(QStringLiteral("^0/"))), written, 5000);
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
    WAIT_COMPARE_WITHIN(rig.sim.holdingRegister(107), quint16(1), TestSupport::hangLimitMs);
    QCOMPARE(rig.sim.frames(PlcSim::Kind::Modbus).at(1).bytes, PlcSim::crc16(QByteArray::fromHex("010600A40000")).prepend(QByteArray::fromHex("010600A40000")));
    rig.sim.setHoldingRegister(164, 1);
    TestSupport::ThreadSpy flags(rig.driver, &O_ODevicePLCPlus::taskDefaultChanged);
    rig.doing(O_ODevice::GetTaskControl);
    WAIT_COMPARE_WITHIN(flags.count(), 1, TestSupport::hangLimitMs);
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
    // At its end the upload goes back to the first task it filled; the
    // simulator's tasks are all empty, so that is task 0.
    menuThenTasks << 0;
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
    const bool ended = rig.waitMoving([&] { return seen.size() >= selected.size() && queueEmpty(rig); });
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

void tst_O_ODevicePLCPlusTransfers::uploadEndsOnFirstFilledTask()
{
    // Tasks 5 and 7 hold commands. Download NonEmpty closes with one line
    // that counts them; the upload then leaves the view on task 5, not on
    // the empty last task it read.
    QVERIFY(openProgram(QStringLiteral("empty67.txt")));
    loadTable(5, {{"Delay==M02", ""}});
    loadTable(7, {{"Delay==M03", ""}, {"Delay==M04", ""}});
    QVERIFY(showPage(0));
    O_OPLC* page = O_OPLC::instance();
    O_OPLCSwitchTask* switcher = page->switchTask;
    QVERIFY(switcher);
    PlcRig rig;
    QVERIFY(rig.open(PlcRig::Link::Serial));
    rig.run([](O_ODevicePLCPlus* d) { d->setIntervals(fastTransfers()); });
    QVERIFY(rig.identified());
    rig.doing(O_ODevice::PLCDownloadNonEmpty);
    const QString closing = QStringLiteral("Download finished: 2 tasks. The settings menu is not part of Download "
                                           "NonEmpty: Download Current on the \"Total Menu\" page writes it.");
    QVERIFY2(rig.waitMessage(closing, 10000), qPrintable(rig.messages.join(QLatin1Char('\n'))));
    WAIT_VERIFY_WITHIN(queueEmpty(rig), 5000);

    QVERIFY(openProgram(QStringLiteral("empty67.txt")));
    switcher->setCurrentIndex(0);
    rig.doing(O_ODevice::PLCUpload);
    O_OTaskTableModel* seven = page->tableAll->tables.value(7);
    QVERIFY(TestSupport::waitFor([&] { return queueEmpty(rig) && seven->numberedRowCount == 3; }, 30000));
    // It closes with one line, as the download did.
    QVERIFY2(rig.waitMessage(QStringLiteral("Upload finished: 66 tasks"), 5000),
             qPrintable(rig.messages.join(QLatin1Char('\n'))));
    QCOMPARE(rig.messages.filter(QStringLiteral("Upload finished")).size(), 1);
    WAIT_COMPARE_WITHIN(switcher->currentIndex(), 5, TestSupport::hangLimitMs);
    WAIT_COMPARE_WITHIN(page->tableAll->currentIndex(), 5, TestSupport::hangLimitMs);
}

void tst_O_ODevicePLCPlusTransfers::userDataPages_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("odd");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("said");

    const QString tooLong = QStringLiteral("The program annotations are too long to be kept in the controller");
    const QString unreadable = QStringLiteral("The program annotations read from the controller cannot be read");
    QTest::newRow("1 page, odd tail padded") << 1 << true << QString() << QString();
    QTest::newRow("2 pages, even") << 2 << false << QString() << QString();
    QTest::newRow("2 pages, odd tail padded") << 2 << true << QString() << QString();
    QTest::newRow("16 pages, the most the block holds") << 16 << false << QString() << QString();
    QTest::newRow("17 pages: not written, said") << 17 << false << QString() << tooLong;
    // Our writer escapes the notation's marks; a block written otherwise,
    // with a bare ":" in a note, cannot be read.
    QTest::newRow("a block with a bare colon: said") << 1 << false << "{ANT:{0:{0:time: 12}}}" << unreadable;
    // Seeded as these bytes (hex), not compressed: blocks that do not decompress.
    QTest::newRow("a plain block, no length word: said")
        << 1 << false << "hex:" + QString::fromLatin1(QByteArray("{ANT:{0:{0:lost}}}").toHex()) << unreadable;
    QTest::newRow("a length word, then no zlib stream: said")
        << 1 << false << "hex:00000020" + QString::fromLatin1(QByteArray("not a zlib stream").toHex())
        << unreadable;
}

void tst_O_ODevicePLCPlusTransfers::userDataPages()
{
    // Firmware 5.7: the notes are written to the user-data block page by
    // page at register 1128 and read back the same way into the tables.
    QFETCH(int, pages);
    QFETCH(bool, odd);
    QFETCH(QString, note);
    QFETCH(QString, said);

    QVERIFY(openProgram(QStringLiteral("empty67.txt")));
    PlcRig rig;
    const bool seeded = !note.isEmpty();
    if (seeded) {
        // Put in the controller as a block of its own.
        rig.sim.setHoldingRegister(1002, 1);
        const QString hex = QStringLiteral("hex:");
        const QByteArray block = note.startsWith(hex) ? QByteArray::fromHex(note.mid(hex.size()).toLatin1())
                                                      : qCompress(note.toUtf8(), 9);
        rig.sim.setUserDataPages({block + QByteArray("\r\n")});
        loadTable(0, {{"Delay==M01", QString()}});
    } else {
        note = noteForPages(pages, odd);
    }
    QVERIFY2(!note.isEmpty(), "no note fills that many pages");
    const QByteArray blob = seeded ? rig.sim.userDataPages().first() : blobWithNote(note);
    QCOMPARE(pagesOf(blob), pages);

    QVERIFY(rig.open(PlcRig::Link::Serial));
    QVERIFY(rig.identified());
    if (!seeded)
        rig.doing(O_ODevice::SetMyData);
    rig.doing(O_ODevice::PLCRestart);
    QVERIFY(rig.waitFrames(PlcSim::Kind::Restart, 1, 5000));
    const QList<QByteArray>& written = rig.sim.userDataPages();
    if (pages > 16) {
        QVERIFY(rig.waitMessage(said));
        QVERIFY(written.isEmpty());
        QCOMPARE(rig.sim.frameCount(PlcSim::Kind::Modbus), 0);
        return;
    }
    QCOMPARE(written.size(), pages);
    QByteArray carried;
    for (const QByteArray& page : written)
        carried += page;
    // Whole registers: an odd blob gets one byte of padding, nothing is cut.
    if (!seeded)
        QCOMPARE(carried.size(), blob.size() + (blob.size() % 2));
    QCOMPARE(carried.left(blob.size()), blob);

    // The notes gone from the table, then read back from the controller; a
    // block that cannot be read leaves the note the program holds.
    const QString held = said.isEmpty() ? QString() : QStringLiteral("held note");
    loadTable(0, {{"Delay==M01", held}});
    O_OTaskTableModel* table = O_OPLC::instance()->tableAll->tables.value(0);
    rig.sim.clearFrames();
    rig.doing(O_ODevice::GetMyDataVersion);
    const QByteArray pageRead = QByteArray::fromHex("0103046800") + char(120);
    const auto pagesRead = [&rig, &pageRead] {
        int n = 0;
        for (const PlcSim::Frame& frame : rig.sim.frames(PlcSim::Kind::Modbus))
            n += frame.bytes.startsWith(pageRead) ? 1 : 0;
        return n;
    };
    WAIT_COMPARE_WITHIN(pagesRead(), pages, 5000);
    QVERIFY(drained(rig));
    if (said.isEmpty()) {
        WAIT_COMPARE_WITHIN(table->data(table->index(0, 2)).toString(), note, TestSupport::hangLimitMs);
    } else {
        QVERIFY(rig.waitMessage(said));
        QCOMPARE(table->data(table->index(0, 2)).toString(), held);
    }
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
    // Packet 1's answer comes after its time-out, while packet 2 waits: it
    // acknowledges neither packet 2 nor itself twice.
    QTest::newRow("late OK of a timed-out packet") << 3 << "late" << 3 << true << done;
}

void tst_O_ODevicePLCPlusTransfers::firmwarePackets()
{
    QFETCH(int, packets);
    QFETCH(QString, fault);
    QFETCH(int, taken);
    QFETCH(bool, finished);
    QFETCH(QString, lastLine);

    PlcRig rig;
    O_ODevicePLCPlus::Intervals waits = fastTransfers();
    // Where every packet goes unanswered only the resends' count is the
    // point: their time-outs are waited out sooner.
    waits.packetTimeout = fault == QLatin1String("silent") ? 60 : 150;
    openForFirmware(rig, waits);
    if (QTest::currentTestFailed())
        return;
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
    else if (fault == QLatin1String("late"))
        rig.sim.setReplyDelay(200, 2);
    rig.run([list](O_ODevicePLCPlus* d) { d->firmwareUpdate(list); });
    WAIT_VERIFY_WITHIN(!lines.isEmpty() && lines.last() == lastLine, 8000);
    QVERIFY(drained(rig));
    QCOMPARE(rig.sim.firmwareFinished(), finished);
    QCOMPARE(rig.read<int>([](O_ODevicePLCPlus* d) { return d->currentPack; }), taken);
    if (fault == QLatin1String("silent"))
        QCOMPARE(rig.sim.frameCount(PlcSim::Kind::FirmwarePacket), 1 + O_ODevicePLCPlus::maxPacketResends);
    // Each packet is said to be taken once, by its own number.
    const Tr* w = Tr::instance();
    for (int n = 1; n <= taken; ++n) {
        const QString line = w->successSend + QStringLiteral(" The") + QString::number(n) + w->package;
        QVERIFY2(lines.count(line) == 1, qPrintable(line + QStringLiteral(" in\n") + lines.join(QLatin1Char('\n'))));
    }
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
    const QByteArray data = firmwareFileData(size);
    const QString path = writeFirmwareFile(dir, data);
    QVERIFY(!path.isEmpty());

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
    openForFirmware(rig, fastTransfers());
    if (QTest::currentTestFailed())
        return;
    QTemporaryDir dir;
    const QString path = writeFirmwareFile(dir, firmwareFileData(6145));
    QVERIFY(!path.isEmpty());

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
    checkFirmwareTaken(rig.sim, page.packets());
    if (QTest::currentTestFailed())
        return;
    WAIT_COMPARE_WITHIN(page.currentPack, 3, TestSupport::hangLimitMs);
    WAIT_VERIFY_WITHIN(lines.last().contains(Tr::instance()->updateSuccess), TestSupport::hangLimitMs);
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
    openForFirmware(rig, fastTransfers());
    if (QTest::currentTestFailed())
        return;
    QTemporaryDir dir;
    const QString path = writeFirmwareFile(dir, firmwareFileData(6145));
    QVERIFY(!path.isEmpty());

    O_OPLCDevice* doc = page->plcDevice;
    TestSupport::ThreadSpy changed(doc, &O_OPLCDevice::devicePLCPlusChanged);
    O_ODevicePLCPlus* driver = rig.driver;
    inWorker([doc, driver] {
        doc->setDevicePLCPlus(driver);
        doc->setDevicePLCPlus(driver);
    });
    QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    QCOMPARE(changed.count(), 1);
    QCoreApplication::processEvents();

    QStringList lines;
    connect(placed, &O_OFirmwareUpdate::firmwareTextAppend, &rig.collector,
            [&lines](const QString& l) { lines.append(l); });
    placed->firmwareOpenFile(path);
    placed->confirmed(Tr::instance()->ok);
    checkFirmwareTaken(rig.sim, placed->packets());
    if (QTest::currentTestFailed())
        return;
    WAIT_COMPARE_WITHIN(placed->currentPack, 3, TestSupport::hangLimitMs);
    QVERIFY(drained(rig));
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
        QVERIFY(rig.waitFramesMoving(PlcSim::Kind::FirmwarePacket, 2 * sent));
        QVERIFY(drained(rig));
    }

    inWorker([doc] { doc->setDevicePLCPlus(nullptr); });
    QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    QCOMPARE(changed.count(), 2);
    QCoreApplication::processEvents();
    placed->confirmed(Tr::instance()->ok);
    QVERIFY(lines.last().endsWith(Tr::instance()->notHaveDeviceCanUpgrade));
    placed->confirmed(Tr::instance()->cancel);
    // Nothing was queued: a packet would reach the controller once the link
    // has sent what it holds (on a busy machine another request may still
    // be in flight at this point, so the queue itself is not the measure).
    for (int round = 0; round < 2; ++round)
        QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    QVERIFY(drained(rig));
    QCOMPARE(rig.sim.frameCount(PlcSim::Kind::FirmwarePacket), 2 * sent);
}

QTEST_MAIN(tst_O_ODevicePLCPlusTransfers)
#include "tst_o_odeviceplcplustransfers.moc"
