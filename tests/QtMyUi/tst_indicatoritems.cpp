// Square, circle, lamp, tick, and the radio and tick items: placement, the
// tick's vertices, and clicks in a window in both radio and check mode.

#include "DoubleCircle.h"
#include "O_OCircle.h"
#include "O_OFrame.h"
#include "O_ORadioButton.h"
#include "O_ORadioButtonTick.h"
#include "O_OSquare.h"
#include "O_OStatusLighting.h"
#include "O_OTextLeftAuto.h"
#include "O_OTick.h"
#include "O_OTickRect.h"

#include <QQuickWindow>
#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QTest>
#include <QSignalSpy>

#include <memory>

namespace {
// Position here is relative to the item's parent, so this suits checks of how a parent places its
// direct child.
QRectF geometry(const QQuickItem* item)
{
    return QRectF(item->position(), item->size());
}

// Maps the item's own rectangle through all its ancestors, so that items with different parents
// can be compared. Without a window, the scene is the coordinate system of the topmost ancestor.
QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(QPointF(0, 0), item->size()));
}

// QVERIFY2 prints only the text it is given, so both rectangles are spelled out for the failure
// message.
QString describe(const QRectF& r)
{
    return QString("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Each argument appears twice in the expansion, so pass expressions without side effects. QVERIFY2
// returns from the enclosing function on failure, which stops the test only when the macro stands
// in the test function itself.
#define COMPARE_RECT(actual, expected) \
    QVERIFY2((actual) == (expected), qPrintable(describe(actual) + " != " + describe(expected)))

// Reaches the scene-graph node the tick would hand the renderer.
class TickProbe : public O_OTick
{
public:
    using O_OTick::O_OTick;
    // Calls the protected hook directly, without a render pass. A null old node makes the tick
    // build a new one, which the caller then owns; passing a node back makes the tick update it.
    QSGNode* node(QSGNode* old) { return updatePaintNode(old, nullptr); }
};

// Reads the vertices in storage order. The geometry must have been built with the Point2D
// attributes, since the raw vertex data is simply viewed as x and y pairs.
QList<QPointF> points(const QSGGeometry* geometry)
{
    QList<QPointF> result;
    const QSGGeometry::Point2D* p = geometry->vertexDataAsPoint2D();
    for (int i = 0; i < geometry->vertexCount(); ++i)
        result << QPointF(p[i].x, p[i].y);
    return result;
}

// A shown window of 400 x 200 that the radio items live in.
struct Window
{
    // A failed check in a constructor would not end the test that creates the object, so the
    // result goes into ok and each test verifies that first.
    Window()
    {
        window.resize(400, 200);
        window.show();
        ok = QTest::qWaitForWindowExposed(&window);
    }
    QQuickItem* root() { return window.contentItem(); }
    // Sends press and release through the window, so the item gets them by normal hit testing. A
    // 200 x 30 item at the origin is clicked at (100, 15).
    void click(QQuickItem* item)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    }
    QQuickWindow window;
    bool ok = false;
};
}

using PointList = QList<QPointF>;

// Each test builds its own items, so nothing carries over from one to the next. Sizes are compared
// right after they are set, without running the event loop, so the items have to lay out their
// children synchronously.
class tst_IndicatorItems : public QObject
{
    Q_OBJECT

private slots:
    void squareCentresContent_data();
    void squareCentresContent();
    void circlesStayRound_data();
    void circlesStayRound();
    void statusLightingFillsTheOuterSquare();

    void tickVertices_data();
    void tickVertices();
    void tickNodeIsABlackLineStrip();
    void tickRectHoldsAFillingTick();

    void radioButtonLayout();
    void radioButtonClicks_data();
    void radioButtonClicks();
    void radioButtonColourRefresh();
    void radioButtonTickClicks_data();
    void radioButtonTickClicks();
};

// The content's side is the shorter side, and half of what is left goes before it: 200 x 80 gives
// a side of 80 and an x of (200 - 80) / 2 = 60.
void tst_IndicatorItems::squareCentresContent_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QRectF>("content");
    QTest::newRow("wide") << QSizeF(200, 80) << QRectF(60, 0, 80, 80);
    QTest::newRow("tall") << QSizeF(80, 200) << QRectF(0, 60, 80, 80);
    QTest::newRow("square") << QSizeF(50, 50) << QRectF(0, 0, 50, 50);
}

