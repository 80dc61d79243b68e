// The canvas base with real mouse events: the rubber band's clamping and what
// a release selects, and drops of the accepted mime key.
#include "O_OUiDropArea.h"

#include <QMimeData>
#include <QQuickWindow>
#include <QtQuick/private/qquickdroparea_p.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QTest>

namespace {

// Records the three virtual hooks instead of acting on them, so a test can compare what the base
// class called, with which values and how often. The lists start empty for each data row because
// init() builds a new Canvas.
class Canvas : public O_OUiDropArea
{
public:
    using O_OUiDropArea::O_OUiDropArea;
    void pasteWithJson(const QPointF& position, const QByteArray& data) override
    {
        pastes.append(qMakePair(position, data));
    }
    void select() override
    {
        // The numbers are copied at the moment of the call, since selectRect is a live item that
        // is hidden by the end of the release and moved by the next drag.
        selected.append(QRectF(selectRect->x(), selectRect->y(), selectRect->width(), selectRect->height()));
    }
    void clearSelect() override
    {
        // The press step runs after this one.
        clearsBeforePress.append(!isPressed);
    }
    QList<QPair<QPointF, QByteArray>> pastes;
    QList<QRectF> selected;
    // Holds one entry per clearSelect() call: true if isPressed was still false at that time.
    QList<bool> clearsBeforePress;
};

} // namespace

class tst_O_OUiDropArea : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void construction();
    void rubberBand_data();
    void rubberBand();
    void clickWithoutMoveOnlyClears();
    void drop_data();
    void drop();

private:
    QQuickWindow* window = nullptr;
    Canvas* canvas = nullptr;
};

// The canvas sits at (50, 50) in the window, not at the origin, so a mix-up of window and canvas
// coordinates shifts each result by 50 and fails.
void tst_O_OUiDropArea::init()
{
    window = new QQuickWindow;
    window->resize(400, 300);
    // As a child of the content item the canvas goes away with the window, which is why cleanup()
    // deletes the window alone. The next init() sets the pointer again.
    canvas = new Canvas(window->contentItem());
    canvas->setPosition(QPointF(50, 50));
    canvas->setSize(QSizeF(200, 100));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void tst_O_OUiDropArea::cleanup()
{
    delete window;
    window = nullptr;
}

void tst_O_OUiDropArea::construction()
{
    QVERIFY(canvas->clip());
    QVERIFY(canvas->mimeKey.isEmpty());
    // The band at 65535 lies above the mouse area at 65533, so it is painted over the canvas
    // children while the mouse area still receives the drag.
    QCOMPARE(canvas->mouseArea->z(), 65533.0);
    QVERIFY(canvas->mouseArea->hoverEnabled());
    QVERIFY(canvas->mouseArea->propagateComposedEvents());
    // init() sizes the canvas after constructing it, so equal sizes here prove that the mouse area
    // follows later changes.
    QCOMPARE(canvas->mouseArea->size(), canvas->size());
    QCOMPARE(canvas->selectRect->z(), 65535.0);
    QCOMPARE(canvas->selectRect->opacity(), 0.3);
    QCOMPARE(canvas->selectRect->color(), QColor(0xFF, 0, 0));
    QCOMPARE(canvas->selectRect->border()->color(), QColor(0xFF, 0, 0).darker(200));
    QVERIFY(!canvas->selectRect->isVisible());
    QCOMPARE(canvas->dropArea->parentItem(), canvas);
    QCOMPARE(canvas->dropArea->size(), canvas->size());
}

void tst_O_OUiDropArea::rubberBand_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<QRectF>("band");
    // Canvas coordinates on a 200 x 100 canvas.
    QTest::newRow("up and left") << QPoint(50, 50) << QPoint(20, 80) << QRectF(20, 50, 30, 30);
    QTest::newRow("down and right") << QPoint(10, 10) << QPoint(60, 30) << QRectF(10, 10, 50, 20);
    // Moves past an edge are clamped to it: x 260 becomes 200, so the width is 200 - 150 = 50. In
    // the next row y 180 becomes 100, giving a height of 100 - 60 = 40.
    QTest::newRow("beyond the right edge") << QPoint(150, 20) << QPoint(260, 40) << QRectF(150, 20, 50, 20);
    QTest::newRow("beyond the bottom edge") << QPoint(20, 60) << QPoint(40, 180) << QRectF(20, 60, 20, 40);
    // x -40 becomes 0, so the band runs from 0 to the press at 30 and is 30 wide.
    QTest::newRow("left of the canvas counts as 0") << QPoint(30, 30) << QPoint(-40, 50) << QRectF(0, 30, 30, 20);
    QTest::newRow("above the canvas counts as 0") << QPoint(30, 30) << QPoint(60, -30) << QRectF(30, 0, 30, 30);
}

