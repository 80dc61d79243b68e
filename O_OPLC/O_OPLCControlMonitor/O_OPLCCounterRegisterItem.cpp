/*
 * Gives the base cell the counter kind, which its panel uses too.
 */
#include "O_OPLCCounterRegisterItem.h"

#include "O_OPLCRegisterKind.h"

O_OPLCCounterRegisterItem::O_OPLCCounterRegisterItem(QQuickItem* parent)
    : O_OPLCRegisterPanelItem(O_OPLCRegisterKind::counter(), parent)
{
}
