// Scene groups and the second lighting application under a real X server:
// "分组设置" with a stored group, its boxes picked on the map and the bar
// half way through a send; and "智能控制系统" with its buttons coloured by
// four libmodbus modules. Saved as PNGs in the build's screens folder.

#include "ApplicationLighting12_12_8_8.h"
#include "ElectricBoxText.h"
#include "KTry.h"
#include "LibmodbusBus.h"
#include "LightingGatewaySim.h"
#include "LightingRig.h"
#include "ScreenShot.h"
#include "MultipleChoice.h"
#include "MultipleScene.h"
#include "MultipleSceneWindow.h"

#include "O_OColors.h"
#include "O_OItemDelegateTextRect.h"
#include "O_OListViewOld.h"
#include "O_OTextCenterAuto.h"
#include "TestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtQuick/private/qquickrectangle_p.h>

using namespace LightingRig;

namespace {

// `at` is in the item's own coordinates. The scene point serves directly as a pixel position,
// which holds while the grab has one pixel per scene unit.
QColor shownAt(const QImage& image, QQuickItem* item, QPointF at)
{
    return image.pixelColor(item->mapToScene(at).toPoint());
}

// Every text of `root` that is shown lies inside the window and no two
// shown texts of one kind overlap.
void checkTexts(QQuickItem* root, const QSize& window)
{
    // A failed QVERIFY2 leaves only this function: the test is marked failed, but its caller runs
    // on.
    QList<QRectF> seen;
    for (auto* text : root->findChildren<O_OTextCenterAuto*>()) {
        if (!text->isVisible() || text->text().isEmpty() || text->width() <= 0)
            continue;
        const QRectF r = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
        // One pixel of overhang is allowed at each window edge, for rounding in the layouts.
        QVERIFY2(QRectF(QPointF(0, 0), QSizeF(window)).adjusted(-1, -1, 1, 1).contains(r), qPrintable(text->text()));
        // Both rectangles shrink by a pixel on each side, so neighbours may share up to two
        // pixels: spans 0-50 and 48-98 become 1-49 and 49-97, which only touch.
        for (const QRectF& other : qAsConst(seen))
            QVERIFY2(!r.adjusted(1, 1, -1, -1).intersects(other.adjusted(1, 1, -1, -1)), qPrintable(text->text()));
        seen << r;
    }
}

} // namespace

// The slots run in the order declared, in one process, so the first application is still alive
// while the second one is tested.
class tst_SceneScreens : public QObject
{
    Q_OBJECT
    QTemporaryDir folder;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void groupWindowMidSend();
    void secondLightingApplication();
};

void tst_SceneScreens::initTestCase()
{
    // A skip here skips every test of the class, before an application is made.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("needs a display (runs under xvfb-run)");
    QVERIFY(folder.isValid());
    // Must come before app(): relative paths the application uses from its start on then resolve
    // inside the temporary folder.
    QVERIFY(QDir::setCurrent(folder.path()));
    QVERIFY(app());
}

void tst_SceneScreens::cleanupTestCase()
{
    O_OThread::quitAll();
}

void tst_SceneScreens::groupWindowMidSend()
{
    // Looked up by box, because the test-plan address below is keyed by the device's name. The two
    // must be different devices, each with its own gateway: one answers the send, the other holds
    // it up.
    const QString liveName = deviceNameOf(0, 3, QStringLiteral("1AL1"));
    const QString silentName = deviceNameOf(1, 3, QStringLiteral("1AL2"));
    Device* liveDevice = device(0, 3, liveName);
    Device* silentDevice = device(1, 3, silentName);
    QVERIFY(liveDevice && silentDevice && liveDevice != silentDevice);
    LightingGatewaySim live(modulesOf(liveDevice));
    LightingGatewaySim silent(modulesOf(silentDevice));
    // Longer than the 2000 ms put back at the end, so the unanswered writes are still waiting
    // while the window is grabbed.
    ApplicationLighting6In12Out::groupWriteTimeoutMs = 5000;
    // Only these registers go unanswered. The gateway must still answer the rest, as its box has
    // to turn green before the send.
    for (int module : silent.modules())
        silent.setSilentRegisters(module, 30100, 30400);
    live.connectTo(LightingPlan::testAddress(0, 3, liveName), LightingPlan::listenPort());
    silent.connectTo(LightingPlan::testAddress(1, 3, silentName), LightingPlan::listenPort());
    app()->showGroupSettings();
    MultipleSceneWindow* window = app()->multipleSceneWindow;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), QSize(1200, 680));
    window->listView->listView->setProperty("currentIndex", 2);
    MultipleChoice::Selection selection;
    // One box from each device, under the same row and column as above, so the live and the silent
    // gateway each have a share in the send.
    selection[0][3][1] = {QStringLiteral("1AL1")};
    selection[1][3][1] = {QStringLiteral("1AL2")};
    window->choice->toUi(selection);
    QList<bool> lamps = QVector<bool>(12, false).toList();
    lamps[0] = lamps[5] = lamps[11] = true;
    window->scene->setStatus({{2, {{1, lamps}}}, {3, {{2, lamps}}}});
    window->scene->toTimeUi({{QStringLiteral("07:30"), QStringLiteral("18:05")}});
    window->scene->toSceneButtonUi(5);
    const QColor green = QColorConstants::Svg::green;
    // Both links are up before the send, so that what holds it at half is the silent registers and
    // not a missing connection.
    KTRY_VERIFY_WITH_TIMEOUT(liveDevice->boxes.first()->background->color() == green
                                 && silentDevice->boxes.first()->background->color() == green,
                             20000);
    window->send();
    // One of the two boxes is done and the other waits for its time-out: 1 / 2 = 0.5, shown as
    // 50%.
    KTRY_COMPARE_WITH_TIMEOUT(window->scene->progress(), 0.5, 20000);
    KTRY_COMPARE(window->scene->progressText(), QStringLiteral("50%"));
    const QImage image = saveScreen(window, QStringLiteral("lighting-groups.png"));
    QCOMPARE(image.size(), QSize(1200, 680));
    // A picked box shows green on the map.
    ElectricBoxText* picked = window->choice->selectionList.first();
    const QColor fill = shownAt(image, picked, QPointF(4, picked->height() / 2));
    // The limits leave room for shades: SVG green is (0, 128, 0), which passes with 128 > 100 and
    // 0 < 60.
    QVERIFY2(fill.green() > 100 && fill.red() < 60, qPrintable(fill.name()));
    checkTexts(window->scene, window->size());
    live.disconnectFromServer();
    silent.disconnectFromServer();
    // The time-out is static and so outlives this test; later sends get the shorter one again.
    ApplicationLighting6In12Out::groupWriteTimeoutMs = 2000;
}

