#include <QTest>
#include <QSignalSpy>
#include <QVersionNumber>

#include "EventWait.h"
#include "O_O.h"
#include "O_OCommandTableModel.h"
#include "O_OComAdmin.h"
#include "O_OTaskTableHost.h"
#include "LegacyDataRig.h"
#include "O_OPlcProtocol.h"
#include "O_OTaskMenu.h"
#include "O_OTaskTableModel.h"
#include "PlcSim.h"
#include "Tr.h"

#include <functional>

namespace {

using Kind = PlcSim::Kind;
using N = O_OComAdminBase::NameType;

// The controller's 12-byte id, with zero bytes in it: the identification
// text holds it raw.
const QByteArray identifier = QByteArray::fromHex("00112233440055667788990A");

// A handler on a simulated controller of the first generation: what the
// handler writes goes to the controller, its answers come back through the
// event loop, as a link delivers them.
struct Rig
{
    PlcSim sim;
    O_OComAdmin handler;

    explicit Rig(const QString& version = QStringLiteral("5.4Y"))
    {
        sim.setModel(QStringLiteral("PLC"));
        sim.setType(QStringLiteral("PLC-20x12"));
        sim.setVersion(version);
        sim.setIdentifier(identifier);
        handler.overtime = 1500;
        handler.downloadStep = 5;
        handler.uploadEndDelay = 20;
        handler.uploadBlockWait = 100;
        handler.init();
        handler.initPLC();
        QObject::connect(&handler, &QtComAdministrator::write, &sim, &PlcSim::feed);
        QObject::connect(&sim, &PlcSim::output, &handler, &QtComAdministrator::slot_dealWithData,
                         Qt::QueuedConnection);
    }

    bool identify()
    {
        QSignalSpy online(&handler, &O_OComAdminBase::deviceOnline);
        handler.checkDevice();
        return online.wait(5000) || online.size() > 0;
    }

    bool idle() const { return handler.sendersList.isEmpty(); }
};

// The controller answers each request when the handler's time-out has only
// `left` ms to run, read from the time-out timer itself: its replies are held
// and let go then, and handed to the handler at once. A reply timed on the
// real clock turns into a time-out when the thread stalls past both.
class AnswerLate
{
public:
    AnswerLate(Rig& rig, int left)
    {
        rig.sim.holdReplies(-1);
        look.setTimerType(Qt::PreciseTimer);
        QObject::connect(&look, &QTimer::timeout, &look, [&rig, left] {
            const QTimer* timeout = rig.handler.administratorTimer;
            if (!timeout->isActive() || timeout->remainingTime() > left)
                return;
            rig.sim.releaseReplies();
            rig.sim.holdReplies(-1);
            // Through the link's queued connection, but before the time-out's
            // own tick, which a stall may make due in the same pass.
            QCoreApplication::sendPostedEvents(&rig.handler, QEvent::MetaCall);
        });
        look.start(2);
    }

private:
    QTimer look;
};

QStringList texts(const QSignalSpy& spy)
{
    QStringList list;
    for (const QList<QVariant>& call : spy)
        list << call.at(0).toString();
    return list;
}

bool anyEndsWith(const QSignalSpy& spy, const QString& tail)
{
    for (const QString& text : texts(spy)) {
        if (text.endsWith(tail))
            return true;
    }
    return false;
}

// A program of `rows` delays, as a program file gives it (the End row last).
void fill(O_OTaskTableModel* table, int rows)
{
    QList<O_OTaskTableModel::Pair> commands;
    for (int i = 0; i < rows; ++i)
        commands << O_OTaskTableModel::Pair(QStringLiteral("Delay 00:00:%1.00").arg(i + 1, 2, 10, QLatin1Char('0')),
                                            QString());
    commands << O_OTaskTableModel::Pair(O_OCommandTableModel::attributeTypeEnumToString(O_OCommandTableModel::End),
                                        QString());
    table->fileToCentral(commands, true);
}

// What the page's Stop button is told, in order: shown at each
// downLoading, hidden at each downLoadCompleted of the data object.
struct StopButton
{
    QObject scope;
    QStringList told;

    explicit StopButton(O_ODataAdmin* data)
    {
        QObject::connect(data, &O_ODataAdmin::downLoading, &scope, [this] { told << QStringLiteral("shown"); });
        QObject::connect(data, &O_ODataAdmin::downLoadCompleted, &scope,
                         [this] { told << QStringLiteral("hidden"); });
    }
};

// Runs `act` once, as the controller takes the image of `task` and before it
// answers it: a fault set there applies to that image alone.
struct OnImage
{
    QObject scope;
    bool done = false;

    OnImage(PlcSim& sim, int task, std::function<void()> act)
    {
        if (!act)
            return;
        QObject::connect(&sim, &PlcSim::frameReceived, &scope, [this, task, act](Kind kind, const QByteArray& frame) {
            if (done || kind != Kind::TaskImage || quint8(frame.at(15)) != task)
                return;
            done = true;
            act();
        });
    }
};

QList<int> writtenImages(const PlcSim& sim)
{
    QList<int> images;
    for (const PlcSim::Frame& frame : sim.frames(Kind::TaskImage))
        images << quint8(frame.bytes.at(15));
    return images;
}

// How a download of tasks 0, 1 and 2 ends.
enum class Ending { Answered, Refused, Unanswered, Stopped };

} // namespace

Q_DECLARE_METATYPE(Ending)

