// Painted cross, scene-graph rectangle and the rubber-band selection area
// driven by real mouse events.

#include "ArcRectangleItem.h"
#include "KTry.h"
#include "O_OMouseAreaSelect.h"
#include "O_OQComboBox.h"
#include "WaitLimit.h"

#include <QPainter>
#include <QQuickWindow>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QTest>
#include <QSignalSpy>

namespace {
// Calls paint() directly, so neither a window nor a rendered frame is needed. The white fill gives
// untouched pixels a known value, and a canvas larger than the item lets a test look for drawing
// beyond its bounds.
QImage painted(QQuickPaintedItem& item, const QSize& canvas)
{
    QImage image(canvas, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    item.paint(&painter);
    // Detaches the painter, so the image is no longer being painted on when it is returned.
    painter.end();
    return image;
}

// Records the hooks in the order they are called.
class RecordingSelect : public O_OMouseAreaSelect
{
public:
    using O_OMouseAreaSelect::O_OMouseAreaSelect;
    void selectRect(QQuickRectangle* rect) override
    {
        // The geometry is turned into text during the call, so later changes to the rectangle
        // can't alter the record. Whole numbers print without decimals, for example "rect 10 50 40
        // 30".
        calls << QString("rect %1 %2 %3 %4").arg(rect->x()).arg(rect->y()).arg(rect->width()).arg(rect->height());
    }
    void selectPoint(int x, int y) override { calls << QString("point %1 %2").arg(x).arg(y); }
    void selectPointNegation(int x, int y) override { calls << QString("negation %1 %2").arg(x).arg(y); }
    void clearSelectAll() override { calls << QStringLiteral("clear"); }
    QStringList calls;
};

QString describe(const QQuickItem* item)
{
    return QString("(%1, %2) %3 x %4").arg(item->x()).arg(item->y()).arg(item->width()).arg(item->height());
}
}

// QtTest runs initTestCase() first, then the other private slots. A slot ending in _data supplies
// the rows for its namesake, which runs once per row and fetches columns by name, so the names and
// types in both must match.
class tst_PaintedSelect : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void crossDrawsOnlyItsDiagonals_data();
    void crossDrawsOnlyItsDiagonals();
    void crossSettersRepaint();
    void arcRectangleColourNotifiesOnce();
    void arcRectangleNodeOnlyWhenSomethingShows();
    void selectionRectangleLooks();
    void selectionDrag_data();
    void selectionDrag();
    void pressHooks_data();
    void pressHooks();
};

void tst_PaintedSelect::initTestCase()
{
    // The backend has to be chosen before the first QQuickWindow is created, hence the place in
    // initTestCase(). Software rendering lets the window tests run without a GPU.
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
}

void tst_PaintedSelect::crossDrawsOnlyItsDiagonals_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<double>("penWidth");

    QTest::newRow("square, thin") << QSizeF(40, 40) << 1.0;
    QTest::newRow("wide, thick") << QSizeF(80, 30) << 4.0;
    // The int() casts in the test turn 40.9 x 20.9 into 40 x 20, so the centre probe is at (20,
    // 10) and the quarter probes are at (10, 5), (30, 5) and (10, 15).
    QTest::newRow("fractional size truncated") << QSizeF(40.9, 20.9) << 2.0;
}

void tst_PaintedSelect::crossDrawsOnlyItsDiagonals()
{
    QFETCH(QSizeF, size);
    QFETCH(double, penWidth);

    O_OQComboBox cross(Qt::red, penWidth);
    cross.setSize(size);
    const QImage image = painted(cross, QSize(100, 100));
    const int w = int(size.width());
    const int h = int(size.height());
    // White also has full red, so the green limit is what tells the line from the background. The
    // margins accept an antialiased pixel only if the line covers roughly 61% of it or more.
    const auto isRed = [&](int x, int y) { return image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 100; };
    QVERIFY(isRed(w / 2, h / 2));  // where the diagonals cross
    QVERIFY(isRed(w / 4, h / 4));
    QVERIFY(isRed(3 * w / 4, h / 4));
    QVERIFY(isRed(w / 4, 3 * h / 4));
    // Away from both diagonals nothing is drawn.
    QCOMPARE(image.pixelColor(w / 2, 1), QColor(Qt::white));
    QCOMPARE(image.pixelColor(1, h / 2), QColor(Qt::white));
    QCOMPARE(image.pixelColor(w / 2, h - 2), QColor(Qt::white));
    // In the square row this is (50, 50), on the extension of the falling diagonal, so a line
    // running past the corner would be caught.
    QCOMPARE(image.pixelColor(w + 10, h + 10), QColor(Qt::white));
}

