// The PLC-Plus driver against the controller simulator, over a real
// pseudo-terminal and over the socket our TCP server accepts: the frames it
// writes, identification and the firmware gates, the replies it recognises
// and what they lead to.

#include "PlcRig.h"
#include "WaitLimit.h"

#include "O_OPLCToolBar.h"
#include "O_OTaskTableModel.h"
#include "O_OSender.h"
#include "TestSupport.h"
#include "Tr.h"

#include <QSignalSpy>
#include <QThread>
#include <QVersionNumber>

namespace {

// Takes the place of pw in a frame sent without a password. Both are twelve bytes (six digits
// twice in pw), so a frame has the same length either way.
const QByteArray zeros12(12, '\0');

// Ends the expected frames that begin with F8, F9 or EF; those beginning with FA or 01 go through
// crcd(). Both helpers use the simulator's own arithmetic, so only the complete literals in
// construction() pin check bytes independently of it.
QByteArray checked(const QByteArray& bytes)
{
    return bytes + PlcSim::plcCheck(bytes);
}

QByteArray crcd(const QByteArray& bytes)
{
    return bytes + PlcSim::crc16(bytes);
}

// QByteArray::fromHex() skips characters that are not hex digits, so a mistyped digit shortens the
// expected frame instead of raising an error.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// The passwords "123456" and "654321": one byte per digit.
const QByteArray pw = PlcSim::passwordArea(QStringLiteral("123456"), QStringLiteral("654321"));

} // namespace

// Each test except construction() builds its own PlcRig, so simulator and driver start fresh. The
// page behind O_OPLC::instance() is shared by all of them, and a test that changes it has to
// reckon with what earlier ones left. The driver works in a thread of its own, which is why its
// fields are read through rig.read() rather than directly.
class tst_O_ODevicePLCPlus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void construction();
    // Qt Test pairs a function with its rows by name: frames() runs once for each row of
    // frames_data(). Rename the two together, or the QFETCH calls find no data.
    void frames_data();
    void frames();
    void queuePositions_data();
    void queuePositions();
    void identification_data();
    void identification();
    void linkLabels_data();
    void linkLabels();
    void pendingUpload_data();
    void pendingUpload();
    void recognisers_data();
    void recognisers();
    void results_data();
    void results();
    void debugState();
    void monitorReachesTables();
    void userDataWrite_data();
    void userDataWrite();
};

// Runs once, before the tests. A failed QVERIFY here keeps Qt Test from running any of them, so
// none meets a page that is only half built.
void tst_O_ODevicePLCPlus::initTestCase()
{
    initPlcPage();
    QVERIFY(app);
    QVERIFY(O_OPLC::instance()->password);
}

void tst_O_ODevicePLCPlus::construction()
{
    // The defaults of the waits, once; every other test shortens them.
    const O_ODevicePLCPlus::Intervals defaults;
    QCOMPARE(defaults.identifyDelay, 100);
    QCOMPARE(defaults.identifyAnswer, 3000);
    QCOMPARE(defaults.forceRunWatchdog, 10000);
    QCOMPARE(defaults.forceRunDelay, 2000);
    QCOMPARE(defaults.forceRunRepeat, 1200);
    QCOMPARE(defaults.forceRunPass, 1500);
    QCOMPARE(defaults.upgradeClose, 500);
    QCOMPARE(defaults.chunkTimeout, 50);
    QCOMPARE(defaults.chunkDelay, 1);
    QCOMPARE(defaults.afterUserData, 300);
    QCOMPARE(defaults.commandAnswer, 3000);
    QCOMPARE(defaults.userDataDelay, 30);

    O_ODevicePLCPlus driver;
    // The index in this list is the task number and returns as the fourth byte of the request:
    // entry 5 carries 05, entry 0 carries 00. monitorReachesTables() reads the same byte to tell
    // which task is polled.
    QCOMPARE(driver.runningTimeSenders.size(), 65);
    const O_OSender* five = driver.runningTimeSenders.at(5);
    QCOMPARE(five->data, crcd(hex("FA03A0050008")));
    QCOMPARE(five->timeout, 2000);
    QCOMPARE(five->intervalTime, 30);
    // Compared as int so that a mismatch prints both numbers; QCOMPARE has no text for an enum it
    // does not know.
    QCOMPARE(int(five->finished), int(O_OSender::OnlyRemove));
    // Written out with its check bytes, without crcd(), so a mistake shared by driver and helper
    // would still show here.
    QCOMPARE(driver.runningTimeSenders.at(0)->data, hex("FA03A00000087387"));
    // value() gives a null pointer for a code that has no prebuilt sender, so the pointer is
    // verified before it is used.
    const O_OSender* monitor = driver.prebuiltSenders.value(O_ODevice::PLCMonitorPointer);
    QVERIFY(monitor);
    QCOMPARE(monitor->data, hex("FA03C7380014ECF7"));
    QCOMPARE(monitor->timeout, 2500);
    QCOMPARE(driver.forceRunWatchdog->interval(), 10000);
    QVERIFY(!driver.forceRunWatchdog->isActive());
    // What a driver holds before any controller has answered. The 3.2 matters later:
    // identification keeps it when the received version has no point.
    QCOMPARE(driver.deviceInfo.version, QVersionNumber(3, 2));
    QCOMPARE(driver.taskType, 67);
    // The screen counts as on from the start, so in results() a successful "LCD on" changes
    // nothing and emits no signal.
    QVERIFY(driver.screenIsOpened);
}

