// The PLC-Plus driver where things go wrong: the program password refused
// and entered again, identifications that fail, uploads stopped or refused,
// force runs the controller does not answer, a driver that goes while it
// polls; and the serial search that finds the controller.

#include "PlcRig.h"
#include "WaitLimit.h"

#include "O_ODevicePLCPlusSearch.h"
#include "O_ODialogWindow.h"
#include "O_OLineEdit.h"
#include "O_OPLCPassword.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"
#include "O_OSerialPortCreator.h"
#include "Tr.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSignalSpy>
#include <QVersionNumber>


namespace {

const QByteArray zeros12(12, '\0');
const QByteArray pw = PlcSim::passwordArea(QStringLiteral("123456"), QStringLiteral("654321"));

QStringList frameKinds(const PlcSim& sim)
{
    QStringList kinds;
    const QMetaEnum names = QMetaEnum::fromType<PlcSim::Kind>();
    for (const PlcSim::Frame& frame : sim.frames())
        kinds.append(QString::fromLatin1(names.valueToKey(int(frame.kind))));
    return kinds;
}

} // namespace

class tst_O_ODevicePLCPlusFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void passwordFlow_data();
    void passwordFlow();
    void passwordErrorKeepsOtherDevices();
    void failedIdentification_data();
    void failedIdentification();
    void uploadStopMarker_data();
    void uploadStopMarker();
    void uploadCheckCodeRefusal();
    void forceRunTiming_data();
    void forceRunTiming();
    void forceRunAfterWatchdog_data();
    void forceRunAfterWatchdog();
    void forceRunPassComparesRequest();
    void lostLinkAsksNothingLater();
    void destructionReturnsOwnRequests();
    void operationWithoutLinkIsReported();
    void searchFindsController();
};

void tst_O_ODevicePLCPlusFaults::initTestCase()
{
    initPlcPage();
    QVERIFY(O_OPLC::instance()->password);
}

void tst_O_ODevicePLCPlusFaults::passwordFlow_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("admin");
    QTest::addColumn<QString>("task");
    QTest::addColumn<bool>("repeated");
    QTest::addColumn<QString>("message");

    const QString ok = Tr::instance()->ok;
    const QString twelve = QStringLiteral("The admin and task passwords must be 12 digits in all");
    QTest::newRow("format, OK: repeated with the password and accepted")
            << int(O_ODevice::PLCFormat) << ok << "123456" << "654321" << true << "PLC format completed";
    QTest::newRow("LCD off, OK: repeated and accepted")
            << int(O_ODevice::PLCScreenClose) << ok << "123456" << "654321" << true
            << "Successfully turn off the LCD";
    QTest::newRow("upload refused, OK: the upload is repeated")
            << int(O_ODevice::PLCUpload) << ok << "123456" << "654321" << true << QString();
    QTest::newRow("Cancel repeats nothing") << int(O_ODevice::PLCFormat) << Tr::instance()->cancel << "123456"
                                            << "654321" << false << QString();
    QTest::newRow("closed without a button repeats nothing")
            << int(O_ODevice::PLCFormat) << QString() << "123456" << "654321" << false << QString();
    QTest::newRow("11 digits: refused with a message, nothing repeated")
            << int(O_ODevice::PLCFormat) << ok << "12345" << "654321" << false << twelve;
    QTest::newRow("a letter: refused with a message, nothing repeated")
            << int(O_ODevice::PLCFormat) << ok << "12345a" << "654321" << false << twelve;
}

