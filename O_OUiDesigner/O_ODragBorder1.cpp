/*
 * Ties the selection frame to one item: setAttached first lays the frame over the item, then makes
 * each change of the frame's position or size write through to it. The coordinates are copied
 * unconverted, so frame and item have to share one coordinate system.
 */
#include "O_ODragBorder1.h"

#include <QtQuick/private/qquickmousearea_p.h>

O_ODragBorder1::O_ODragBorder1(QQuickItem* parent)
    : O_OUiDragBorder(parent)
{
    disconnect(mouseArea, QOverload<QQuickMouseEvent*>::of(&QQuickMouseArea::pressed), this,
               &O_OUiDragBorder::allMousePressed);
}

void O_ODragBorder1::setAttached(QQuickItem* item)
{
    // The old links must go before the frame takes its new geometry, or the previous item would
    // jump along. This also prevents doubled links when the same item is attached again, which
    // just rereads its geometry.
    if (attached)
        disconnect(this, nullptr, attached, nullptr);
    if (item) {
        setX(item->x());
        setY(item->y());
        setWidth(item->width());
        setHeight(item->height());
        connect(this, &QQuickItem::xChanged, item, [this, item] { item->setX(x()); });
        connect(this, &QQuickItem::yChanged, item, [this, item] { item->setY(y()); });
        connect(this, &QQuickItem::widthChanged, item, [this, item] { item->setWidth(width()); });
        connect(this, &QQuickItem::heightChanged, item, [this, item] { item->setHeight(height()); });
    }
    if (item == attached)
        return;
    attached = item;
    setVisible(item != nullptr);
    emit attachedChanged();
}
