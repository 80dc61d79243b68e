// The selection frame with real mouse events: resizing by each handle, the
// steps it skips, cursors, what it signals and what selection does.
#include "KTry.h"
#include "O_OUiDragBorder.h"
#include "O_OUiDragBorderMouseArea.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QTest>

// Drives a 50 x 50 frame at (100, 100) in a real window with synthetic mouse events, then compares
// its geometry, cursors and signals with expected values. The window and frame are rebuilt around
// each test and each data row, so every case starts from the same selected state. The data
// functions feed one handle per row to the resize and cursor tests, and those aim at a handle
// through its current scene position. Every mouse test relies on the window being exposed and the
// handles being visible.
class tst_O_OUiDragBorder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void construction();
    void resize_data();
    void resize();
    void hoverMovesNothing();
    void bodyDragMoves();
    void cursors_data();
    void cursors();
    void handlePressSignals();
    void selection();

private:
    QPoint handleCentre(int handle) const;

    QQuickWindow* window = nullptr;
    O_OUiDragBorder* frame = nullptr;
};

void tst_O_OUiDragBorder::init()
{
    window = new QQuickWindow;
    window->resize(400, 400);
    frame = new O_OUiDragBorder(window->contentItem());
    frame->setPosition(QPointF(100, 100));
    frame->setSize(QSizeF(50, 50));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Selecting shows the handles; hidden items get no mouse events, so the handle tests depend on
    // this.
    frame->setSelected(true);
}

void tst_O_OUiDragBorder::cleanup()
{
    // The frame was created under the window's content item and goes with the window, so it is not
    // deleted separately.
    delete window;
    window = nullptr;
}

// Maps the handle's own centre to scene coordinates, which is what the mouse events take. The
// result holds only until the frame moves or changes size, so callers that drag keep the starting
// point.
QPoint tst_O_OUiDragBorder::handleCentre(int handle) const
{
    QQuickRectangle* rect = frame->rects[handle];
    return rect->mapToScene(QPointF(rect->width() / 2, rect->height() / 2)).toPoint();
}

void tst_O_OUiDragBorder::construction()
{
    QCOMPARE(frame->rectSize, 10.0);
    QCOMPARE(frame->rectOffset, 10.0);
    QVERIFY(frame->dragAttached);
    for (int i = 0; i < O_OUiDragBorder::HandleCount; ++i) {
        QQuickRectangle* rect = frame->rects[i];
        QCOMPARE(rect->color(), QColor(0xF0, 0x80, 0x80));
        QCOMPARE(rect->size(), QSizeF(10, 10));
        QCOMPARE(rect->radius(), 5.0);
        QCOMPARE(rect->border()->color(), QColor(Qt::white));
        QCOMPARE(frame->areas[i]->parentItem(), rect);
        QVERIFY(frame->areas[i]->hoverEnabled());
    }
    QVERIFY(!frame->mouseArea->hoverEnabled());
    // Each handle lies just outside the frame, touching its edge.
    const QPointF topLeft = frame->rects[O_OUiDragBorder::TopLeft]->position();
    // A handle is 10 wide, so it starts at -10 to end at the edge. Along an edge it is centred:
    // (50 - 10) / 2 = 20, as for Top and Right below.
    QCOMPARE(topLeft, QPointF(-10, -10));
    QCOMPARE(frame->rects[O_OUiDragBorder::Top]->position(), QPointF(20, -10));
    QCOMPARE(frame->rects[O_OUiDragBorder::Right]->position(), QPointF(50, 20));
    QCOMPARE(frame->rects[O_OUiDragBorder::BottomRight]->position(), QPointF(50, 50));
}

