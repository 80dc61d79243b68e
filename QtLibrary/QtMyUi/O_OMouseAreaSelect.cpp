/*
 * Turns presses and drags on a mouse area covering the item into calls of the selection hooks. A
 * press selects at once and starts a drag, moves stretch the rectangle between the press point and
 * the mouse, and the release reports the rectangle and hides it. The dragging flag and the press
 * point carry the state from one handler to the next.
 */
#include "O_OMouseAreaSelect.h"

#include "O_OUi.h"

#include <QtMath>
#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <cstdlib>

namespace {
// Above the selectable children, and the rectangle above the mouse area.
constexpr qreal mouseAreaZ = 65533;
constexpr qreal rectangleZ = 65535;
constexpr qreal rectangleOpacity = 0.3;
constexpr int borderDarkness = 200;
}

O_OMouseAreaSelect::O_OMouseAreaSelect(QQuickItem* parent)
    : QQuickItem(parent)
{
    initMouse();
}

void O_OMouseAreaSelect::initMouse()
{
    mouseArea = new QQuickMouseArea(this);
    O_OUi::anchorsFill(mouseArea, this);
    mouseArea->setHoverEnabled(true);
    // Clicks still reach the mouse areas of the items below.
    mouseArea->setPropagateComposedEvents(true);
    mouseArea->setZ(mouseAreaZ);

    rectangle = new QQuickRectangle(this);
    rectangle->setSize(QSizeF(100, 100));
    rectangle->setColor(QColor(Qt::red));
    rectangle->setOpacity(rectangleOpacity);
    rectangle->setZ(rectangleZ);
    rectangle->setVisible(false);
    // A factor of 200 halves the brightness of the fill colour.
    rectangle->border()->setColor(rectangle->color().darker(borderDarkness));

    // The overload must be named, since pressed is also the mouse area's state getter.
    connect(mouseArea, qOverload<QQuickMouseEvent*>(&QQuickMouseArea::pressed), this, &O_OMouseAreaSelect::pressed);
    connect(mouseArea, &QQuickMouseArea::positionChanged, this, &O_OMouseAreaSelect::moved);
    connect(mouseArea, &QQuickMouseArea::released, this, &O_OMouseAreaSelect::released);
}

void O_OMouseAreaSelect::pressed(QQuickMouseEvent* event)
{
    pressX = int(qFloor(event->x()));
    pressY = int(qFloor(event->y()));
    dragging = true;
    if (event->modifiers() & Qt::ControlModifier) {
        selectPointNegation(int(event->x()), int(event->y()));
    } else {
        // Clearing first makes a plain press replace the selection, while Ctrl keeps it.
        clearSelectAll();
        selectPoint(int(event->x()), int(event->y()));
    }
}

void O_OMouseAreaSelect::moved(QQuickMouseEvent* event)
{
    // With hover enabled, positions also arrive while no button is held; those must not draw a
    // rectangle.
    if (!dragging)
        return;
    const qreal w = rectangle->parentItem()->width();
    const qreal h = rectangle->parentItem()->height();
    // The mouse may leave the item during a drag, so the point is held inside. In an item 100
    // wide, a press at 80 and a move to 120 give x = 100, left = 80 and a width of 20.
    const qreal clampedX = qMin(event->x(), w);
    const qreal clampedY = qMin(event->y(), h);
    const int x = clampedX > 0 ? int(clampedX) : 0;
    const int y = clampedY > 0 ? int(clampedY) : 0;
    const int left = qMin(pressX, x);
    const int top = qMin(pressY, y);
    rectangle->setX(qMax(left, 0));
    rectangle->setY(qMax(top, 0));
    rectangle->setWidth(qMin(std::abs(x - pressX), int(qFloor(w - left))));
    rectangle->setHeight(qMin(std::abs(y - pressY), int(qFloor(h - top))));
    rectangle->setVisible(true);
}

void O_OMouseAreaSelect::released()
{
    dragging = false;
    // Only moved() shows the rectangle, so a click without movement reports none. The hook runs
    // before hiding, while the rectangle still has its final geometry and is visible.
    if (rectangle->isVisible() && rectangle->width() > 0 && rectangle->height() > 0)
        selectRect(rectangle);
    rectangle->setVisible(false);
}