void tst_IndicatorItems::squareCentresContent()
{
    QFETCH(QSizeF, size);
    QFETCH(QRectF, content);
    O_OSquare square;
    square.setSize(size);
    COMPARE_RECT(geometry(square.content), content);
    // Shrinking in one direction after the other keeps it centred.
    square.setWidth(size.height());
    // Width now equals height in every row, so no offset is left: the 200 x 80 case ends at 80 x
    // 80 and the 80 x 200 case at 200 x 200, both with content at (0, 0).
    COMPARE_RECT(geometry(square.content), QRectF(0, 0, size.height(), size.height()));
}

void tst_IndicatorItems::circlesStayRound_data()
{
    QTest::addColumn<bool>("doubleCircle");
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("circle wide") << false << QSizeF(200, 80);
    QTest::newRow("circle tall") << false << QSizeF(30, 120);
    QTest::newRow("double circle wide") << true << QSizeF(200, 80);
    QTest::newRow("double circle tall") << true << QSizeF(30, 120);
}

// Runs the same checks on both circle types. Each has its own frame member, so the frame is
// fetched while the concrete type is known, and the square then owns the object through the base
// pointer. The frame pointer is valid only as long as that square lives.
void tst_IndicatorItems::circlesStayRound()
{
    QFETCH(bool, doubleCircle);
    QFETCH(QSizeF, size);
    std::unique_ptr<O_OSquare> square;
    O_OFrame* frame = nullptr;
    if (doubleCircle) {
        auto c = new DoubleCircle;
        frame = c->frame;
        square.reset(c);
    } else {
        auto c = new O_OCircle;
        frame = c->frame;
        square.reset(c);
    }
    QCOMPARE(frame->border()->width(), 1);
    square->setSize(size);
    // The radius must be half the shorter side for the frame to be round: 200 x 80 gives side 80
    // and radius 40, 30 x 120 gives 30 and 15.
    const double side = qMin(size.width(), size.height());
    COMPARE_RECT(sceneRect(frame), sceneRect(square->content));
    QCOMPARE(frame->width(), side);
    QCOMPARE(frame->radius(), side / 2);
}

// The test never sizes the lamp itself. It resizes only the outer square and expects the lamp to
// follow to the centred 80 x 80 area, given in the outer square's coordinates.
void tst_IndicatorItems::statusLightingFillsTheOuterSquare()
{
    O_OSquare outer;
    auto lamp = new O_OStatusLighting(QColor(Qt::green), &outer);
    QCOMPARE(lamp->parentItem(), &outer);
    outer.setSize(QSizeF(200, 80));
    COMPARE_RECT(geometry(lamp), QRectF(60, 0, 80, 80));
    // The lamp shows its colour as a disc over its whole square.
    const auto discs = lamp->content->findChildren<QQuickRectangle*>();
    // findChildren searches the whole object tree below content, so an extra rectangle at any
    // depth fails here. The check also guarantees that first() has an element to return.
    QCOMPARE(discs.size(), 1);
    QCOMPARE(discs.first()->color(), QColor(Qt::green));
    QCOMPARE(discs.first()->width(), 80.0);
    QCOMPARE(discs.first()->radius(), 40.0);
}

// The margin on each axis is size / divisor / 2, and the points are (margin, half the height +
// margin), (half the width, height - margin) and (width - margin, margin). For 80 x 40 with
// divisor 4 the margins are 10 and 5, which gives (10, 25), (40, 35), (70, 5).
void tst_IndicatorItems::tickVertices_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("divisor");
    QTest::addColumn<PointList>("expected");
    QTest::newRow("40 x 40, divisor 4") << QSizeF(40, 40) << 4
                                        << PointList{{5, 25}, {20, 35}, {35, 5}};
    QTest::newRow("80 x 40, divisor 4") << QSizeF(80, 40) << 4
                                        << PointList{{10, 25}, {40, 35}, {70, 5}};
    QTest::newRow("40 x 40, divisor 8") << QSizeF(40, 40) << 8
                                        << PointList{{2.5, 22.5}, {20, 37.5}, {37.5, 2.5}};
}

