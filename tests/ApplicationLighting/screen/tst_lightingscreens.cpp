// The lighting application under a real X server, as the operator sees it:
// the whole site, one workshop zoomed in, and one box opened with lamps lit
// by its gateway simulator. Saved as PNGs in the build's screens folder.

#include "KTry.h"
#include "LightingGatewaySim.h"
#include "LightingRig.h"
#include "ScreenShot.h"

#include "DoubleCircle.h"
#include "Lamp.h"
#include "O_OFrame.h"
#include "O_OLineEdit2.h"
#include "SingleScene.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QSet>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>

#include <algorithm>

using namespace LightingRig;

class tst_LightingScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void wholeSite();
    void workshopZoomedIn();
    void boxOpenedWithLitLamps();
    void sceneTimeTypedAfterAMidFieldClick();

private:
    // Grabs the main window into `name` and returns the picture.
    QImage grab(const QString& name);
    static int colours(const QImage& image);
    // The box's lamp grid has been laid out at the box's present size (the
    // grid's layouts settle on a timer after a resize).
    static bool laidOut(const ElectricBox* box);
    static bool allLaidOut(const QList<ElectricBox*>& boxes);
    // A press at `scenePoint` would reach `target`: it is on the path of
    // the topmost visible, enabled items there, as the window picks them.
    static bool pressReaches(QQuickWindow* window, const QQuickItem* target, const QPointF& scenePoint);
};

bool tst_LightingScreens::pressReaches(QQuickWindow* window, const QQuickItem* target, const QPointF& scenePoint)
{
    for (QQuickItem* item = window->contentItem(); item;) {
        if (item == target)
            return true;
        QList<QQuickItem*> children = item->childItems();
        std::stable_sort(children.begin(), children.end(),
                         [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
        QQuickItem* top = nullptr;
        for (auto child = children.crbegin(); child != children.crend() && !top; ++child) {
            if ((*child)->isVisible() && (*child)->isEnabled() && (*child)->contains((*child)->mapFromScene(scenePoint)))
                top = *child;
        }
        item = top;
    }
    return false;
}

bool tst_LightingScreens::laidOut(const ElectricBox* box)
{
    const Lamp* lamp = box->lamps.isEmpty() ? nullptr : box->lamps.first().first();
    if (!lamp || !box->isVisible())
        return true;
    const QQuickItem* content = box->contentItem();
    const double columnWidth = content->width() / (box->sceneEditor->isVisible() ? 2 : 1);
    const double cellHeight = content->height() * 0.6 / 6;
    return content->width() > 0 && lamp->width() >= columnWidth / 4 * 0.6 && lamp->height() >= cellHeight * 0.6;
}

bool tst_LightingScreens::allLaidOut(const QList<ElectricBox*>& boxes)
{
    for (const ElectricBox* box : boxes) {
        if (!laidOut(box)) {
            const Lamp* lamp = box->lamps.first().first();
            qInfo() << "not laid out yet:" << box->title->text() << box->contentItem()->size() << lamp->size();
            return false;
        }
    }
    return true;
}

QImage tst_LightingScreens::grab(const QString& name)
{
    return saveScreen(app()->mainWindow, name);
}

int tst_LightingScreens::colours(const QImage& image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7)
            seen.insert(image.pixel(x, y));
    }
    return seen.size();
}

void tst_LightingScreens::initTestCase()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("needs a display (runs under xvfb-run)");
    QVERIFY(app());
    QVERIFY(QTest::qWaitForWindowExposed(app()->mainWindow));
}

void tst_LightingScreens::cleanupTestCase()
{
    O_OThread::quitAll();
}

void tst_LightingScreens::wholeSite()
{
    QVERIFY(zoomTo(nullptr));
    QList<ElectricBox*> boxes;
    for (const auto& columns : qAsConst(app()->deviceNames)) {
        for (const auto& names : columns) {
            for (Device* d : names)
                boxes += d->boxes;
        }
    }
    KTRY_VERIFY_WITH_TIMEOUT(allLaidOut(boxes), 10000);
    const QImage image = grab(QStringLiteral("lighting-site.png"));
    QCOMPARE(image.size(), QSize(1280, 720));
    QVERIFY(colours(image) > 5);
    // Every visible workshop title lies inside its cell.
    for (O_OZoomObject* node :
         app()->zoomItem->root->findChildren<O_OZoomObject*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!node->item->isVisible())
            continue;
        const QRectF cell = node->item->mapRectToScene(QRectF(0, 0, node->item->width(), node->item->height()));
        QVERIFY(cell.width() > 0 && cell.height() > 0);
        QVERIFY2(QRectF(0, 0, 1280, 720).contains(cell.adjusted(1, 1, -1, -1)), qPrintable(node->name));
    }
}

