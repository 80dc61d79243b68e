/*
 * Draws a frame with eight round handles and turns mouse input on it into changes of its own
 * geometry. The body's mouse area drags the whole frame, while a handle's moves go through
 * positionChanged to resizeBy, which looks up the edges to shift in a table. Presses and releases
 * from the body and the handles are passed on through the same two signals. Handles, anchors,
 * areas, cursors and edges share one index, the Handle value.
 */
#include "O_OUiDragBorder.h"

#include "O_OUiDragBorderMouseArea.h"
#include "O_OUiQuickDrag.h"

#include <QtQml/qqml.h>
#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>

namespace {

// Indexed by Handle, so the order must follow that enum: TopLeft and BottomRight share one
// diagonal, TopRight and BottomLeft the other.
const Qt::CursorShape handleCursors[O_OUiDragBorder::HandleCount] = {
    Qt::SizeVerCursor, Qt::SizeVerCursor, Qt::SizeHorCursor, Qt::SizeHorCursor,
    Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor,
};

// Which edges a handle moves.
struct Edges
{
    bool top, bottom, left, right;
};
// Also in Handle order. A corner sets two edges, so TopLeft moves top and left together; both
// placement and resizing read this table.
const Edges handleEdges[O_OUiDragBorder::HandleCount] = {
    {true, false, false, false}, {false, true, false, false}, {false, false, true, false},
    {false, false, false, true}, {true, false, true, false},  {true, false, false, true},
    {false, true, true, false},  {false, true, false, true},
};

} // namespace

