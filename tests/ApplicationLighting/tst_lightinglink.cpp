// The link to the distribution boxes, through the application's real start
// (server in worker thread 0, every device wired), against gateway
// simulators that dial in from their own loopback addresses.

#include "EventWait.h"
#include "LightingGatewaySim.h"
#include "LightingRig.h"

#include "Lamp.h"
#include "LightingGatewayServer.h"
#include "O_OComAdminPlus.h"
#include "O_ODeviceCreator.h"
#include "O_OLineEdit2.h"
#include "O_OTcpSocket.h"
#include "O_OTextCenterAuto.h"
#include "ReferenceCrc.h"
#include "SingleScene.h"
#include "ThreadFlush.h"
#include "TimerTicks.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTranslator>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QtQuick/private/qquickrectangle_p.h>

#include <memory>

using namespace LightingRig;

namespace {

constexpr int waitMs = 10000;

// The loop of the output polls of a box with one or two modules.
int smallBoxLoopMs()
{
    return ApplicationLighting6In12Out::linkPeriods.outputLoopMs[0];
}

int be16(const QByteArray& bytes, int at)
{
    return (quint8(bytes.at(at)) << 8) | quint8(bytes.at(at + 1));
}

// Requests of one module with this function and register.
int countFrames(const LightingGatewaySim& sim, int module, int function, int reg)
{
    int n = 0;
    for (const QByteArray& frame : sim.requestsFor(module)) {
        if (quint8(frame.at(1)) == function && be16(frame, 2) == reg)
            ++n;
    }
    return n;
}

// A new gateway connection may stay silent for a second and a half by
// default: a gateway's first poll may wait for its loop's tick behind the
// other gateways' polls on a loaded machine. A connection meant to stay
// silent is given a shorter one, once the gateways it could hold up are in.
struct ShortSilence {
    const int before = LightingGatewayServer::silenceMs;
    explicit ShortSilence(int ms = 1500) { LightingGatewayServer::silenceMs = ms; }
    ~ShortSilence() { LightingGatewayServer::silenceMs = before; }
};

} // namespace

class tst_LightingLink : public QObject
{
    Q_OBJECT
    // The scene buttons' rows share one gateway: nothing in it is a row's
    // own, and each row counts only the writes of its own click.
    std::unique_ptr<Gateway> sceneGateway;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void outputPollFrame();
    void everyBoxPolledUntilAZoomIn();
    void lampClickWritesTheCoil();
    void writeWithoutALinkIsSaidInWords_data();
    void writeWithoutALinkIsSaidInWords();
    void clickedLampLitWithinOneRoundOfPolls();
    void outputPollsKeepTheirInterval();
    void sceneButtonsWriteEveryModule_data();
    void sceneButtonsWriteEveryModule();
    void openedBoxSetsAModuleClockOnce();
    void openedBoxShowsMembersAndTimes();
    void sceneDataReadUntilTheEditorIsBuilt();
    void reconnectAttachesTheNewConnection();
    void secondConnectionFromAGatewaysAddress_data();
    void secondConnectionFromAGatewaysAddress();
    void faultyRepliesStillShowTheLamps_data();
    void faultyRepliesStillShowTheLamps();
    void unknownPeerIsClosed();
    void silentConnectionClosedWhileAPollingGatewayKeepsItsOwn();
    void sharedOutputPollKeptWhileOneBoxNeedsIt();
    void addressAbove255IsSkipped();
    void serverTakesEveryGateway();
};

void tst_LightingLink::initTestCase()
{
    // An opened box's members and times come within a few tenths of a
    // second; no case here types into the times while that first read is due.
    ApplicationLighting6In12Out::linkPeriods.sceneDataLoopMs = 100;
    // A newcomer whose replies are damaged or missing is probed again
    // until one answer is whole: at a quarter of the module's pace here.
    LightingGatewayServer::probeMs = 500;
    // The cases wait for a module's turn in its gateway's round of output
    // polls, one poll per tick: at a quarter of the rig's pace (a tenth of
    // the product's, as the gateways test has it), set before the rig makes
    // the application and shortens them by its own measure. A round still
    // takes many ticks, and a poll still queued when its turn comes again is
    // not queued twice, so a late link keeps its order.
    for (int& loopMs : ApplicationLighting6In12Out::linkPeriods.outputLoopMs)
        loopMs /= 4;
    // The rest a gateway is given before each request other than an output
    // poll, shortened: the scene writes and reads, the clock's reads and
    // write wait behind it. What each case reads back holds whichever
    // module's reply comes last, so a shorter rest only brings it sooner.
    ApplicationLighting6In12Out::linkPeriods.pollGapMs = 10;
    QVERIFY(app());
    QCOMPARE(app()->deviceNames.value(0).value(0).size(), 9);
    // Every zoom here waits until it has completed; its steps need only
    // outlast their moves.
    app()->zoomItem->stepDelay = 30;
    app()->zoomItem->duration = 20;
    // No case here reads the map's pixels: shown, the window would be
    // painted in software at every lamp and zoom step, on the thread that
    // also serves the gateway simulators.
    app()->mainWindow->hide();
}