void tst_O_OUiDropArea::rubberBand()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, move);
    QFETCH(QRectF, band);
    // Must equal the position given to the canvas in init(): QTest sends window coordinates, while
    // the data rows use canvas coordinates.
    const QPoint origin(50, 50);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, origin + press);
    // A single true entry means that the press cleared the old selection once, before isPressed
    // was set.
    QCOMPARE(canvas->clearsBeforePress, QList<bool>{true});
    QVERIFY(canvas->isPressed);
    QTest::mouseMove(window, origin + move);
    QVERIFY(canvas->selectRect->isVisible());
    QCOMPARE(QRectF(canvas->selectRect->x(), canvas->selectRect->y(), canvas->selectRect->width(),
                    canvas->selectRect->height()),
             band);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, origin + move);
    QVERIFY(!canvas->isPressed);
    QVERIFY(!canvas->selectRect->isVisible());
    // One entry equal to the band proves that the release selected once and that select() still
    // saw the full rectangle.
    QCOMPARE(canvas->selected, QList<QRectF>{band});
}

void tst_O_OUiDropArea::clickWithoutMoveOnlyClears()
{
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(120, 90));
    QCOMPARE(canvas->clearsBeforePress.size(), 1);
    QVERIFY(canvas->selected.isEmpty());
    QVERIFY(!canvas->selectRect->isVisible());
    // A band of zero height selects nothing either.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
    // Both points have y 80, so the band is 40 wide and 0 high. It shows during the drag, yet the
    // release must not call select().
    QTest::mouseMove(window, QPoint(140, 80));
    QVERIFY(canvas->selectRect->isVisible());
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(140, 80));
    QVERIFY(canvas->selected.isEmpty());
}

void tst_O_OUiDropArea::drop_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("pasted");
    QTest::newRow("accepted key") << QByteArray("QtItem") << "QtItem" << true;
    QTest::newRow("other case is another key") << QByteArray("QtItem") << "qtitem" << false;
    // The data does carry a format here, so this row shows that a canvas without a key takes no
    // drop.
    QTest::newRow("no key accepted") << QByteArray() << "QtItem" << false;
}

void tst_O_OUiDropArea::drop()
{
    QFETCH(QByteArray, key);
    QFETCH(QString, format);
    QFETCH(bool, pasted);
    canvas->mimeKey = key;
    QMimeData mime;
    mime.setData(format, "[\"text\"]");
    // The event is built by hand and given straight to eventFilter(), so no real drag is needed.
    // The fractional position shows whether the point is rounded on its way to pasteWithJson().
    QDropEvent event(QPointF(10.7, 20.9), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The filter passes every drop on to the drop area.
    QVERIFY(!canvas->eventFilter(canvas->dropArea, &event));
    QCOMPARE(canvas->pastes.size(), pasted ? 1 : 0);
    // first() needs a non-empty list, so the contents are compared just for rows that expect a
    // paste.
    if (pasted) {
        QCOMPARE(canvas->pastes.first().first, QPointF(10.7, 20.9));
        QCOMPARE(canvas->pastes.first().second, QByteArray("[\"text\"]"));
    }
    // Only the canvas's own drop area is watched.
    QVERIFY(!canvas->eventFilter(canvas, &event));
    // The same event sent for another watched object leaves the count alone: with the accepted key
    // it stays at 1 and does not become 2.
    QCOMPARE(canvas->pastes.size(), pasted ? 1 : 0);
}

QTEST_MAIN(tst_O_OUiDropArea)
#include "tst_o_ouidroparea.moc"
