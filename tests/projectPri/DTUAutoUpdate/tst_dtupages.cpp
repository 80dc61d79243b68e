// The RS485 and one-in one-out test pages as an operator uses them: typed
// IMEI, clicks, the result over the page, the indicators and the current,
// against the DTU simulator behind a test broker with its login, and the
// Lua command seen by an observer on the cloud broker.

#include "CloudRig.h"
#include "DeviceTestDTU.h"
#include "DeviceTestDTU1In1Out.h"
#include "DTUAutoUpdate.h"
#include "DTUAutoUpdateDevice.h"
#include "DtuCalls.h"
#include "DtuCloudLua.h"
#include "DtuResultOverlay.h"
#include "DtuRig.h"
#include "EventWait.h"
#include "DtuSim.h"
#include "MosquittoBroker.h"
#include "Mqtt4GModuleSim.h"
#include "O_OColors.h"
#include "O_OItemDelegateText.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_OLayout.h"
#include "O_OLineEdit2.h"
#include "O_OMqtt2Client.h"
#include "O_OMqttCloud.h"
#include "O_OMqttReconnection.h"
#include "O_OSender.h"
#include "O_OTextCenterAuto.h"
#include "O_OThread.h"
#include "QmlRegisterType.h"
#include "StartUp.h"
#include "TestDTU.h"
#include "TestDTU1In1Out.h"
#include "ThreadCall.h"
#include "ThreadFlush.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QQuickWindow>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QTest>
#include <QJsonDocument>
#include <QTranslator>

#include <memory>

using TestSupport::inWorker0;
using TestSupport::MosquittoBroker;

namespace {

// The IMEI of the simulated DTU that init() starts for each test; newImeiMovesToItsPair() adds a
// second DTU with another one.
const QString imei = QStringLiteral("860000000000077");
using DtuRig::brokerTimeout;
// Used where a silent DTU has to leave enough time to look at the page before the time-out, and in
// the limits of the waits for such a result.
constexpr int shortTimeout = 800;
// Answered calls never wait it out: long enough for two loaded cores.
constexpr int answeredTimeout = 3000;
// Where the DTU is meant to stay silent: a short time-out shows the same as
// a long one.
constexpr int silentTimeout = 100;
constexpr int shortPoll = 50;
constexpr int shortCloud = 100;

} // namespace

// Drives the real pages in a real window. The two brokers last for the whole run, while the
// simulator, the window and the page are made anew for each test, so request counts start at zero.
// The pages' clients and devices live in worker thread 0: tests read their state through
// inWorker0() and wait for results that reach the page later.
class tst_DtuPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rs485PageTellsPassFailAndSilence_data();
    void rs485PageTellsPassFailAndSilence();
    void rs485PressShowsTheTestRunning();
    void pressWithoutImeiSaysItIsMissing_data();
    void pressWithoutImeiSaysItIsMissing();
    void inputsShowFrameAndHint();
    void rowsKeepClearOfTheEdges();
    void newImeiMovesToItsPair();

    void connectSwitchesY1OnAndShowsReadings();
    void y1PressFollowsItsColour();
    void outputListsOfAnotherLengthAreIgnored_data();
    void outputListsOfAnotherLengthAreIgnored();
    void aoSend_data();
    void aoSend();
    void luaCommandStartsAfterBinding();

    void wordsFollowTheChineseSetting_data();
    void wordsFollowTheChineseSetting();

private:
    template<class Page>
    Page* makePage();
    void click(QQuickItem* item);
    void typeImei(DtuTestPage* page, const QString& text);

    MosquittoBroker testBroker;
    MosquittoBroker cloudBroker;
    std::unique_ptr<DtuSim> sim;
    std::unique_ptr<QQuickWindow> window;
    // The page under test, set by makePage() and deleted by cleanup(), also when a test stops
    // early at a failed check.
    DtuTestPage* page = nullptr;
};