void tst_IndicatorItems::tickVertices()
{
    QFETCH(QSizeF, size);
    QFETCH(int, divisor);
    QFETCH(PointList, expected);
    O_OTick tick;
    tick.divisor = divisor;
    // setPoint receives a bare vertex pointer without a count, so the buffer must already have
    // room for the three points.
    QSGGeometry geometry(QSGGeometry::defaultAttributes_Point2D(), 3);
    tick.setPoint(size.width(), size.height(), geometry.vertexDataAsPoint2D());
    QCOMPARE(points(&geometry), expected);
}

// The software renderer draws no line strips, so the mark is pinned here,
// at the node the scene graph would draw.
void tst_IndicatorItems::tickNodeIsABlackLineStrip()
{
    TickProbe tick;
    QCOMPARE(tick.divisor, 4);
    // Without this flag the scene graph would not ask the item for a node at all.
    QVERIFY(tick.flags() & QQuickItem::ItemHasContents);
    tick.setSize(QSizeF(40, 40));
    std::unique_ptr<QSGNode> node(tick.node(nullptr));
    auto geometryNode = dynamic_cast<QSGGeometryNode*>(node.get());
    QVERIFY(geometryNode);
    const QSGGeometry* geometry = geometryNode->geometry();
    QCOMPARE(geometry->drawingMode(), uint(QSGGeometry::DrawLineStrip));
    QCOMPARE(geometry->lineWidth(), 2.0f);
    // With no indices the strip joins the vertices in storage order, so the list compared next is
    // also the drawing order.
    QCOMPARE(geometry->indexCount(), 0);
    QCOMPARE(points(geometry), (PointList{{5, 25}, {20, 35}, {35, 5}}));
    auto material = dynamic_cast<QSGFlatColorMaterial*>(geometryNode->material());
    QVERIFY(material);
    QCOMPARE(material->color(), QColor(Qt::black));
    // Deleting the node frees its geometry and material only if these flags are set; otherwise
    // both would leak with every tick that goes away.
    QVERIFY(geometryNode->flags() & QSGNode::OwnsGeometry);
    QVERIFY(geometryNode->flags() & QSGNode::OwnsMaterial);

    // A resize writes the new points into the same node.
    tick.setSize(QSizeF(80, 40));
    // Getting the same pointer back keeps the unique_ptr the only owner and leaves geometryNode
    // valid for the next check.
    QCOMPARE(tick.node(node.get()), node.get());
    QCOMPARE(points(geometryNode->geometry()), (PointList{{10, 25}, {40, 35}, {70, 5}}));
}

// The tick covers the full 24 x 24 box and is not inset by the border.
void tst_IndicatorItems::tickRectHoldsAFillingTick()
{
    O_OTickRect box;
    box.setSize(QSizeF(24, 24));
    QCOMPARE(box.border()->color(), QColor(Qt::black));
    QCOMPARE(box.border()->width(), 1);
    QCOMPARE(box.radius(), 3.0);
    QCOMPARE(box.color(), QColor(Qt::transparent));
    COMPARE_RECT(geometry(box.tick), QRectF(0, 0, 24, 24));
}

// At 200 x 30 the mark is 30 wide, so the label starts at 30 + 3 = 33 and keeps 200 - 33 = 167.
// The dot is inset by 4 on each side: 30 - 2 * 4 = 22, hence the radius of 11.
void tst_IndicatorItems::radioButtonLayout()
{
    O_ORadioButton button;
    button.setSize(QSizeF(200, 30));
    auto outer = qobject_cast<QQuickItem*>(button.ring->parentItem()->parentItem());
    QVERIFY(outer);
    // A square mark as high as the button, then the label after a spacing of 3.
    COMPARE_RECT(sceneRect(outer), QRectF(0, 0, 30, 30));
    COMPARE_RECT(sceneRect(button.ring), QRectF(0, 0, 30, 30));
    QCOMPARE(button.ring->border()->width(), 2);
    QCOMPARE(button.ring->color(), QColor(Qt::white));
    COMPARE_RECT(sceneRect(button.dot), QRectF(4, 4, 22, 22));
    QCOMPARE(button.dot->radius(), 11.0);
    COMPARE_RECT(sceneRect(button.text), QRectF(33, 0, 167, 30));
    QCOMPARE(button.color, QColor(Qt::black));
    QVERIFY(!button.checked);
    QVERIFY(button.radio);
}