void tst_LightingScreens::workshopZoomedIn()
{
    ElectricBox* box = device(0, 0, QStringLiteral("1AL-1"))->boxes.first();
    auto* workshop = qobject_cast<O_OZoomObject*>(box->zoomNode->parent());
    QVERIFY(zoomTo(workshop));
    KTRY_VERIFY(workshop->item->width() > 1200);
    QList<ElectricBox*> boxes;
    for (Device* d : app()->deviceNames.value(0).value(0))
        boxes += d->boxes;
    KTRY_VERIFY_WITH_TIMEOUT(allLaidOut(boxes), 10000);
    const QImage image = grab(QStringLiteral("lighting-workshop.png"));
    QVERIFY(colours(image) > 5);
    // The box titles of the zoomed workshop are on screen and readable.
    QVERIFY(box->title->isVisible() && box->title->height() > 5);
}

void tst_LightingScreens::boxOpenedWithLitLamps()
{
    Device* gatewayDevice = device(0, 0, QStringLiteral("1AL-1"));
    LightingGatewaySim gateway(modulesOf(gatewayDevice));
    for (int output : {0, 2, 5, 7, 11})
        gateway.setOutput(1, output, true);
    gateway.setOutput(2, 3, true);
    gateway.connectTo(LightingPlan::testAddress(0, 0, QStringLiteral("1AL-1")), LightingPlan::listenPort());
    ElectricBox* box = gatewayDevice->boxes.first();
    QVERIFY(zoomTo(box->zoomNode));
    const QColor green = QColorConstants::Svg::green;
    KTRY_COMPARE_WITH_TIMEOUT(box->background->color(), green, 10000);
    KTRY_VERIFY_WITH_TIMEOUT(box->lamps.value(1).at(11)->status && box->lamps.value(2).at(3)->status, 10000);
    KTRY_VERIFY_WITH_TIMEOUT(box->sceneEditor->isVisible() && box->scenePanel && box->scenePanel->isVisible(), 10000);
    KTRY_VERIFY(box->contentItem()->width() > 1200);
    KTRY_VERIFY_WITH_TIMEOUT(laidOut(box), 10000);
    // A lit lamp is dark orange on screen.
    Lamp* lit = box->lamps.value(1).at(0);
    KTRY_VERIFY(!lit->statusCircle || lit->statusCircle->frame->color() == QColor(QColorConstants::Svg::darkorange));
    QQuickItem* disc = lit->statusCircle ? static_cast<QQuickItem*>(lit->statusCircle) : lit;
    const QImage image = grab(QStringLiteral("lighting-box.png"));
    const QPoint centre = disc->mapToScene(QPointF(disc->width() / 2, disc->height() / 2)).toPoint();
    const QColor shown = image.pixelColor(centre);
    QVERIFY2(shown.red() > 200 && shown.green() > 100 && shown.green() < 180 && shown.blue() < 60,
             qPrintable(shown.name()));
    gateway.disconnectFromServer();
}

// The opened box's scene time, clicked in its minutes and typed whole: the
// field shows the time typed.
void tst_LightingScreens::sceneTimeTypedAfterAMidFieldClick()
{
    ElectricBox* box = device(0, 0, QStringLiteral("1AL-1"))->boxes.first();
    KTRY_VERIFY_WITH_TIMEOUT(box->sceneEditor->isVisible() && !box->sceneEditor->timeFields.isEmpty(), 10000);
    O_OLineEdit2* field = box->sceneEditor->timeFields.at(2).first;
    auto* window = qobject_cast<QQuickWindow*>(app()->mainWindow);
    QVERIFY(window);
    // The editor's layouts settle on timers after it is built. Until they
    // have, the field lies at its row's origin, under the fields of rows
    // not placed yet either, and the click focused one of those.
    QPoint point;
    KTRY_VERIFY(field->width() > 20
                && (point = field->mapToScene(QPointF(field->width() * 0.8, field->height() / 2)).toPoint(),
                    pressReaches(window, field, point)));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, point);
    KTRY_VERIFY(field->hasActiveFocus());
    for (const char digit : {'0', '7', '3', '0'})
        QTest::keyClick(window, digit);
    QCOMPARE(field->text(), QStringLiteral("07:30"));
    const QImage image = grab(QStringLiteral("lighting-box-time.png"));
    QVERIFY(colours(image) > 5);
}

QTEST_MAIN(tst_LightingScreens)
#include "tst_lightingscreens.moc"
