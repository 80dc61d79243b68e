// The older PLC task device against the controller simulator: over a real
// pseudo-terminal at 115200 8N1 and over the older WiFi link on loopback TCP,
// and in this process where only the bytes given by hand matter. The program
// is the PLC page's, as the page holds it.

#include "LegacyPlcRig.h"
#include "PlcProgram.h"

#include "O_OPLCTableAll.h"
#include "O_OTcpSocket2.h"
#include "ProgressWait.h"
#include "ThreadFlush.h"

#include "O_OThread.h"

#include <QTest>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTimer>
#include <QVersionNumber>

namespace {

using Kind = PlcSim::Kind;

// The kinds of the frames the simulator took, one letter each: I image,
// F force run, M Modbus, others '?'; for the order of a download.
QString kinds(const PlcSim& sim)
{
    QString out;
    for (const PlcSim::Frame& frame : sim.frames()) {
        switch (frame.kind) {
        case Kind::TaskImage: out += QLatin1Char('I'); break;
        case Kind::MenuImage: out += QLatin1Char('U'); break;
        case Kind::ForceRun: out += QLatin1Char('F'); break;
        case Kind::Modbus: out += QLatin1Char('M'); break;
        case Kind::Information: break;
        default: out += QLatin1Char('?'); break;
        }
    }
    return out;
}

QList<int> imageTasks(const PlcSim& sim)
{
    QList<int> tasks;
    for (const PlcSim::Frame& frame : sim.frames(Kind::TaskImage))
        tasks << quint8(frame.bytes.at(15));
    return tasks;
}

bool identify(LegacyPlcRig& rig)
{
    QSignalSpy online(rig.device.get(), &O_ODeviceBase::deviceOnline);
    rig.device->doing(O_ODeviceBase::CheckDevice);
    return online.count() > 0 || online.wait(PlcRig::arrivalMs);
}

// Until `done` holds, for as long as the simulator keeps taking frames.
template<typename Done>
bool until(LegacyPlcRig& rig, Done done)
{
    return TestSupport::waitProgressing(done, [&rig] { return rig.sim.frames().size(); }, PlcRig::movingIdleMs);
}

} // namespace

class tst_O_ODevicePLCTask : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initPlcPage(); }
    void init() { QVERIFY(loadProgram()); }
    void identifiesOverPty();
    void singleRequestsOverPty_data();
    void singleRequestsOverPty();
    void downloadSequencing_data();
    void downloadSequencing();
    void downloadAllSkipsTheSystemTimeTask();
    void nonEmptyDownloadOfNothing();
    void downloadAndUploadRoundTrip();
    void wifiUploadPacing();
    void uploadOverPtyBeyond64KB();
    void menuDownloadOverPty();
    void downloadLeavesTheUserPage_data();
    void downloadLeavesTheUserPage();
    void unacknowledgedWriteIsSaid_data();
    void unacknowledgedWriteIsSaid();
    void wifiModuleDialledOverTcp();
    void forceRun_data();
    void forceRun();
    void userDataWrittenAndReadBack_data();
    void userDataWrittenAndReadBack();
    void firmwarePackets_data();
    void firmwarePackets();
    void userDataRefused_data();
    void userDataRefused();
    void stopMarkerInsideAnImageIsData();
};

void tst_O_ODevicePLCTask::identifiesOverPty()
{
    LegacyPlcRig rig;
    QVERIFY(rig.attachPty());
    rig.sim.setVersion(QStringLiteral("4.9"));
    QVERIFY(identify(rig));
    QCOMPARE(rig.device->version, QVersionNumber(4, 9));
    QCOMPARE(rig.device->taskType, 23);
    QVERIFY2(rig.lastLine().endsWith(QStringLiteral("PLC-20x12-4.9(PLC) ") + Tr::instance()->online),
             qPrintable(rig.lastLine()));
}