void tst_IndicatorItems::radioButtonClicks_data()
{
    QTest::addColumn<bool>("radio");
    QTest::addColumn<bool>("checkedBefore");
    QTest::addColumn<bool>("checkedAfter");
    QTest::addColumn<int>("emitted");
    QTest::newRow("radio checks") << true << false << true << 1;
    QTest::newRow("radio on a checked button: nothing") << true << true << true << 0;
    QTest::newRow("check box checks") << false << false << true << 1;
    QTest::newRow("check box unchecks") << false << true << false << 1;
}

void tst_IndicatorItems::radioButtonClicks()
{
    QFETCH(bool, radio);
    QFETCH(bool, checkedBefore);
    QFETCH(bool, checkedAfter);
    QFETCH(int, emitted);
    Window w;
    QVERIFY(w.ok);
    auto button = new O_ORadioButton(w.root());
    button->setSize(QSizeF(200, 30));
    button->color = Qt::blue;
    button->radio = radio;
    button->checked = checkedBefore;
    // Setting the field neither recolours the dot nor counts as a click, so the refresh brings the
    // dot in line with the starting state. The spy is created afterwards and sees only what the
    // click emits.
    button->checkedRefresh();
    QSignalSpy changed(button, &O_ORadioButton::checkedChanged);

    w.click(button);
    QCOMPARE(changed.count(), emitted);
    QCOMPARE(button->checked, checkedAfter);
    QCOMPARE(button->dot->color(), checkedAfter ? QColor(Qt::blue) : QColor(Qt::white));
}

// colorRefresh colours ring and dot without looking at the checked state, while checkedRefresh
// sets the dot by that state and leaves the ring's colour alone.
void tst_IndicatorItems::radioButtonColourRefresh()
{
    O_ORadioButton button;
    button.color = Qt::red;
    button.colorRefresh();
    QCOMPARE(button.ring->border()->color(), QColor(Qt::red));
    // Colours the dot of an unchecked button too, until the next refresh.
    QCOMPARE(button.dot->color(), QColor(Qt::red));
    button.checkedRefresh();
    QCOMPARE(button.dot->color(), QColor(Qt::white));
    QCOMPARE(button.ring->border()->color(), QColor(Qt::red));
}

// The signal counts are running totals, because the spy is not cleared between clicks. A check box
// goes 1, 2, 3; in radio mode only the first click changes anything, so the total stays at 1.
void tst_IndicatorItems::radioButtonTickClicks_data()
{
    QTest::addColumn<bool>("radio");
    QTest::addColumn<QList<bool>>("shownAfterEachClick");
    QTest::addColumn<QList<int>>("signalsAfterEachClick");
    QTest::newRow("check box toggles") << false << QList<bool>{true, false, true}
                                       << QList<int>{1, 2, 3};
    QTest::newRow("radio only checks") << true << QList<bool>{true, true, true}
                                       << QList<int>{1, 1, 1};
}

void tst_IndicatorItems::radioButtonTickClicks()
{
    QFETCH(bool, radio);
    QFETCH(QList<bool>, shownAfterEachClick);
    QFETCH(QList<int>, signalsAfterEachClick);
    Window w;
    QVERIFY(w.ok);
    auto item = new O_ORadioButtonTick(w.root());
    item->setSize(QSizeF(200, 30));
    item->radio = radio;
    COMPARE_RECT(sceneRect(item->tick), QRectF(0, 0, 30, 30));
    COMPARE_RECT(sceneRect(item->text), QRectF(33, 0, 167, 30));
    // A new item shows an empty box.
    QVERIFY(!item->tick->tick->isVisible());
    QSignalSpy changed(item, &O_ORadioButtonTick::checkedChanged);
    // Both expected lists need one entry per click. isVisible() also takes the ancestors into
    // account, so true means that the tick and everything around it is shown.
    for (int i = 0; i < shownAfterEachClick.size(); ++i) {
        w.click(item);
        QCOMPARE(item->tick->tick->isVisible(), shownAfterEachClick.at(i));
        QCOMPARE(item->checked, shownAfterEachClick.at(i));
        QCOMPARE(changed.count(), signalsAfterEachClick.at(i));
    }
}

QTEST_MAIN(tst_IndicatorItems)
#include "tst_indicatoritems.moc"