class tst_O_OComAdmin : public QObject
{
    Q_OBJECT
    LegacyDataRig legacy;
    O_ODataAdmin* data = nullptr;
    O_OPlcPasswordModel* passwords = nullptr;

private slots:
    void initTestCase();
    void init();

    void identification_data();
    void identification();
    void identificationRunsPendingOperation();
    void numberingSwitchMovesTablesOnce();
    void formatAndRestartEndAtTheReply_data();
    void formatAndRestartEndAtTheReply();
    void clockIsAcknowledged();
    void forceRunEndsAtAnyAnswer();
    void downloadShownTask();
    void downloadShownMenu_data();
    void downloadShownMenu();
    void downloadAllAcknowledgedTaskByTask_data();
    void downloadAllAcknowledgedTaskByTask();
    void downloadWithNothingToSendIsSaid();
    void downloadStepTakesOnlyTheAnsweredImage_data();
    void downloadStepTakesOnlyTheAnsweredImage();
    void downloadEndHidesStopOnce_data();
    void downloadEndHidesStopOnce();
    void downloadWatchdogHidesStopOncePerStall();
    void unansweredRequestIsSaidInItsWords_data();
    void unansweredRequestIsSaidInItsWords();
    void unansweredPollIsAskedAgain_data();
    void unansweredPollIsAskedAgain();
    void upload_data();
    void upload();
    void uploadStopMarkOnlyAtAnImageBoundary();
    void uploadKeepsTheEditBesideTheOpenFileFirst();
    void wifiUploadIsPaced();
    void uploadEndTakesNoLaterRequest();
    void passwordRetriedOnceWithTheStoredOne();
    void passwordPromptAfterSecondRefusal();
    void firmware_data();
    void firmware();
};

void tst_O_OComAdmin::initTestCase()
{
    QVERIFY2(legacy.start(), qPrintable(legacy.home.errorString()));
    data = legacy.data.get();
    passwords = legacy.passwords.get();
}

void tst_O_OComAdmin::init()
{
    data->set_taskType(67);
    data->menuVisible = false;
    for (O_OTaskTableModel* table : data->taskTables)
        table->clearExcludeEnd();
    passwords->deleteRow(QString::fromLatin1(identifier.toHex()).toUpper());
}

void tst_O_OComAdmin::identification_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QVersionNumber>("number");
    QTest::addColumn<int>("numbering");

    QTest::newRow("5.4Y") << "5.4Y" << QVersionNumber(5, 4) << 67;
    QTest::newRow("4.9 below 5.0") << "4.9" << QVersionNumber(4, 9) << 23;
    QTest::newRow("5.0") << "5.0" << QVersionNumber(5, 0) << 67;
    QTest::newRow("4.9Y by its letter") << "4.9Y" << QVersionNumber(4, 9) << 67;
}

// The id holds zero bytes: the text is split at CR LF on the raw bytes.
void tst_O_OComAdmin::identification()
{
    QFETCH(QString, version);
    QFETCH(QVersionNumber, number);
    QFETCH(int, numbering);
    Rig rig(version);
    QSignalSpy said(data, &O_OData::popUpMessage);
    QVERIFY(rig.identify());
    QCOMPARE(rig.handler.model, QStringLiteral("PLC"));
    QCOMPARE(rig.handler.deviceType, int(O_OComAdminBase::PLC));
    QCOMPARE(rig.handler.type, QStringLiteral("PLC-20x12"));
    QCOMPARE(rig.handler.version, number);
    QCOMPARE(rig.handler.deviceId, QString::fromLatin1(identifier.toHex()).toUpper());
    QCOMPARE(data->taskType, numbering);
    WAIT_VERIFY(anyEndsWith(said, rig.handler.mergeInformation() + QLatin1Char(' ') + Tr::instance()->online));
    QVERIFY(rig.idle());
}

void tst_O_OComAdmin::identificationRunsPendingOperation()
{
    Rig rig;
    QSignalSpy said(data, &O_OData::popUpMessage);
    QSignalSpy timedOut(&rig.handler, &QtComAdministrator::timeoutOccurred);
    rig.handler.pendingOperation = N::PLCFormat;
    rig.handler.checkDevice();
    WAIT_COMPARE(rig.sim.formatCount(), 1);
    QCOMPARE(rig.sim.frames().first().kind, Kind::Information);
    WAIT_VERIFY(anyEndsWith(said, QStringLiteral("PLC format completed")));
    QCOMPARE(rig.handler.pendingOperation, 0);
    QVERIFY(rig.idle());
    QCOMPARE(timedOut.size(), 0);
}

// 18 → 60 and 21 → 65 once when the controller asks for numbering 67; a
// second identification moves nothing again.
void tst_O_OComAdmin::numberingSwitchMovesTablesOnce()
{
    data->set_taskType(23);
    fill(data->taskTables.value(18), 2);
    fill(data->taskTables.value(21), 1);
    O_OTaskTableModel* scan60 = data->taskTables.value(60);
    Rig rig(QStringLiteral("5.4"));
    QSignalSpy changed(data, &O_ODataAdmin::taskTypeChanged);
    QVERIFY(rig.identify());
    QCOMPARE(data->taskType, 67);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(scan60->rowCount(), 3);
    QCOMPARE(data->taskTables.value(65)->rowCount(), 2);
    QCOMPARE(data->taskTables.value(18)->rowCount(), 1);
    QCOMPARE(data->taskTables.value(21)->rowCount(), 1);

    fill(data->taskTables.value(18), 4);
    QVERIFY(rig.identify());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(scan60->rowCount(), 3);
    QCOMPARE(data->taskTables.value(18)->rowCount(), 5);

    // Back to 23: only a table with more than its End row moves.
    data->taskTables.value(65)->clearExcludeEnd();
    Rig older(QStringLiteral("4.9"));
    QVERIFY(older.identify());
    QCOMPARE(data->taskType, 23);
    QCOMPARE(data->taskTables.value(18)->rowCount(), 3);
    QCOMPARE(data->taskTables.value(21)->rowCount(), 1);
    QCOMPARE(scan60->rowCount(), 1);
}

