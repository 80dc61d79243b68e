/*
 * Gives the base cell the lval kind, which its panel uses too.
 */
#include "O_OPLCLvalRegisterItem.h"

#include "O_OPLCRegisterKind.h"

O_OPLCLvalRegisterItem::O_OPLCLvalRegisterItem(QQuickItem* parent)
    : O_OPLCRegisterPanelItem(O_OPLCRegisterKind::lval(), parent)
{
}