void tst_O_ODevicePLCTask::singleRequestsOverPty_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("line");

    using D = O_ODeviceBase;
    QTest::newRow("format") << int(D::PLCFormat) << int(Kind::Format) << QStringLiteral("PLC format completed");
    QTest::newRow("restart") << int(D::PLCRestart) << int(Kind::Restart) << QStringLiteral("PLC reboot completed");
    QTest::newRow("LCD off") << int(D::PLCScreenClose) << int(Kind::ScreenClose)
                             << QStringLiteral("Successfully turn off the LCD");
    QTest::newRow("LCD on") << int(D::PLCScreenOpen) << int(Kind::ScreenOpen)
                            << QStringLiteral("Successfully turn on the LCD");
    QTest::newRow("clock") << int(D::PLCCalibrationTime) << int(Kind::Clock)
                           << QStringLiteral("Success Calibration Time");
}

void tst_O_ODevicePLCTask::singleRequestsOverPty()
{
    QFETCH(int, code);
    QFETCH(int, kind);
    QFETCH(QString, line);

    LegacyPlcRig rig;
    QVERIFY(rig.attachPty());
    QVERIFY(rig.device->doing(code));
    WAIT_VERIFY_WITHIN(rig.lines().contains(line), PlcRig::arrivalMs);
    QCOMPARE(rig.sim.frameCount(Kind(kind)), 1);
    QVERIFY(!rig.sim.frames(Kind(kind)).first().refused);
}

void tst_O_ODevicePLCTask::downloadSequencing_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("oneTask");
    QTest::addColumn<QString>("order");

    // Before 5.3 the images go alone; from 5.3 the force run and the
    // annotations (version, page count, digest, one page) come before the
    // last image.
    for (const QString& link : {QStringLiteral("pty"), QStringLiteral("tcp")}) {
        QTest::addRow("%s, 5.2: images only", qPrintable(link)) << link << "5.2Y" << false << "III";
        QTest::addRow("%s, 5.5, several images", qPrintable(link)) << link << "5.5" << false << "IIFMMMMI";
        QTest::addRow("%s, 5.5, one image", qPrintable(link)) << link << "5.5" << true << "FMMMMI";
    }
}

void tst_O_ODevicePLCTask::downloadSequencing()
{
    QFETCH(QString, link);
    QFETCH(QString, version);
    QFETCH(bool, oneTask);
    QFETCH(QString, order);

    if (oneTask) {
        loadTable(5, {});
        loadTable(7, {});
    }
    LegacyPlcRig rig;
    QVERIFY(rig.attach(link));
    rig.sim.setVersion(version);
    QVERIFY(identify(rig));
    rig.sim.clearFrames();
    QSignalSpy downloading(rig.device.get(), &O_ODevicePLC_Task::downloadingChanged);
    QVERIFY(rig.device->doing(O_ODeviceBase::PLCDownloadNonEmpty));
    QVERIFY2(until(rig, [&] { return kinds(rig.sim).startsWith(order) && !rig.device->downloading; }),
             qPrintable(kinds(rig.sim)));
    // On WiFi the controller is told to run once the download is over.
    const QString after = kinds(rig.sim).mid(order.size());
    QVERIFY2(after.isEmpty() || (link == QLatin1String("tcp") && after == QLatin1String("F")), qPrintable(after));
    QCOMPARE(imageTasks(rig.sim), oneTask ? QList<int>{0} : QList<int>({0, 5, 7}));
    for (const PlcSim::Frame& frame : rig.sim.frames(Kind::TaskImage))
        QVERIFY(!frame.refused);
    QVERIFY(downloading.count() >= 2);
    QVERIFY(rig.lines().contains(QStringLiteral("Successful write Task:00")));
}

void tst_O_ODevicePLCTask::downloadAllSkipsTheSystemTimeTask()
{
    // Over the WiFi link: some 400 KB take 35 s on a 115200 line.
    LegacyPlcRig rig;
    QVERIFY(rig.attachTcp());
    rig.sim.setVersion(QStringLiteral("5.2Y"));
    QVERIFY(identify(rig));
    rig.sim.clearFrames();
    QVERIFY(rig.device->doing(O_ODeviceBase::PLCDownloadAll));
    QVERIFY(until(rig, [&] { return rig.lines().contains(QStringLiteral("Successful write Task:65")); }));
    const QList<int> tasks = imageTasks(rig.sim);
    QCOMPARE(tasks.size(), 65);
    QVERIFY(!tasks.contains(63));
    QCOMPARE(tasks.last(), 65);
    QVERIFY(!rig.device->downloading);
}