void tst_LightingLink::cleanupTestCase()
{
    sceneGateway.reset();
    O_OThread::quitAll();
}

void tst_LightingLink::init()
{
    // Gone before any other case dials in for the same device.
    if (QLatin1String(QTest::currentTestFunction()) != QLatin1String("sceneButtonsWriteEveryModule"))
        sceneGateway.reset();
}

void tst_LightingLink::outputPollFrame()
{
    Gateway gateway(0, 0, QStringLiteral("1AL-1"));
    QVERIFY(gateway.online());
    QByteArray expected = QByteArray::fromHex("010300000001");
    QCOMPARE(TestSupport::withReferenceCrc(expected), QByteArray::fromHex("010300000001840A"));
    QVERIFY(QTest::qWaitFor([&] { return gateway.sim->requestsFor(1).contains(expected); }, waitMs));
}

void tst_LightingLink::everyBoxPolledUntilAZoomIn()
{
    QVERIFY(zoomTo(nullptr));
    Device* punching = device(0, 0, QStringLiteral("2AL-2"));
    Device* assembly = device(0, 3, QStringLiteral("12AL-1"));
    for (int a : modulesOf(punching))
        WAIT_VERIFY_WITHIN(polling(punching, QStringLiteral("获取Y状态_%1").arg(a)), waitMs);
    WAIT_VERIFY_WITHIN(polling(assembly, QStringLiteral("获取Y状态_1")), waitMs);

    // Each module of the gateway is polled, one binding per tick in turn.
    Gateway gateway(0, 0, QStringLiteral("2AL-2"));
    QVERIFY(gateway.online());
    for (int a : modulesOf(punching))
        WAIT_VERIFY_WITHIN(countFrames(*gateway.sim, a, 3, 0) > 0, waitMs);

    auto* workshop = qobject_cast<O_OZoomObject*>(punching->boxes.first()->zoomNode->parent());
    QVERIFY(zoomTo(workshop));
    WAIT_VERIFY_WITHIN(!polling(assembly, QStringLiteral("获取Y状态_1")), waitMs);
    QVERIFY(polling(punching, QStringLiteral("获取Y状态_11")));
    // The zoomed workshop's boxes go on being polled.
    gateway.sim->gateway()->clearRequests();
    WAIT_VERIFY_WITHIN(countFrames(*gateway.sim, 11, 3, 0) > 0, waitMs);

    QVERIFY(zoomTo(nullptr));
    WAIT_VERIFY_WITHIN(polling(assembly, QStringLiteral("获取Y状态_1")), waitMs);
}

void tst_LightingLink::lampClickWritesTheCoil()
{
    Gateway gateway(0, 0, QStringLiteral("1AL-1"));
    QVERIFY(gateway.online());
    Lamp* lamp = gateway.device->boxes.at(0)->lamps.value(1).at(3);
    QVERIFY(!lamp->status);
    emit lamp->clicked(1, 3, 0);
    WAIT_VERIFY_WITHIN(gateway.sim->requestsFor(1).contains(QByteArray::fromHex("01050003FF00")), waitMs);
    QVERIFY(gateway.sim->output(1, 3));
    // Lit by the module's next output poll, not by the click.
    WAIT_VERIFY_WITHIN(lamp->status, waitMs);
    emit lamp->clicked(1, 3, 1);
    WAIT_VERIFY_WITHIN(!lamp->status, waitMs);
    QVERIFY(gateway.sim->requestsFor(1).contains(QByteArray::fromHex("010500030000")));
}

void tst_LightingLink::writeWithoutALinkIsSaidInWords_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("line");
    QTest::newRow("English, switched on") << false << 0
                                          << "No link connected yet: the data cannot be sent (switching output 4 on)";
    QTest::newRow("English, switched off") << false << 1
                                           << "No link connected yet: the data cannot be sent (switching output 4 off)";
    QTest::newRow("Chinese") << true << 0 << "通讯方式尚未连接,无法发送数据 (打开第4路输出)";
}