void tst_O_ODevicePLCPlusFaults::passwordFlow()
{
    QFETCH(int, code);
    QFETCH(QString, button);
    QFETCH(QString, admin);
    QFETCH(QString, task);
    QFETCH(bool, repeated);
    QFETCH(QString, message);

    O_OPLCPassword* prompt = O_OPLC::instance()->password;
    PlcRig rig;
    rig.sim.setPassword(pw);
    QVERIFY(rig.open(PlcRig::Link::Serial));
    QVERIFY(rig.identified());
    rig.sim.clearFrames();
    rig.messages.clear();
    // The rows answer the prompt by its signal, which leaves its window up:
    // hidden, it shows again only once this refusal has hooked its answer
    // (a click before that answers nobody). Hiding it says "closed" to
    // nobody yet: this rig has not been refused.
    if (prompt->window)
        prompt->window->hide();
    QSignalSpy clicked(prompt, &O_OPLCPassword::clicked);

    rig.doing(code);
    QVERIFY(rig.waitMessage(Tr::instance()->passwordMistake));
    WAIT_VERIFY_WITHIN(prompt->window && prompt->window->isVisible(), 10000);
    QCOMPARE(rig.sim.frames().size(), 1);
    QVERIFY(rig.sim.frames().first().refused);

    prompt->adminEdit->setText(admin);
    prompt->taskEdit->setText(task);
    emit prompt->window->clicked(button);
    QCOMPARE(clicked.count(), 1);
    if (!message.isEmpty())
        QVERIFY2(rig.waitMessage(message), qPrintable(rig.messages.join(QLatin1Char('\n'))));
    if (!repeated) {
        // A second answer of the same prompt reaches the driver no more. It
        // comes before anything else is refused: a later refusal asks again,
        // and the click would answer that prompt.
        emit prompt->window->clicked(Tr::instance()->ok);
        // Something else is asked, and it is the first thing that arrives.
        rig.doing(O_ODevice::PLCRestart);
        QVERIFY(rig.waitFrames(PlcSim::Kind::Restart, 1));
        QCOMPARE(rig.sim.frames().size(), 2);
        QCOMPARE(rig.read<QString>([](O_ODevicePLCPlus* d) { return d->password; }), QString());
        // The restart's answer is in before the next is asked: while it is
        // still queued, the same request is not queued twice.
        QVERIFY(rig.waitMoving([&rig] {
            return rig.read<bool>([](O_ODevicePLCPlus* d) { return d->comAdminPlus->queue().isEmpty(); });
        }));
        rig.doing(O_ODevice::PLCRestart);
        QVERIFY(rig.waitFrames(PlcSim::Kind::Restart, 2));
        QCOMPARE(rig.sim.frames().size(), 3);
        return;
    }
    // An upload goes on after its repeat: a late look finds more frames.
    WAIT_VERIFY_WITHIN(rig.sim.frames().size() >= 2, 10000);
    const PlcSim::Frame again = rig.sim.frames().at(1);
    QCOMPARE(again.kind, rig.sim.frames().first().kind);
    QVERIFY2(!again.refused, "the repeated operation was refused again");
    const int at = code == O_ODevice::PLCScreenClose ? 4 : 2;
    QCOMPARE(again.bytes.mid(at, 12).toHex(), pw.toHex());
}

void tst_O_ODevicePLCPlusFaults::passwordErrorKeepsOtherDevices()
{
    // A refusal empties the link of this driver's requests only: another
    // device's request on the same link still goes out.
    PlcRig rig;
    rig.sim.setPassword(pw);
    QVERIFY(rig.open(PlcRig::Link::Serial));
    QVERIFY(rig.identified());
    rig.sim.clearFrames();
    O_ODeviceModbusPlus* other = inWorker([&rig] {
        auto* device = new O_ODeviceModbusPlus;
        device->setComAdminPlus(rig.link);
        return device;
    });
    QSignalSpy values(other, &O_ODeviceModbusPlus::received03UShort);
    rig.sim.setReplyDelay(150, 1);
    rig.doing(O_ODevice::PLCFormat);
    rig.doing(O_ODevice::PLCRestart);
    inWorker([other] {
        other->writeSender(other->get03UShort(QStringLiteral("other"), 100, 1, 1000, 0, O_OSender::Recycle));
    });
    QVERIFY(rig.waitMessage(Tr::instance()->passwordMistake));
    QVERIFY2(TestSupport::waitFor([&values] { return values.count() == 1; }, 2000),
             qPrintable(frameKinds(rig.sim).join(QLatin1Char(' '))));
    QCOMPARE(rig.sim.frameCount(PlcSim::Kind::Restart), 0);
    QCOMPARE(frameKinds(rig.sim), (QStringList{"Format", "Modbus"}));
    inWorker([other] { delete other; });
    emit O_OPLC::instance()->password->window->clicked(QString());
}