void tst_O_ODevicePLCTask::nonEmptyDownloadOfNothing()
{
    QVERIFY(openProgram(QStringLiteral("empty67.txt")));
    LegacyPlcRig rig;
    rig.attachSim();
    QSignalSpy downloading(rig.device.get(), &O_ODevicePLC_Task::downloadingChanged);
    rig.device->doing(O_ODeviceBase::PLCDownloadNonEmpty);
    QVERIFY(rig.written.isEmpty());
    QVERIFY(!rig.device->downloading);
    QCOMPARE(downloading.count(), 0);
    QCOMPARE(rig.lastLine(), QStringLiteral("No task holds commands: nothing was written"));
}

void tst_O_ODevicePLCTask::downloadAndUploadRoundTrip()
{
    const QStringList program = tableTexts(false);
    LegacyPlcRig rig;
    rig.attachSim();
    rig.sim.setVersion(QStringLiteral("5.2Y"));
    QVERIFY(identify(rig));
    QVERIFY(rig.device->doing(O_ODeviceBase::PLCDownloadNonEmpty));
    QVERIFY(until(rig, [&] { return rig.lines().contains(QStringLiteral("Successful write Task:07")); }));
    QCOMPARE(imageTasks(rig.sim), QList<int>({0, 5, 7}));

    // A blank program on the page; the upload brings the controller's back.
    QVERIFY(openProgram(QStringLiteral("empty67.txt")));
    QVERIFY(tableTexts(false) != program);
    QVERIFY(rig.device->doing(O_ODeviceBase::PLCUpload));
    // The last task image ends the upload request.
    QVERIFY2(TestSupport::waitProgressing([&rig] { return rig.group->sendersList.isEmpty(); },
                                          [&rig] { return rig.lines().size(); }, PlcRig::movingIdleMs),
             qPrintable(rig.lines().join(QLatin1Char('|'))));
    WAIT_COMPARE(tableTexts(false), program);
}

void tst_O_ODevicePLCTask::wifiUploadPacing()
{
    const QStringList program = tableTexts(false);
    LegacyPlcRig rig;
    QVERIFY(rig.attachTcp());
    rig.sim.setVersion(QStringLiteral("5.2Y"));
    QVERIFY(identify(rig));
    QVERIFY(rig.device->doing(O_ODeviceBase::PLCDownloadNonEmpty));
    QVERIFY(until(rig, [&] { return rig.lines().contains(QStringLiteral("Successful write Task:07")); }));
    // The force run that follows a WiFi download is over before the frames
    // are cleared: coming after, it would pass for the one that ends the
    // upload, and the checks below would read a stream just begun.
    QVERIFY(until(rig, [&] { return rig.sim.frameCount(Kind::ForceRun) > 0 && rig.group->sendersList.isEmpty(); }));
    QVERIFY(openProgram(QStringLiteral("empty67.txt")));

    // On WiFi every chunk waits for "OK", every image for "SOCKET_SEND";
    // a chunk cut short is asked for again with "ERR".
    rig.sim.setDropBlock(1);
    rig.sim.clearFrames();
    QVERIFY(rig.device->doing(O_ODeviceBase::PLCUpload));
    QVERIFY(TestSupport::waitProgressing(
        [&rig] { return rig.sim.frameCount(Kind::SocketSend) == 67 && rig.sim.frameCount(Kind::ForceRun) > 0; },
        [&rig] { return rig.sim.frames().size(); }, PlcRig::movingIdleMs));
    QCOMPARE(rig.sim.frameCount(Kind::WifiErr), 1);
    // One "SOCKET_SEND" per image: the menu and tasks 0 to 65.
    QCOMPARE(rig.sim.frameCount(Kind::SocketSend), 67);
    QVERIFY(rig.sim.frameCount(Kind::WifiOk) > 67 * 20);
    QCOMPARE(tableTexts(false), program);
}