// A box whose gateway has not dialled in refuses a lamp's click with a line
// wholly in the UI language: the operation in words and the output as the
// lamp numbers it, not the link's Chinese note and raw coil.
void tst_LightingLink::writeWithoutALinkIsSaidInWords()
{
    QFETCH(bool, chinese);
    QFETCH(int, status);
    QFETCH(QString, line);
    QTranslator translator;
    if (chinese) {
        QVERIFY2(translator.load(QStringLiteral(KORVANE_TR_QM)), KORVANE_TR_QM);
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    const auto uninstall = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
    Device* device = LightingRig::device(0, 0, QStringLiteral("1AL-1"));
    QVERIFY(device);
    QVERIFY(!device->master->comAdminPlus);
    QStringList said;
    connect(O_ODeviceCreator::instance(), &O_ODeviceCreator::message, this,
            [&said](const QString& text) { said << text; });
    const auto quiet = qScopeGuard([this] { disconnect(O_ODeviceCreator::instance(), nullptr, this, nullptr); });
    Lamp* lamp = device->boxes.at(0)->lamps.value(1).at(3);
    emit lamp->clicked(1, 3, status);
    WAIT_COMPARE_WITHIN(said, QStringList{line}, waitMs);
}

// (2, 1) "1AL-1": 10 boxes, 20 modules in the small boxes' loop, polled in
// turn: the clicked lamp's module comes within the next 20 output polls, and
// its reply lights the lamp before that module's turn comes again.
void tst_LightingLink::clickedLampLitWithinOneRoundOfPolls()
{
    QVERIFY(zoomTo(nullptr));
    Gateway gateway(2, 1, QStringLiteral("1AL-1"));
    QVERIFY(gateway.online());
    QCOMPARE(modulesOf(gateway.device).size(), 20);
    Lamp* lamp = gateway.device->boxes.at(9)->lamps.value(20).at(5);
    bool written = false;
    QList<int> polled;
    bool litAtItsNextTurn = true;
    connect(gateway.sim.get(), &LightingGatewaySim::requestReceived, this, [&](const QByteArray& pdu) {
        const int module = quint8(pdu.at(0));
        if (module == 20 && quint8(pdu.at(1)) == 5)
            written = true;
        if (!written || quint8(pdu.at(1)) != 3 || be16(pdu, 2) != 0)
            return;
        if (module == 20 && polled.contains(20) && !lamp->status)
            litAtItsNextTurn = false;
        polled.append(module);
    });
    emit lamp->clicked(20, 5, 0);
    WAIT_VERIFY_WITHIN(gateway.sim->output(20, 5), waitMs);
    WAIT_VERIFY_WITHIN(lamp->status, waitMs);
    const int turn = polled.indexOf(20);
    QVERIFY2(turn >= 0 && turn < 20, qPrintable(QString::number(turn)));
    QVERIFY(litAtItsNextTurn);
}

// Polls of one loop go one per tick of the loop's timer, which runs at the
// loop's interval: counted against the timer's own ticks, not the real clock,
// where a tick held up behind another request and the catch-up after it
// move the mean on a busy machine.
void tst_LightingLink::outputPollsKeepTheirInterval()
{
    QVERIFY(zoomTo(nullptr));
    Gateway gateway(0, 0, QStringLiteral("2AL-1"));
    QVERIFY(gateway.online());
    auto ticks = std::make_shared<std::atomic<int>>(0);
    O_ODeviceModbusPlus* master = gateway.device->master;
    const int loopMs = smallBoxLoopMs();
    // The loop held while the polls already queued go out, so that every
    // poll counted below comes from a tick counted too.
    const auto loopTimer = [master, loopMs]() -> QTimer* {
        const O_OComAdminPlus::LoopData* group
            = master->comAdminPlus ? master->comAdminPlus->groups().value(loopMs) : nullptr;
        return group ? group->timer : nullptr;
    };
    const int interval = inWorker([loopTimer, ticks] {
        QTimer* timer = loopTimer();
        if (!timer)
            return -1;
        timer->stop();
        new TestSupport::TimerTicks(timer, ticks);
        return timer->interval();
    });
    QCOMPARE(interval, loopMs);
    QVERIFY(QTest::qWaitFor(
        [master] { return inWorker([master] { return master->comAdminPlus && !master->comAdminPlus->head(); }); },
        waitMs));
    // A poll on the wire beyond the ticks so far: two went out on one tick.
    int polls = 0;
    int mostAhead = -1;
    const QMetaObject::Connection counting
        = connect(gateway.sim.get(), &LightingGatewaySim::requestReceived, this, [&](const QByteArray& pdu) {
              if (quint8(pdu.at(1)) != 3 || be16(pdu, 2) != 0)
                  return;
              ++polls;
              mostAhead = qMax(mostAhead, polls - ticks->load());
          });
    // The gateway's hang-up below still runs the event loop.
    const auto stopCounting = qScopeGuard([counting] { QObject::disconnect(counting); });
    QVERIFY(inWorker([loopTimer] {
        QTimer* timer = loopTimer();
        if (timer)
            timer->start();
        return timer != nullptr;
    }));
    WAIT_VERIFY_WITHIN(polls >= 9, waitMs);
    QVERIFY2(mostAhead <= 0, qPrintable(QStringLiteral("%1 polls ahead of the loop's ticks").arg(mostAhead)));
    // And it keeps up: with the loop held again, every tick so far has its
    // poll on the wire once the queue has gone out, none skipped.
    const int ticked = inWorker([loopTimer, ticks] {
        if (QTimer* timer = loopTimer())
            timer->stop();
        return ticks->load();
    });
    QVERIFY(QTest::qWaitFor(
        [master] { return inWorker([master] { return master->comAdminPlus && !master->comAdminPlus->head(); }); },
        waitMs));
    WAIT_VERIFY2_WITHIN(polls >= ticked,
                              qPrintable(QStringLiteral("turns skipped: %1 polls for %2 ticks").arg(polls).arg(ticked)),
                              waitMs);
    QCOMPARE(polls, ticked);
    inWorker([loopTimer] {
        if (QTimer* timer = loopTimer())
            timer->start();
        return true;
    });
}

void tst_LightingLink::sceneButtonsWriteEveryModule_data()
{
    QTest::addColumn<int>("scene");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("value");
    QTest::newRow("fully open on") << 1 << 0 << 30302 << 1;
    QTest::newRow("fully open off") << 1 << 1 << 30302 << 0;
    QTest::newRow("half open on") << 2 << 0 << 30303 << 1;
    QTest::newRow("1/3 open on") << 3 << 0 << 30300 << 1;
    QTest::newRow("scene 2 on") << 4 << 0 << 30300 << 2;
    QTest::newRow("scene 2 off") << 4 << 1 << 30300 << 0;
    QTest::newRow("scene 3 on") << 5 << 0 << 30300 << 4;
    QTest::newRow("fully close on") << 6 << 0 << 30300 << 8;
}

void tst_LightingLink::sceneButtonsWriteEveryModule()
{
    QFETCH(int, scene);
    QFETCH(int, status);
    QFETCH(int, reg);
    QFETCH(int, value);
    if (!sceneGateway)
        sceneGateway = std::make_unique<Gateway>(0, 0, QStringLiteral("1AL-1"));
    Gateway& gateway = *sceneGateway;
    QVERIFY(gateway.online());
    ElectricBox* box = gateway.device->boxes.at(2); // 1AL3: modules 5 and 6
    QCOMPARE(box->moduleMap.keys(), (QList<int>{5, 6}));
    QList<int> written;
    const QMetaObject::Connection counting
        = connect(gateway.sim.get(), &LightingGatewaySim::requestReceived, this, [&written](const QByteArray& pdu) {
              if (quint8(pdu.at(1)) == 6)
                  written.append(quint8(pdu.at(0)));
          });
    const auto stopCounting = qScopeGuard([counting] { QObject::disconnect(counting); });
    emit box->sceneClicked(scene, status);
    WAIT_COMPARE_WITHIN(written.size(), 2, waitMs);
    QCOMPARE(written, (QList<int>{5, 6}));
    for (int a : {5, 6})
        QCOMPARE(int(gateway.sim->module(a)->holdingRegister(reg)), value);
}

void tst_LightingLink::openedBoxSetsAModuleClockOnce()
{
    // The opened box's clock is read at a loop shorter than the rig's, still
    // one of its own, here alone: three reads of one module are counted
    // after its write. The write stays held for the product's time.
    const auto setOpenedClockLoop = [](int ms) {
        return inWorker([ms] { return ApplicationLighting6In12Out::linkPeriods.openedClockLoopMs = ms; });
    };
    const int openedClockLoopMs = ApplicationLighting6In12Out::linkPeriods.openedClockLoopMs;
    setOpenedClockLoop(80);
    const auto restoreClockLoop = qScopeGuard([&] { setOpenedClockLoop(openedClockLoopMs); });
    Gateway gateway(0, 0, QStringLiteral("1AL-1"));
    QVERIFY(gateway.online());
    // Two editors exist: a clock reply of one box must not move the other.
    ElectricBox* other = gateway.device->boxes.at(3);
    ElectricBox* box = gateway.device->boxes.at(2);
    QVERIFY(zoomTo(other->zoomNode));
    WAIT_VERIFY_WITHIN(other->sceneEditor->deviceTime, waitMs);
    QVERIFY(zoomTo(box->zoomNode));
    WAIT_VERIFY_WITHIN(box->sceneEditor->deviceTime, waitMs);

    QSignalSpy writes(gateway.sim.get(), &LightingGatewaySim::clockWritten);
    gateway.sim->setClockOffset(5, 5);
    WAIT_COMPARE_WITHIN(writes.count(), 1, waitMs);
    QCOMPARE(writes.at(0).at(0).toInt(), 5);
    // The computer's time + 1 s; the write takes a moment, on a busy machine
    // more than a second.
    QVERIFY2(gateway.sim->clockOffset(5) >= -2 && gateway.sim->clockOffset(5) <= 2,
             qPrintable(QString::number(gateway.sim->clockOffset(5))));
    // Three more clock reads of the module: no further write.
    const int reads = countFrames(*gateway.sim, 5, 3, 30000);
    WAIT_VERIFY_WITHIN(countFrames(*gateway.sim, 5, 3, 30000) >= reads + 3, waitMs);
    QCOMPARE(writes.count(), 1);
    QVERIFY(box->sceneEditor->deviceTime->text().startsWith(QString::number(QDate::currentDate().year())));
    QVERIFY(zoomTo(nullptr));
}

void tst_LightingLink::openedBoxShowsMembersAndTimes()
{
    Gateway gateway(0, 0, QStringLiteral("1AL-1"));
    QVERIFY(gateway.online());
    ElectricBox* box = gateway.device->boxes.at(4); // 1AL5: modules 9 and 10
    gateway.sim->module(9)->setHoldingRegisters(30100, {0x0001, 0x0002, 0x0004, 0x0008});
    // The program writes a box's scene times to every module of the box, so
    // its modules hold the same; each module's reply fills the box's fields,
    // and either may come last.
    for (int module : {9, 10})
        gateway.sim->module(module)->setHoldingRegisters(30200, {0x061E, 0x1200, 0x0700, 0x0800, 0, 0, 0, 0});
    QVERIFY(zoomTo(box->zoomNode));
    SingleScene* editor = box->sceneEditor;
    WAIT_COMPARE_WITHIN(editor->sceneCopies.size(), 4, waitMs);
    for (int s = 0; s < 4; ++s)
        WAIT_VERIFY_WITHIN(editor->sceneCopies.at(s)->lamps.value(9).at(s)->status, waitMs);
    QCOMPARE(editor->sceneCopies.at(0)->lamps.value(9).at(1)->status, false);
    WAIT_COMPARE_WITHIN(editor->timeFields.at(0).first->text(), QStringLiteral("06:30"), waitMs);
    QCOMPARE(editor->timeFields.at(0).second->text(), QStringLiteral("18:00"));
    QCOMPARE(editor->timeFields.at(1).first->text(), QStringLiteral("07:00"));
    // Read once per opening: the bindings go after their first reply.
    WAIT_VERIFY_WITHIN(!polling(gateway.device, QStringLiteral("场景成员获取.4-9")), waitMs);
    WAIT_VERIFY_WITHIN(!polling(gateway.device, QStringLiteral("定时获取.4-9")), waitMs);
    // The other opened boxes of the gateway keep their own modules' times.
    for (ElectricBox* other : gateway.device->boxes) {
        if (other != box && !other->sceneEditor->timeFields.isEmpty())
            QCOMPARE(other->sceneEditor->timeFields.at(0).first->text(), QStringLiteral("00:00"));
    }
    QVERIFY(zoomTo(nullptr));
}

// A box opened in a window too narrow for its editor: the editor is built
// when the window grows, and shows the box's members and times then; the
// replies that came before it had nowhere to go and must not end the reads.
void tst_LightingLink::sceneDataReadUntilTheEditorIsBuilt()
{
    Gateway gateway(0, 0, QStringLiteral("1AL-1"));
    QVERIFY(gateway.online());
    // 1AL2: no other case opens it.
    const int k = 1;
    QVERIFY(gateway.device->boxes.size() > k);
    ElectricBox* box = gateway.device->boxes.at(k);
    QVERIFY(box->sceneEditor->timeFields.isEmpty());
    const int a = box->moduleMap.firstKey();
    gateway.sim->module(a)->setHoldingRegisters(30100, {0x0001, 0x0002, 0x0004, 0x0008});
    gateway.sim->module(a)->setHoldingRegisters(30200, {0x0915, 0x1700, 0, 0, 0, 0, 0, 0});
    // The window stays hidden (nothing here reads pixels); its content is
    // narrowed as a resize of the shown window would.
    QQuickItem* content = app()->mainWindow->contentItem();
    const qreal wide = content->width();
    content->setWidth(200);
    // Each read is to be seen twice: at a loop of their own, as the box's
    // only reads, they come round every few ticks.
    const int sceneDataLoopMs = ApplicationLighting6In12Out::linkPeriods.sceneDataLoopMs;
    const auto setSceneDataLoop = [](int ms) {
        return inWorker([ms] { return ApplicationLighting6In12Out::linkPeriods.sceneDataLoopMs = ms; });
    };
    setSceneDataLoop(30);
    QVERIFY(zoomTo(box->zoomNode));
    QVERIFY(box->sceneEditor->timeFields.isEmpty());
    // Read, answered, and read again while there is no editor.
    WAIT_VERIFY_WITHIN(countFrames(*gateway.sim, a, 3, 30100) >= 2, waitMs);
    WAIT_VERIFY_WITHIN(countFrames(*gateway.sim, a, 3, 30200) >= 2, waitMs);
    QVERIFY(box->sceneEditor->timeFields.isEmpty());

    content->setWidth(wide);
    SingleScene* editor = box->sceneEditor;
    WAIT_COMPARE_WITHIN(editor->timeFields.size(), SingleScene::sceneCount, waitMs);
    WAIT_COMPARE_WITHIN(editor->timeFields.at(0).first->text(), QStringLiteral("09:21"), waitMs);
    QCOMPARE(editor->timeFields.at(0).second->text(), QStringLiteral("23:00"));
    for (int s = 0; s < 4; ++s)
        WAIT_VERIFY_WITHIN(editor->sceneCopies.at(s)->lamps.value(a).at(s)->status, waitMs);
    // Shown: the reads end as for any opening.
    const QString tail = QString::number(k) + QLatin1Char('-') + QString::number(a);
    WAIT_VERIFY_WITHIN(!polling(gateway.device, QStringLiteral("场景成员获取.") + tail), waitMs);
    WAIT_VERIFY_WITHIN(!polling(gateway.device, QStringLiteral("定时获取.") + tail), waitMs);
    setSceneDataLoop(sceneDataLoopMs);
    QVERIFY(zoomTo(nullptr));
}

void tst_LightingLink::reconnectAttachesTheNewConnection()
{
    Gateway gateway(1, 2, QStringLiteral("1AL"));
    QVERIFY(gateway.online());
    gateway.sim->disconnectFromServer();
    const QColor red = QColorConstants::Svg::red;
    WAIT_COMPARE_WITHIN(gateway.device->boxes.first()->background->color(), red, waitMs);
    gateway.sim->gateway()->clearRequests();
    gateway.sim->reconnect();
    QVERIFY(gateway.online());
    WAIT_VERIFY_WITHIN(countFrames(*gateway.sim, 1, 3, 0) > 0, waitMs);
}

// While a gateway is connected and polled, another connection comes from its
// address: one that answers replaces the gateway's (closed), one that stays
// silent is closed and the gateway is polled again.
void tst_LightingLink::secondConnectionFromAGatewaysAddress_data()
{
    QTest::addColumn<bool>("newcomerAnswers");
    QTest::newRow("a silent newcomer") << false;
    QTest::newRow("a newcomer that answers") << true;
}

void tst_LightingLink::secondConnectionFromAGatewaysAddress()
{
    QFETCH(bool, newcomerAnswers);
    QVERIFY(zoomTo(nullptr));
    ShortSilence silence;
    Gateway gateway(1, 4, QStringLiteral("1AL"));
    QVERIFY(gateway.online());
    WAIT_VERIFY_WITHIN(countFrames(*gateway.sim, 1, 3, 0) > 0, waitMs);
    const QHostAddress address = LightingPlan::testAddress(1, 4, QStringLiteral("1AL"));

    if (newcomerAnswers) {
        LightingGatewaySim newcomer(modulesOf(gateway.device));
        newcomer.connectTo(address, LightingPlan::listenPort());
        WAIT_VERIFY_WITHIN(countFrames(newcomer, 1, 3, 0) > 0, waitMs);
        WAIT_VERIFY2_WITHIN(!gateway.sim->isConnected(), "the older connection of the address is still open",
                                  waitMs);
        // The master stays with the newcomer, which is polled on.
        newcomer.gateway()->clearRequests();
        WAIT_VERIFY_WITHIN(countFrames(newcomer, 1, 3, 0) > 0, waitMs);
        QCOMPARE(gateway.device->boxes.first()->background->color(), QColor(QColorConstants::Svg::green));
        return;
    }
    // Read as the newcomer is accepted; the gateway's own is in already.
    ShortSilence silentNewcomer(100);
    QTcpSocket newcomer;
    QVERIFY(newcomer.bind(address));
    newcomer.connectToHost(QHostAddress::LocalHost, LightingPlan::listenPort());
    QVERIFY(newcomer.waitForConnected(waitMs));
    WAIT_COMPARE_WITHIN(newcomer.state(), QAbstractSocket::UnconnectedState, waitMs);
    // The master is back on the gateway's own connection.
    QVERIFY(gateway.sim->isConnected());
    gateway.sim->gateway()->clearRequests();
    WAIT_VERIFY_WITHIN(countFrames(*gateway.sim, 1, 3, 0) > 0, waitMs);
}

void tst_LightingLink::faultyRepliesStillShowTheLamps_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("split replies") << "split";
    QTest::newRow("bad CRC twice") << "crc";
    QTest::newRow("silent twice") << "silent";
    QTest::newRow("late replies") << "late";
}