// The intervals are static settings and are shortened before the first page exists. The cloud
// broker's host and port are handed on only after start(), and before any page can build its cloud
// client.
void tst_DtuPages::initTestCase()
{
    O_OMqttReconnection::setInterval(50);
    DeviceTestDTU1In1Out::setPollInterval(shortPoll);
    DtuCloudLua::setInterval(shortCloud);
    myQmlRegisterType();
    // The tests compare English texts; the Chinese ones are installed and removed again inside
    // wordsFollowTheChineseSetting().
    installTranslator(false);
    QVERIFY2(DtuRig::startTestBroker(testBroker), qPrintable(testBroker.errorString()));
    QVERIFY2(cloudBroker.start(), qPrintable(cloudBroker.errorString()));
    O_OMqttCloud::setBroker(cloudBroker.host(), cloudBroker.port());
}

void tst_DtuPages::init()
{
    sim = std::make_unique<DtuSim>(imei);
    QVERIFY(DtuRig::startDtu(*sim, testBroker));
    window = std::make_unique<QQuickWindow>();
    window->resize(800, 480);
    window->show();
    // Mouse clicks are sent to window positions, so the window has to be on screen before a test
    // starts.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

// The order matters: the page hangs under the window's content item, so it goes before the window,
// and the simulator goes last, once the page's clients have left the broker.
void tst_DtuPages::cleanup()
{
    delete page;
    page = nullptr;
    inWorker0([] {}); // the page's clients and device are gone once this has run
    window.reset();
    sim.reset();
}

// Builds a page at the window's size, since no layout sizes it here, and waits for its client to
// reach the test broker. The page is stored before the wait so that cleanup() frees it whatever
// follows.
template<class Page>
Page* tst_DtuPages::makePage()
{
    auto* made = new Page(window->contentItem());
    made->setSize(window->size());
    page = made;
    // Only a warning: QVERIFY returns without a value, which a function returning a pointer cannot
    // do. A test that depends on the link fails at its own checks.
    if (!DtuRig::pageConnected(made))
        qWarning("the page's client did not connect");
    return made;
}

// Clicks the middle of the item in window coordinates: an unscaled item of 100 by 40 at (20,10) is
// hit at (70,30). A failed check here marks the test as failed but returns only from this helper,
// so the caller carries on.
void tst_DtuPages::click(QQuickItem* item)
{
    // A hidden or empty item has no area of its own to hit; the click would land on whatever lies
    // at that point.
    QVERIFY(item->isVisible() && item->width() > 0 && item->height() > 0);
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre);
}

// Sets the text directly, without key events, and binds nothing: the IMEI takes effect at the next
// press.
void tst_DtuPages::typeImei(DtuTestPage* p, const QString& text)
{
    p->imeiField->setText(text);
}

// The answered column is the number of calls the DTU replies to: -1 is all, 0 none, and 1 the
// switching on but not the switching off that follows. Both kinds of silence lead to the same
// text.
void tst_DtuPages::rs485PageTellsPassFailAndSilence_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("answered");
    QTest::addColumn<QString>("text");

    QTest::newRow("pass 1") << 1 << 1 << -1 << QStringLiteral("485-1 is OK!");
    QTest::newRow("pass 2") << 2 << 1 << -1 << QStringLiteral("485-2 is OK!");
    QTest::newRow("fail") << 1 << 0 << -1 << QStringLiteral("485-1 test failed!");
    QTest::newRow("silent") << 2 << 1 << 0 << QStringLiteral("485-2 test timed out: the DTU did not answer!");
    QTest::newRow("off unanswered") << 1 << 1 << 1 << QStringLiteral("485-1 test timed out: the DTU did not answer!");
}