// Crosses every request with both links and with and without a password: 14 requests, 2 links and
// 2 password states make 56 rows.
void tst_O_ODevicePLCPlus::frames_data()
{
    QTest::addColumn<PlcRig::Link>("link");
    QTest::addColumn<bool>("withPassword");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("frame");

    // plain is the frame expected without a password, locked the one expected once it is set. They
    // are equal for requests that do not carry it.
    struct Row {
        const char* name;
        int code;
        QByteArray plain;
        QByteArray locked;
    };
    // The password field follows the first two bytes in the F8, F9 and EF frames, but the first
    // four in the FA06 frames. Bytes after the field pick the target: 0305 steps task 3 back, FF05
    // all tasks. The 3 comes from the page that frames() shows, not from the request code.
    const QList<Row> rows = {
            {"format", O_ODevice::PLCFormat, checked(hex("F888") + zeros12), checked(hex("F888") + pw)},
            {"restart", O_ODevice::PLCRestart, checked(hex("F9A0") + zeros12), checked(hex("F9A0") + pw)},
            {"LCD on", O_ODevice::PLCScreenOpen, crcd(hex("FA060088") + zeros12), crcd(hex("FA060088") + pw)},
            {"LCD off", O_ODevice::PLCScreenClose, crcd(hex("FA060033") + zeros12), crcd(hex("FA060033") + pw)},
            {"upload", O_ODevice::PLCUpload, checked(hex("EFA3") + zeros12), checked(hex("EFA3") + pw)},
            {"upload of task 3", O_ODevice::PLCUploadOne, checked(hex("EFD3") + zeros12 + hex("0003")),
             checked(hex("EFD3") + pw + hex("0003"))},
            {"debug run, never a password", O_ODevice::PLCDebugRun, checked(hex("EFC3") + zeros12),
             checked(hex("EFC3") + zeros12)},
            {"back step, task 3", O_ODevice::PLCBackStep, checked(hex("EFA5") + zeros12 + hex("0305")),
             checked(hex("EFA5") + zeros12 + hex("0305"))},
            {"back step, all tasks", O_ODevice::PLCBackStepAll, checked(hex("EFA5") + zeros12 + hex("FF05")),
             checked(hex("EFA5") + zeros12 + hex("FF05"))},
            {"quicken, task 3", O_ODevice::PLCQuicken, checked(hex("EFA5") + zeros12 + hex("0303")),
             checked(hex("EFA5") + zeros12 + hex("0303"))},
            {"debug stop", O_ODevice::PLCDebugStop, checked(hex("EFA5") + zeros12 + hex("FF04")),
             checked(hex("EFA5") + zeros12 + hex("FF04"))},
            {"force run", O_ODevice::PLCForceRun, QByteArray("MCOM_RUN"), QByteArray("MCOM_RUN")},
            {"check device asks the information", O_ODevice::CheckDevice, QByteArray("get information"),
             QByteArray("get information")},
            {"task enable registers", O_ODevice::GetTaskControl, crcd(hex("010300640041")),
             crcd(hex("010300640041"))},
    };
    for (PlcRig::Link link : {PlcRig::Link::Serial, PlcRig::Link::Tcp}) {
        const char* via = link == PlcRig::Link::Serial ? "pty" : "tcp";
        for (const Row& row : rows) {
            QTest::addRow("%s, %s", row.name, via) << link << false << row.code << row.plain;
            QTest::addRow("%s, %s, password", row.name, via) << link << true << row.code << row.locked;
        }
    }
}