void tst_O_OComAdmin::formatAndRestartEndAtTheReply_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    QTest::newRow("format done") << int(N::PLCFormat) << 0 << "PLC format completed";
    QTest::newRow("format check code") << int(N::PLCFormat) << 1 << "Formatting command check code error";
    QTest::newRow("restart done") << int(N::PLCRestart) << 0 << "PLC reboot completed";
    QTest::newRow("restart check code") << int(N::PLCRestart) << 1 << "Reboot command check code error";
}

// The reply ends the request: no time-out follows a success, and the next
// request goes out at once.
void tst_O_OComAdmin::formatAndRestartEndAtTheReply()
{
    QFETCH(int, operation);
    QFETCH(int, status);
    QFETCH(QString, message);
    Rig rig;
    QVERIFY(rig.identify());
    QSignalSpy said(data, &O_OData::popUpMessage);
    QSignalSpy timedOut(&rig.handler, &QtComAdministrator::timeoutOccurred);
    if (status)
        rig.sim.setForcedStatus(quint8(status), 1);
    rig.handler.operationPLC(operation);
    rig.handler.operationPLC(N::PLCUpload + 0 * operation); // anything behind it
    WAIT_VERIFY(anyEndsWith(said, message));
    WAIT_COMPARE(rig.sim.frameCount(Kind::Upload), 1);
    QCOMPARE(timedOut.size(), 0);
}

void tst_O_OComAdmin::clockIsAcknowledged()
{
    Rig rig;
    QVERIFY(rig.identify());
    QSignalSpy said(data, &O_OData::popUpMessage);
    rig.handler.operationPLC(N::PLCCalibrationTime);
    WAIT_VERIFY(anyEndsWith(said, QStringLiteral("Success Calibration Time")));
    QVERIFY(rig.idle());
    QVERIFY(qAbs(rig.sim.clock().secsTo(QDateTime::currentDateTime())) < 5);
    for (const QString& text : texts(said))
        QVERIFY2(!text.contains(QStringLiteral("Successful write Task")), qPrintable(text));
}

void tst_O_OComAdmin::forceRunEndsAtAnyAnswer()
{
    Rig rig;
    QVERIFY(rig.identify());
    rig.sim.setForceRunReply(QByteArrayLiteral("RUN"));
    QSignalSpy timedOut(&rig.handler, &QtComAdministrator::timeoutOccurred);
    rig.handler.operationPLC(N::PLCForceRun);
    rig.handler.operationPLC(N::PLCFormat);
    WAIT_COMPARE(rig.sim.formatCount(), 1);
    QCOMPARE(rig.sim.frameCount(Kind::ForceRun), 1);
    QCOMPARE(timedOut.size(), 0);
}

// The shown task is encoded and written; the acknowledgement names it.
void tst_O_OComAdmin::downloadShownTask()
{
    Rig rig;
    QVERIFY(rig.identify());
    fill(data->taskTables.value(5), 3);
    data->set_taskIndex(5);
    QSignalSpy said(data, &O_OData::popUpMessage);
    QSignalSpy shown(data, &O_ODataAdmin::setModelVisible);
    QSignalSpy done(&rig.handler, &O_OComAdmin::downLoadCompleted);
    rig.handler.operationPLC(N::PLCDownloadCurrent);
    WAIT_COMPARE(done.size(), 1);
    QVERIFY(texts(said).first().endsWith(QStringLiteral("Writing Task:05")));
    QVERIFY2(anyEndsWith(said, QStringLiteral("Successful write Task:05")), qPrintable(texts(said).join(QLatin1Char('\n'))));
    QCOMPARE(rig.sim.frameCount(Kind::TaskImage), 1);
    QCOMPARE(quint8(rig.sim.image(5).at(15)), quint8(5));
    QCOMPARE(shown.last().at(0).toUInt(), 5u);
    WAIT_VERIFY(rig.idle());
}

void tst_O_OComAdmin::downloadShownMenu_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("length");

    QTest::newRow("5.3: 4018 bytes") << "5.3" << 4018;
    QTest::newRow("5.4: 5018 bytes") << "5.4" << 5018;
}

void tst_O_OComAdmin::downloadShownMenu()
{
    QFETCH(QString, version);
    QFETCH(int, length);
    Rig rig(version);
    QVERIFY(rig.identify());
    data->menuVisible = true;
    QSignalSpy said(data, &O_OData::popUpMessage);
    rig.handler.operationPLC(N::PLCDownloadCurrent);
    WAIT_VERIFY(anyEndsWith(said, QStringLiteral("Succeeded in writing to the total menu")));
    QCOMPARE(rig.sim.frameCount(Kind::MenuImage), 1);
    QCOMPARE(rig.sim.image(66).size(), length);
    QVERIFY(texts(said).first().endsWith(QStringLiteral("Writing TaskTotal Menu")));
}