void tst_DtuPages::rs485PageTellsPassFailAndSilence()
{
    QFETCH(int, port);
    QFETCH(int, status);
    QFETCH(int, answered);
    QFETCH(QString, text);

    sim->setStatus(status);
    sim->answerOnly(answered);
    auto* p = makePage<TestDTU>();
    // A silent DTU is given 100 ms, as that time is waited out in full; otherwise 3000 ms, so that
    // a slow machine does not turn an answer into a time-out.
    DtuRig::shortenTimeouts(p->device(), answered == 0 ? silentTimeout : answeredTimeout);
    // Only the call left unanswered is waited out.
    if (answered == 1)
        DtuRig::shortenTimeout(p->device(), port == 1 ? DtuCalls::ExpandY1Off : DtuCalls::ExpandY2Off, silentTimeout);
    typeImei(p, imei);
    click(port == 1 ? p->port1Button : p->port2Button);
    // One press makes up to two calls, on and then off, so the limit allows two time-outs plus the
    // broker's own time.
    WAIT_COMPARE_WITHIN(p->overlay->text->text(), text, 2 * answeredTimeout + brokerTimeout);
    QVERIFY(p->overlay->isVisible());
    QVERIFY(!p->mainColumn->isVisible());
    click(p->overlay->ok);
    QVERIFY(!p->overlay->isVisible());
    QVERIFY(p->mainColumn->isVisible());

    // A new press starts from a clean sheet: the last result is gone.
    sim->answerOnly(0);
    DtuRig::shortenTimeouts(p->device(), silentTimeout);
    click(p->port1Button);
    // Compared without waiting: the press itself has to replace the old result. A wait could hide
    // an old text that stayed until the new result came.
    QCOMPARE(p->overlay->text->text(), TestDTU::runningText(DtuCalls::ExpandY1On));
    WAIT_COMPARE_WITHIN(p->overlay->text->text(), QStringLiteral("485-1 test timed out: the DTU did not answer!"),
                              2 * shortTimeout + brokerTimeout);
}

// Both switchings of a silent DTU wait out their time-outs; from the press
// until the result the page says the test runs.
void tst_DtuPages::rs485PressShowsTheTestRunning()
{
    // With no answer at all, the running text stays until the time-out, which gives the checks
    // below a period to see it in.
    sim->answerOnly(0);
    auto* p = makePage<TestDTU>();
    // The 800 ms are needed here: with the 100 ms used for other silent cases, the result could
    // replace the running text before the second look at it.
    DtuRig::shortenTimeouts(p->device(), shortTimeout);
    typeImei(p, imei);
    click(p->port2Button);
    QVERIFY(p->overlay->isVisible());
    QVERIFY(!p->mainColumn->isVisible());
    QCOMPARE(p->overlay->text->text(), QStringLiteral("Testing 485-2, please wait"));
    // Once the DTU has the request, the call is truly under way; the text must still say so and
    // not have changed on sending.
    WAIT_VERIFY_WITHIN(sim->countOf("setExpandY") == 1, brokerTimeout);
    QCOMPARE(p->overlay->text->text(), QStringLiteral("Testing 485-2, please wait"));
    WAIT_COMPARE_WITHIN(p->overlay->text->text(), QStringLiteral("485-2 test timed out: the DTU did not answer!"),
                              2 * shortTimeout + brokerTimeout);
}

// Covers each control that starts a call on either page. Blanks alone count as no IMEI.
void tst_DtuPages::pressWithoutImeiSaysItIsMissing_data()
{
    QTest::addColumn<bool>("rs485");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");

    QTest::newRow("485-1") << true << "port1" << "";
    QTest::newRow("485-2, blanks only") << true << "port2" << "   ";
    QTest::newRow("connect") << false << "connect" << "";
    QTest::newRow("Y1") << false << "y1" << "";
    QTest::newRow("send") << false << "send" << "";
}

// The page is logged in to the broker: what is missing is the DTU to talk
// to, and that is what the operator is told.
void tst_DtuPages::pressWithoutImeiSaysItIsMissing()
{
    QFETCH(bool, rs485);
    QFETCH(QString, control);
    QFETCH(QString, typed);

    QQuickItem* pressed = nullptr;
    DtuTestPage* p = nullptr;
    if (rs485) {
        auto* page485 = makePage<TestDTU>();
        pressed = control == QLatin1String("port1") ? page485->port1Button : page485->port2Button;
        p = page485;
    } else {
        auto* page11 = makePage<TestDTU1In1Out>();
        // A valid voltage is filled in so that Send can be refused only for the missing IMEI, not
        // for the Ao text.
        page11->aoField->setText(QStringLiteral("5"));
        pressed = control == QLatin1String("connect") ? static_cast<QQuickItem*>(page11->connectButton)
                  : control == QLatin1String("y1")    ? static_cast<QQuickItem*>(page11->y1Cell)
                                                      : static_cast<QQuickItem*>(page11->sendButton);
        p = page11;
    }
    // With the link proved up, the message seen below cannot come from a missing connection.
    QVERIFY(DtuRig::pageConnected(p));
    typeImei(p, typed);
    click(pressed);
    QVERIFY(p->overlay->isVisible());
    QCOMPARE(p->overlay->text->text(), QStringLiteral("Type the DTU's IMEI first: nothing was sent!"));
    // Nothing was bound either: a late "not connected" must not replace it.
    inWorker0([] {});
    // The empty call above lets worker thread 0 finish what was queued before it; this delivers
    // what it sent back to the page, so a late message would show now.
    QCoreApplication::processEvents();
    QCOMPARE(p->overlay->text->text(), DtuTestPage::imeiMissingText());
    QVERIFY(p->boundImei.isEmpty());
    QCOMPARE(sim->requests().size(), 0);
}

