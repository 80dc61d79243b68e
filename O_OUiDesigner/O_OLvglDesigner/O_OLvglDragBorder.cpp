/*
 * Ties a selection frame to the item of one design node. Binding copies the item's geometry to the
 * frame once; after that geometry flows only from frame to item, while parent and visibility
 * changes flow from item to frame. When the node reports another item, the old links are cut
 * before the new ones are made.
 */
#include "O_OLvglDragBorder.h"

#include "O_OLvglData.h"

namespace {
// Above the canvas's mouse area (65533), below its band and outline (65535).
constexpr double frameZ = 65534;
}

O_OLvglDragBorder::O_OLvglDragBorder(QQuickItem* parent)
    : O_OUiDragBorder(parent)
{
}

O_OLvglDragBorder* O_OLvglDragBorder::newDragBorder(QQuickItem* parent)
{
    auto* frame = new O_OLvglDragBorder;
    frame->setZ(frameZ);
    if (frame->parentItem() != parent)
        frame->setParentItem(parent);
    return frame;
}

void O_OLvglDragBorder::setUiData(O_OLvglData* data)
{
    // Disconnecting also empties the handle, so the test below connects a new node, yet setting
    // the same node twice adds no second connection.
    if (data != uiData) {
        disconnect(nodeConnection);
        uiData = data;
    }
    if (!data)
        return;
    itemChanged();
    if (!nodeConnection)
        nodeConnection = connect(data, &O_OUiData::itemChanged, this, &O_OLvglDragBorder::itemChanged);
}

void O_OLvglDragBorder::dropItem()
{
    // Lambda connections can only be cut through their handles, which is why they are kept in a
    // list.
    for (const QMetaObject::Connection& connection : qAsConst(itemConnections))
        disconnect(connection);
    itemConnections.clear();
}

void O_OLvglDragBorder::itemChanged()
{
    QQuickItem* target = uiData ? uiData->item : nullptr;
    if (target == attached)
        return;
    dropItem();
    attached = target;
    if (!target) {
        setVisible(false);
        return;
    }
    // An item at (10, 20) puts the frame at (10, 20); moving the frame to x 15 later sets the
    // item's x to 15. The item is the context of these four connections, so they end when it is
    // destroyed.
    setX(target->x());
    setY(target->y());
    setWidth(target->width());
    setHeight(target->height());
    itemConnections << connect(this, &QQuickItem::xChanged, target, [this, target] { target->setX(x()); })
                    << connect(this, &QQuickItem::yChanged, target, [this, target] { target->setY(y()); })
                    << connect(this, &QQuickItem::widthChanged, target, [this, target] { target->setWidth(width()); })
                    << connect(this, &QQuickItem::heightChanged, target,
                               [this, target] { target->setHeight(height()); })
                    << connect(target, &QQuickItem::parentChanged, this,
                               [this] {
                                   setVisible(attached && attached->parentItem());
                                   setSelected(false);
                               })
                    << connect(target, &QQuickItem::visibleChanged, this, [this] {
                           // isVisible() also depends on the ancestors, so hiding one of them
                           // hides the frame too.
                           if (attached)
                               setVisible(attached->isVisible());
                       });
    setVisible(true);
}

void O_OLvglDragBorder::release()
{
    setSelected(false);
}