void tst_LightingLink::faultyRepliesStillShowTheLamps()
{
    QFETCH(QString, fault);
    QVERIFY(zoomTo(nullptr));
    // Where the gateway's first replies are lost, the newcomer's probe goes
    // again sooner: the peer is meant to fail there, not to answer slowly.
    const int probeBefore = LightingGatewayServer::probeMs;
    const auto restoreProbe = qScopeGuard([probeBefore] { LightingGatewayServer::probeMs = probeBefore; });
    if (fault == QLatin1String("crc") || fault == QLatin1String("silent"))
        LightingGatewayServer::probeMs = 50;
    Gateway gateway(1, 3, QStringLiteral("1AL"));
    ModbusSim* line = gateway.sim->gateway();
    if (fault == QLatin1String("split"))
        line->setSplit({2, 3}, 5, -1);
    else if (fault == QLatin1String("crc"))
        line->setBadCrc(2);
    else if (fault == QLatin1String("silent"))
        line->setSilent(2);
    else
        line->setReplyDelay(300, 4);
    QVERIFY(gateway.online());
    gateway.sim->setOutput(3, 10, true);
    Lamp* lamp = gateway.device->boxes.at(1)->lamps.value(3).at(10);
    WAIT_VERIFY_WITHIN(lamp->status, 3 * waitMs);
}