// On the white page the inputs are framed, and an empty one names what it takes.
void tst_DtuPages::inputsShowFrameAndHint()
{
    auto* p = makePage<TestDTU1In1Out>();
    // The page's words follow the program's language.
    QCOMPARE(p->connectButton->text->text(), QStringLiteral("Connect"));
    QCOMPARE(p->sendButton->text->text(), QStringLiteral("Send"));
    // Both inputs are examined through their child items: the hint is known by its type, the frame
    // by having exactly the input's size.
    for (O_OLineEdit2* input : {p->imeiField, p->aoField}) {
        QObject* hint = nullptr;
        bool framed = false;
        for (QQuickItem* child : input->childItems()) {
            if (auto* text = qobject_cast<O_OTextCenterAuto*>(child))
                hint = text;
            else if (child->width() == input->width() && child->height() == input->height())
                framed = true;
        }
        QVERIFY2(framed, "input without its frame");
        QVERIFY(hint);
        auto* hintText = static_cast<O_OTextCenterAuto*>(hint);
        QVERIFY(!hintText->text().isEmpty());
        QVERIFY(hintText->isVisible());
        // The hint has to follow the text both ways: gone with the first character, back when the
        // field is emptied.
        input->setText(QStringLiteral("8"));
        QVERIFY(!hintText->isVisible());
        input->setText(QString());
        QVERIFY(hintText->isVisible());
    }
    QCOMPARE(static_cast<QQuickText*>(p->imeiPlaceholder)->text(), QStringLiteral("IMEI"));

    // A typed IMEI is shown whole, not scrolled out at an edge.
    typeImei(p, imei);
    // The width left for the text once both paddings are taken off: a field of 200 with 10 on each
    // side leaves 180.
    const qreal room = p->imeiField->width() - p->imeiField->leftPadding() - p->imeiField->rightPadding();
    WAIT_VERIFY2(p->imeiField->contentWidth() <= room,
        qPrintable(QStringLiteral("%1 px in %2 px").arg(p->imeiField->contentWidth()).arg(room)));
    WAIT_COMPARE(p->imeiField->positionToRectangle(0).x(), 0.0); // not scrolled
}

// Every row, Send at the right of the Ao row too, keeps a margin to the
// window's edges.
void tst_DtuPages::rowsKeepClearOfTheEdges()
{
    auto* p = makePage<TestDTU1In1Out>();
    // Positions mean nothing until the layout has run, so the sizes are waited for before anything
    // is measured.
    WAIT_VERIFY(p->sendButton->width() > 0 && p->currentText->height() > 0);
    const QRectF send = p->sendButton->mapRectToScene(p->sendButton->boundingRect());
    const QRectF imei = p->imeiField->mapRectToScene(p->imeiField->boundingRect());
    // Half a pixel is allowed for rounding in the layout: a margin of 10 would pass from 9.5 on.
    const qreal margin = DtuTestPage::pageMargin - 0.5;
    QVERIFY2(send.width() > 0 && send.right() <= window->width() - margin,
             qPrintable(QStringLiteral("Send ends at %1 of %2").arg(send.right()).arg(window->width())));
    QVERIFY(imei.left() >= margin && imei.top() >= margin);
    const QRectF current = p->currentText->mapRectToScene(p->currentText->boundingRect());
    QVERIFY(current.bottom() <= window->height() - margin);
}