void tst_O_ODevicePLCTask::uploadOverPtyBeyond64KB()
{
    const QStringList program = tableTexts(false);
    LegacyPlcRig rig;
    QVERIFY(rig.attachPty());
    rig.sim.setVersion(QStringLiteral("5.2Y"));
    QVERIFY(identify(rig));
    QVERIFY(rig.device->doing(O_ODeviceBase::PLCDownloadNonEmpty));
    QVERIFY(until(rig, [&] { return rig.lines().contains(QStringLiteral("Successful write Task:07")); }));
    QVERIFY(openProgram(QStringLiteral("empty67.txt")));

    // The menu and 66 task images in one stream, some 410 KB: far more than
    // the pty buffers between the controller and us hold.
    const qint64 before = rig.pty.bytesBtoA();
    QVERIFY(rig.device->doing(O_ODeviceBase::PLCUpload));
    QVERIFY2(TestSupport::waitProgressing([&rig] { return rig.group->sendersList.isEmpty(); },
                                          [&rig] { return rig.pty.bytesBtoA(); }, PlcRig::movingIdleMs),
             qPrintable(QStringLiteral("stalled after %1 bytes").arg(rig.pty.bytesBtoA() - before)));
    QVERIFY2(rig.pty.bytesBtoA() - before >= qint64(4018 + 66 * 6138),
             qPrintable(QString::number(rig.pty.bytesBtoA() - before)));
    WAIT_COMPARE(tableTexts(false), program);
}

void tst_O_ODevicePLCTask::menuDownloadOverPty()
{
    LegacyPlcRig rig;
    QVERIFY(rig.attachPty());
    rig.sim.setVersion(QStringLiteral("5.4Y"));
    QVERIFY(identify(rig));
    QVERIFY(showPage(O_OPLCTableAll::MenuPage));
    QVERIFY(rig.device->doing(O_ODeviceBase::PLCDownloadCurrent));
    QVERIFY2(until(rig, [&] { return rig.lines().contains(QStringLiteral("Succeeded in writing to the total menu")); }),
             qPrintable(rig.lines().join(QLatin1Char('|')) + QStringLiteral(" frames %1 buffered %2")
                                                                  .arg(rig.sim.frames().size())
                                                                  .arg(rig.pty.bytesAtoB())));
    const QList<PlcSim::Frame> menus = rig.sim.frames(Kind::MenuImage);
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus.at(0).bytes.size(), 5018);
    QVERIFY(showPage(0));
}

void tst_O_ODevicePLCTask::downloadLeavesTheUserPage_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("pty") << QStringLiteral("pty");
    QTest::newRow("tcp") << QStringLiteral("tcp");
}

// The download shows each task it wrote; the user who turns to the menu page
// as soon as the last one is acknowledged stays there, and Download Current
// writes the menu, not the last task.
void tst_O_ODevicePLCTask::downloadLeavesTheUserPage()
{
    QFETCH(QString, link);

    LegacyPlcRig rig;
    QVERIFY(rig.attach(link));
    rig.sim.setVersion(QStringLiteral("5.4Y"));
    QVERIFY(identify(rig));
    QVERIFY(showPage(0));
    O_OPLCTableAll* tables = O_OPLC::instance()->tableAll;
    // The user's switch comes right after the acknowledgement of the last
    // image is handled, before anything else this thread has queued.
    const QString last = QStringLiteral("Successful write Task:07");
    bool switched = false;
    QObject user;
    const auto turn = [&](const QString& line) {
        if (!switched && line.endsWith(last)) {
            switched = true;
            QTimer::singleShot(0, &user, [tables] { tables->setCurrentIndex(O_OPLCTableAll::MenuPage); });
        }
    };
    QObject::connect(app, &Application::popUpMsgBottom, &user, turn);
    QObject::connect(app, &Application::addMsgBottom, &user, turn);
    QVERIFY(rig.device->doing(O_ODeviceBase::PLCDownloadNonEmpty));
    QVERIFY(until(rig, [&] { return switched && !rig.device->downloading; }));
    // Whatever the download sent through the document's thread has come back.
    QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    QCOMPARE(tables->currentIndex(), int(O_OPLCTableAll::MenuPage));

    rig.sim.clearFrames();
    QVERIFY(rig.device->doing(O_ODeviceBase::PLCDownloadCurrent));
    QVERIFY(until(rig, [&] { return rig.lines().contains(QStringLiteral("Succeeded in writing to the total menu")); }));
    QCOMPARE(rig.sim.frameCount(Kind::MenuImage), 1);
    QCOMPARE(rig.sim.frameCount(Kind::TaskImage), 0);
    QVERIFY(showPage(0));
}

