#include <QTest>
#include <QSignalSpy>

#include <QElapsedTimer>
#include <QTimer>

#include "EventWait.h"
#include "O_OComAdmin.h"
#include "O_ODataAdmin.h"
#include "O_OSerialPortComAdmin.h"
#include "O_OSerialPortDevice.h"
#include "PlcSim.h"
#include "PtyPair.h"
#include "SilenceTiming.h"
#include "Tr.h"
#include "WaitLimit.h"

// The first-generation serial link: its handler over a pseudo-terminal with
// the controller simulator at the far end, and the pacing of repeating
// requests.
class tst_O_OSerialPortDevice : public QObject
{
    Q_OBJECT
    O_ODataAdmin admin; // where the handler reports

private slots:
    void initMakesTheHandlerWithItsTimers();
    void requestReachesTheController();
    void identifiesTheControllerOverThePort();
    void clockSetIsAcknowledged();
    void repeatingRequestIsWrittenOncePerTurn_data();
    void repeatingRequestIsWrittenOncePerTurn();
    void aQuietControllerIsFoundOutWithinTheTimeOut_data();
    void aQuietControllerIsFoundOutWithinTheTimeOut();
    void aSlowControllerStaysAnswering();
};

namespace {

struct SerialRig {
    PtyPair pair;
    O_OSerialPortDevice port;
    PlcSim controller;

    bool open()
    {
        if (!pair.isOpen())
            return false;
        port.setPortName(pair.pathA());
        if (!port.open(QIODevice::ReadWrite) || !port.setBaudRate(115200))
            return false;
        port.init();
        return controller.openSerial(pair.pathB(), 115200);
    }
};

} // namespace

void tst_O_OSerialPortDevice::initMakesTheHandlerWithItsTimers()
{
    O_OSerialPortDevice port;
    QVERIFY(!port.handler);
    QVERIFY(port.statusInterface.isNull());
    port.init();
    QVERIFY(port.handler);
    QCOMPARE(port.handler->overtime, 2000);
    QVERIFY(!port.handler->pacedUpload);
    QVERIFY2(port.handler->downLoadTimer, "a download acknowledgement would start a timer that is not there");
    QVERIFY2(port.handler->upLoadTimer8266, "an upload would use a timer that is not there");
}

void tst_O_OSerialPortDevice::requestReachesTheController()
{
    SerialRig rig;
    QVERIFY(rig.open());
    rig.port.handler->writeSender(
            new Sender(O_OComAdminBase::GetInformation, QStringLiteral("get information"), 0, 1, 0));
    WAIT_COMPARE(rig.controller.frameCount(PlcSim::Kind::Information), 1);
}

void tst_O_OSerialPortDevice::identifiesTheControllerOverThePort()
{
    SerialRig rig;
    QVERIFY(rig.open());
    rig.controller.setVersion(QStringLiteral("5.7Y"));
    QSignalSpy online(rig.port.handler, &O_OComAdminBase::deviceOnline);
    rig.port.handler->checkDevice();
    WAIT_COMPARE(online.count(), 1);
    QCOMPARE(rig.port.handler->model, QStringLiteral("PLC"));
    QCOMPARE(rig.port.handler->versionText, QStringLiteral("5.7"));
    QCOMPARE(rig.controller.frameCount(PlcSim::Kind::Information), 1);
}

// A clock set goes out and its acknowledgement comes back through the link.
void tst_O_OSerialPortDevice::clockSetIsAcknowledged()
{
    SerialRig rig;
    QVERIFY(rig.open());
    QSignalSpy messages(&admin, &O_OData::popUpMessage);
    rig.port.handler->operationPLC(O_OComAdminBase::PLCCalibrationTime);
    WAIT_COMPARE(rig.controller.frameCount(PlcSim::Kind::Clock), 1);
    QVERIFY(rig.controller.clock().isValid());
    WAIT_VERIFY(rig.port.handler->sendersList.isEmpty());
    QVERIFY(!messages.isEmpty());
    QVERIFY2(messages.last().at(0).toString().endsWith(QStringLiteral("Success Calibration Time")),
             qPrintable(messages.last().at(0).toString()));
}

void tst_O_OSerialPortDevice::repeatingRequestIsWrittenOncePerTurn_data()
{
    QTest::addColumn<bool>("answered");
    QTest::newRow("after its time-out") << false;
    QTest::newRow("after its answer") << true;
}