void tst_O_ODevicePLCPlusFaults::failedIdentification_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("silent");

    QTest::newRow("four CR LF but three lines")
            << QByteArray("Model:PLC\r\n\r\nType:PLC-20x12-with-a-long-name\r\nVer:5.7Y\r\n") << false;
    QTest::newRow("a NUL byte before the fourth line")
            << QByteArray("Model:PLC\r\nType:PLC-20x12\r\nVer:5.7Y\0\r\nID:123456789012\r\n", 56) << false;
    QTest::newRow("no answer") << QByteArray() << true;
}

void tst_O_ODevicePLCPlusFaults::failedIdentification()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, silent);

    // The operation that waited for the identification is dropped, the
    // device stays offline and the user is told.
    PlcRig rig;
    rig.sim.setVersion(QStringLiteral("5.2"));
    QVERIFY(rig.open(PlcRig::Link::Serial));
    QVERIFY(rig.identified());
    rig.sim.setInformationOverride(text);
    if (silent)
        rig.sim.setSilent(1);
    rig.run([silent](O_ODevicePLCPlus* d) {
        // The silence is waited out this long instead of the scheduler's 3 s;
        // a wrong answer still has the time a busy machine takes to come.
        O_ODevicePLCPlus::Intervals waits = d->intervals();
        waits.identifyAnswer = silent ? 100 : 300;
        d->setIntervals(waits);
        d->set_isOnline(false);
        d->nextTodo = O_ODevice::PLCUpload;
        d->doing(O_ODevice::GetInformation);
    });
    QVERIFY2(rig.waitMessage(QStringLiteral("The controller did not identify itself"), 5000),
             qPrintable(rig.messages.join(QLatin1Char('\n'))));
    QCOMPARE(rig.read<int>([](O_ODevicePLCPlus* d) { return d->nextTodo; }), -1);
    QVERIFY(!rig.online());
    QCOMPARE(rig.read<QVersionNumber>([](O_ODevicePLCPlus* d) { return d->deviceInfo.version; }),
             QVersionNumber(5, 2));
    rig.doing(O_ODevice::PLCRestart);
    QVERIFY(rig.waitFrames(PlcSim::Kind::Restart, 1));
    QCOMPARE(rig.sim.frameCount(PlcSim::Kind::Upload), 0);
}

void tst_O_ODevicePLCPlusFaults::uploadStopMarker_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<bool>("stops");

    const QByteArray marker = QByteArray::fromHex("F77701F7");
    QTest::newRow("marker between images") << marker << true;
    QTest::newRow("marker after noise") << QByteArray::fromHex("0011") + marker << true;
    QTest::newRow("marker inside an image's data")
            << QByteArray::fromHex("E1DA") + zeros12 + QByteArray::fromHex("0003") + marker + QByteArray(40, '\x55')
            << false;
}

void tst_O_ODevicePLCPlusFaults::uploadStopMarker()
{
    QFETCH(QByteArray, stream);
    QFETCH(bool, stops);

    PlcRig rig;
    QVERIFY(rig.open(PlcRig::Link::Serial));
    QVERIFY(rig.identified());
    rig.messages.clear();
    // The controller takes the upload and sends what the row gives.
    rig.sim.setStallAfter(0);
    rig.doing(O_ODevice::PLCUpload);
    rig.doing(O_ODevice::PLCRestart);
    QVERIFY(rig.waitFrames(PlcSim::Kind::Upload, 1));
    rig.sim.sendRaw(stream);
    if (stops) {
        QVERIFY(rig.waitMessage(QStringLiteral("Stop Upload")));
        QVERIFY(rig.waitFrames(PlcSim::Kind::Restart, 1));
    } else {
        // The upload goes on: nothing is said and the restart waits.
        QVERIFY(!rig.waitFrames(PlcSim::Kind::Restart, 1, 400));
        QVERIFY(!rig.hasMessage(QStringLiteral("Stop Upload")));
    }
}