// Sends one request on a freshly identified link and compares the first frame that reaches the
// simulator, byte for byte.
void tst_O_ODevicePLCPlus::frames()
{
    QFETCH(PlcRig::Link, link);
    QFETCH(bool, withPassword);
    QFETCH(int, code);
    QFETCH(QByteArray, frame);

    // Requests for a single task take its number from the page shown, so page 3 has to be up
    // before the request is made.
    QVERIFY(showPage(3));
    PlcRig rig;
    QVERIFY(rig.open(link));
    QVERIFY(rig.identified());
    // Both ends need the same password: the simulator to check it, the driver to put it into its
    // frames. With only the first set, the simulator would refuse the frame.
    if (withPassword) {
        rig.sim.setPassword(pw);
        QVERIFY(rig.read<bool>([](O_ODevicePLCPlus* d) {
            return d->textToPassword(QStringLiteral("123456"), QStringLiteral("654321"));
        }));
    }
    // Drops the frames of the identification, so that first() below is the answer to this row's
    // code. The "check device" row depends on it, since its expected text is the very request that
    // identification sends.
    rig.sim.clearFrames();
    // Only the request matters here, not the images an upload brings.
    rig.sim.setStallAfter(0);
    rig.doing(code);
    WAIT_VERIFY_WITHIN(!rig.sim.frames().isEmpty(), TestSupport::hangLimitMs);
    const PlcSim::Frame got = rig.sim.frames().first();
    // Compared as spaced hex so that a failure shows readable bytes.
    QCOMPARE(got.bytes.toHex(' '), frame.toHex(' '));
    QVERIFY2(!got.refused, "the simulator refused the frame's check code or password");
}

// The rows stand on either side of a version gate: from 5.6 on, a force run overtakes requests
// that are still waiting, but not the one already sent.
void tst_O_ODevicePLCPlus::queuePositions_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("ahead");

    QTest::newRow("5.5: force run behind the waiting request") << "5.5" << false;
    QTest::newRow("5.6: force run right behind the one in flight") << "5.6" << true;
}

// Expected order for 5.5: restart, format, force run. For 5.6: restart, force run, format. Only
// the second frame needs checking, because the restart is known to be first and the total is
// three.
void tst_O_ODevicePLCPlus::queuePositions()
{
    QFETCH(QString, version);
    QFETCH(bool, ahead);

    PlcRig rig;
    rig.sim.setVersion(version);
    QVERIFY(rig.open(PlcRig::Link::Serial));
    QVERIFY(rig.identified());
    rig.sim.clearFrames();
    // The restart goes out and is answered late; format waits, then the
    // force run arrives.
    rig.sim.setReplyDelay(200, 1);
    rig.doing(O_ODevice::PLCRestart);
    // The restart must have reached the simulator before the other two are queued. Otherwise it
    // might still be waiting itself, and the test would not show what happens behind a request in
    // flight.
    QVERIFY(rig.waitFrames(PlcSim::Kind::Restart, 1));
    rig.doing(O_ODevice::PLCFormat);
    rig.doing(O_ODevice::PLCForceRun);
    QVERIFY(rig.waitFrames(PlcSim::Kind::Format, 1, 3000));
    QVERIFY(rig.waitFrames(PlcSim::Kind::ForceRun, 1, 3000));
    const QList<PlcSim::Frame> frames = rig.sim.frames();
    QCOMPARE(frames.size(), 3);
    QCOMPARE(frames.at(1).kind, ahead ? PlcSim::Kind::ForceRun : PlcSim::Kind::Format);
}