void tst_SceneScreens::secondLightingApplication()
{
    const quint16 port = TestSupport::freeLoopbackPort();
    // The modules polled at a tenth of their pace: the picture waits for
    // the first round only.
    ApplicationLighting12_12_8_8::setPollLoopMs(ApplicationLighting12_12_8_8::defaultPollLoopMs / 10);
    // Address and port are static settings, given before the constructor runs. The port is a fresh
    // one, as the first application keeps listening on its own.
    ApplicationLighting12_12_8_8::setListenAddress(QHostAddress::LocalHost);
    ApplicationLighting12_12_8_8::setListenPort(port);
    auto* relays = new ApplicationLighting12_12_8_8(this);
    QVERIFY(QTest::qWaitForWindowExposed(relays->window));
    LibmodbusBus bus({1, 2, 3, 4}, 100);
    {
        // Filled before the bus dials in, so the first poll already reads these values, and under
        // the slave's lock, as the slave serves the same map. The shift gives each module its own
        // pattern: 0x14A for module 1, 0xA50 for module 4.
        for (int id = 1; id <= 4; ++id) {
            LibmodbusSlave* slave = bus.slave(id);
            auto guard = slave->lock();
            slave->map->tab_registers[0] = quint16(0x0A5 << id);
        }
    }
    O_OTcpServer* server = relays->tcpServer;
    // Asked in the worker, where the server lives. Without a listener the bus would be refused and
    // start() would return false.
    QVERIFY(QTest::qWaitFor([server] { return inWorker([server] { return server->isListening(); }); }, 5000));
    QVERIFY(bus.start(QHostAddress::LocalHost, port));
    // Waits for the first and the last module to have been read. Both outputs are off (bit 7 of
    // 0xA50 and bit 0 of 0x14A are 0), so the sign is leaving dark grey, not turning on.
    KTRY_VERIFY_WITH_TIMEOUT(relays->buttons[4][7]->rect->color() != QColor(QColorConstants::Svg::darkgray), 20000);
    KTRY_VERIFY_WITH_TIMEOUT(relays->buttons[1][0]->rect->color() != QColor(QColorConstants::Svg::darkgray), 20000);
    const QImage image = saveScreen(relays->window, QStringLiteral("lighting2.png"));
    QVERIFY(image.width() >= 1200);
    O_OItemDelegateTextRect* on = relays->buttons[1][1]; // 0x0A5 << 1: bit 1 set
    // The shift by one leaves bit 0 empty, so this neighbour must show off.
    O_OItemDelegateTextRect* off = relays->buttons[1][0];
    QCOMPARE(on->rect->color(), switchOnColor);
    QCOMPARE(off->rect->color(), switchOffColor);
    // Checks the grabbed pixels too, near the button's corner: the property alone would not prove
    // that the colour was drawn.
    const QColor onShown = shownAt(image, on, QPointF(3, 3));
    QVERIFY2(onShown.green() > 150 && onShown.red() < 100, qPrintable(onShown.name()));
    checkTexts(relays->window->contentItem(), relays->window->size());
}

QTEST_MAIN(tst_SceneScreens)
#include "tst_scenescreens.moc"