void tst_O_OUiDragBorder::resize_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<QRectF>("geometry");
    using B = O_OUiDragBorder;
    // The frame starts at (100, 100), 50 x 50.
    QTest::newRow("top up") << int(B::Top) << QPoint(7, -20) << QRectF(100, 80, 50, 70);
    // An edge handle follows one axis: the 3 pixels sideways are ignored and the height becomes 50
    // + 15 = 65.
    QTest::newRow("bottom down") << int(B::Bottom) << QPoint(3, 15) << QRectF(100, 100, 50, 65);
    // Dragging the left edge moves x and shrinks the width by the same amount, so the right edge
    // stays at 150: x = 100 + 49, width = 50 - 49 = 1.
    QTest::newRow("left in by 49") << int(B::Left) << QPoint(49, 0) << QRectF(149, 100, 1, 50);
    // The width would be 50 - 60 = -10, so the step is dropped whole; x must not move either, or
    // the frame would slide.
    QTest::newRow("left in by 60 is skipped") << int(B::Left) << QPoint(60, 0) << QRectF(100, 100, 50, 50);
    QTest::newRow("right out") << int(B::Right) << QPoint(30, 9) << QRectF(100, 100, 80, 50);
    // Here the width would be exactly 0, which is refused just as a negative one is.
    QTest::newRow("right in by the width is skipped") << int(B::Right) << QPoint(-50, 0) << QRectF(100, 100, 50, 50);
    QTest::newRow("top down by the height is skipped") << int(B::Top) << QPoint(0, 50) << QRectF(100, 100, 50, 50);
    QTest::newRow("top-left out") << int(B::TopLeft) << QPoint(-10, -5) << QRectF(90, 95, 60, 55);
    // The two axes use different edges: the right edge goes out by 12, giving width 62, while the
    // top comes down by 20, giving y 120 and height 30.
    QTest::newRow("top-right") << int(B::TopRight) << QPoint(12, 20) << QRectF(100, 120, 62, 30);
    QTest::newRow("bottom-left") << int(B::BottomLeft) << QPoint(20, -10) << QRectF(120, 100, 30, 40);
    QTest::newRow("bottom-right") << int(B::BottomRight) << QPoint(-20, 25) << QRectF(100, 100, 30, 75);
    // Each axis is judged separately: 50 - 70 = -20 is refused for the width, while 50 + 10 = 60
    // is accepted for the height.
    QTest::newRow("bottom-right width skipped, height kept") << int(B::BottomRight) << QPoint(-70, 10)
                                                             << QRectF(100, 100, 50, 60);
}

void tst_O_OUiDragBorder::resize()
{
    QFETCH(int, handle);
    QFETCH(QPoint, move);
    QFETCH(QRectF, geometry);
    const QPoint start = handleCentre(handle);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    // The whole distance goes in one move. Split into smaller moves, the skipped rows would shrink
    // the frame part of the way before reaching the refused size.
    QTest::mouseMove(window, start + move);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + move);
    QCOMPARE(QRectF(frame->x(), frame->y(), frame->width(), frame->height()), geometry);
}

void tst_O_OUiDragBorder::hoverMovesNothing()
{
    const QPoint start = handleCentre(O_OUiDragBorder::Right);
    QTest::mouseMove(window, start);
    // No button is down, so this is a hover; the handle areas receive it because they have hover
    // enabled for their cursors.
    QTest::mouseMove(window, start + QPoint(3, 0));
    QCOMPARE(frame->width(), 50.0);
    // The resize step itself refuses an area that is not pressed.
    QSignalSpy positions(frame->areas[O_OUiDragBorder::Right], &QQuickMouseArea::positionChanged);
    QTest::mouseMove(window, start + QPoint(4, 1));
    QCOMPARE(frame->size(), QSizeF(50, 50));
}

void tst_O_OUiDragBorder::bodyDragMoves()
{
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(120, 120));
    // The first move starts the drag; from there the frame follows.
    QTest::mouseMove(window, QPoint(121, 120));
    // Counted from the previous point, (121, 120), this is +10 and -3, so the frame goes from
    // (100, 100) to (110, 97). The first pixel is spent on starting the drag.
    QTest::mouseMove(window, QPoint(131, 117));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(131, 117));
    QCOMPARE(frame->position(), QPointF(110, 97));
    QCOMPARE(frame->size(), QSizeF(50, 50));
}

