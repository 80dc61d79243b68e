/*
 * Ties a frame to the item of a design node by writing the frame's geometry into that item.
 * setUiData() picks the node and listens for its itemChanged, retarget() swaps the item
 * underneath, and release() cuts both links. The coupling runs one way: after the first copy of
 * its geometry, a move of the item itself does not reach the frame.
 */
#include "O_OQmlDragBorder.h"

#include "O_OQmlData.h"

#include <QPointer>

O_OQmlDragBorder::O_OQmlDragBorder(QQuickItem* parent)
    : O_OUiDragBorder(parent)
{
}

O_OQmlDragBorder* O_OQmlDragBorder::newDragBorder(QQuickItem* parent)
{
    auto* frame = new O_OQmlDragBorder;
    frame->qmlData = nullptr;
    // Above the canvas's mouse area (65533), below its outline and band.
    frame->setZ(65534);
    if (frame->parentItem() != parent)
        frame->setParentItem(parent);
    return frame;
}

void O_OQmlDragBorder::setUiData(O_OQmlData* node)
{
    if (node != qmlData) {
        disconnect(nodeConnection);
        qmlData = node;
    }
    if (!node)
        return;
    if (attached != node->item) {
        dropTarget();
        retarget();
    }
    // Setting the same node again would otherwise leave two connections, and retarget() would run
    // twice per change.
    disconnect(nodeConnection);
    nodeConnection = connect(node, &O_OUiData::itemChanged, this, &O_OQmlDragBorder::retarget);
}

void O_OQmlDragBorder::dropTarget()
{
    for (const QMetaObject::Connection& connection : qAsConst(targetConnections))
        disconnect(connection);
    targetConnections.clear();
}

void O_OQmlDragBorder::retarget()
{
    if (!qmlData || attached == qmlData->item)
        return;
    dropTarget();
    attached = qmlData->item;
    QQuickItem* item = attached;
    if (!item)
        return;
    // The geometry is copied before the connections exist, so taking over the item's place writes
    // nothing back into it.
    setX(item->x());
    setY(item->y());
    setWidth(item->width());
    setHeight(item->height());
    targetConnections << connect(this, &QQuickItem::xChanged, item, [this, item] { item->setX(x()); })
                      << connect(this, &QQuickItem::yChanged, item, [this, item] { item->setY(y()); })
                      << connect(this, &QQuickItem::widthChanged, item, [this, item] { item->setWidth(width()); })
                      << connect(this, &QQuickItem::heightChanged, item,
                                 [this, item] { item->setHeight(height()); });
    // Kept across retargeting: any earlier item leaving its parent deselects.
    connect(item, &QQuickItem::parentChanged, this, [this] {
        if (attached && !attached->parentItem())
            setVisible(false);
        setSelected(false);
    });
}

void O_OQmlDragBorder::release()
{
    dropTarget();
    disconnect(nodeConnection);
    qmlData = nullptr;
    attached = nullptr;
    setSelected(false);
    // Emitted last, when the frame no longer refers to a node or an item.
    emit released(this);
}