void tst_O_OComAdmin::downloadAllAcknowledgedTaskByTask_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QList<int>>("written");

    // System time (63) is the controller's own table.
    QList<int> all;
    for (int task = 0; task <= 65; ++task) {
        if (task != 63)
            all << task;
    }
    QTest::newRow("all") << int(N::PLCDownloadAll) << all;
    QTest::newRow("non-empty") << int(N::PLCDownloadNonEmpty) << QList<int>{2, 7};
}

void tst_O_OComAdmin::downloadAllAcknowledgedTaskByTask()
{
    QFETCH(int, operation);
    QFETCH(QList<int>, written);
    Rig rig;
    QVERIFY(rig.identify());
    fill(data->taskTables.value(2), 2);
    fill(data->taskTables.value(7), 1);
    QSignalSpy said(data, &O_OData::popUpMessage);
    QSignalSpy loading(data, &O_ODataAdmin::downLoading);
    QSignalSpy completed(data, &O_ODataAdmin::downLoadCompleted);
    rig.handler.operationPLC(operation);
    WAIT_COMPARE_WITHIN(completed.size(), 1, 60000);
    QList<int> images;
    for (const PlcSim::Frame& frame : rig.sim.frames(Kind::TaskImage))
        images << quint8(frame.bytes.at(15));
    QCOMPARE(images, written);
    for (int task : written) {
        const QString nn = O_O::doubleLimitToQString(65, 0, 2, 0, task);
        QVERIFY2(anyEndsWith(said, QStringLiteral("Writing Task:") + nn), qPrintable(nn));
        QVERIFY2(anyEndsWith(said, QStringLiteral("Successful write Task:") + nn), qPrintable(nn));
    }
    QCOMPARE(loading.size(), written.size() - 1);
    WAIT_VERIFY(rig.idle());
    QVERIFY(!rig.handler.downLoadTimer->isActive());
}

void tst_O_OComAdmin::downloadWithNothingToSendIsSaid()
{
    Rig rig;
    QVERIFY(rig.identify());
    QSignalSpy said(data, &O_OData::popUpMessage);
    rig.handler.operationPLC(N::PLCDownloadNonEmpty);
    QVERIFY(anyEndsWith(said, QStringLiteral("nothing to write")));
    QVERIFY(rig.idle());
    QCOMPARE(rig.sim.frameCount(Kind::TaskImage), 0);
}

void tst_O_OComAdmin::downloadStepTakesOnlyTheAnsweredImage_data()
{
    QTest::addColumn<int>("stopAfterTask");

    QTest::newRow("five images, each answered late") << -1;
    QTest::newRow("Stop Download then Detect Connection") << 1;
}

// At the controller's real pause between images, with every reply coming
// in the last part of its time-out (the pause outlasts it): an answered
// image ends there, and the pause after it touches no other request.
void tst_O_OComAdmin::downloadStepTakesOnlyTheAnsweredImage()
{
    QFETCH(int, stopAfterTask);
    Rig rig;
    QVERIFY(rig.identify());
    // Shorter than the answer's wait, so an image taken before its answer
    // shows in the gaps below.
    rig.handler.downloadStep = 60;
    // The answer's margin before the time-out is what a loaded machine needs;
    // the part of the time-out before it is only waited out.
    rig.handler.overtime = 200;
    rig.handler.init();
    const int answerLeft = 110;
    const int replyAfter = rig.handler.overtime - answerLeft;
    AnswerLate late(rig, answerLeft);
    rig.sim.clearFrames();
    const QList<int> tasks{0, 1, 2, 3, 4};
    for (int task : tasks)
        fill(data->taskTables.value(task), 1);
    QSignalSpy said(data, &O_OData::popUpMessage);
    QSignalSpy timedOut(&rig.handler, &QtComAdministrator::timeoutOccurred);
    QSignalSpy done(&rig.handler, &O_OComAdmin::downLoadCompleted);
    const QString stopLine = QStringLiteral("Successful write Task:%1").arg(stopAfterTask, 2, 10, QLatin1Char('0'));
    // The user's clicks come after the line is shown, not inside its handling.
    QObject::connect(data, &O_OData::popUpMessage, &rig.handler, [&](const QString& text) {
        if (stopAfterTask < 0 || !text.endsWith(stopLine))
            return;
        rig.handler.sendersClear(-1); // Stop Download
        rig.sim.setSilent(1);         // and the identification left unanswered
        rig.handler.checkDevice();    // Detect Connection
    }, Qt::QueuedConnection);
    rig.handler.operationPLC(N::PLCDownloadNonEmpty);

    if (stopAfterTask < 0) {
        WAIT_COMPARE_WITHIN(done.size(), 1, 20000);
        QList<int> images;
        for (const PlcSim::Frame& frame : rig.sim.frames(Kind::TaskImage))
            images << quint8(frame.bytes.at(15));
        QCOMPARE(images, tasks);
        int successes = 0;
        for (const QString& text : texts(said))
            successes += text.contains(QStringLiteral("Successful write Task:")) ? 1 : 0;
        QCOMPARE(successes, tasks.size());
        // Each image after the controller's answer to the one before and
        // the pause it needs (timers may run a little early).
        const QList<PlcSim::Frame> written = rig.sim.frames(Kind::TaskImage);
        for (int i = 1; i < written.size(); ++i) {
            const qint64 gap = written.at(i).atMs - written.at(i - 1).atMs;
            QVERIFY2(gap >= (replyAfter + rig.handler.downloadStep) * 9 / 10, qPrintable(QString::number(gap)));
        }
        WAIT_VERIFY(rig.idle());
    } else {
        // The identification waits out its own time-out, which is said.
        WAIT_COMPARE_WITHIN(timedOut.size(), 1, 10000);
        QCOMPARE(timedOut.first().at(0).toInt(), int(N::GetInformation));
        QVERIFY2(anyEndsWith(said, QStringLiteral("Detect Connection Overtime")),
                 qPrintable(texts(said).join(QLatin1Char('\n'))));
        QCOMPARE(rig.sim.frameCount(Kind::TaskImage), stopAfterTask + 1);
        QCOMPARE(rig.sim.frameCount(Kind::Information), 1);
        WAIT_VERIFY(rig.idle());
    }
    QCOMPARE(timedOut.size(), stopAfterTask < 0 ? 0 : 1);
}

