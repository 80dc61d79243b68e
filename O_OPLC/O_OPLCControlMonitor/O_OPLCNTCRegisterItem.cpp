/*
 * Gives the base cell the ntc kind, which its panel uses too.
 */
#include "O_OPLCNTCRegisterItem.h"

#include "O_OPLCRegisterKind.h"

O_OPLCNTCRegisterItem::O_OPLCNTCRegisterItem(QQuickItem* parent)
    : O_OPLCRegisterPanelItem(O_OPLCRegisterKind::ntc(), parent)
{
}