void tst_O_ODevicePLCPlusFaults::uploadCheckCodeRefusal()
{
    // EF E3 00 01 is a check-code refusal: said as such, no password prompt,
    // and the upload request ends so the next one goes out.
    PlcRig rig;
    QVERIFY(rig.open(PlcRig::Link::Serial));
    QVERIFY(rig.identified());
    const bool promptOpen = O_OPLC::instance()->password->window
            && O_OPLC::instance()->password->window->isVisible();
    rig.messages.clear();
    rig.sim.setForcedStatus(1, 1);
    rig.doing(O_ODevice::PLCUpload);
    rig.doing(O_ODevice::PLCRestart);
    QVERIFY(rig.waitMessage(Tr::instance()->checkCodeError));
    QVERIFY(rig.waitFrames(PlcSim::Kind::Restart, 1));
    QVERIFY(!rig.hasMessage(Tr::instance()->passwordMistake));
    QCOMPARE(O_OPLC::instance()->password->window && O_OPLC::instance()->password->window->isVisible(),
             promptOpen);
}

namespace {

// Where the driver writes (in its thread), each write's time: a frame may
// take longer to reach the controller than the one written after it. The
// log outlives the connection, which goes with the link.
class WriteLog
{
public:
    explicit WriteLog(O_OComAdminPlus* link)
    {
        state->clock.start();
        QObject::connect(link, &O_OComAdminPlus::write, link,
                         [state = state](const QByteArray& bytes) {
                             QMutexLocker lock(&state->guard);
                             state->writes.append({state->clock.elapsed(), bytes});
                         },
                         Qt::DirectConnection);
    }

    // The times of the writes of `bytes`, in order.
    QList<qint64> at(const QByteArray& bytes) const
    {
        QMutexLocker lock(&state->guard);
        QList<qint64> times;
        for (const auto& write : qAsConst(state->writes)) {
            if (write.second == bytes)
                times.append(write.first);
        }
        return times;
    }

private:
    struct State
    {
        QMutex guard;
        QElapsedTimer clock;
        QList<QPair<qint64, QByteArray>> writes;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

} // namespace

void tst_O_ODevicePLCPlusFaults::forceRunTiming_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<PlcRig::Link>("link");
    QTest::addColumn<int>("forceRuns");
    QTest::addColumn<int>("pass");
    QTest::addColumn<int>("minGap");
    QTest::addColumn<int>("maxGap");