// The binding has to follow the field between two presses on the same page. The first test goes to
// a second DTU, the next to the usual one.
void tst_DtuPages::newImeiMovesToItsPair()
{
    DtuSim other(QStringLiteral("860000000000078"));
    QVERIFY(DtuRig::startDtu(other, testBroker));
    auto* p = makePage<TestDTU>();
    typeImei(p, other.imei());
    click(p->port1Button);
    WAIT_COMPARE_WITHIN(p->overlay->text->text(), QStringLiteral("485-1 is OK!"), brokerTimeout);
    // The result covers the buttons; it has to be dismissed before the second port can be clicked.
    click(p->overlay->ok);
    typeImei(p, imei);
    click(p->port2Button);
    WAIT_COMPARE_WITHIN(p->overlay->text->text(), QStringLiteral("485-2 is OK!"), brokerTimeout);
    // Each DTU gets one on call and one off call. Had the page kept its first binding, the counts
    // would be 4 and 0.
    QCOMPARE(other.countOf("setExpandY"), 2);
    QCOMPARE(sim->countOf("setExpandY"), 2);
    QCOMPARE(p->boundImei, imei);
}

void tst_DtuPages::connectSwitchesY1OnAndShowsReadings()
{
    sim->setX1(1);
    sim->setCurrent(12.3456789);
    auto* p = makePage<TestDTU1In1Out>();
    // The state before anything is bound: output shown as off and current 0, so the colours and
    // the reading checked later must come from the DTU.
    QCOMPARE(p->outIndicators.first()->color(), QColor(switchOffColor));
    QCOMPARE(p->currentText->text(), QStringLiteral("0"));
    typeImei(p, imei);
    click(p->connectButton);
    WAIT_VERIFY_WITHIN(sim->countOf("setY") == 1, brokerTimeout);
    // The switching on is the first request of all, ahead of the polls; it has to carry open [1].
    QCOMPARE(sim->requests().first(), DtuCalls::setYBody(1));
    WAIT_COMPARE_WITHIN(p->outIndicators.first()->color(), QColor(switchOnColor), brokerTimeout);
    WAIT_COMPARE(p->inIndicators.first()->color(), QColor(switchOnColor));
    // The reading 12.3456789 is shortened for display only; the device hands on the full value.
    WAIT_COMPARE(p->currentText->text(), QStringLiteral("12.3457"));
    // Said as it was sent: the tester's first press on Y1 switches it off.
    QVERIFY(p->overlay->isVisible());
    QCOMPARE(p->overlay->text->text(), QStringLiteral("Connect switches Y1 on: sent to the DTU."));
}

// A press on Y1 asks for the opposite of the colour shown, so each press has to wait until the
// indicator has caught up with the DTU. Pressing sooner would work from the old colour.
void tst_DtuPages::y1PressFollowsItsColour()
{
    auto* p = makePage<TestDTU1In1Out>();
    typeImei(p, imei);
    click(p->connectButton);
    WAIT_COMPARE_WITHIN(p->outIndicators.first()->color(), QColor(switchOnColor), brokerTimeout);
    click(p->overlay->ok);
    click(p->y1Cell);
    WAIT_COMPARE(sim->y1(), 0);
    // Checks the request as well as the result: the last setY carries open [0], not merely some
    // call after which the output is off.
    QCOMPARE(sim->calls("setY").last().value("params").toObject().value("open").toArray(), QJsonArray{0});
    WAIT_COMPARE(p->outIndicators.first()->color(), QColor(switchOffColor));
    click(p->y1Cell);
    WAIT_COMPARE(sim->y1(), 1);
    WAIT_COMPARE(p->outIndicators.first()->color(), QColor(switchOnColor));
}

void tst_DtuPages::outputListsOfAnotherLengthAreIgnored_data()
{
    QTest::addColumn<QString>("open");
    QTest::newRow("two entries") << "[1,0]";
    QTest::newRow("empty") << "[]";
}