void tst_O_ODevicePLCTask::unacknowledgedWriteIsSaid_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("line");

    // The controller's answer held back past the request's time-out, as a
    // busy GUI thread held the simulator's back after "Writing TaskTotal
    // Menu": the write is said to have failed and nothing stays under way.
    const int menu = O_OPLCTableAll::MenuPage;
    const int current = O_ODeviceBase::PLCDownloadCurrent;
    const int all = O_ODeviceBase::PLCDownloadNonEmpty;
    for (const QString& link : {QStringLiteral("pty"), QStringLiteral("tcp")}) {
        QTest::addRow("%s, menu", qPrintable(link)) << link << current << menu << "Failed to write Task:Total Menu";
        QTest::addRow("%s, current task", qPrintable(link)) << link << current << 5 << "Failed to write Task:05";
        QTest::addRow("%s, one image of several", qPrintable(link)) << link << all << 0 << "Failed to write Task:00";
    }
}

void tst_O_ODevicePLCTask::unacknowledgedWriteIsSaid()
{
    QFETCH(QString, link);
    QFETCH(int, code);
    QFETCH(int, page);
    QFETCH(QString, line);

    constexpr int overtime = 80;
    LegacyPlcRig rig;
    QVERIFY(rig.attach(link));
    rig.sim.setVersion(QStringLiteral("5.2Y"));
    QVERIFY(identify(rig));
    QVERIFY(showPage(page));
    // The WiFi link has a group of its own.
    rig.device->priorityGroup->set_overtime(overtime);
    // Held 300 ms past the time-out, so that a timer coming late on a busy
    // machine still finds it unanswered.
    rig.sim.setReplyDelay(overtime + 300, 1);
    // Only the held-back answer is waited for this briefly: the images after
    // it have all the time a busy machine takes to answer.
    PriorityGroup* group = rig.device->priorityGroup;
    QObject::connect(group, &PriorityGroup::timeoutOccurred, &rig.collector,
                     [group] { group->set_overtime(PlcRig::arrivalMs); });
    QVERIFY(rig.device->doing(code));
    WAIT_VERIFY_WITHIN(rig.lines().contains(line), PlcRig::arrivalMs);
    // The images after it still go; then nothing is under way.
    WAIT_VERIFY_WITHIN(!rig.device->downloading && rig.device->priorityGroup->sendersList.isEmpty(),
                       PlcRig::arrivalMs);
    if (code == O_ODeviceBase::PLCDownloadNonEmpty)
        QVERIFY(rig.lines().contains(QStringLiteral("Successful write Task:07")));
    QVERIFY(showPage(0));
}

void tst_O_ODevicePLCTask::wifiModuleDialledOverTcp()
{
    // The older WiFi module waits on loopback; the older TCP link dials it.
    const QStringList program = tableTexts(false);
    LegacyPlcRig rig;
    const quint16 port = rig.sim.listenTcp();
    QVERIFY2(port, qPrintable(rig.sim.errorString()));
    O_OTcpClient2 link(nullptr, 100);
    rig.device->setWifi(&link);
    link.connectToHost(QStringLiteral("127.0.0.1"), port);
    WAIT_VERIFY(rig.sim.isTcpConnected());
    rig.sim.setVersion(QStringLiteral("5.2Y"));
    QVERIFY(identify(rig));
    QCOMPARE(rig.lastLine(), QStringLiteral("WiFi:PLC-20x12-5.2(PLC) ") + Tr::instance()->online);

    QVERIFY(rig.device->doing(O_ODeviceBase::PLCDownloadNonEmpty));
    QVERIFY(until(rig, [&] { return rig.lines().contains(QStringLiteral("Successful write Task:07")); }));
    QCOMPARE(imageTasks(rig.sim), QList<int>({0, 5, 7}));

    // The upload right after the download: the force run that follows a
    // WiFi download comes during the stream and must not restart it.
    QVERIFY(openProgram(QStringLiteral("empty67.txt")));
    rig.sim.clearFrames();
    QVERIFY(rig.device->doing(O_ODeviceBase::PLCUpload));
    // Bounded by images taken: a stream begun again keeps frames coming.
    QVERIFY2(TestSupport::waitProgressing([&rig] { return rig.sim.frameCount(Kind::SocketSend) == 67; },
                                          [&rig] { return rig.sim.frameCount(Kind::SocketSend); },
                                          PlcRig::movingIdleMs),
             qPrintable(QStringLiteral("%1 images, %2 upload requests, %3 ERR")
                            .arg(rig.sim.frameCount(Kind::SocketSend))
                            .arg(rig.sim.frameCount(Kind::Upload))
                            .arg(rig.sim.frameCount(Kind::WifiErr))));
    QCOMPARE(rig.sim.frameCount(Kind::Upload), 1);
    QVERIFY(rig.sim.frameCount(Kind::WifiOk) > 67 * 20);
    WAIT_COMPARE(tableTexts(false), program);

    QVERIFY(rig.device->doing(O_ODeviceBase::PLCFormat));
    WAIT_COMPARE(rig.sim.formatCount(), 1);
    WAIT_VERIFY(rig.lines().contains(QStringLiteral("PLC format completed")));
}