// A lone poll written twice in one turn gets two answers, and the second
// would be read as the answer to the next request.
void tst_O_OSerialPortDevice::repeatingRequestIsWrittenOncePerTurn()
{
    QFETCH(bool, answered);
    O_OSerialPortComAdmin handler;
    // Nothing answers in the time-out's row: a short one shows the same turn.
    handler.overtime = answered ? 5000 : 60;
    handler.loopInterval = 5000;
    handler.init();
    QElapsedTimer clock;
    clock.start();
    QList<qint64> writes;
    connect(&handler, &QtComAdministrator::write, this, [&] { writes.append(clock.elapsed()); });

    auto* poll = new Sender(O_OComAdminBase::GetSwitchOutput, QStringLiteral("010300000001"), 1, 1, 1);
    handler.writeSender(poll);
    handler.loopSendersList.append(poll);
    QCOMPARE(writes.size(), 1);
    // The next turn awaits its reply as long as a hang: it does not end
    // while it is looked at, however slow the machine.
    handler.overtime = TestSupport::hangLimitMs;
    if (answered)
        handler.moveToLastAndWrite();
    WAIT_COMPARE(writes.size(), 2);
    // A second write of this turn would come through the queue (the loop
    // and time-out timers deliver there) or from a write left pending: the
    // queue is run, and only the turn's time-out and the loop may stand.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(writes.size(), 2);
    QVERIFY(handler.administratorTimer->isActive());
    const auto* pending = handler.findChild<QTimer*>(QStringLiteral("nextWriteTimer"));
    QVERIFY(pending);
    QVERIFY2(!pending->isActive(), "a write is pending while the turn awaits its reply");
    QVERIFY2(writes.at(1) - writes.at(0) >= 45, "the next write waits 50 ms after the turn ends");
    QCOMPARE(handler.sendersList, QList<Sender*>{poll});
    QVERIFY(handler.loopTimer->isActive());
}

void tst_O_OSerialPortDevice::aQuietControllerIsFoundOutWithinTheTimeOut_data()
{
    QTest::addColumn<bool>("portClosed");
    QTest::addColumn<int>("replyMs");
    // Far enough apart that greying on a period of its own comes too soon
    // for the long one (below nine tenths of it) or too late for the short
    // one (past its second request).
    QTest::newRow("controller silent, 300 ms") << false << 300;
    QTest::newRow("controller silent, 700 ms") << false << 700;
    QTest::newRow("far end of the cable closed, 400 ms") << true << 400;
}

// A cable pulled from a plain port closes nothing: the controller only goes
// quiet. The link says so once a request has gone unanswered for its reply
// time-out, as set on its handler after it opened, before a second one has,
// and again at the controller's next answer; the port stays open meanwhile.
void tst_O_OSerialPortDevice::aQuietControllerIsFoundOutWithinTheTimeOut()
{
    QFETCH(bool, portClosed);
    QFETCH(int, replyMs);
    SerialRig rig;
    QVERIFY(rig.open());
    rig.port.handler->overtime = replyMs;
    QSignalSpy answering(&rig.port, &O_OSerialPortDevice::answeringChanged);
    TestSupport::SilenceTiming timing(&rig.port, rig.port.handler);
    timing.takeWhenSilent(&rig.port);
    auto* poll = new Sender(O_OComAdminBase::GetSwitchOutput, QStringLiteral("010300000001"), 1, 1, 1);
    rig.port.handler->writeSender(poll);
    WAIT_VERIFY(rig.controller.frameCount(PlcSim::Kind::Modbus) >= 3);
    QVERIFY(rig.port.isAnswering());
    QCOMPARE(answering.size(), 0);

    QVERIFY(timing.heardAny());
    if (portClosed)
        rig.controller.close();
    else
        rig.controller.setSilent(-1);
    WAIT_VERIFY(answering.size() == 1);
    QCOMPARE(answering.at(0).at(0).toBool(), false);
    QVERIFY(!rig.port.isAnswering());
    const QString late = timing.check(replyMs);
    QVERIFY2(late.isEmpty(), qPrintable(late));
    QVERIFY(rig.port.isOpen());

    if (portClosed)
        QVERIFY(rig.controller.openSerial(rig.pair.pathB(), 115200));
    else
        rig.controller.setSilent(0);
    WAIT_VERIFY(answering.size() == 2);
    QCOMPARE(answering.at(1).at(0).toBool(), true);
    QVERIFY(rig.port.isAnswering());
    rig.port.handler->sendersClear(-1);
}

// A reply that takes a good part of the time-out is slow, not missing.
void tst_O_OSerialPortDevice::aSlowControllerStaysAnswering()
{
    SerialRig rig;
    QVERIFY(rig.open());
    rig.port.handler->overtime = 800;
    rig.controller.setReplyDelay(200);
    QSignalSpy answering(&rig.port, &O_OSerialPortDevice::answeringChanged);
    rig.port.handler->writeSender(new Sender(O_OComAdminBase::GetSwitchOutput, QStringLiteral("010300000001"), 1, 1, 1));
    WAIT_VERIFY(rig.controller.frameCount(PlcSim::Kind::Modbus) >= 4);
    QCOMPARE(answering.size(), 0);
    QVERIFY(rig.port.isAnswering());
    rig.port.handler->sendersClear(-1);
}

QTEST_MAIN(tst_O_OSerialPortDevice)
#include "tst_o_oserialportdevice.moc"
