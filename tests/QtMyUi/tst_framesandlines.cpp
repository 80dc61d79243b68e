// Frames, shapes and lines: borders, nested frames, triangle vertices, the
// painted cross, and lines that follow their parent item's size.

#include "KTry.h"
#include "O_OCross.h"
#include "O_OFrame.h"
#include "O_OFrameGradient.h"
#include "O_OFrameGradientLightgray.h"
#include "O_OLineBottom.h"
#include "O_OLineHCenter.h"
#include "O_OLineHCenterItem.h"
#include "O_OLineLeft.h"
#include "O_OLineRight.h"
#include "O_OLineTop.h"
#include "O_OLineVCenter.h"
#include "O_OLineVCenterItem.h"
#include "O_OTriangle.h"

#include <QPainter>
#include <QTest>
#include <functional>

using LineFactory = std::function<QQuickItem*(QQuickItem*)>;
// Lets a LineFactory travel through a QVariant, which is how QTest stores a data column and how
// QFETCH reads it back.
Q_DECLARE_METATYPE(LineFactory)

namespace {
// Wraps a constructor call so that a data row can carry a line type as a value. The test picks the
// moment of construction and may pass a null parent.
template <class T>
LineFactory edge()
{
    return [](QQuickItem* parent) -> QQuickItem* { return new T(parent); };
}

template <class T>
LineFactory centre(int thickness)
{
    // The thickness is captured by copy because the lambda runs in the test function, long after
    // centre() has returned.
    return [=](QQuickItem* parent) -> QQuickItem* { return new T(thickness, Qt::blue, parent); };
}

QRectF geometry(const QQuickItem* item)
{
    // Position is relative to the parent item, so the expected rectangles are all in the parent's
    // coordinates.
    return QRectF(item->position(), item->size());
}

QString describe(const QRectF& r)
{
    return QString("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A macro, not a function, because QVERIFY2 reports the line it stands on and returns from the
// enclosing function when it fails. The item expression is evaluated again for the message, so it
// should have no side effects.
#define COMPARE_GEOMETRY(item, expected) \
    QVERIFY2(geometry(item) == (expected), \
             qPrintable(describe(geometry(item)) + " != " + describe(expected)))
// Polling form for up to 1000 ms, used right after a line gets a parent, since that attachment may
// be finished from the event loop.
#define TRY_COMPARE_GEOMETRY(item, expected) \
    KTRY_VERIFY2_WITH_TIMEOUT(geometry(item) == (expected), \
             qPrintable(describe(geometry(item)) + " != " + describe(expected)), 1000)
}

// QTest runs the private slots in turn and feeds each test the rows of the slot with the same name
// plus _data. Tests build their own items and share no members.
class tst_FramesAndLines : public QObject
{
    Q_OBJECT

private slots:
    void frameBorder();
    void gradientFrames_data();
    void gradientFrames();
    void triangleVertices_data();
    void triangleVertices();
    void crossPaintsBothDiagonals();

    void linesFollowParentSize_data();
    void linesFollowParentSize();
    void lineLeavesOldParentOnReparent_data();
    void lineLeavesOldParentOnReparent();
    void lineTakenOffParentKeepsGeometry();
    void deletedLineIsNotTouchedByParent();
    void centreLineHolders();
};

void tst_FramesAndLines::frameBorder()
{
    QQuickItem parent;
    O_OFrame frame(Qt::red, 2, &parent);
    // The qualified call reaches the item's own width. O_OFrame::setWidth hides it and sets the
    // border width instead, as the checks below show.
    frame.QQuickItem::setWidth(80);
    QCOMPARE(frame.color(), QColor(Qt::transparent));
    QCOMPARE(frame.border()->width(), 2.0);
    QCOMPARE(frame.border()->color(), QColor(Qt::red));

    frame.setWidth(5);
    QCOMPARE(frame.border()->width(), 5.0);
    QCOMPARE(frame.width(), 80.0);

    // The overload is chosen by argument type: a colour keeps the width, and a number keeps the
    // colour. The explicit QColor matters because a bare Qt::green is an enumerator, which
    // converts to a number more readily than to a QColor.
    frame.setBorder(QColor(Qt::green));
    QCOMPARE(frame.border()->color(), QColor(Qt::green));
    QCOMPARE(frame.border()->width(), 5.0);
    frame.setBorder(3);
    QCOMPARE(frame.border()->color(), QColor(Qt::green));
    QCOMPARE(frame.border()->width(), 3.0);
    frame.setBorder(Qt::blue, 1);
    QCOMPARE(frame.border()->color(), QColor(Qt::blue));
    QCOMPARE(frame.border()->width(), 1.0);
}

void tst_FramesAndLines::gradientFrames_data()
{
    QTest::addColumn<QList<quint16>>("steps");
    QTest::addColumn<QList<int>>("lightnessFactors"); // outermost first

    QTest::newRow("no steps: content alone") << QList<quint16>{} << QList<int>{};
    // A factor is 100 plus the step, in reverse order: steps 0 and 50 give 150 for the outer frame
    // and 100, the unchanged base colour, for the inner one.
    QTest::newRow("two steps: last step outermost") << QList<quint16>{0, 50} << QList<int>{150, 100};
    QTest::newRow("three steps") << QList<quint16>{10, 20, 30} << QList<int>{130, 120, 110};
}

void tst_FramesAndLines::gradientFrames()
{
    QFETCH(QList<quint16>, steps);
    QFETCH(QList<int>, lightnessFactors);

    const QColor base(40, 80, 120);
    O_OFrameGradient gradient(base, steps);
    const int n = steps.size();
    QCOMPARE(gradient.frames.size(), n);
    // The frames are siblings, all direct children of the gradient, so frame j sits at (j, j) in
    // the gradient's own coordinates, not relative to the frame around it.
    for (int j = 0; j < n; ++j) {
        O_OFrame* frame = gradient.frames.at(j);
        QCOMPARE(frame->parentItem(), &gradient);
        QCOMPARE(frame->border()->color(), base.lighter(lightnessFactors.at(j)));
        QCOMPARE(frame->border()->width(), 1.0);
        QCOMPARE(frame->radius(), 4.0);
        QCOMPARE(frame->position(), QPointF(j, j));
        QCOMPARE(frame->size(), QSizeF(0, 0)); // until the item is first sized
    }
    QCOMPARE(gradient.content->position(), QPointF(n, n));

    // Each level loses one pixel per side. With two steps the frames become 100 x 60 and 98 x 58,
    // and the content at (2, 2) becomes 96 x 56. With no steps the content fills the whole item.
    gradient.setSize(QSizeF(100, 60));
    for (int j = 0; j < n; ++j)
        QCOMPARE(gradient.frames.at(j)->size(), QSizeF(100 - 2 * j, 60 - 2 * j));
    QCOMPARE(gradient.content->size(), QSizeF(100 - 2 * n, 60 - 2 * n));

    O_OFrameGradientLightgray gray(steps);
    QCOMPARE(gray.frames.size(), n);
    // The innermost frame takes the first step, so steps 10, 20, 30 end in lighter(110). The guard
    // is needed because last() and first() must not be called on an empty list.
    if (n)
        QCOMPARE(gray.frames.last()->border()->color(), QColor(Qt::lightGray).lighter(100 + steps.first()));
}

void tst_FramesAndLines::triangleVertices_data()
{
    QTest::addColumn<int>("direction");
    // Vertices are compared index by index, so their order counts as well as their positions.
    QTest::addColumn<QPolygonF>("vertices");

    // 40 x 40, divisor 4: a margin of 5 on every side.
    QTest::newRow("0: right triangle to the left edge middle")
        << 0 << QPolygonF({{5, 35}, {35, 35}, {5, 20}});
    QTest::newRow("1: pointing down") << 1 << QPolygonF({{5, 5}, {35, 5}, {20, 35}});
    QTest::newRow("2: right triangle in the top right")
        << 2 << QPolygonF({{20, 5}, {35, 5}, {35, 35}});
    QTest::newRow("3: pointing right") << 3 << QPolygonF({{5, 5}, {35, 20}, {5, 35}});
    QTest::newRow("other value leaves the vertices") << 7 << QPolygonF({{-1, -1}, {-1, -1}, {-1, -1}});
}

void tst_FramesAndLines::triangleVertices()
{
    QFETCH(int, direction);
    QFETCH(QPolygonF, vertices);

    O_OTriangle triangle(O_OTriangle::Down, 4, Qt::red);
    // Without this flag the scene graph never asks an item for a node, and nothing would be drawn.
    QVERIFY(triangle.flags() & QQuickItem::ItemHasContents);
    triangle.setDirection(static_cast<O_OTriangle::Direction>(direction));
    // The points start at -1, outside the 0 to 40 area, so a vertex that setPoint leaves alone can
    // be told from one it wrote. The row with direction 7 relies on this.
    QSGGeometry::Point2D points[3];
    for (auto& p : points)
        p.set(-1, -1);
    triangle.setPoint(40, 40, points);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(QPointF(points[i].x, points[i].y), vertices.at(i));
}

void tst_FramesAndLines::crossPaintsBothDiagonals()
{
    // Colour and pen width are changed after construction, so the pixels show that paint() uses
    // the current values and not the constructor's.
    O_OCross cross(Qt::black, 1);
    cross.setSize(QSizeF(21, 21));
    cross.setColor(Qt::red);
    cross.setPenWidth(3);
    QVERIFY(cross.flags() & QQuickItem::ItemHasContents);

    QImage image(21, 21, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Painting straight into an image needs no window or scene graph.
    cross.paint(&painter);
    painter.end();
    // In a 21 pixel square the diagonals run through (i, i) and (20 - i, i) and meet at (10, 10).
    // A pen 3 wide covers these pixels fully, so an exact colour match works.
    for (const QPoint p : {QPoint(3, 3), QPoint(17, 17), QPoint(17, 3), QPoint(3, 17), QPoint(10, 10)})
        QVERIFY2(image.pixelColor(p) == QColor(Qt::red), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    // These points lie 8 columns from either diagonal, well clear of the pen.
    for (const QPoint p : {QPoint(10, 2), QPoint(2, 10), QPoint(18, 10)})
        QVERIFY2(image.pixelColor(p) == QColor(Qt::white), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
}

void tst_FramesAndLines::linesFollowParentSize_data()
{
    QTest::addColumn<LineFactory>("make");
    QTest::addColumn<QRectF>("attached");  // in a 100 x 50 parent
    QTest::addColumn<QRectF>("wider");     // parent width 120
    // The resizes add up: the width is still 120 when the height becomes 70.
    QTest::addColumn<QRectF>("taller");    // then parent height 70

    QTest::newRow("left: full height at x 0") << edge<O_OLineLeft>()
        << QRectF(0, 0, 1, 50) << QRectF(0, 0, 1, 50) << QRectF(0, 0, 1, 70);
    QTest::newRow("top: full width at y 0") << edge<O_OLineTop>()
        << QRectF(0, 0, 100, 1) << QRectF(0, 0, 120, 1) << QRectF(0, 0, 120, 1);
    // The last pixel column and row from the start, not just outside.
    QTest::newRow("right: last pixel column") << edge<O_OLineRight>()
        << QRectF(99, 0, 1, 50) << QRectF(119, 0, 1, 50) << QRectF(119, 0, 1, 70);
    QTest::newRow("bottom: last pixel row") << edge<O_OLineBottom>()
        << QRectF(0, 49, 100, 1) << QRectF(0, 49, 120, 1) << QRectF(0, 69, 120, 1);
    // The offset is half the space left over: (50 - 2) / 2 = 24, then (70 - 2) / 2 = 34. A wider
    // parent only stretches the line.
    QTest::newRow("horizontal centre, thickness 2") << centre<O_OLineHCenter>(2)
        << QRectF(0, 24, 100, 2) << QRectF(0, 24, 120, 2) << QRectF(0, 34, 120, 2);
    // Same rule across the width: (100 - 4) / 2 = 48, then (120 - 4) / 2 = 58.
    QTest::newRow("vertical centre, thickness 4") << centre<O_OLineVCenter>(4)
        << QRectF(48, 0, 4, 50) << QRectF(58, 0, 4, 50) << QRectF(58, 0, 4, 70);
}

void tst_FramesAndLines::linesFollowParentSize()
{
    QFETCH(LineFactory, make);
    QFETCH(QRectF, attached);
    QFETCH(QRectF, wider);
    QFETCH(QRectF, taller);

    // Built with its parent, and built without one as QML does.
    for (const bool laterParent : {false, true}) {
        QQuickItem parent;
        parent.setSize(QSizeF(100, 50));
        QQuickItem* line = make(laterParent ? nullptr : &parent);
        if (laterParent) {
            QCOMPARE(line->parentItem(), nullptr);
            line->setParentItem(&parent);
            // setParentItem sets only the visual parent. The QObject parent is what makes the
            // parent delete this heap-allocated line at the end of the pass.
            line->setParent(&parent);
        }
        TRY_COMPARE_GEOMETRY(line, attached);
        parent.setWidth(120);
        // No waiting from here on: once attached, the line must have followed by the time the
        // parent's setter returns.
        COMPARE_GEOMETRY(line, wider);
        parent.setHeight(70);
        COMPARE_GEOMETRY(line, taller);
    }
}

void tst_FramesAndLines::lineLeavesOldParentOnReparent_data()
{
    QTest::addColumn<LineFactory>("make");
    QTest::addColumn<bool>("builtWithParent");
    QTest::addColumn<QRectF>("inSecond"); // second parent 60 x 30

    // Expected places in the 60 x 30 parent: the right line at 60 - 1 = 59, the bottom one at 30 -
    // 1 = 29, the centre one at (30 - 2) / 2 = 14.
    const QList<QPair<const char*, QPair<LineFactory, QRectF>>> kinds = {
        {"left", {edge<O_OLineLeft>(), QRectF(0, 0, 1, 30)}},
        {"top", {edge<O_OLineTop>(), QRectF(0, 0, 60, 1)}},
        {"right", {edge<O_OLineRight>(), QRectF(59, 0, 1, 30)}},
        {"bottom", {edge<O_OLineBottom>(), QRectF(0, 29, 60, 1)}},
        {"horizontal centre", {centre<O_OLineHCenter>(2), QRectF(0, 14, 60, 2)}},
    };
    // Each kind yields two rows, one for each way of getting its first parent.
    for (const auto& kind : kinds) {
        QTest::addRow("%s built with a parent", kind.first) << kind.second.first << true << kind.second.second;
        QTest::addRow("%s given its parents later", kind.first) << kind.second.first << false << kind.second.second;
    }
}

void tst_FramesAndLines::lineLeavesOldParentOnReparent()
{
    QFETCH(LineFactory, make);
    QFETCH(bool, builtWithParent);
    QFETCH(QRectF, inSecond);

    QQuickItem first;
    first.setSize(QSizeF(100, 50));
    QQuickItem second;
    second.setSize(QSizeF(60, 30));
    QQuickItem* line = make(builtWithParent ? &first : nullptr);
    // Declared after both parents, so the line is destroyed before them. In the other order, a
    // first parent owning the line would delete it and this pointer would delete it again.
    QScopedPointer<QQuickItem> owner(line);
    if (!builtWithParent)
        line->setParentItem(&first);

    // No events run between the two parent changes, so work queued for the first parent may still
    // be pending when the second one takes over.
    line->setParentItem(&second);
    TRY_COMPARE_GEOMETRY(line, inSecond);
    // The old parent's resizes no longer move the line.
    first.setSize(QSizeF(300, 200));
    // Gives any leftover queued work for the old parent its chance to run before the line is
    // checked again.
    QCoreApplication::processEvents();
    COMPARE_GEOMETRY(line, inSecond);

    second.setSize(QSizeF(80, 40));
    const QRectF grown = geometry(line);
    QVERIFY2(grown != inSecond, "the line follows its new parent");
    // QRectF::right() is x plus width, so a right line at 79 with width 1 gives exactly 80, which
    // is why the bounds are inclusive.
    QVERIFY(grown.right() <= 80 && grown.bottom() <= 40);
    line->setParentItem(nullptr);
}

void tst_FramesAndLines::lineTakenOffParentKeepsGeometry()
{
    QQuickItem parent;
    parent.setSize(QSizeF(100, 50));
    O_OLineBottom line(&parent);
    // Taken as a snapshot, since only the lack of change matters. A line still following would
    // shrink to width 10 and move to y 9.
    const QRectF before = geometry(&line);
    line.setParentItem(nullptr);
    parent.setSize(QSizeF(10, 10));
    COMPARE_GEOMETRY(&line, before);
}

void tst_FramesAndLines::deletedLineIsNotTouchedByParent()
{
    QQuickItem parent;
    parent.setSize(QSizeF(100, 50));
    auto right = new O_OLineRight;
    right->setParentItem(&parent);   // attach still queued
    auto left = new O_OLineLeft(&parent);
    // Deleted before the event loop turns, while its attachment is pending. The left line covers
    // the other case, built with its parent.
    delete right;
    delete left;
    QCoreApplication::processEvents();
    // A resize would reach any listener the deleted lines had left behind in the parent.
    parent.setSize(QSizeF(120, 70));
    QVERIFY(parent.childItems().isEmpty());
}

void tst_FramesAndLines::centreLineHolders()
{
    QQuickItem parent;
    O_OLineHCenterItem h(2, Qt::green, &parent);
    O_OLineVCenterItem v(3, Qt::green, &parent);
    QCOMPARE(h.line->parentItem(), &h);
    QCOMPARE(h.line->color(), QColor(Qt::green));
    // The outer parent is never sized, so the results can only come from the holders: (20 - 2) / 2
    // = 9 and (31 - 3) / 2 = 14.
    h.setSize(QSizeF(200, 20));
    v.setSize(QSizeF(31, 90));
    COMPARE_GEOMETRY(h.line, QRectF(0, 9, 200, 2));
    COMPARE_GEOMETRY(v.line, QRectF(14, 0, 3, 90));
}

// Generates main() with the application object whose event loop the polling checks need. The moc
// include that follows is required because a Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_FramesAndLines)
#include "tst_framesandlines.moc"