void tst_O_ODevicePLCTask::forceRun_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("written");
    QTest::addColumn<bool>("shipped");
    for (const QString& link : {QStringLiteral("pty"), QStringLiteral("tcp")}) {
        QTest::addRow("%s, answered: written once, ended by the answer", qPrintable(link))
            << link << QByteArray("OK") << 1 << false;
        QTest::addRow("%s, unanswered: repeated once, then passed over", qPrintable(link))
            << link << QByteArray() << 2 << false;
    }
    // The waits the program ships with: the repeat at +1200 ms and the pass
    // at +1500 ms, measured where the driver writes.
    QTest::newRow("pty, unanswered, shipped waits") << QStringLiteral("pty") << QByteArray() << 2 << true;
}

void tst_O_ODevicePLCTask::forceRun()
{
    QFETCH(QString, link);
    QFETCH(QByteArray, answer);
    QFETCH(int, written);
    QFETCH(bool, shipped);

    LegacyPlcRig rig;
    QVERIFY(rig.attach(link));
    // WiFi wires the repeat with its link; a serial point device is wired
    // here as a search wires the one it found.
    if (link == QLatin1String("pty"))
        rig.device->conncectPriorityGroup();
    O_ODevicePLC::Intervals waits = shipped ? O_ODevicePLC::Intervals() : legacyIntervals();
    if (!shipped) {
        // Timers come late on a busy machine, never early, and in the order
        // they are due: apart by a little, the repeat still comes first.
        waits.forceRunRepeat = 60;
        waits.forceRunPass = 150;
    }
    if (!answer.isEmpty()) {
        // The answer ends the force run before the repeat, however long the
        // controller takes on a busy machine: the repeat waits longer than
        // any answer does, and nobody waits for it.
        waits.forceRunRepeat = 2 * PlcRig::arrivalMs;
        waits.forceRunPass = 3 * PlcRig::arrivalMs;
    }
    rig.device->setIntervals(waits);
    rig.sim.setForceRunReply(answer);
    // The intervals are measured where the driver writes: a frame may take
    // longer to reach the controller than the one after it.
    QElapsedTimer clock;
    clock.start();
    QList<QPair<qint64, QByteArray>> writes;
    QObject::connect(rig.device->priorityGroup, &PriorityGroup::write, &rig.collector,
                     [&writes, &clock](const QByteArray& bytes) { writes.append({clock.elapsed(), bytes}); });
    rig.device->doing(O_ODeviceBase::PLCForceRun);
    // A request behind it goes once the force run is over.
    rig.device->doing(O_ODeviceBase::PLCFormat);
    WAIT_COMPARE_WITHIN(rig.sim.frameCount(Kind::Format), 1, waits.forceRunPass + PlcRig::arrivalMs);
    QCOMPARE(rig.sim.frameCount(Kind::ForceRun), written);
    const QList<PlcSim::Frame> runs = rig.sim.frames(Kind::ForceRun);
    if (written == 2) {
        // The repeat no sooner than its own interval, the next request no
        // sooner than the pass and after the repeat; the answer of neither
        // reaches the format's reply. Timers come late on a busy machine,
        // never early: the lower bounds and the order are the driver's.
        QList<qint64> at;
        for (const auto& write : qAsConst(writes)) {
            if (write.second == runs.first().bytes || at.size() == 2) {
                at.append(write.first);
                if (at.size() == 3)
                    break;
            }
        }
        QCOMPARE(at.size(), 3);
        const qint64 repeat = at.at(1) - at.at(0);
        const qint64 pass = at.at(2) - at.at(0);
        const QString times = QStringLiteral("repeat %1, pass %2").arg(repeat).arg(pass);
        QVERIFY2(repeat >= waits.forceRunRepeat - 20, qPrintable(times));
        QVERIFY2(pass >= waits.forceRunPass - 20 && pass >= repeat, qPrintable(times));
    }
    WAIT_VERIFY_WITHIN(rig.lines().contains(QStringLiteral("PLC format completed")), PlcRig::arrivalMs);
    QCOMPARE(rig.sim.formatCount(), 1);
}

