/*
 * Creates the centre line as a child, so it follows this item.
 */
#include "O_OLineHCenterItem.h"

#include "O_OLineHCenter.h"

O_OLineHCenterItem::O_OLineHCenterItem(int thickness, const QColor& color, QQuickItem* parent)
    : QQuickItem(parent)
    , line(new O_OLineHCenter(thickness, color, this))
{
}
