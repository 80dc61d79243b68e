// The three DTU roots as `--app dtu485`, `dtu1in1out` and `dtuupdate` start
// them (their window at its own size), used with mouse and keys against the
// DTU simulator behind the test broker: the missing IMEI said, a typed IMEI
// shown whole at the size of its field, a running test shown until its
// result, and every message a DTU publishes kept in the update root's list.
#include "CloudRig.h"
#include "DTUAutoUpdate.h"
#include "DTUAutoUpdateDevice.h"
#include "DeviceTestDTU.h"
#include "DtuCalls.h"
#include "DtuResultOverlay.h"
#include "DtuRig.h"
#include "DtuSim.h"
#include "EventWait.h"
#include "FastAnimations.h"
#include "KTry.h"
#include "MosquittoBroker.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_OLineEdit2.h"
#include "O_OMqttReconnection.h"
#include "O_OTextCenterAuto.h"
#include "QmlRegisterType.h"
#include "StartOptions.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "TestDTU.h"
#include "TestDTU1In1Out.h"
#include "ThreadCall.h"
#include "WaitLimit.h"

#include <QQuickWindow>
#include <QtQuick/private/qquickflickable_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QTest>

#include <memory>

using DtuRig::brokerTimeout;
using TestSupport::inWorker0;
using TestSupport::MosquittoBroker;

namespace {

const QString imei = QStringLiteral("861234567890123");
// A switching the DTU leaves unanswered times out this soon.
constexpr int silentTimeout = 150;

template<class Page>
Page* pageOf(QQuickWindow* window)
{
    for (QQuickItem* child : window->contentItem()->childItems()) {
        if (auto* page = qobject_cast<Page*>(child))
            return page;
    }
    return nullptr;
}

} // namespace

class tst_DtuRoots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void pressWithoutImeiSaysItIsMissing_data();
    void pressWithoutImeiSaysItIsMissing();
    void typedInputShownWholeAtItsFieldsSize_data();
    void typedInputShownWholeAtItsFieldsSize();
    void runningTestShownUntilItsResult();
    void updateRootListsEveryMessage();

private:
    QQuickWindow* start(const QString& root);
    void click(QQuickItem* item);
    void type(QQuickItem* field, const QString& text);

    TempDocuments home;
    MosquittoBroker broker;
    std::unique_ptr<DtuSim> sim;
    std::unique_ptr<QQuickWindow> window;
};

void tst_DtuRoots::initTestCase()
{
    // Transitions at twenty times their pace: the cases wait for where they end.
    TestSupport::speedUpAnimations();
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    O_OMqttReconnection::setInterval(50);
    myQmlRegisterType();
    installTranslator(false);
    QVERIFY2(DtuRig::startTestBroker(broker), qPrintable(broker.errorString()));
}

void tst_DtuRoots::cleanup()
{
    window.reset();
    inWorker0([] {}); // the page's client and device are gone once this has run
    sim.reset();
}

QQuickWindow* tst_DtuRoots::start(const QString& root)
{
    const AppRoot* entry = findAppRoot(root);
    if (!entry)
        return nullptr;
    window.reset(qobject_cast<QQuickWindow*>(entry->start({})));
    if (!window || !QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    return window.get();
}

void tst_DtuRoots::click(QQuickItem* item)
{
    QVERIFY(item->isVisible() && item->width() > 0 && item->height() > 0);
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre);
}

// As an operator types: a click into the field, then the keys.
void tst_DtuRoots::type(QQuickItem* field, const QString& text)
{
    click(field);
    KTRY_VERIFY(field->hasActiveFocus());
    for (const QChar c : text)
        QTest::keyClick(window.get(), c.toLatin1());
}

void tst_DtuRoots::pressWithoutImeiSaysItIsMissing_data()
{
    QTest::addColumn<QString>("root");
    QTest::newRow("dtu485, Test 485-1") << "dtu485";
    QTest::newRow("dtu1in1out, Connect") << "dtu1in1out";
}

// The root is logged in to the broker: what is missing is the DTU to talk
// to, and that is what the operator reads.
void tst_DtuRoots::pressWithoutImeiSaysItIsMissing()
{
    QFETCH(QString, root);
    QQuickWindow* shown = start(root);
    QVERIFY(shown);
    auto* page = pageOf<DtuTestPage>(shown);
    QVERIFY(page);
    QVERIFY(DtuRig::pageConnected(page));
    QQuickItem* pressed = root == QLatin1String("dtu485") ? static_cast<QQuickItem*>(pageOf<TestDTU>(shown)->port1Button)
                                                          : pageOf<TestDTU1In1Out>(shown)->connectButton;
    click(pressed);
    QVERIFY(page->overlay->isVisible());
    QCOMPARE(page->overlay->text->text(), QStringLiteral("Type the DTU's IMEI first: nothing was sent!"));
    QCOMPARE(page->overlay->text->text(), DtuTestPage::imeiMissingText());
}

void tst_DtuRoots::typedInputShownWholeAtItsFieldsSize_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("ao");
    QTest::addColumn<QString>("typed");
    QTest::newRow("dtu485 IMEI") << "dtu485" << false << imei;
    QTest::newRow("dtu1in1out IMEI") << "dtu1in1out" << false << imei;
    QTest::newRow("dtu1in1out Ao, one digit") << "dtu1in1out" << true << "5";
    QTest::newRow("dtu1in1out Ao, decimals") << "dtu1in1out" << true << "7.25";
}