// Received model and version on the left, what the driver makes of them on the right. The stored
// text loses a trailing Y but keeps a third part, while the number has two parts: "5.7.2" stays as
// text and becomes 5.7 as a number.
void tst_O_ODevicePLCPlus::identification_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("modelStored");
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<QString>("versionText");
    QTest::addColumn<QVersionNumber>("versionNumber");
    QTest::addColumn<int>("taskType");

    QTest::newRow("5.4Y") << "PLC" << "5.4Y" << "PLC" << 1 << "5.4" << QVersionNumber(5, 4) << 67;
    QTest::newRow("4.8Y: Y means 67") << "PLC" << "4.8Y" << "PLC" << 1 << "4.8" << QVersionNumber(4, 8) << 67;
    // Without the Y the same 4.8 means 23 tasks, whereas 5.0 gives 67 without any Y.
    QTest::newRow("4.8: 23 tasks") << "PLC" << "4.8" << "PLC" << 1 << "4.8" << QVersionNumber(4, 8) << 23;
    QTest::newRow("5.0") << "PLC" << "5.0" << "PLC" << 1 << "5.0" << QVersionNumber(5, 0) << 67;
    QTest::newRow("5.7.2") << "PLC" << "5.7.2" << "PLC" << 1 << "5.7.2" << QVersionNumber(5, 7) << 67;
    // The text is stored, but the number stays at the 3.2 of a new driver. The task type still
    // changes, from the initial 67 to 23.
    QTest::newRow("5: no point, number kept") << "PLC" << "5" << "PLC" << 1 << "5" << QVersionNumber(3, 2) << 23;
    // A lower-case "plc" is stored in capitals and gives device type 1; the next model is kept as
    // received and gives type 0.
    QTest::newRow("model plc") << "plc" << "5.7" << "PLC" << 1 << "5.7" << QVersionNumber(5, 7) << 67;
    QTest::newRow("model PLC-16 as received") << "PLC-16" << "5.7" << "PLC-16" << 0 << "5.7"
                                              << QVersionNumber(5, 7) << 67;
}

void tst_O_ODevicePLCPlus::identification()
{
    QFETCH(QString, model);
    QFETCH(QString, version);
    QFETCH(QString, modelStored);
    QFETCH(int, deviceType);
    QFETCH(QString, versionText);
    QFETCH(QVersionNumber, versionNumber);
    QFETCH(int, taskType);

    PlcRig rig;
    rig.sim.setModel(model);
    rig.sim.setVersion(version);
    // Twelve bytes, expected back as 24 hex digits in capitals.
    rig.sim.setIdentifier(hex("0A1B2C3D4E5F60718293A4B5"));
    QVERIFY(rig.open(PlcRig::Link::Serial));
    QVERIFY(rig.identified());
    // Only the address is taken here. Each later read follows it inside rig.read(), so the fields
    // are not touched from the test's thread, and the address holds only as long as the rig's
    // driver does.
    const O_ODeviceInfo* info = rig.read<const O_ODeviceInfo*>([](O_ODevicePLCPlus* d) { return &d->deviceInfo; });
    QCOMPARE(rig.read<QString>([info](O_ODevicePLCPlus*) { return info->model; }), modelStored);
    QCOMPARE(rig.read<int>([info](O_ODevicePLCPlus*) { return int(info->deviceType); }), deviceType);
    QCOMPARE(rig.read<QString>([info](O_ODevicePLCPlus*) { return info->versionText; }), versionText);
    QCOMPARE(rig.read<QVersionNumber>([info](O_ODevicePLCPlus*) { return info->version; }), versionNumber);
    QCOMPARE(rig.read<QString>([info](O_ODevicePLCPlus*) { return info->uniqueId; }),
             QStringLiteral("0A1B2C3D4E5F60718293A4B5"));
    QCOMPARE(rig.read<int>([](O_ODevicePLCPlus* d) { return d->taskType; }), taskType);
}

void tst_O_ODevicePLCPlus::linkLabels_data()
{
    QTest::addColumn<PlcRig::Link>("link");
    QTest::newRow("serial port") << PlcRig::Link::Serial;
    QTest::newRow("WiFi direct") << PlcRig::Link::Tcp;
}

void tst_O_ODevicePLCPlus::linkLabels()
{
    QFETCH(PlcRig::Link, link);
    PlcRig rig;
    QVERIFY(rig.open(link));
    QVERIFY(rig.identified());
    // The serial label carries the pseudo-terminal's name, which is known only once it is open, so
    // it is asked of the transport. The cast fits the serial link alone; the TCP label is a fixed
    // text.
    const QString label = link == PlcRig::Link::Serial
            ? QLatin1Char('[') + rig.read<QString>([](O_ODevicePLCPlus* d) {
                  return qobject_cast<QSerialPort*>(d->comAdminPlus->transport)->portName();
              }) + QStringLiteral("]:")
            : QLatin1Char('[') + Tr::instance()->wifiDirect + QStringLiteral("]:");
    // The rig sets neither model nor version here, so this text rests on the simulator's defaults.
    // On failure all messages received are printed.
    QVERIFY2(rig.waitMessage(label + QStringLiteral("PLC-20x12-5.7(PLC) ") + Tr::instance()->online),
             qPrintable(rig.messages.join(QLatin1Char('\n'))));
}