void tst_LightingLink::unknownPeerIsClosed()
{
    QTcpSocket stranger;
    QVERIFY(stranger.bind(QHostAddress(QStringLiteral("127.0.0.77"))));
    QSignalSpy closed(&stranger, &QTcpSocket::disconnected);
    stranger.connectToHost(QHostAddress::LocalHost, LightingPlan::listenPort());
    // A plan address without a device is accepted and never served.
    QTcpSocket unserved;
    QVERIFY(unserved.bind(QHostAddress(QStringLiteral("127.0.0.230"))));
    unserved.connectToHost(QHostAddress::LocalHost, LightingPlan::listenPort());
    WAIT_COMPARE_WITHIN(closed.count(), 1, waitMs);
    QVERIFY(unserved.waitForConnected(waitMs) || unserved.state() == QAbstractSocket::ConnectedState);
    QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    QCOMPARE(unserved.state(), QAbstractSocket::ConnectedState);
    QCOMPARE(unserved.bytesAvailable(), 0);
}

// Connections from plan addresses that never say a word would hold places
// of the server for as long as the far end keeps them: each is closed after
// a silence of a few poll periods (shortened here), while a gateway that
// answers its polls keeps its connection, and the real gateway of the closed
// address gets in when it dials.
void tst_LightingLink::silentConnectionClosedWhileAPollingGatewayKeepsItsOwn()
{
    QVERIFY(zoomTo(nullptr));
    ShortSilence silence;
    Gateway polled(0, 0, QStringLiteral("1AL-1"));
    QVERIFY(polled.online());

    const QHostAddress other = LightingPlan::testAddress(1, 2, QStringLiteral("1AL"));
    QList<std::shared_ptr<QTcpSocket>> silent;
    {
        // Read as each connection is accepted: the polled gateway's own is
        // in already, the real one below dials after these are closed.
        // Shorter than a poll's time-out: the silent connections are closed
        // while the master's request on them still waits for its answer.
        ShortSilence silentOnes(100);
        for (int i = 0; i < 3; ++i) {
            auto socket = std::make_shared<QTcpSocket>();
            QVERIFY(socket->bind(other));
            socket->connectToHost(QHostAddress::LocalHost, LightingPlan::listenPort());
            QVERIFY(socket->waitForConnected(waitMs));
            silent.append(socket);
        }
        for (const auto& socket : qAsConst(silent))
            WAIT_COMPARE_WITHIN(socket->state(), QAbstractSocket::UnconnectedState, 3 * waitMs);
    }
    QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    // The gateway that answers is still on its link and still polled.
    QSignalSpy polls(polled.sim.get(), &LightingGatewaySim::requestReceived);
    WAIT_VERIFY_WITHIN(polls.count() > 0, waitMs);
    QCOMPARE(polled.device->boxes.first()->background->color(), QColor(QColorConstants::Svg::green));

    {
        Gateway real(1, 2, QStringLiteral("1AL"));
        QVERIFY(real.online());
        WAIT_VERIFY_WITHIN(countFrames(*real.sim, 1, 3, 0) > 0, waitMs);
    }
}