// What is typed is neither scrolled out at an edge nor small in a tall
// field: it takes the field's height as its hint does.
void tst_DtuRoots::typedInputShownWholeAtItsFieldsSize()
{
    QFETCH(QString, root);
    QFETCH(bool, ao);
    QFETCH(QString, typed);
    QQuickWindow* shown = start(root);
    QVERIFY(shown);
    auto* page = pageOf<DtuTestPage>(shown);
    QVERIFY(page);
    O_OLineEdit2* field = ao ? pageOf<TestDTU1In1Out>(shown)->aoField : page->imeiField;
    type(field, typed);
    QCOMPARE(field->text(), typed);
    const qreal room = field->width() - field->leftPadding() - field->rightPadding();
    const qreal line = field->height() - field->topPadding() - field->bottomPadding();
    KTRY_VERIFY2(field->contentWidth() <= room,
                 qPrintable(QStringLiteral("%1 px wide in %2 px").arg(field->contentWidth()).arg(room)));
    KTRY_VERIFY2(field->contentHeight() <= line,
                 qPrintable(QStringLiteral("%1 px high in %2 px").arg(field->contentHeight()).arg(line)));
    QCOMPARE(field->positionToRectangle(0).x(), 0.0);
    // Narrow texts grow to the height, long ones to the width, by the time
    // the typed text is laid out.
    QVERIFY2(field->contentHeight() >= line * 0.6 || field->contentWidth() >= room * 0.9,
                 qPrintable(QStringLiteral("%1 px of text (%2 px wide) in a field of %3x%4")
                                .arg(field->contentHeight())
                                .arg(field->contentWidth())
                                .arg(room)
                                .arg(line)));
}

// From the press until the result the root says the test runs: looked at
// while the first switching's answer is held by the DTU (its time-out long,
// so the test truly runs when the text is read, however slow the machine);
// the second switching is not answered and waits out its time-out, which is
// the result.
void tst_DtuRoots::runningTestShownUntilItsResult()
{
    sim = std::make_unique<DtuSim>(imei);
    QVERIFY(DtuRig::startDtu(*sim, broker));
    sim->answerOnly(1);
    sim->faults().setHeld(1);
    QQuickWindow* shown = start(QStringLiteral("dtu485"));
    QVERIFY(shown);
    auto* page = pageOf<TestDTU>(shown);
    QVERIFY(page);
    QVERIFY(DtuRig::pageConnected(page));
    DtuRig::shortenTimeouts(page->device(), silentTimeout);
    DtuRig::shortenTimeout(page->device(), DtuCalls::ExpandY1On, TestSupport::hangLimitMs);
    type(page->imeiField, imei);
    click(page->port1Button);
    QVERIFY(page->overlay->isVisible());
    QCOMPARE(page->overlay->text->text(), QStringLiteral("Testing 485-1, please wait"));
    WAIT_VERIFY_WITHIN(sim->countOf("setExpandY") == 1, TestSupport::hangLimitMs);
    QCOMPARE(page->overlay->text->text(), TestDTU::runningText(DtuCalls::ExpandY1On));
    sim->faults().releaseHeld();
    WAIT_VERIFY_WITHIN(sim->countOf("setExpandY") == 2, TestSupport::hangLimitMs);
    WAIT_COMPARE_WITHIN(page->overlay->text->text(), QStringLiteral("485-1 test timed out: the DTU did not answer!"),
        TestSupport::hangLimitMs);
}

// Each message joins the list; one that is not JSON is listed as received.
void tst_DtuRoots::updateRootListsEveryMessage()
{
    QQuickWindow* shown = start(QStringLiteral("dtuupdate"));
    QVERIFY(shown);
    auto* page = pageOf<DTUAutoUpdate>(shown);
    QVERIFY(page);
    QCOMPARE(page->status->text(), QStringLiteral("Waiting for DTU messages on /Pub/#"));
    DTUAutoUpdateDevice* device = page->device;
    WAIT_VERIFY_WITHIN(inWorker0<bool>([device] { return device->comAdminPlus != nullptr; }), brokerTimeout);
    sim = std::make_unique<DtuSim>(QStringLiteral("860000000000001"));
    QVERIFY(DtuRig::startDtu(*sim, broker));
    for (const QByteArray& bytes : {QByteArray("{\"n\":1}"), QByteArray("hello"), QByteArray("{\"n\":2}")})
        QVERIFY(sim->send(bytes));
    const QStringList listed{"/Pub/860000000000001: {\"n\":1}", "/Pub/860000000000001: hello (not JSON)",
                             "/Pub/860000000000001: {\"n\":2}"};
    WAIT_COMPARE_WITHIN(page->messages, listed, brokerTimeout);
    QCOMPARE(page->log->text(), listed.join(QLatin1Char('\n')));
    QCOMPARE(page->status->text(), QStringLiteral("Messages received: 3"));
    QVERIFY(page->list->isVisible());
}

QTEST_MAIN(tst_DtuRoots)
#include "tst_dturoots.moc"
