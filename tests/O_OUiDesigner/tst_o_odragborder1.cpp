// The page designer's frame: attaching leads the item one way, the handles
// show the selection, and a press on the body is left to the canvas.
#include "O_ODragBorder1.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QTest>

class tst_O_ODragBorder1 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void attachLeadsTheItem();
    void detach();
    void reattachDropsOldLinks();
    void rectVisible();
    void pressSignals();

private:
    QQuickWindow* window = nullptr;
    O_ODragBorder1* frame = nullptr;
    QQuickItem* item = nullptr;
};

void tst_O_ODragBorder1::init()
{
    window = new QQuickWindow;
    window->resize(400, 400);
    frame = new O_ODragBorder1(window->contentItem());
    item = new QQuickItem(window->contentItem());
    item->setObjectName("button0");
    item->setPosition(QPointF(100, 100));
    item->setSize(QSizeF(80, 40));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void tst_O_ODragBorder1::cleanup()
{
    delete window;
    window = nullptr;
}

void tst_O_ODragBorder1::attachLeadsTheItem()
{
    QSignalSpy attachedSpy(frame, &O_ODragBorder1::attachedChanged);
    frame->setAttached(item);
    QCOMPARE(attachedSpy.count(), 1);
    QCOMPARE(frame->attached, item);
    QCOMPARE(frame->position(), QPointF(100, 100));
    QCOMPARE(frame->size(), QSizeF(80, 40));
    QVERIFY(frame->isVisible());
    // Dragging the body moves the item by as much as the frame.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(120, 120));
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(window, QPoint(120 + 5 * i, 120));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(140, 120));
    QVERIFY(frame->x() > 100);
    QCOMPARE(item->position(), frame->position());
    // The link runs one way: moving the item leaves the frame.
    const QPointF framePosition = frame->position();
    item->setX(5);
    QCOMPARE(frame->position(), framePosition);
    // Attaching the same item again announces nothing.
    frame->setAttached(item);
    QCOMPARE(attachedSpy.count(), 1);
}

void tst_O_ODragBorder1::detach()
{
    QSignalSpy attachedSpy(frame, &O_ODragBorder1::attachedChanged);
    // Nothing attached: nothing happens, the frame stays visible.
    frame->setAttached(nullptr);
    QCOMPARE(attachedSpy.count(), 0);
    QVERIFY(frame->isVisible());
    frame->setAttached(item);
    frame->setAttached(nullptr);
    QCOMPARE(attachedSpy.count(), 2);
    QVERIFY(!frame->isVisible());
    frame->setX(300);
    QCOMPARE(item->x(), 100.0);
}

void tst_O_ODragBorder1::reattachDropsOldLinks()
{
    QQuickItem other(window->contentItem());
    other.setSize(QSizeF(10, 10));
    frame->setAttached(item);
    frame->setAttached(&other);
    frame->setWidth(33);
    QCOMPARE(other.width(), 33.0);
    QCOMPARE(item->width(), 80.0);
}

void tst_O_ODragBorder1::rectVisible()
{
    QSignalSpy spy(frame, &O_OUiDragBorder::rectVisibleChanged);
    frame->set_rectVisible(true);
    frame->set_rectVisible(true);
    QCOMPARE(spy.count(), 1);
    for (QQuickRectangle* rect : frame->rects)
        QVERIFY(rect->isVisible());
    frame->set_rectVisible(false);
    QCOMPARE(spy.count(), 2);
    for (QQuickRectangle* rect : frame->rects)
        QVERIFY(!rect->isVisible());
}

void tst_O_ODragBorder1::pressSignals()
{
    frame->setAttached(item);
    frame->set_rectVisible(true);
    QSignalSpy pressedSpy(frame, &O_OUiDragBorder::allMousePressed);
    QSignalSpy releasedSpy(frame, &O_OUiDragBorder::allMouseReleased);
    // The body: only the release is passed on.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(120, 120));
    QCOMPARE(pressedSpy.count(), 0);
    QCOMPARE(releasedSpy.count(), 1);
    // A handle: both.
    QQuickRectangle* handle = frame->rects[O_OUiDragBorder::BottomRight];
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, handle->mapToScene(QPointF(5, 5)).toPoint());
    QCOMPARE(pressedSpy.count(), 1);
    QCOMPARE(releasedSpy.count(), 2);
}

QTEST_MAIN(tst_O_ODragBorder1)
#include "tst_o_odragborder1.moc"