// The simulator answers getY with the given list whatever its output is. The page has one output,
// so only a list of one entry may move the indicator.
void tst_DtuPages::outputListsOfAnotherLengthAreIgnored()
{
    QFETCH(QString, open);
    sim->setGetYOpen(QJsonDocument::fromJson(open.toUtf8()).array());
    auto* p = makePage<TestDTU1In1Out>();
    typeImei(p, imei);
    click(p->connectButton);
    WAIT_VERIFY_WITHIN(sim->countOf("getY") >= 3, brokerTimeout);
    // The output really is on, so an indicator that stays off shows that the list was dropped and
    // not that the switching failed.
    QCOMPARE(sim->y1(), 1);
    // Replies to three polls have come back by the time a fourth is asked for.
    WAIT_VERIFY_WITHIN(sim->countOf("getY") >= 4, brokerTimeout);
    // In the row [1,0] the first entry alone would have turned the indicator on; the wrong length
    // has to reject the whole list.
    QCOMPARE(p->outIndicators.first()->color(), QColor(switchOffColor));
}

// The volts column counts only in the rows that are sent; a refused row ends before it is used.
void tst_DtuPages::aoSend_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<double>("volts");

    QTest::newRow("5") << "5" << true << 5.0;
    QTest::newRow("2.5") << "2.5" << true << 2.5;
    QTest::newRow("above 10") << "11" << false << 0.0;
    QTest::newRow("words") << "abc" << false << 0.0;
    QTest::newRow("pasted JSON") << "1},\"x\":{" << false << 0.0;
}

void tst_DtuPages::aoSend()
{
    QFETCH(QString, typed);
    QFETCH(bool, sent);
    QFETCH(double, volts);

    auto* p = makePage<TestDTU1In1Out>();
    typeImei(p, imei);
    click(p->connectButton);
    WAIT_VERIFY_WITHIN(sim->countOf("setY") == 1, brokerTimeout);
    // Connect leaves its own message over the page, which would cover the Send button.
    click(p->overlay->ok);
    p->aoField->setText(typed);
    click(p->sendButton);
    if (!sent) {
        QVERIFY(p->overlay->isVisible());
        QVERIFY(p->overlay->text->text().contains(QStringLiteral("0 to 10")));
        // The refusal repeats what was typed, so the operator sees which text was meant.
        QVERIFY(p->overlay->text->text().contains(typed));
        // Polls go on; the Ao call never leaves.
        const int polls = sim->countOf("getY");
        // Two more poll rounds give a request queued by mistake the time to reach the DTU before
        // the count is judged.
        WAIT_VERIFY_WITHIN(sim->countOf("getY") >= polls + 2, brokerTimeout);
        QCOMPARE(sim->countOf("setAo"), 0);
        return;
    }
    WAIT_COMPARE_WITHIN(sim->countOf("setAo"), 1, brokerTimeout);
    QCOMPARE(sim->calls("setAo").first().value("params").toObject().value("value").toDouble(), volts);
    WAIT_COMPARE(sim->ao(), volts);
}