// kinds lists the expected frames in order. readAt is the index of the Modbus frame whose bytes
// are compared as well, or -1 when the row has none: for 5.5 it is 2, after the information and
// the force run.
void tst_O_ODevicePLCPlus::pendingUpload_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<int>("readAt");

    using K = PlcSim::Kind;
    QTest::newRow("5.2: upload at once") << "5.2" << QList<int>{int(K::Information), int(K::Upload)} << -1;
    // Below 5.7 the read of the annotation block comes first; the upload
    // follows when it is done.
    QTest::newRow("5.5: force run, the user-data read, then the upload")
            << "5.5"
            << QList<int>{int(K::Information), int(K::ForceRun), int(K::Modbus), int(K::Modbus), int(K::Modbus),
                          int(K::Upload)}
            << 2;
    QTest::newRow("5.6: the user-data read, then the upload")
            << "5.6"
            << QList<int>{int(K::Information), int(K::Modbus), int(K::Modbus), int(K::Modbus), int(K::Upload)} << 1;
    QTest::newRow("5.7: upload at once") << "5.7" << QList<int>{int(K::Information), int(K::Upload)} << -1;
}

void tst_O_ODevicePLCPlus::pendingUpload()
{
    QFETCH(QString, version);
    QFETCH(QList<int>, kinds);
    QFETCH(int, readAt);

    PlcRig rig;
    rig.sim.setVersion(version);
    // The upload is only requested; its images would add nothing to the order under test.
    rig.sim.setStallAfter(0);
    QVERIFY(rig.open(PlcRig::Link::Serial));
    QVERIFY(rig.identified());
    rig.sim.clearFrames();
    // As the tool bar asks it, from this (the GUI) thread: the driver takes
    // the call into its own.
    QVERIFY(rig.driver->thread() != QThread::currentThread());
    // The rig is identified already, yet each expected list starts with Information: the call
    // identifies anew, remembers the code and carries it out afterwards.
    rig.driver->runAfterIdentification(O_ODevice::PLCUpload);
    WAIT_COMPARE_WITHIN(rig.sim.frames().size(), kinds.size(), TestSupport::hangLimitMs);
    QList<int> got;
    for (const PlcSim::Frame& frame : rig.sim.frames())
        got.append(int(frame.kind));
    // The kinds are compared as a whole list, so a frame in the wrong place fails just as a
    // missing one does.
    QCOMPARE(got, kinds);
    // A Modbus read of two registers from 0x03E8, which is 1000, the same address where
    // userDataWrite() finds its header.
    if (readAt >= 0)
        QCOMPARE(rig.sim.frames().at(readAt).bytes, crcd(hex("010303E80002")));
    // Back to -1, meaning nothing is pending. A code left here could be carried out again after a
    // later identification.
    QCOMPARE(rig.read<int>([](O_ODevicePLCPlus* d) { return d->nextTodo; }), -1);
}

// split gives the sizes of the pieces a reply arrives in, noise the bytes sent ahead of it. An
// empty message means that the driver must stay silent. The pieces add up to the whole reply:
// 1+1+1+1 for format, 2+3 for the LCD, 3+1 for restart.
void tst_O_ODevicePLCPlus::recognisers_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QList<int>>("split");
    QTest::addColumn<QByteArray>("noise");
    QTest::addColumn<int>("shortBy");
    QTest::addColumn<QString>("message");

    const QString formatted = QStringLiteral("PLC format completed");
    QTest::newRow("format reply whole") << int(O_ODevice::PLCFormat) << QList<int>{} << QByteArray() << 0
                                        << formatted;
    QTest::newRow("format reply byte by byte")
            << int(O_ODevice::PLCFormat) << QList<int>{1, 1, 1, 1} << QByteArray() << 0 << formatted;
    QTest::newRow("format reply after noise")
            << int(O_ODevice::PLCFormat) << QList<int>{} << hex("0012F8") << 0 << formatted;
    QTest::newRow("format reply cut short: nothing")
            << int(O_ODevice::PLCFormat) << QList<int>{} << QByteArray() << 1 << QString();
    QTest::newRow("LCD reply in two pieces")
            << int(O_ODevice::PLCScreenOpen) << QList<int>{2, 3} << QByteArray() << 0
            << QStringLiteral("Successfully turn on the LCD");
    QTest::newRow("LCD reply after noise")
            << int(O_ODevice::PLCScreenClose) << QList<int>{} << hex("9911") << 0
            << QStringLiteral("Successfully turn off the LCD");
    QTest::newRow("restart reply split 3+1")
            << int(O_ODevice::PLCRestart) << QList<int>{3, 1} << QByteArray() << 0
            << QStringLiteral("PLC reboot completed");
}