void tst_O_OComAdmin::downloadEndHidesStopOnce_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("atTask");
    QTest::addColumn<QList<int>>("written");
    QTest::addColumn<QStringList>("told");
    // The handler's own downLoadCompleted: the Wi-Fi direct link sends the
    // run command after it, so it comes after a whole download only.
    QTest::addColumn<bool>("completed");

    const QString shown = QStringLiteral("shown");
    const QString hidden = QStringLiteral("hidden");
    const QList<int> all{0, 1, 2};
    QTest::newRow("all answered") << Ending::Answered << 0 << -1 << all << QStringList{shown, shown, hidden} << true;
    QTest::newRow("last refused: check code (01)")
        << Ending::Refused << 1 << 2 << all << QStringList{shown, shown, hidden} << false;
    QTest::newRow("last refused: password (02), at its time-out")
        << Ending::Refused << 2 << 2 << all << QStringList{shown, shown, hidden} << false;
    QTest::newRow("last refused: controller's time-out (03)")
        << Ending::Refused << 3 << 2 << all << QStringList{shown, shown, hidden} << false;
    QTest::newRow("one refused mid-way, the rest answered")
        << Ending::Refused << 1 << 1 << all << QStringList{shown, hidden} << true;
    QTest::newRow("last unanswered") << Ending::Unanswered << 0 << 2 << all << QStringList{shown, shown, hidden}
                                     << false;
    QTest::newRow("Stop while the second is written")
        << Ending::Stopped << 0 << 1 << QList<int>{0, 1} << QStringList{shown, hidden} << false;
}

// However a download ends, the page's Stop is hidden once, after it was last
// shown, and no watchdog is left to hide the Stop of the next download.
void tst_O_OComAdmin::downloadEndHidesStopOnce()
{
    QFETCH(Ending, ending);
    QFETCH(int, status);
    QFETCH(int, atTask);
    QFETCH(QList<int>, written);
    QFETCH(QStringList, told);
    QFETCH(bool, completed);
    Rig rig;
    QVERIFY(rig.identify());
    for (int task : {0, 1, 2})
        fill(data->taskTables.value(task), 1);
    rig.sim.clearFrames();
    QtComAdministrator* queue = &rig.handler; // as the Stop button's operation reaches it
    // An image that ends at its time-out waits a shorter one: set as the
    // controller takes it, before the handler starts that image's timer, so
    // every reply that must come still has the rig's whole time-out.
    const int overtime = rig.handler.overtime;
    const auto timeOutSooner = [&rig] { rig.handler.overtime = 100; };
    OnImage fault(rig.sim, atTask, [&] {
        switch (ending) {
        case Ending::Answered:
            break;
        case Ending::Refused:
            rig.sim.setForcedStatus(quint8(status), 1);
            if (status == 2) // a refused password leaves the image to its time-out
                timeOutSooner();
            break;
        case Ending::Unanswered:
            rig.sim.setSilent(1);
            timeOutSooner();
            break;
        case Ending::Stopped:
            // The image stays in flight until the user's click has cleared it.
            rig.sim.holdReplies(1);
            QMetaObject::invokeMethod(&rig.handler, [queue] { queue->sendersClear(-1); }, Qt::QueuedConnection);
            break;
        }
    });
    StopButton stop(data);
    QSignalSpy done(&rig.handler, &O_OComAdmin::downLoadCompleted);
    rig.handler.operationPLC(N::PLCDownloadNonEmpty);
    WAIT_VERIFY(rig.idle());
    QCOMPARE(stop.told, told);
    QVERIFY2(!rig.handler.downLoadTimer->isActive(), "the watchdog outlives the download");
    QCOMPARE(done.size(), completed ? 1 : 0);
    QCOMPARE(writtenImages(rig.sim), written);

    // The next download is shown and ended by itself alone.
    rig.handler.overtime = overtime;
    stop.told.clear();
    done.clear();
    rig.sim.clearFrames();
    rig.handler.operationPLC(N::PLCDownloadNonEmpty);
    WAIT_VERIFY(rig.idle());
    QCOMPARE(stop.told, (QStringList{QStringLiteral("shown"), QStringLiteral("shown"), QStringLiteral("hidden")}));
    QVERIFY(!rig.handler.downLoadTimer->isActive());
    QCOMPARE(done.size(), 1);
    QCOMPARE(writtenImages(rig.sim), (QList<int>{0, 1, 2}));
}

