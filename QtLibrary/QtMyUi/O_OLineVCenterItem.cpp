/*
 * Creates the centre line as a child, so it follows this item.
 */
#include "O_OLineVCenterItem.h"

#include "O_OLineVCenter.h"

O_OLineVCenterItem::O_OLineVCenterItem(int thickness, const QColor& color, QQuickItem* parent)
    : QQuickItem(parent)
    , line(new O_OLineVCenter(thickness, color, this))
{
}