void tst_O_ODevicePLCPlus::recognisers()
{
    QFETCH(int, code);
    QFETCH(QList<int>, split);
    QFETCH(QByteArray, noise);
    QFETCH(int, shortBy);
    QFETCH(QString, message);

    PlcRig rig;
    QVERIFY(rig.open(PlcRig::Link::Serial));
    QVERIFY(rig.identified());
    if (!split.isEmpty())
        rig.sim.setSplit(split, 30, 1);
    if (!noise.isEmpty())
        rig.sim.setNoise(noise, 1);
    // shortBy serves as a switch only; its value is not passed on. Another cut length would need
    // the call below changed too.
    if (shortBy) {
        rig.sim.setShortReply(3, 1);
        // The rest of the reply never comes: the time-out is not what is
        // looked at, only that nothing is made of the part (a loopback
        // round trip, well within it).
        rig.run([](O_ODevicePLCPlus* d) {
            // Starts from the rig's waits and shortens just the one for a command's answer, so
            // that the request is given up quickly and the rest behaves as in the other rows.
            O_ODevicePLCPlus::Intervals waits = rigIntervals();
            waits.commandAnswer = 150;
            d->setIntervals(waits);
        });
    }
    // Identification has already reported the controller as online. Without this the count of
    // messages at the end would include that line.
    rig.messages.clear();
    rig.doing(code);
    if (message.isEmpty()) {
        // Only the scheduler's time-out ends the request; nothing is said.
        QVERIFY(rig.waitFrames(PlcSim::Kind::Format, 1));
        // Asked only after the format frame has arrived: an empty queue before that could simply
        // mean that the request was not queued yet. Once it empties, the request is over and a
        // message would have been made.
        WAIT_VERIFY_WITHIN(rig.read<bool>([](O_ODevicePLCPlus* d) { return d->comAdminPlus->queue().isEmpty(); }),
                           5000);
        QVERIFY2(rig.messages.isEmpty(), qPrintable(rig.messages.join(QLatin1Char('\n'))));
        return;
    }
    QVERIFY2(rig.waitMessage(message), qPrintable(rig.messages.join(QLatin1Char('\n'))));
    // Exactly one: neither noise nor a reply in pieces may be taken for a second result.
    QCOMPARE(rig.messages.size(), 1);
}

// A status of 0 leaves the simulator's answer alone; 1 is forced on the next reply and must lead
// to the check code message. screenAfter is the LCD state the driver should hold afterwards.
void tst_O_ODevicePLCPlus::results_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("screenAfter");

    QTest::newRow("format done") << int(O_ODevice::PLCFormat) << 0 << "PLC format completed" << true;
    QTest::newRow("format check code") << int(O_ODevice::PLCFormat) << 1 << "Formatting command check code error"
                                       << true;
    QTest::newRow("restart done") << int(O_ODevice::PLCRestart) << 0 << "PLC reboot completed" << true;
    QTest::newRow("restart check code") << int(O_ODevice::PLCRestart) << 1 << "Reboot command check code error"
                                        << true;
    QTest::newRow("LCD off") << int(O_ODevice::PLCScreenClose) << 0 << "Successfully turn off the LCD" << false;
    QTest::newRow("LCD on") << int(O_ODevice::PLCScreenOpen) << 0 << "Successfully turn on the LCD" << true;
    // The refused "LCD off" must leave the state as it was, on.
    QTest::newRow("LCD check code") << int(O_ODevice::PLCScreenClose) << 1 << "LCD command check code error"
                                    << true;
    QTest::newRow("clock set") << int(O_ODevice::PLCCalibrationTime) << 0
                               << QStringLiteral("Success Calibration Time") << true;
}

void tst_O_ODevicePLCPlus::results()
{
    QFETCH(int, code);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(bool, screenAfter);

    PlcRig rig;
    QVERIFY(rig.open(PlcRig::Link::Serial));
    QVERIFY(rig.identified());
    // Connected after identification and before the command, so it counts only changes that the
    // command causes.
    TestSupport::ThreadSpy screen(rig.driver, &O_ODevicePLCPlus::screenIsOpenedChanged);
    if (status)
        rig.sim.setForcedStatus(quint8(status), 1);
    rig.messages.clear();
    rig.doing(code);
    QVERIFY2(rig.waitMessage(message), qPrintable(rig.messages.join(QLatin1Char('\n'))));
    QCOMPARE(rig.read<bool>([](O_ODevicePLCPlus* d) { return d->screenIsOpened; }), screenAfter);
    // Lets signals still under way arrive before they are counted; without it a late one could be
    // missed and a count of 0 would prove little.
    QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    // The state starts as on, so ending off means one change and ending on means none, for "LCD
    // on" as well.
    QCOMPARE(screen.count(), screenAfter ? 0 : 1);
    if (code == O_ODevice::PLCCalibrationTime) {
        // The clock sent is one second ahead of now, field by field.
        const qint64 off = QDateTime::currentDateTime().secsTo(rig.sim.clock());
        // Allows a second either side of the expected lead, for the time the command takes and for
        // rounding to whole seconds.
        QVERIFY2(off >= 0 && off <= 2, qPrintable(rig.sim.clock().toString()));
        QCOMPARE(rig.sim.frames(PlcSim::Kind::Clock).first().bytes.size(), 28);
    }
}