// A controller that stops answering mid-way: the watchdog hides Stop once
// and stays quiet; the image answered after the stall shows Stop again.
void tst_O_OComAdmin::downloadWatchdogHidesStopOncePerStall()
{
    Rig rig;
    QVERIFY(rig.identify());
    rig.handler.overtime = 10000; // the stall is the watchdog's, not the request's
    rig.handler.init();
    rig.handler.downloadWatchdog = 100;
    for (int task : {0, 1, 2})
        fill(data->taskTables.value(task), 1);
    OnImage stall(rig.sim, 1, [&] { rig.sim.holdReplies(1); });
    StopButton stop(data);
    rig.handler.operationPLC(N::PLCDownloadNonEmpty);
    WAIT_COMPARE(stop.told, (QStringList{QStringLiteral("shown"), QStringLiteral("hidden")}));
    QVERIFY2(!rig.handler.downLoadTimer->isActive(), "the watchdog would hide Stop again and again");

    rig.handler.downloadWatchdog = 60000;
    rig.sim.releaseReplies();
    WAIT_VERIFY(rig.idle());
    QCOMPARE(stop.told, (QStringList{QStringLiteral("shown"), QStringLiteral("hidden"), QStringLiteral("shown"),
                                     QStringLiteral("hidden")}));
    QVERIFY(!rig.handler.downLoadTimer->isActive());
    QCOMPARE(writtenImages(rig.sim), (QList<int>{0, 1, 2}));
}

void tst_O_OComAdmin::unansweredRequestIsSaidInItsWords_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("line");

    QTest::newRow("identification") << 0 << "Detect Connection Overtime";
    QTest::newRow("format") << int(N::PLCFormat) << "Format Overtime";
    QTest::newRow("an image of Download All") << int(N::PLCDownloadAll) << "Download All Task:00 Overtime";
}

// Nobody answers: the data object's messages say which request went
// unanswered, in the words of its operation.
void tst_O_OComAdmin::unansweredRequestIsSaidInItsWords()
{
    QFETCH(int, operation);
    QFETCH(QString, line);
    Rig rig;
    QVERIFY(rig.identify());
    // Nothing is to come: the time-out is only waited out.
    rig.handler.overtime = 60;
    rig.handler.init();
    rig.sim.setSilent(operation == N::PLCDownloadAll ? 66 : 1);
    QSignalSpy said(data, &O_OData::popUpMessage);
    QSignalSpy timedOut(&rig.handler, &QtComAdministrator::timeoutOccurred);
    if (operation == 0)
        rig.handler.checkDevice();
    else
        rig.handler.operationPLC(operation);
    WAIT_VERIFY(timedOut.size() >= 1);
    QVERIFY2(anyEndsWith(said, line), qPrintable(texts(said).join(QLatin1Char('\n'))));
    rig.handler.sendersClear(-1);
}

void tst_O_OComAdmin::unansweredPollIsAskedAgain_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("poll");

    QTest::newRow("read of the outputs") << int(N::GetSwitchOutput) << "0103 0000 0001" << true;
    QTest::newRow("read of the Aval registers") << int(N::GetAvalRegister) << "0103 012C 0032" << true;
    QTest::newRow("writing an Aval register") << int(N::SetAvalRegister) << "0106 012C 04D2" << false;
}

// The controller misses the first read of the tab the monitor opened on:
// the read keeps its turn and is asked again, where a one-shot request
// leaves the queue and is said. Dropped, the read left the tab unpolled
// for good, its cells showing states never read.
void tst_O_OComAdmin::unansweredPollIsAskedAgain()
{
    QFETCH(int, kind);
    QFETCH(QString, frame);
    QFETCH(bool, poll);
    Rig rig;
    QVERIFY(rig.identify());
    rig.handler.overtime = 60;
    // A timed-out poll is asked again on the loop's turn, 500 ms in the
    // program: the turn, not its length, is what is checked.
    rig.handler.loopInterval = 60;
    rig.handler.init();
    rig.sim.setSilent(1);
    QSignalSpy timedOut(&rig.handler, &QtComAdministrator::timeoutOccurred);
    const QByteArray sent = QByteArray::fromHex(frame.toLatin1());
    const auto asked = [&] { return rig.sim.frames(Kind::Modbus).size(); };
    rig.handler.writeSender(new Sender(kind, frame, 1, 1, 1));
    if (poll) {
        WAIT_VERIFY2(asked() >= 2, qPrintable(QStringLiteral("asked %1 time(s)").arg(asked())));
        QVERIFY(rig.sim.frames(Kind::Modbus).at(1).bytes.startsWith(sent));
        QCOMPARE(timedOut.size(), 0);
    } else {
        WAIT_VERIFY(timedOut.size() == 1);
        QVERIFY(rig.idle());
        QCOMPARE(asked(), 1);
    }
    rig.handler.sendersClear(-1);
}

void tst_O_OComAdmin::upload_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("menuLength");

    QTest::newRow("menu of 4018 bytes") << "5.3" << 4018;
    QTest::newRow("menu of 5018 bytes") << "5.4" << 5018;
}