// "12AL-2" serves 1AL4 (7, 8), 2AL6 (6, 7) and 2AL7 (8, 9): two boxes poll
// module 8 under one note.
void tst_LightingLink::sharedOutputPollKeptWhileOneBoxNeedsIt()
{
    QVERIFY(zoomTo(nullptr));
    Device* shared = device(0, 3, QStringLiteral("12AL-2"));
    ElectricBox* first = nullptr;
    ElectricBox* second = nullptr;
    for (ElectricBox* box : shared->boxes) {
        if (box->title->text() == QLatin1String("1AL4"))
            first = box;
        if (box->title->text() == QLatin1String("2AL7"))
            second = box;
    }
    QVERIFY(first && second);
    const QString note = QStringLiteral("获取Y状态_8");
    WAIT_VERIFY_WITHIN(polling(shared, note), waitMs);
    first->contentItem()->setEnabled(false);
    QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    QVERIFY(polling(shared, note));
    second->contentItem()->setEnabled(false);
    WAIT_VERIFY_WITHIN(!polling(shared, note), waitMs);
    // Module 7 of 1AL4 is also 2AL6's, which still shows it.
    QVERIFY(polling(shared, QStringLiteral("获取Y状态_7")));
    first->contentItem()->setEnabled(true);
    second->contentItem()->setEnabled(true);
    WAIT_VERIFY_WITHIN(polling(shared, note), waitMs);
}

void tst_LightingLink::addressAbove255IsSkipped()
{
    Gateway gateway(0, 0, QStringLiteral("1AL-1"));
    QVERIFY(gateway.online());
    Lamp* lamp = gateway.device->boxes.at(0)->lamps.value(2).at(0);
    QList<QByteArray> writes;
    connect(gateway.sim.get(), &LightingGatewaySim::requestReceived, this, [&writes](const QByteArray& pdu) {
        if (quint8(pdu.at(1)) == 5)
            writes.append(pdu);
    });
    emit lamp->clicked(300, 7, 0);
    emit lamp->clicked(2, 0, 0); // the marker that the first has been handled
    WAIT_COMPARE_WITHIN(writes.size(), 1, waitMs);
    QCOMPARE(writes.first(), QByteArray::fromHex("02050000FF00"));
}

void tst_LightingLink::serverTakesEveryGateway()
{
    O_OTcpServer* server = app()->tcpServer;
    const int limit = inWorker([server] { return server->maxPendingConnections(); });
    QVERIFY2(limit > LightingPlan::gateways().size(), qPrintable(QString::number(limit)));
}

QTEST_MAIN(tst_LightingLink)
#include "tst_lightinglink.moc"