void tst_O_ODevicePLCPlus::debugState()
{
    // Debug run opens the tool bar's debug state, debug stop closes it; the
    // step on a scan table sends nothing.
    O_OPLCToolBar* bar = O_OPLC::instance()->toolBar;
    QVERIFY(showPage(2));
    PlcRig rig;
    QVERIFY(rig.open(PlcRig::Link::Serial));
    QVERIFY(rig.identified());
    // The tool bar outlives the cases: a debug run of an earlier one may
    // have opened the state. Closed first, so that each step changes it.
    if (bar->debugIsOpened) {
        rig.doing(O_ODevice::PLCDebugStop);
        WAIT_VERIFY_WITHIN(!bar->debugIsOpened, TestSupport::hangLimitMs);
        rig.sim.clearFrames();
    }
    // Created only once the state is known to be closed, so the run gives a count of 1 and the
    // stop brings it to 2.
    QSignalSpy changed(bar, &O_OPLCToolBar::debugIsOpenedChanged);
    rig.doing(O_ODevice::PLCDebugRun);
    WAIT_VERIFY_WITHIN(bar->debugIsOpened, TestSupport::hangLimitMs);
    QCOMPARE(changed.count(), 1);
    rig.doing(O_ODevice::PLCDebugStop);
    WAIT_VERIFY_WITHIN(!bar->debugIsOpened, TestSupport::hangLimitMs);
    QCOMPARE(changed.count(), 2);
    // The format request serves as a marker: it is made after the step, so once it arrives, a
    // frame for the step would have arrived too.
    QVERIFY(showPage(60));
    rig.doing(O_ODevice::PLCNextStep);
    rig.doing(O_ODevice::PLCFormat);
    QVERIFY(rig.waitFrames(PlcSim::Kind::Format, 1));
    // The one frame is the debug stop above. It shares its leading bytes EFA5 with the step
    // commands and is counted as the same kind, so the step itself added nothing.
    QCOMPARE(rig.sim.frameCount(PlcSim::Kind::DebugStep), 1);
    // The page shown outlives this test, so the scan table is not left up for the next one.
    QVERIFY(showPage(0));
}

// Follows the monitor from the simulator to the table: the row task 4 has reached and its running
// time must both appear on the page.
void tst_O_ODevicePLCPlus::monitorReachesTables()
{
    O_OPLCTableAll* tables = O_OPLC::instance()->tableAll;
    QVERIFY(showPage(4));
    O_OTaskTableModel* shown = tables->tables.value(4);
    QVERIFY(shown);
    // The task tables live in this (the GUI) thread; the pointer must land on
    // a row the task has.
    shown->initRow();
    // Twenty rows, so that row 17, where the simulator places the task, exists.
    for (int i = 0; i < 20; ++i)
        shown->addCommand(QStringLiteral("Delay 00:00:01.00"), QString());
    // The page takes the monitor's marks while its monitor is open, as the
    // tool bar's Monitor button makes it.
    tables->setMonitoring(true);
    PlcRig rig;
    rig.sim.setTaskRow(4, 17);
    rig.sim.setRunningTime(4, 12345); // 123.45 s
    QVERIFY(rig.open(PlcRig::Link::Tcp));
    QVERIFY(rig.identified());
    rig.doing(O_ODevice::PLCMonitor);
    WAIT_COMPARE_WITHIN(tables->pointerRow(4), 17, TestSupport::hangLimitMs);
    // The running time counts hundredths of a second: 12345 is 123.45 s, or 2 minutes and 3.45
    // seconds.
    WAIT_COMPARE_WITHIN(shown->data(17, 1, O_OTaskTableModel::PLCShortcutVarClew).toString(),
                        QStringLiteral("00:02:03.45"), 3000);
    // Only task 4's running time is polled, on and on.
    QVERIFY(rig.waitFrames(PlcSim::Kind::RunningTime, 3));
    // The fourth byte of the request is the task number, as in the prebuilt senders checked in
    // construction().
    for (const PlcSim::Frame& frame : rig.sim.frames(PlcSim::Kind::RunningTime))
        QCOMPARE(int(frame.bytes.at(3)), 4);
    // Polling goes on by itself, so the queue is emptied, in the driver's own thread, before the
    // rig goes. The page's monitoring is switched off as well, since the page stays for later
    // tests.
    rig.run([](O_ODevicePLCPlus* d) { d->comAdminPlus->clear(d, -1, false); });
    tables->setMonitoring(false);
}