    // Repeat after 150 ms. The controller stays silent to every force run,
    // whose own answer wait is 3 s: a restart that comes well before that,
    // and not at once, was let through by the pass. The frames are timed
    // where they arrive, so the pass bound leaves room for a force run
    // that arrived late. "At once" has a pass far beyond its bound, so a
    // machine slow enough to delay the next request by a second still
    // tells them apart.
    for (PlcRig::Link link : {PlcRig::Link::Serial, PlcRig::Link::Tcp}) {
        const char* via = link == PlcRig::Link::Serial ? "pty" : "tcp";
        QTest::addRow("5.7, %s: the queue goes on at once", via) << "5.7" << link << 1 << 2500 << 0 << 2000;
        QTest::addRow("5.6, %s: bare repeat, then passed over", via) << "5.6" << link << 2 << 400 << 250 << 2500;
        QTest::addRow("5.5, %s: passed over, no repeat", via) << "5.5" << link << 1 << 250 << 150 << 2500;
    }
}

void tst_O_ODevicePLCPlusFaults::forceRunTiming()
{
    QFETCH(QString, version);
    QFETCH(PlcRig::Link, link);
    QFETCH(int, forceRuns);
    QFETCH(int, pass);
    QFETCH(int, minGap);
    QFETCH(int, maxGap);

    PlcRig rig;
    rig.sim.setVersion(version);
    rig.sim.setForceRunReply(QByteArray());
    QVERIFY(rig.open(link, O_ODeviceInfo::SerialPortPoint));
    QVERIFY(rig.identified());
    rig.run([pass](O_ODevicePLCPlus* d) {
        O_ODevicePLCPlus::Intervals waits = rigIntervals();
        waits.forceRunPass = pass;
        d->setIntervals(waits);
    });
    rig.sim.clearFrames();
    rig.doing(O_ODevice::PLCForceRun);
    rig.doing(O_ODevice::PLCRestart);
    QVERIFY(rig.waitFrames(PlcSim::Kind::Restart, 1, 10000));
    WAIT_COMPARE_WITHIN(rig.sim.frameCount(PlcSim::Kind::ForceRun), forceRuns, TestSupport::hangLimitMs);
    const qint64 gap = rig.sim.frames(PlcSim::Kind::Restart).first().atMs
            - rig.sim.frames(PlcSim::Kind::ForceRun).first().atMs;
    QVERIFY2(gap >= minGap && gap <= maxGap, qPrintable(QString::number(gap)));
}

void tst_O_ODevicePLCPlusFaults::forceRunAfterWatchdog_data()
{
    QTest::addColumn<PlcRig::Link>("link");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("sends");

    QTest::newRow("WiFi: force run after the delay") << PlcRig::Link::Tcp << int(O_ODeviceInfo::WiFi) << true;
    QTest::newRow("serial port: never on its own") << PlcRig::Link::Serial << int(O_ODeviceInfo::SerialPortPoint)
                                                   << false;
}

void tst_O_ODevicePLCPlusFaults::forceRunAfterWatchdog()
{
    QFETCH(PlcRig::Link, link);
    QFETCH(int, mode);
    QFETCH(bool, sends);

    PlcRig rig;
    QVERIFY(rig.open(link, mode));
    QVERIFY(rig.identified());
    // On the serial port a force run would be posted at once: it would be
    // in the worker's queue before anything asked after the watchdog ran.
    const int watchdog = 100;
    const int delay = sends ? 50 : 0;
    rig.run([watchdog, delay](O_ODevicePLCPlus* d) {
        O_ODevicePLCPlus::Intervals waits = rigIntervals();
        waits.forceRunWatchdog = watchdog;
        waits.forceRunDelay = delay;
        d->setIntervals(waits);
    });
    rig.sim.clearFrames();
    const qint64 started = rig.sim.elapsedMs();
    rig.run([](O_ODevicePLCPlus* d) { d->forceRunWatchdog->start(); });
    if (!sends) {
        // The watchdog ran and stopped itself; what it asked for would go
        // out before the restart asked now.
        QVERIFY(TestSupport::waitFor(
                [&rig] { return !rig.read<bool>([](O_ODevicePLCPlus* d) { return d->forceRunWatchdog->isActive(); }); },
                3000));
        rig.doing(O_ODevice::PLCRestart);
        QVERIFY(rig.waitFrames(PlcSim::Kind::Restart, 1));
        QCOMPARE(rig.sim.frameCount(PlcSim::Kind::ForceRun), 0);
        return;
    }
    QVERIFY(rig.waitFrames(PlcSim::Kind::ForceRun, 1, 3000));
    const qint64 after = rig.sim.frames(PlcSim::Kind::ForceRun).first().atMs - started;
    // The watchdog is a coarse timer: it may fire 5 % early.
    const int earliest = watchdog - watchdog / 20 + delay;
    QVERIFY2(after >= earliest && after < earliest + 850, qPrintable(QString::number(after)));
}

// A transfer ended by a lost link: the watchdog that would force the
// controller to run after it stops with the link, and a time-out already on
// its way asks nothing. Each said "No link to the controller: the operation
// was not sent" seconds later, for an operation nobody asked for.
void tst_O_ODevicePLCPlusFaults::lostLinkAsksNothingLater()
{
    PlcRig rig;
    QVERIFY(rig.open(PlcRig::Link::Tcp, int(O_ODeviceInfo::WiFi)));
    QVERIFY(rig.identified());
    rig.run([](O_ODevicePLCPlus* d) {
        O_ODevicePLCPlus::Intervals waits = rigIntervals();
        waits.forceRunWatchdog = 60000;
        waits.forceRunDelay = 0;
        d->setIntervals(waits);
        d->forceRunWatchdog->start();
    });
    rig.run([](O_ODevicePLCPlus* d) { d->setComAdminPlus(nullptr); });
    QVERIFY(!rig.read<bool>([](O_ODevicePLCPlus* d) { return d->forceRunWatchdog->isActive(); }));
    // A time-out delivered all the same (queued before the link went).
    rig.run([](O_ODevicePLCPlus* d) { QMetaObject::invokeMethod(d->forceRunWatchdog, "timeout"); });
    // The force run's zero delay and its message have run once both threads
    // have nothing pending.
    QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    QCoreApplication::processEvents();
    QVERIFY2(!rig.hasMessage(QStringLiteral("No link to the controller: the operation was not sent")),
             qPrintable(rig.messages.join(QLatin1Char('\n'))));
}

namespace {

// What the link holds once the pass of the first force run written has run
// out, looked at in the driver's thread: a timer as long as the pass,
// started on that write just after the driver's own, fires right after it.
class PassWatch
{
public:
    PassWatch(O_OComAdminPlus* link, int passMs)
    {
        QObject::connect(link, &O_OComAdminPlus::writeAfter, link,
                         [state = state, link, passMs](O_OSender* sender) {
                             if (!sender || sender->name != O_ODevice::PLCForceRun)
                                 return;
                             QMutexLocker lock(&state->guard);
                             if (++state->forceRunsWritten > 1)
                                 return;
                             QTimer::singleShot(passMs, link, [state, link] {
                                 QMutexLocker lock(&state->guard);
                                 O_OSender* head = link->head();
                                 state->headAtPass = head ? head->name : -1;
                                 state->forceRunsAtPass = state->forceRunsWritten;
                                 state->looked = true;
                             });
                         },
                         Qt::DirectConnection);
    }