// Menu and all tasks in one stream; each image is cut at its own length,
// shown, and the controller told to run at the end.
void tst_O_OComAdmin::upload()
{
    QFETCH(QString, version);
    QFETCH(int, menuLength);
    Rig rig(version);
    QVERIFY(rig.identify());
    // A program on the controller: task 4 with rows.
    fill(data->taskTables.value(4), 2);
    data->set_taskIndex(4);
    rig.handler.operationPLC(N::PLCDownloadCurrent);
    WAIT_COMPARE(rig.sim.frameCount(Kind::TaskImage), 1);
    WAIT_VERIFY(rig.idle());
    QCOMPARE(rig.sim.image(4).size(), O_OPlcProtocol::taskImageSize);
    data->taskTables.value(4)->clearExcludeEnd();

    QSignalSpy shown(data, &O_ODataAdmin::setModelVisible);
    QSignalSpy said(data, &O_OData::popUpMessage);
    rig.sim.clearFrames();
    rig.handler.operationPLC(N::PLCUpload);
    WAIT_COMPARE_WITHIN(rig.sim.frameCount(Kind::ForceRun), 1, 30000);
    WAIT_VERIFY(rig.idle());
    QList<uint> shownSlots;
    for (const QList<QVariant>& call : shown)
        shownSlots << call.at(0).toUInt();
    // The menu's is posted, so its place among the tasks' is not fixed.
    std::sort(shownSlots.begin(), shownSlots.end());
    QList<uint> everySlot;
    for (uint slot = 0; slot <= 66; ++slot)
        everySlot << slot;
    QCOMPARE(shownSlots, everySlot);
    QCOMPARE(rig.sim.frameCount(Kind::SocketSend), 67);
    QCOMPARE(rig.sim.uploadImage(66).size(), menuLength);
    QVERIFY2(data->taskTables.value(4)->rowCount() == 3, qPrintable(texts(said).join(QLatin1Char('\n'))));
}

// The controller's program replaces the tables and the delayed save would
// write it over the open file: the edit waiting for that save is kept in a
// copy beside the file before the first image lands.
void tst_O_OComAdmin::uploadKeepsTheEditBesideTheOpenFileFirst()
{
    Rig rig;
    QVERIFY(rig.identify());
    const QString open = legacy.home.documents() + QStringLiteral("/uploaded.txt");
    {
        QFile file(open);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Task67");
    }
    QVERIFY(data->openProgramFile(open));
    fill(data->taskTables.value(9), 3);
    data->hasTableChanged();
    const QString edited = data->programText();
    QSignalSpy said(data, &O_OData::popUpMessage);
    // What the data object and its tables say, in the order the message
    // window gets it.
    QStringList lines;
    QObject hearing;
    connect(data, &O_OData::popUpMessage, &hearing, [&lines](const QString& text) { lines << text; });
    connect(data->tableHost, &O_OTaskTableHost::modeMessage, &hearing, [&lines](const QString& text) { lines << text; });
    rig.handler.operationPLC(N::PLCUpload);
    WAIT_COMPARE_WITHIN(rig.sim.frameCount(Kind::ForceRun), 1, 30000);
    WAIT_VERIFY(rig.idle());
    const QString copy = legacy.home.documents() + QStringLiteral("/uploaded(1).txt");
    QFile kept(copy);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(kept.readAll()), edited);
    QVERIFY(anyEndsWith(said, QStringLiteral("the program with your unsaved changes is kept as ") + copy));
    // Said again behind the task lines that came after it: the upload's
    // last word.
    QVERIFY2(lines.filter(QStringLiteral("Successful get the Task")).size() >= 66, qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY2(lines.last().endsWith(QStringLiteral("the program with your unsaved changes is kept as ") + copy),
             qPrintable(lines.join(QLatin1Char('\n'))));
    // One copy per upload.
    QVERIFY(!QFile::exists(legacy.home.documents() + QStringLiteral("/uploaded(2).txt")));
    data->openProgramFile(QString());
}

void tst_O_OComAdmin::uploadStopMarkOnlyAtAnImageBoundary()
{
    Rig rig(QStringLiteral("5.4"));
    QVERIFY(rig.identify());
    QSignalSpy said(data, &O_OData::popUpMessage);
    // Task 0's image data holds the four stop bytes at an odd offset and at
    // an even one.
    QByteArray image = QByteArray::fromHex("EDDA") + QByteArray(6134, '\0');
    image[15] = 0;
    image.replace(101, 4, QByteArray::fromHex("F77701F7"));
    image.replace(300, 4, QByteArray::fromHex("F77701F7"));
    rig.sim.setImage(0, image.left(6136) + PlcSim::plcCheck(image.left(6136)));
    rig.sim.setStopMarkerAfter(3);
    QSignalSpy shown(data, &O_ODataAdmin::setModelVisible);
    rig.handler.operationPLC(N::PLCUpload);
    WAIT_VERIFY(anyEndsWith(said, QStringLiteral("Stop Upload")));
    // The menu, tasks 0 and 1; the menu's is posted and may land after the
    // stop has been said.
    WAIT_COMPARE(shown.size(), 3);
    WAIT_VERIFY(rig.idle());
}

// Over Wi-Fi direct each block waits for "OK"; a block cut short is asked
// for again with "ERR".
void tst_O_OComAdmin::wifiUploadIsPaced()
{
    Rig rig(QStringLiteral("5.4"));
    rig.sim.setWifiHandshake(true);
    rig.handler.pacedUpload = true;
    QVERIFY(rig.identify());
    rig.sim.setDropBlock(1);
    QSignalSpy shown(data, &O_ODataAdmin::setModelVisible);
    rig.handler.operationPLC(N::PLCUpload);
    WAIT_COMPARE_WITHIN(rig.sim.frameCount(Kind::ForceRun), 1, 60000);
    QCOMPARE(shown.size(), 67);
    QCOMPARE(rig.sim.frameCount(Kind::WifiErr), 1);
    // One "OK" after the head of each image and after every block but the
    // last: 20 task blocks and 25 menu blocks.
    QCOMPARE(rig.sim.frameCount(Kind::WifiOk), 66 * 20 + 25);
}