void tst_O_ODevicePLCTask::userDataWrittenAndReadBack_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("pty") << QStringLiteral("pty");
    QTest::newRow("tcp") << QStringLiteral("tcp");
}

void tst_O_ODevicePLCTask::userDataWrittenAndReadBack()
{
    QFETCH(QString, link);
    LegacyPlcRig rig;
    QVERIFY(rig.attach(link));
    rig.sim.setVersion(QStringLiteral("5.5"));
    QVERIFY(identify(rig));
    rig.device->doing(O_ODeviceBase::SetMyData);
    QVERIFY(until(rig, [&] { return rig.sim.frameCount(Kind::Modbus) >= 4 && rig.group->sendersList.isEmpty(); }));
    const int pages = rig.sim.holdingRegister(1002);
    QCOMPARE(rig.sim.holdingRegister(1001), quint16(1));
    QVERIFY(pages >= 1);
    QCOMPARE(rig.sim.userDataPages().size(), pages);

    // Read back: the version, the count, the digest and every page in turn;
    // then the upload follows.
    rig.sim.clearFrames();
    rig.device->doing(O_ODeviceBase::GetMyDataVersion);
    QVERIFY(until(rig, [&] { return rig.sim.frameCount(Kind::Upload) == 1; }));
    QCOMPARE(rig.device->userDataPages, quint16(pages));
    QCOMPARE(rig.device->userDataDigest.size(), 16);
    QCOMPARE(rig.sim.frameCount(Kind::Modbus), 3 + pages);
    const QJsonObject notes = rig.device->userDataDocument.object();
    QVERIFY2(QJsonDocument(notes).toJson().contains("first note"), QJsonDocument(notes).toJson().constData());
}

void tst_O_ODevicePLCTask::firmwarePackets_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("refusedStatus");
    QTest::addColumn<int>("taken");
    for (const QString& link : {QStringLiteral("pty"), QStringLiteral("tcp")}) {
        QTest::addRow("%s, three packets, then upload finish", qPrintable(link)) << link << 0 << 3;
        QTest::addRow("%s, ERR1 on the first: the rest not sent", qPrintable(link)) << link << 1 << 0;
        QTest::addRow("%s, ERR2 on the first: the rest not sent", qPrintable(link)) << link << 2 << 0;
    }
}

void tst_O_ODevicePLCTask::firmwarePackets()
{
    QFETCH(QString, link);
    QFETCH(int, refusedStatus);
    QFETCH(int, taken);

    LegacyPlcRig rig;
    QVERIFY(rig.attach(link));
    QSignalSpy shown(rig.device.get(), &O_ODevicePLC::firmwareShowMessage);
    // Packets as the firmware page cuts them: EE EE 00 n, 6144 bytes, check.
    QList<QByteArray> packets;
    for (int n = 1; n <= 3; ++n) {
        const QByteArray packet = QByteArray::fromHex("EEEE00") + char(n) + QByteArray(6144, char(0x40 + n));
        packets << packet + PlcSim::plcCheck(packet);
    }
    if (refusedStatus)
        rig.sim.setForcedStatus(quint8(refusedStatus), 1);
    rig.device->firmwareUpdate(packets);

    const Tr* t = Tr::instance();
    const QString ordinal = t->isTr ? QStringLiteral("The") : QStringLiteral("第");
    const QString last = refusedStatus ? t->stop + t->send
                                       : t->updateSuccess + QLatin1Char(',') + t->please + t->restart + " PLC";
    QVERIFY(TestSupport::waitProgressing(
        [&] { return !shown.isEmpty() && shown.last().at(0).toString() == last; },
        [&] { return rig.sim.frames().size(); }, PlcRig::movingIdleMs));
    QCOMPARE(rig.sim.firmwarePayloads().size(), taken);
    for (int n = 0; n < taken; ++n)
        QCOMPARE(rig.sim.firmwarePayloads().at(n), packets.at(n).mid(4, 6144));
    QCOMPARE(rig.sim.firmwareFinished(), taken == 3);
    QCOMPARE(rig.device->currentPack, taken);
    if (refusedStatus) {
        QCOMPARE(shown.first().at(0).toString(),
                 ordinal + "1" + t->package + " " + (refusedStatus == 1 ? t->checkCodeError : t->overtime));
        QVERIFY(rig.group->sendersList.isEmpty());
        QCOMPARE(rig.sim.frameCount(Kind::FirmwarePacket), 1);
    }
}