void tst_PaintedSelect::crossSettersRepaint()
{
    O_OQComboBox cross(Qt::red, 1);
    cross.setSize(QSizeF(30, 30));
    cross.setColor(Qt::blue);
    cross.setPenWidth(3);
    QCOMPARE(cross.color, QColor(Qt::blue));
    QCOMPARE(cross.penWidth, 3.0);
    const QImage image = painted(cross, QSize(30, 30));
    QCOMPARE(image.pixelColor(15, 15), QColor(Qt::blue));
    // One pixel beside the diagonal, so it shows that the new pen width reaches paint() and not
    // just the field.
    QCOMPARE(image.pixelColor(16, 15), QColor(Qt::blue));  // three pixels wide
    // update() sets this bit and syncing a frame clears it. The item has no window, so it is still
    // set here.
    QVERIFY(QQuickItemPrivate::get(&cross)->dirtyAttributes & QQuickItemPrivate::Content);
}

void tst_PaintedSelect::arcRectangleColourNotifiesOnce()
{
    ArcRectangleItem rect;
    QCOMPARE(rect.color(), QColor(Qt::white));
    QVERIFY(rect.flags() & QQuickItem::ItemHasContents);
    QVERIFY(!rect.acceptTouchEvents());
    QSignalSpy changed(&rect, &ArcRectangleItem::colorChanged);
    rect.setColor(Qt::green);
    // Setting the same colour again must not emit, so the count stays at 1 until white makes it 2.
    rect.setColor(Qt::green);
    QCOMPARE(changed.count(), 1);
    rect.setColor(Qt::white);
    QCOMPARE(changed.count(), 2);
}

void tst_PaintedSelect::arcRectangleNodeOnlyWhenSomethingShows()
{
    QQuickWindow window;
    window.resize(100, 100);
    ArcRectangleItem rect(window.contentItem());
    rect.setSize(QSizeF(40, 30));
    rect.setColor(Qt::red);
    auto itemData = QQuickItemPrivate::get(&rect);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // paintNode changes only when a frame is synced, so each step polls for it. Waiting before the
    // next change also keeps two changes from merging into one frame, which would skip the state
    // in between.
    KTRY_VERIFY_WITH_TIMEOUT(itemData->paintNode != nullptr, TestSupport::hangLimitMs);

    rect.setColor(Qt::transparent);
    KTRY_VERIFY_WITH_TIMEOUT(itemData->paintNode == nullptr, TestSupport::hangLimitMs);
    // Brings the node back, so that the zero width below is the only reason left for it to vanish.
    rect.setColor(Qt::blue);
    KTRY_VERIFY_WITH_TIMEOUT(itemData->paintNode != nullptr, TestSupport::hangLimitMs);
    rect.setWidth(0);
    KTRY_VERIFY_WITH_TIMEOUT(itemData->paintNode == nullptr, TestSupport::hangLimitMs);
}

void tst_PaintedSelect::selectionRectangleLooks()
{
    O_OMouseAreaSelect area;
    QQuickRectangle* rect = area.rectangle;
    QVERIFY(rect);
    QCOMPARE(rect->parentItem(), &area);
    QCOMPARE(rect->color(), QColor(Qt::red));
    QCOMPARE(rect->opacity(), 0.3);
    QCOMPARE(rect->z(), 65535.0);
    QCOMPARE(rect->border()->color(), QColor(Qt::red).darker(200));
    QCOMPARE(rect->border()->width(), 1.0);
    QVERIFY(!rect->isVisible());
    QCOMPARE(area.mouseArea->z(), 65533.0);
    QVERIFY(area.mouseArea->hoverEnabled());
    // Lets composed events such as clicks, when not accepted here, reach mouse areas underneath.
    QVERIFY(area.mouseArea->propagateComposedEvents());
}

