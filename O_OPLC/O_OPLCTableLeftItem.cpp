/*
 * Refills a recycled cell through its base class, then gives it a fixed width.
 */
#include "O_OPLCTableLeftItem.h"

#include "La.h"

O_OPLCTableLeftItem::O_OPLCTableLeftItem(QQuickItem* parent)
    : O_OPLCTableTextCenterItem(parent)
{
}

void O_OPLCTableLeftItem::reused()
{
    O_OPLCTableTextCenterItem::reused();
    theW->type = La::Fixed;
    theW->value = 29;
    setTheSize();
}