void tst_O_ODevicePLCTask::userDataRefused_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QByteArray>("digest");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("line");

    const QByteArray digest(16, 'd');
    QTest::newRow("240 bytes + CR LF: two pages") << QByteArray(240, 'a') << digest << 5 << QString();
    QTest::newRow("241 bytes + CR LF: the odd last page padded") << QByteArray(241, 'a') << digest << 5
                                                                  << QString();
    QTest::newRow("3838 + CR LF: sixteen pages") << QByteArray(3838, 'a') << digest << 19 << QString();
    QTest::newRow("3839 + CR LF: too long, said") << QByteArray(3839, 'a') << digest << 0
                                                  << "The program annotations are too long to be kept in the controller";
    QTest::newRow("empty, said") << QByteArray() << digest << 0
                                 << "No program annotations to keep in the controller";
    QTest::newRow("no digest, said") << QByteArray(10, 'a') << QByteArray() << 0
                                     << "The program annotations have no digest and are not kept in the controller";
}

void tst_O_ODevicePLCTask::userDataRefused()
{
    QFETCH(QByteArray, block);
    QFETCH(QByteArray, digest);
    QFETCH(int, requests);
    QFETCH(QString, line);

    LegacyPlcRig rig;
    const QList<Senders*> senders = rig.device->userDataWrite(block, digest);
    QCOMPARE(senders.size(), requests);
    for (const Senders* sender : senders) {
        // Function 10 frames: the byte count is even, every page at 1128.
        const QByteArray& frame = sender->data;
        if (quint8(frame.at(1)) == 0x10)
            QCOMPARE(quint8(frame.at(6)) % 2, 0);
        if (sender->name == O_ODeviceBase::SetMyData)
            QCOMPARE((quint8(frame.at(2)) << 8) | quint8(frame.at(3)), 1128);
    }
    if (block.size() == 241) {
        // Two registers, four bytes: "a", CR LF and the pad byte.
        const QByteArray& last = senders.last()->data;
        QCOMPARE(last.mid(4, 3), QByteArray::fromHex("000204"));
        QCOMPARE(last.mid(7, 4), QByteArray("a\r\n\0", 4));
    }
    qDeleteAll(senders);
    if (line.isEmpty())
        QVERIFY(rig.messages.isEmpty());
    else
        QCOMPARE(rig.lastLine(), line);
}

void tst_O_ODevicePLCTask::stopMarkerInsideAnImageIsData()
{
    LegacyPlcRig rig;
    rig.device->doing(O_ODeviceBase::PLCUpload);
    QByteArray image = QByteArray::fromHex("E1DA") + QByteArray(12, '\0') + QByteArray::fromHex("0000");
    image += QByteArray::fromHex("F77701F7"); // image data that looks like the stop
    image += QByteArray(6138 - image.size(), '\0');
    rig.reply(image.left(5000));
    QVERIFY(!rig.lines().contains(QStringLiteral("Stop Upload")));
    QCOMPARE(rig.device->buffer.size(), 5000);
    rig.reply(image.mid(5000));
    QCOMPARE(rig.device->buffer.size(), 0);
    // Between images the marker does stop the upload.
    rig.reply(QByteArray::fromHex("F77701F7"));
    QVERIFY(rig.lines().contains(QStringLiteral("Stop Upload")));
    QVERIFY(rig.group->sendersList.isEmpty());
}

QTEST_MAIN(tst_O_ODevicePLCTask)
#include "tst_o_odeviceplctask.moc"