O_OUiDragBorder::O_OUiDragBorder(QQuickItem* parent)
    : QQuickItem(parent)
{
    // The signals' pointer types cross queued connections and QML.
    qRegisterMetaType<O_OUiDragBorder*>();
    qRegisterMetaType<QQuickMouseEvent*>();
    // Created before the handles, so that they stack above it as later siblings and get the mouse
    // first where they overlap the body.
    mouseArea = new QQuickMouseArea(this);
    for (auto& rect : rects)
        rect = new QQuickRectangle(this);
    for (int i = 0; i < HandleCount; ++i)
        anchors[i] = QQuickItemPrivate::get(rects[i])->anchors();
    for (int i = 0; i < HandleCount; ++i)
        areas[i] = new O_OUiDragBorderMouseArea(rects[i]);
    rectSize = 10;
    rectOffset = 10;
    rectVisible = false;
    for (QQuickRectangle* rect : rects)
        setRectangle(rect);
    placeHandles();
    for (int i = 0; i < HandleCount; ++i) {
        O_OUiDragBorderMouseArea* area = areas[i];
        area->setHoverEnabled(true);
        const Qt::CursorShape shape = handleCursors[i];
        connect(area, &QQuickMouseArea::hoveredChanged, this, [area, shape] {
            area->setCursorShape(area->hovered() ? shape : Qt::ArrowCursor);
        });
        connect(area, &QQuickMouseArea::positionChanged, this, &O_OUiDragBorder::positionChanged);
        connect(area, QOverload<QQuickMouseEvent*>::of(&QQuickMouseArea::pressed), this, &O_OUiDragBorder::allMousePressed);
        connect(area, &QQuickMouseArea::released, this, &O_OUiDragBorder::allMouseReleased);
    }
    QQuickItemPrivate::get(mouseArea)->anchors()->setFill(this);
    connect(mouseArea, &QQuickMouseArea::hoveredChanged, this, [this] {
        mouseArea->setCursorShape(mouseArea->hovered() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    });
    connect(mouseArea, QOverload<QQuickMouseEvent*>::of(&QQuickMouseArea::pressed), this, &O_OUiDragBorder::allMousePressed);
    connect(mouseArea, &QQuickMouseArea::released, this, &O_OUiDragBorder::allMouseReleased);
    connect(mouseArea, &QQuickMouseArea::doubleClicked, this, &O_OUiDragBorder::doubleClicked);
    // The body's mouse area moves the frame itself, not the area, which stays anchored to it.
    O_OUiQuickDrag::setDragTarget(mouseArea, this, 0);
    QQuickDragAttached* made = O_OUiQuickDrag::attached(mouseArea);
    if (made != dragAttached) {
        dragAttached = made;
        emit dragAttachedChanged();
    }
    if (dragAttached)
        O_OUiQuickDrag::setSource(dragAttached, reinterpret_cast<QObject*>(mouseArea->drag()));
}

void O_OUiDragBorder::setRectangle(QQuickRectangle* handle)
{
    handle->setColor(QColor(0xF0, 0x80, 0x80));
    handle->setWidth(rectSize);
    handle->setHeight(rectSize);
    // Half the side as radius makes the square a circle.
    handle->setRadius(rectSize / 2);
    handle->border()->setWidth(1);
    handle->border()->setColor(Qt::white);
    handle->setVisible(false);
}

void O_OUiDragBorder::placeHandles()
{
    QQuickItemPrivate* self = QQuickItemPrivate::get(this);
    // A negative margin pushes a handle outwards. With offset and size both 10, the top handle
    // spans y -10 to 0, just outside the frame, and the bottom one starts at the frame's lower
    // edge.
    const double m = -rectOffset;
    for (int i = 0; i < HandleCount; ++i) {
        QQuickAnchors* a = anchors[i];
        const Edges& e = handleEdges[i];
        if (e.top) {
            a->setTop(self->top());
            a->setTopMargin(m);
        }
        if (e.bottom) {
            a->setBottom(self->bottom());
            a->setBottomMargin(m);
        }
        if (e.left) {
            a->setLeft(self->left());
            a->setLeftMargin(m);
        }
        if (e.right) {
            a->setRight(self->right());
            a->setRightMargin(m);
        }
        // A handle on a single edge still needs its other axis fixed, so it is centred along that
        // edge; corners are already placed by their two edges.
        if ((e.top || e.bottom) && !e.left && !e.right)
            a->setHorizontalCenter(self->horizontalCenter());
        if ((e.left || e.right) && !e.top && !e.bottom)
            a->setVerticalCenter(self->verticalCenter());
        QQuickItemPrivate::get(areas[i])->anchors()->setFill(rects[i]);
        rects[i]->setVisible(rectVisible);
    }
}

void O_OUiDragBorder::positionChanged(QQuickMouseEvent* mouse)
{
    // The area is found through sender(), so this works only as a slot of an area's signal; called
    // directly, it returns without effect. Hover moves without a button held are dropped too.
    auto* area = qobject_cast<O_OUiDragBorderMouseArea*>(sender());
    if (!area || !area->pressed())
        return;
    int handle = -1;
    for (int i = 0; i < HandleCount; ++i) {
        if (areas[i] == area)
            handle = i;
    }
    if (handle < 0)
        return;
    // The handle is anchored to the frame and moves with the resized edge, so the distance from
    // the press point is what remains to be done, not the total since the press. No start geometry
    // has to be kept.
    resizeBy(handle, mouse->x() - area->pressX, mouse->y() - area->pressY);
}

void O_OUiDragBorder::resizeBy(int handle, double dx, double dy)
{
    const Edges& e = handleEdges[handle];
    // The old geometry is read before any setter runs, so that position and size are derived from
    // the same state. Dragging the left edge by 20 from x 100 and width 50 gives x 120 and width
    // 30, and the right edge stays at 150. With 60 the width would be -10, so both x and width are
    // left alone.
    const double x0 = x();
    const double y0 = y();
    const double w = width();
    const double h = height();
    // A step that would make a size zero or less leaves that dimension, and
    // the edge's position with it, where it was.
    if (e.left && x0 + w > x0 + dx)
        setX(x0 + dx);
    if (e.top && y0 + h > y0 + dy)
        setY(y0 + dy);
    if (e.left && w - dx > 0)
        setWidth(w - dx);
    if (e.right && w + dx > 0)
        setWidth(w + dx);
    if (e.top && h - dy > 0)
        setHeight(h - dy);
    if (e.bottom && h + dy > 0)
        setHeight(h + dy);
}

void O_OUiDragBorder::setSelected(bool value)
{
    if (value == selected)
        return;
    selected = value;
    emit selectedChanged();
    set_rectVisible(value);
    // Selecting moves the frame to the attached item's position; its size is not touched here.
    // Deselecting only hides the handles, not the frame.
    if (value && attached) {
        setX(attached->x());
        setY(attached->y());
        if (!isVisible())
            setVisible(true);
    }
}

// A negative step goes the opposite way, so the same call with the sign turned takes a step back.
// An unknown dimension changes nothing.
void O_OUiDragBorder::stepBy(int dimension, double by)
{
    switch (dimension) {
    case StepX: setX(x() + by); break;
    case StepY: setY(y() + by); break;
    case StepWidth: setWidth(width() + by); break;
    case StepHeight: setHeight(height() + by); break;
    default: break;
    }
}

void O_OUiDragBorder::set_rectVisible(bool visible)
{
    if (visible == rectVisible)
        return;
    rectVisible = visible;
    for (QQuickRectangle* rect : rects)
        rect->setVisible(visible);
    emit rectVisibleChanged();
}