// The monitor's return clears the queue while the upload waits for its end,
// and the monitor asks again: the end, when it comes, still tells the
// controller to run but takes nothing of what was queued since.
void tst_O_OComAdmin::uploadEndTakesNoLaterRequest()
{
    Rig rig(QStringLiteral("5.4"));
    rig.handler.uploadEndDelay = 500;
    QVERIFY(rig.identify());
    QSignalSpy shown(data, &O_ODataAdmin::setModelVisible);
    rig.handler.operationPLC(N::PLCUpload);
    WAIT_COMPARE_WITHIN(shown.size(), 67, 30000);
    rig.handler.sendersClear(-1);
    // Unanswered, so it is in flight whenever the end comes.
    rig.sim.setSilent(1);
    rig.handler.checkDevice();
    WAIT_COMPARE(rig.sim.frameCount(Kind::ForceRun), 1);
    QVERIFY(!rig.idle());
    QCOMPARE(rig.handler.sendersList.first()->name, int(N::GetInformation));
}

void tst_O_OComAdmin::passwordRetriedOnceWithTheStoredOne()
{
    Rig rig;
    QVERIFY(rig.identify());
    rig.sim.setPassword(PlcSim::passwordArea(QStringLiteral("123456"), QStringLiteral("654321")));
    passwords->insertRow(rig.handler.deviceId, QStringLiteral("123456"), QStringLiteral("654321"));
    QSignalSpy said(data, &O_OData::popUpMessage);
    QSignalSpy asked(passwords, &O_OPlcPasswordModel::qmlInputPassword);
    rig.handler.operationPLC(N::PLCFormat);
    WAIT_COMPARE(rig.sim.formatCount(), 1);
    QCOMPARE(rig.sim.frameCount(Kind::Format), 2);
    QCOMPARE(asked.size(), 0);
    QVERIFY(!anyEndsWith(said, Tr::instance()->passwordMistake));
    // The password stays for what follows.
    rig.handler.operationPLC(N::PLCRestart);
    WAIT_COMPARE(rig.sim.restartCount(), 1);
    QCOMPARE(rig.sim.frameCount(Kind::Restart), 1);
}

void tst_O_OComAdmin::passwordPromptAfterSecondRefusal()
{
    Rig rig;
    QVERIFY(rig.identify());
    rig.sim.setPassword(PlcSim::passwordArea(QStringLiteral("123456"), QStringLiteral("654321")));
    passwords->insertRow(rig.handler.deviceId, QStringLiteral("111111"), QStringLiteral("222222"));
    QSignalSpy said(data, &O_OData::popUpMessage);
    QSignalSpy asked(passwords, &O_OPlcPasswordModel::qmlInputPassword);
    rig.handler.operationPLC(N::PLCFormat);
    WAIT_COMPARE(asked.size(), 1);
    QCOMPARE(rig.sim.frameCount(Kind::Format), 2);
    QCOMPARE(rig.sim.formatCount(), 0);
    QVERIFY(anyEndsWith(said, Tr::instance()->passwordMistake));
    QCOMPARE(rig.handler.pendingOperation, int(N::PLCFormat));
    QVERIFY(!rig.handler.isPasswordRetry);
    QVERIFY(rig.handler.password.isEmpty());
}

void tst_O_OComAdmin::firmware_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("acknowledged");
    QTest::addColumn<QString>("last");

    QTest::newRow("all OK") << 0 << 3 << QString(Tr::instance()->updateSuccess);
    QTest::newRow("ERR1") << 1 << 0 << QString(Tr::instance()->stop + Tr::instance()->send);
    QTest::newRow("ERR2") << 2 << 0 << QString(Tr::instance()->stop + Tr::instance()->send);
}

void tst_O_OComAdmin::firmware()
{
    QFETCH(int, status);
    QFETCH(int, acknowledged);
    QFETCH(QString, last);
    Rig rig;
    QVERIFY(rig.identify());
    QList<QByteArray> packets;
    for (int n = 1; n <= 3; ++n) {
        QByteArray packet = QByteArray::fromHex("EEEE00") + char(n) + QByteArray(6144, char(n));
        packets << O_O::byte_plcCheck(packet);
    }
    QSignalSpy lines(data, &O_ODataAdmin::firmwareTextAppend);
    if (status)
        rig.sim.setForcedStatus(quint8(status), 1);
    rig.handler.writeFirmware(packets);
    WAIT_VERIFY(!lines.isEmpty() && texts(lines).last().contains(last));
    WAIT_VERIFY(rig.idle());
    QCOMPARE(rig.sim.firmwarePayloads().size(), acknowledged);
    QCOMPARE(rig.sim.firmwareFinished(), status == 0);
    QVERIFY(texts(lines).first().endsWith(Tr::instance()->total + QStringLiteral(" 3 ") + Tr::instance()->package));
    if (status == 0) {
        QCOMPARE(data->currentPack, 3);
        const QString ordinal = Tr::instance()->isTr ? QStringLiteral("The") : QStringLiteral("第");
        QVERIFY(texts(lines).at(1).endsWith(Tr::instance()->successSend + QLatin1Char(' ') + ordinal
                                              + QStringLiteral("1") + Tr::instance()->package));
    } else {
        const QString error = status == 1 ? Tr::instance()->checkCodeError : Tr::instance()->overtime;
        QVERIFY(texts(lines).at(1).endsWith(QStringLiteral("1") + Tr::instance()->package + QLatin1Char(' ') + error));
    }
}

QTEST_MAIN(tst_O_OComAdmin)
#include "tst_o_ocomadmin.moc"