// Two silent listeners stand on the cloud broker: one on the topic of the IMEI, one on the topic
// an empty IMEI would give. Nothing may arrive before the press, and afterwards only the first may
// receive.
void tst_DtuPages::luaCommandStartsAfterBinding()
{
    Mqtt4GModuleSim observer(imei);
    observer.setAnswer(Mqtt4GModuleSim::Answer::Silent);
    QVERIFY(observer.start(cloudBroker.host(), cloudBroker.port()));
    Mqtt4GModuleSim unbound{QString()}; // "$/Receive"
    unbound.setAnswer(Mqtt4GModuleSim::Answer::Silent);
    QVERIFY(unbound.start(cloudBroker.host(), cloudBroker.port()));

    auto* p = makePage<TestDTU1In1Out>();
    // A shared copy keeps the worker object alive for the lambdas below, which run in worker
    // thread 0 while the page belongs to this one.
    std::shared_ptr<DtuTestPage::Worker> worker = p->worker;
    WAIT_VERIFY_WITHIN(inWorker0<bool>([worker] {
                                 // value(0) gives null on an empty list, and the cast gives null
                                 // for another type, so the wait simply goes on until the cloud
                                 // object exists.
                                 auto* cloud = qobject_cast<DtuCloudLua*>(worker->owned.value(0));
                                 return cloud && cloud->client->state() == QMqttClient::Connected;
                             }),
                             brokerTimeout);
    // The cloud client connected and nothing bound: the page polls only
    // from its cloud's timer, started by the binding, or at the connection.
    // With what the connection queued in worker thread 0 run, nothing may
    // have gone out and the timer must stand still, however long one waited.
    QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    QVERIFY2(!inWorker0<bool>([worker] {
                 auto* cloud = qobject_cast<DtuCloudLua*>(worker->owned.value(0));
                 // Used without a null check, as the wait above has already found the object.
                 return cloud->timer->isActive();
             }),
             "the cloud polls before an IMEI is bound");
    QCOMPARE(observer.requestCount(), 0);
    typeImei(p, imei);
    QElapsedTimer elapsed;
    elapsed.start();
    click(p->connectButton);
    WAIT_VERIFY_WITHIN(observer.requestCount() >= 4, brokerTimeout);
    // The first at once, then one per period.
    QVERIFY2(elapsed.elapsed() >= 4 * shortCloud - 50, qPrintable(QString::number(elapsed.elapsed())));
    for (const QByteArray& message : observer.requests())
        QCOMPARE(message, DtuCalls::luaIccidMessage());
    // A message here would mean the command had been sent with no IMEI in its topic.
    QCOMPARE(unbound.requestCount(), 0);
}

// The word column is the case number in the switch of the test below; a new row needs its own
// case, since an unlisted number falls to the Ao text.
void tst_DtuPages::wordsFollowTheChineseSetting_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");

    QTest::newRow("IMEI missing") << 0 << "Type the DTU's IMEI first: nothing was sent!"
                                  << "请先输入DTU的IMEI,没有发送!";
    QTest::newRow("test running") << 1 << "Testing 485-2, please wait" << "正在测试485-2,请稍候";
    QTest::newRow("waiting for messages") << 2 << "Waiting for DTU messages on /Pub/#" << "等待DTU在/Pub/#上的消息";
    QTest::newRow("messages counted") << 3 << "Messages received: 7" << "已收到的消息: 7";
    QTest::newRow("not JSON") << 4 << "(not JSON)" << "(不是JSON)";
    QTest::newRow("no link") << 5 << "Test server not connected: nothing was sent!" << "测试服务器未连接,没有发送!";
    QTest::newRow("Ao refused") << 6 << "Ao must be a number from 0 to 10, nothing was sent: 11"
                                << "Ao的值必须是0到10之间的数字,没有发送: 11";
}

void tst_DtuPages::wordsFollowTheChineseSetting()
{
    QFETCH(int, word);
    QFETCH(QString, english);
    QFETCH(QString, chinese);

    // The text is made anew at each call, so the same lambda gives the English words first and the
    // Chinese ones once the translator is installed.
    const auto text = [word] {
        switch (word) {
        case 0:
            return DtuTestPage::imeiMissingText();
        case 1:
            return TestDTU::runningText(DtuCalls::ExpandY2On);
        case 2:
            return DTUAutoUpdate::waitingText();
        case 3:
            return DTUAutoUpdate::countText(7);
        case 4:
            return DTUAutoUpdateDevice::notJsonText();
        case 5:
            return DeviceTestDTU::notConnectedText();
        default: {
            double volts = 0;
            return DtuCalls::checkAo(QStringLiteral("11"), &volts);
        }
        }
    };
    QCOMPARE(text(), english);
    initApplicationResources();
    QTranslator chineseWords;
    QVERIFY(chineseWords.load(QStringLiteral(":/QtKorvane_zh_CN.qm")));
    QVERIFY(QCoreApplication::installTranslator(&chineseWords));
    // The text is fetched while the translator is installed but compared after its removal: a
    // failed QCOMPARE returns at once and would otherwise skip the removal.
    const QString shown = text();
    QCoreApplication::removeTranslator(&chineseWords);
    QCOMPARE(shown, chinese);
}

// Unlike the test of the bare call format, this one needs a GUI application for its windows and
// mouse clicks.
QTEST_MAIN(tst_DtuPages)
#include "tst_dtupages.moc"
