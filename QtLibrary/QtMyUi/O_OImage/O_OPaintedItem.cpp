/*
 * Asks for a repaint on every width or height change.
 */
#include "O_OPaintedItem.h"

O_OPaintedItem::O_OPaintedItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setFlag(ItemHasContents, true);
    connect(this, &QQuickItem::widthChanged, this, &O_OPaintedItem::update);
    connect(this, &QQuickItem::heightChanged, this, &O_OPaintedItem::update);
}

void O_OPaintedItem::update()
{
    // An empty rectangle means the whole item is repainted.
    QQuickPaintedItem::update(QRect());
}