void tst_PaintedSelect::selectionDrag_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    // All three columns use the area's own coordinates. The expected rectangle is normalised:
    // dragging from (50, 50) to (10, 80) gives left 10, top 50, width 40 and height 30.
    QTest::addColumn<QRectF>("shown");  // null: no rectangle shows

    // The area is 200 x 100 at (20, 20) of a 300 x 200 window.
    QTest::newRow("up-left drag") << QPoint(50, 50) << QPoint(10, 80) << QRectF(10, 50, 40, 30);
    QTest::newRow("down-right drag") << QPoint(10, 10) << QPoint(60, 30) << QRectF(10, 10, 50, 20);
    // The end point is clamped to the area's corner (200, 100), which leaves 200 - 150 = 50 by 100
    // - 60 = 40.
    QTest::newRow("beyond the right and bottom edges") << QPoint(150, 60) << QPoint(260, 170)
                                                       << QRectF(150, 60, 50, 40);
    QTest::newRow("beyond the left and top edges") << QPoint(30, 40) << QPoint(-15, -15) << QRectF(0, 0, 30, 40);
    QTest::newRow("click without moving") << QPoint(70, 70) << QPoint(70, 70) << QRectF();
}

void tst_PaintedSelect::selectionDrag()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRectF, shown);

    QQuickWindow window;
    window.resize(300, 200);
    RecordingSelect area(window.contentItem());
    area.setPosition(QPointF(20, 20));
    area.setSize(QSizeF(200, 100));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Mouse events are sent in window coordinates, so the area's position is added to each point.
    const QPoint offset(20, 20);
    QTest::mousePress(&window, Qt::LeftButton, {}, from + offset);
    QVERIFY(area.dragging);
    QCOMPARE(QPoint(area.pressX, area.pressY), from);
    // The midpoint move comes first, so the final rectangle must follow the latest position. With
    // equal points no move is sent, which makes it a plain click.
    if (to != from) {
        QTest::mouseMove(&window, (from + to) / 2 + offset);
        QTest::mouseMove(&window, to + offset);
    }
    if (shown.isNull()) {
        QVERIFY(!area.rectangle->isVisible());
    } else {
        QVERIFY(area.rectangle->isVisible());
        const QRectF rect(area.rectangle->position(), area.rectangle->size());
        QVERIFY2(rect == shown, qPrintable(describe(area.rectangle)));
    }
    QTest::mouseRelease(&window, Qt::LeftButton, {}, to + offset);
    QVERIFY(!area.dragging);
    QVERIFY(!area.rectangle->isVisible());

    // The press reports "clear" and then "point"; only a real drag adds "rect", once and last.
    // Comparing the whole list also catches extra calls made during the moves.
    QStringList expected{QString("clear"), QString("point %1 %2").arg(from.x()).arg(from.y())};
    if (!shown.isNull()) {
        expected << QString("rect %1 %2 %3 %4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height());
    }
    QCOMPARE(area.calls, expected);
}

void tst_PaintedSelect::pressHooks_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("plain press clears, then selects") << Qt::KeyboardModifiers()
                                                      << QStringList{"clear", "point 33 44"};
    QTest::newRow("Ctrl press only negates") << Qt::KeyboardModifiers(Qt::ControlModifier)
                                             << QStringList{"negation 33 44"};
    // Shift is added to show that Ctrl is recognised within a combination, not only when held
    // alone.
    QTest::newRow("Ctrl and Shift still negates") << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
                                                  << QStringList{"negation 33 44"};
}

void tst_PaintedSelect::pressHooks()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, expected);

    QQuickWindow window;
    window.resize(200, 200);
    RecordingSelect area(window.contentItem());
    area.setSize(QSizeF(200, 200));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The area fills the window from its origin, so window and area coordinates are the same and
    // no offset is needed.
    QTest::mousePress(&window, Qt::LeftButton, modifiers, QPoint(33, 44));
    // Checked before the release, which proves that the hooks run on the press itself.
    QCOMPARE(area.calls, expected);
    QTest::mouseRelease(&window, Qt::LeftButton, modifiers, QPoint(33, 44));
    QCOMPARE(area.calls, expected);  // nothing dragged, nothing reported
}

// Supplies main() with an application object. The moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_PaintedSelect)
#include "tst_paintedselect.moc"