    bool looked() const
    {
        QMutexLocker lock(&state->guard);
        return state->looked;
    }
    // The request at the head then; -1 for none.
    int headAtPass() const
    {
        QMutexLocker lock(&state->guard);
        return state->headAtPass;
    }
    int forceRunsAtPass() const
    {
        QMutexLocker lock(&state->guard);
        return state->forceRunsAtPass;
    }

private:
    struct State
    {
        QMutex guard;
        int forceRunsWritten = 0;
        int forceRunsAtPass = 0;
        int headAtPass = -1;
        bool looked = false;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

} // namespace

void tst_O_ODevicePLCPlusFaults::forceRunPassComparesRequest()
{
    // Firmware 5.5: force run A is answered, force run B behind it not at
    // all. A's pass runs out while B waits and must leave B alone: B is
    // passed over by its own pass only. The pass is long enough for A's
    // answer to come back on a loaded machine (it comes in milliseconds on
    // the pseudo-terminal); had A's pass run out first, A's answer would
    // end B.
    const int pass = 500;
    PlcRig rig;
    rig.sim.setVersion(QStringLiteral("5.5"));
    QVERIFY(rig.open(PlcRig::Link::Serial));
    QVERIFY(rig.identified());
    rig.run([pass](O_ODevicePLCPlus* d) {
        O_ODevicePLCPlus::Intervals waits = rigIntervals();
        waits.forceRunPass = pass;
        d->setIntervals(waits);
    });
    rig.sim.clearFrames();
    QObject::connect(&rig.sim, &PlcSim::frameReceived, &rig.sim, [&rig](PlcSim::Kind kind) {
        if (kind == PlcSim::Kind::ForceRun && rig.sim.frameCount(PlcSim::Kind::ForceRun) == 2)
            rig.sim.setForceRunReply(QByteArray());
    });
    PassWatch watch(rig.link, pass);
    // The gap is measured where the driver writes: B may take longer to
    // reach the controller than the request after it.
    WriteLog writes(rig.link);
    rig.doing(O_ODevice::PLCForceRun);
    rig.doing(O_ODevice::PLCForceRun);
    rig.doing(O_ODevice::PLCRestart);
    QVERIFY(rig.waitFrames(PlcSim::Kind::Restart, 1, TestSupport::hangLimitMs));
    WAIT_VERIFY_WITHIN(watch.looked(), TestSupport::hangLimitMs);
    QVERIFY2(watch.forceRunsAtPass() == 2, "A was still unanswered when its pass ran out");
    QVERIFY2(watch.headAtPass() == O_ODevice::PLCForceRun,
             qPrintable(QStringLiteral("A's pass passed over B; the head then: %1").arg(watch.headAtPass())));
    const QList<PlcSim::Frame> runs = rig.sim.frames(PlcSim::Kind::ForceRun);
    QCOMPARE(runs.size(), 2);
    const QList<qint64> forceRuns = writes.at(runs.first().bytes);
    const QList<qint64> restarts = writes.at(rig.sim.frames(PlcSim::Kind::Restart).first().bytes);
    QVERIFY(!restarts.isEmpty());
    QCOMPARE(forceRuns.size(), 2);
    // B's own pass is a timer, which never runs out early.
    const qint64 gap = restarts.first() - forceRuns.at(1);
    QVERIFY2(gap >= pass, qPrintable(QString::number(gap)));
}

void tst_O_ODevicePLCPlusFaults::destructionReturnsOwnRequests()
{
    // The driver goes while it polls: its records leave the link's loop
    // groups and queue and each goes back to the pool once.
    QVERIFY(showPage(3));
    PlcRig rig;
    QVERIFY(rig.open(PlcRig::Link::Serial));
    QVERIFY(rig.identified());
    rig.doing(O_ODevice::PLCMonitor);
    QVERIFY(rig.waitFrames(PlcSim::Kind::RunningTime, 2));
    const QList<O_OSender*> own = rig.read<QList<O_OSender*>>([](O_ODevicePLCPlus* d) {
        return d->prebuiltSenders.values() + d->runningTimeSenders;
    });
    inWorker([&rig] {
        delete rig.driver;
        rig.driver = nullptr;
    });
    const bool listed = inWorker([&rig, own] {
        QList<O_OSender*> held = rig.link->queue() + rig.link->listeners();
        for (const O_OComAdminPlus::LoopData* group : qAsConst(rig.link->groups()))
            held += group->loopSenders;
        for (O_OSender* sender : held) {
            if (own.contains(sender))
                return true;
        }
        return false;
    });
    QVERIFY(!listed);
    // Returned records are reset to a fresh record's values.
    for (O_OSender* sender : own)
        QCOMPARE(sender->name, -1);
    // The pool lends each of them out once, not twice.
    QList<O_OSender*> lent;
    for (int i = 0; i < own.size() + 8; ++i)
        lent.append(O_OSenderCreator::instance()->createSender());
    QCOMPARE(QSet<O_OSender*>(lent.begin(), lent.end()).size(), lent.size());
    for (O_OSender* sender : lent)
        O_OSenderCreator::instance()->recycle(sender);
    QVERIFY(showPage(0));
}

void tst_O_ODevicePLCPlusFaults::searchFindsController()
{
    // The nine settings of the page's serial search; the controller's line is
    // set to two stop bits (a pty keeps no parity or 7-bit setting, so 8 N 2
    // is the first setting it can tell from 8 N 1). The probe finds it at the
    // second setting and the driver takes the port and identifies the
    // controller.
    PtyPair pair;
    QVERIFY(pair.isOpen());
    PlcSim sim;
    QVERIFY(sim.openSerial(pair.pathB(), 115200));
    QVERIFY(sim.setCharacterFormat(8, 'N', 2));

    auto* creator = new O_OSerialPortCreator;
    const QString path = pair.pathA();
    creator->setPortLister([path] {
        return QList<O_OSerialPortCreator::PortEntry>{{path, QStringLiteral("pseudo-terminal")}};
    });
    creator->init();
    QSignalSpy complete(creator, &O_OSerialPortCreator::searchComplete);
    QSignalSpy said(creator, &O_OComCreatorBase::message);
    const QString flag = QStringLiteral("MKRPLC") + path;
    const char* settings[9][3] = {{"8", "N", "1"}, {"8", "N", "2"}, {"7", "N", "2"}, {"8", "E", "1"}, {"8", "O", "1"},
                                  {"8", "E", "2"}, {"8", "O", "2"}, {"7", "E", "2"}, {"7", "O", "2"}};
    for (const auto& s : settings)
        creator->addSerialPortSearchB(flag, QStringLiteral("115200"), QString::fromLatin1(s[0]),
                                      QString::fromLatin1(s[1]), QString::fromLatin1(s[2]));
    O_ODevicePLCPlusSearch probe;
    // Every setting's try waits as a first try does. The garbled first
    // setting is waited out briefly; the answered one has all the time a
    // loaded machine takes: an answer later than its wait would be taken by
    // the next setting's try (7 N 2, which a pty cannot tell from 8 N 2).
    probe.setTimeouts(O_ODevicePLCPlusSearch::laterTimeout, O_ODevicePLCPlusSearch::laterTimeout);
    QObject::connect(creator, &O_OComCreatorBase::message, &probe, [&probe, path](const QString& line) {
        if (line.endsWith(path + QStringLiteral(" 115200 8 N 2")))
            probe.setTimeouts(TestSupport::hangLimitMs, TestSupport::hangLimitMs);
    });
    O_ODevicePLCPlus driver;
    driver.deviceInfo.communicationMode = O_ODeviceInfo::SerialPortSearch;
    driver.setIntervals(rigIntervals());
    creator->setSerialPortSearchDvB(flag, &probe);
    creator->addDeviceB(flag, &driver);
    creator->switchSerialPortFlag(path, flag, -1);

    WAIT_COMPARE_WITHIN(complete.count(), 1, 15000);
    QCOMPARE(complete.at(0).at(2).toBool(), true);
    QCOMPARE(said.last().at(0).toString(),
             QStringLiteral("Successfully searched for devices ") + path + QStringLiteral(" 115200 8 N 2"));
    QVERIFY(probe.isOnline);
    QVERIFY(driver.comAdminPlus);
    WAIT_VERIFY_WITHIN(driver.isOnline, 10000);
    // The first setting garbles the request; at the second come the probe's
    // request and the driver's.
    QCOMPARE(sim.frameCount(PlcSim::Kind::Information), 2);
    QCOMPARE(driver.deviceInfo.versionText, QStringLiteral("5.7"));
    driver.setComAdminPlus(nullptr);
    probe.setComAdminPlus(nullptr);
    delete creator;
}

void tst_O_ODevicePLCPlusFaults::operationWithoutLinkIsReported()
{
    // A driver whose link is gone (or never came): the user hears that the
    // operation was not sent, once for a burst of retries.
    QStringList lines;
    QObject collector;
    QObject::connect(app, &Application::popUpMsgBottom, &collector, [&lines](const QString& line) { lines << line; });
    QObject::connect(app, &Application::addMsgBottom, &collector, [&lines](const QString& line) { lines << line; });
    O_ODevicePLCPlus* driver = inWorker([] { return new O_ODevicePLCPlus(nullptr); });
    const QString text = QStringLiteral("No link to the controller: the operation was not sent");
    const auto said = [&lines, &text] { return lines.filter(text).size(); };
    QCOMPARE(inWorker([driver] {
                 int sent = driver->doing(O_ODevice::PLCRestart);
                 sent += driver->doing(O_ODevice::PLCFormat);
                 return sent;
             }),
             0);
    WAIT_COMPARE(said(), 1);
    // Both attempts ended before the call above returned; whatever they
    // said is in once the worker and this thread have nothing pending.
    QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    QCOMPARE(said(), 1);
    inWorker([driver] { delete driver; });
}

QTEST_MAIN(tst_O_ODevicePLCPlusFaults)
#include "tst_o_odeviceplcplusfaults.moc"