void tst_O_OUiDragBorder::cursors_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<int>("cursor");
    using B = O_OUiDragBorder;
    QTest::newRow("top") << int(B::Top) << int(Qt::SizeVerCursor);
    QTest::newRow("bottom") << int(B::Bottom) << int(Qt::SizeVerCursor);
    QTest::newRow("left") << int(B::Left) << int(Qt::SizeHorCursor);
    QTest::newRow("right") << int(B::Right) << int(Qt::SizeHorCursor);
    QTest::newRow("top-left") << int(B::TopLeft) << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom-right") << int(B::BottomRight) << int(Qt::SizeFDiagCursor);
    QTest::newRow("top-right") << int(B::TopRight) << int(Qt::SizeBDiagCursor);
    QTest::newRow("bottom-left") << int(B::BottomLeft) << int(Qt::SizeBDiagCursor);
}

void tst_O_OUiDragBorder::cursors()
{
    QFETCH(int, handle);
    QFETCH(int, cursor);
    // Begins well clear of the frame and its handles, so the next move really enters the handle.
    QTest::mouseMove(window, QPoint(300, 300));
    QTest::mouseMove(window, handleCentre(handle));
    KTRY_COMPARE(int(frame->areas[handle]->cursorShape()), cursor);
    // Leaving the handle must restore the arrow, otherwise the resize cursor would linger.
    QTest::mouseMove(window, QPoint(300, 300));
    KTRY_COMPARE(int(frame->areas[handle]->cursorShape()), int(Qt::ArrowCursor));
}

void tst_O_OUiDragBorder::handlePressSignals()
{
    QSignalSpy pressed(frame, &O_OUiDragBorder::allMousePressed);
    QSignalSpy released(frame, &O_OUiDragBorder::allMouseReleased);
    QSignalSpy doubled(frame, &O_OUiDragBorder::doubleClicked);
    const QPoint handle = handleCentre(O_OUiDragBorder::Left);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, handle);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(released.count(), 1);
    // A double click on a handle still counts as presses but must not be reported as a double
    // click of the frame.
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, handle);
    QCOMPARE(doubled.count(), 0);
    // A double click on the body is passed on.
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(125, 125));
    QCOMPARE(doubled.count(), 1);
    // The single click accounted for one press, so at least two more must have come from the
    // double clicks.
    QVERIFY(pressed.count() >= 3);
}

void tst_O_OUiDragBorder::selection()
{
    QSignalSpy selected(frame, &O_OUiDragBorder::selectedChanged);
    QSignalSpy visible(frame, &O_OUiDragBorder::rectVisibleChanged);
    // init() has already selected the frame, so repeating it must emit neither signal.
    frame->setSelected(true);
    QCOMPARE(selected.count(), 0);
    QCOMPARE(visible.count(), 0);
    frame->setSelected(false);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(visible.count(), 1);
    QVERIFY(!frame->rectVisible);
    for (QQuickRectangle* rect : frame->rects)
        QVERIFY(!rect->isVisible());
    QQuickItem target(window->contentItem());
    target.setPosition(QPointF(30, 40));
    target.setSize(QSizeF(7, 8));
    // Sets the field directly, so any effect on the frame's geometry below comes from selecting
    // it.
    frame->attached = &target;
    // Hidden first, so the visibility check below shows that selecting brings the frame back.
    frame->setVisible(false);
    frame->setSelected(true);
    // Selecting moves the frame to the attached item's position but does not take its size: it
    // stays 50 x 50, not 7 x 8.
    QCOMPARE(frame->position(), QPointF(30, 40));
    QCOMPARE(frame->size(), QSizeF(50, 50));
    QVERIFY(frame->isVisible());
    QVERIFY(frame->rectVisible);
    for (QQuickRectangle* rect : frame->rects)
        QVERIFY(rect->isVisible());
    // The target is a local that dies on return, before cleanup() deletes the frame, so the frame
    // must not keep pointing at it.
    frame->attached = nullptr;
}

QTEST_MAIN(tst_O_OUiDragBorder)
#include "tst_o_ouidragborder.moc"