void tst_O_ODevicePLCPlus::userDataWrite_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("written");

    QTest::newRow("a program with annotations") << "full67.txt" << true;
    QTest::newRow("no annotations: nothing to write") << "empty67.txt" << false;
}

// Opens a program in the shared document, has the driver write its annotations, then rebuilds the
// data from the frames and compares it with the document's own.
void tst_O_ODevicePLCPlus::userDataWrite()
{
    QFETCH(QString, program);
    QFETCH(bool, written);

    QFile file(TestSupport::sourceDir() + QStringLiteral("/tests/O_OPLC/data/") + program);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    O_OPLCDevice* doc = O_OPLC::instance()->plcDevice;
    TestSupport::ThreadSpy opened(doc, &O_OPLCDevice::opened);
    // Queued so that openFile() runs in the document's thread; the lambda holds its own copy of
    // the text. The spy is set up first, or a quick opened() could be missed.
    QMetaObject::invokeMethod(doc, [doc, text] { doc->openFile(text); }, Qt::QueuedConnection);
    WAIT_COMPARE_WITHIN(opened.count(), 1, 5000);
    QVERIFY(opened.first().at(0).toBool());

    PlcRig rig;
    QVERIFY(rig.open(PlcRig::Link::Serial));
    QVERIFY(rig.identified());
    rig.sim.clearFrames();
    rig.doing(O_ODevice::SetMyData);
    // Marks the end of the write: when the restart arrives, the user-data frames queued before it
    // are through, and an empty list really means that none was sent.
    rig.doing(O_ODevice::PLCRestart);
    QVERIFY(rig.waitFrames(PlcSim::Kind::Restart, 1, 5000));
    const QList<PlcSim::Frame> modbus = rig.sim.frames(PlcSim::Kind::Modbus);
    if (!written) {
        QVERIFY(modbus.isEmpty());
        return;
    }
    // The driver ends the data with a line break, so it is added here before the pages are
    // counted.
    const QByteArray blob = inWorker([doc] { return doc->dataToMap(); }) + "\r\n";
    const QByteArray digest = inWorker([doc] { return doc->ANT_MD5; });
    // Rounds up to pages of 240 bytes: 500 bytes give 739 / 240 = 3 pages, and exactly 480 give
    // 719 / 240 = 2.
    const int pages = (blob.size() + 239) / 240;
    // Three Modbus frames precede the pages, which is why the loop below starts at index 3.
    QCOMPARE(modbus.size(), 3 + pages);
    QCOMPARE(rig.sim.holdingRegisters(1000, 3), (QVector<quint16>{0, 1, quint16(pages)}));
    QByteArray stored;
    // Eight registers of two bytes hold the 16 bytes of the MD5 digest, high byte first.
    for (quint16 word : rig.sim.holdingRegisters(1008, 8))
        stored.append(char(word >> 8)).append(char(word & 0xFF));
    QCOMPARE(stored.toHex(), digest.toHex());
    // Every page goes to register 1128, one after another.
    QByteArray pagesSent;
    for (int i = 3; i < modbus.size(); ++i) {
        const QByteArray& frame = modbus.at(i).bytes;
        // Function 0x10 writes several registers, and 0x0468 is 1128.
        QCOMPARE(frame.mid(1, 3).toHex(), QByteArray("100468"));
        // Byte 6 is the number of data bytes and the data begins at byte 7. The cast to quint8
        // matters: a full page of 240 would be negative where char is signed.
        pagesSent += frame.mid(7, quint8(frame.at(6)));
    }
    // Only the blob's length is compared, since the last page may run past its end.
    QCOMPARE(pagesSent.left(blob.size()), blob);
}

QTEST_MAIN(tst_O_ODevicePLCPlus)
#include "tst_o_odeviceplcplus.moc"
