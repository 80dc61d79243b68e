/*
 * Gives the base cell the aval kind, which its panel uses too.
 */
#include "O_OPLCAvalRegisterItem.h"

#include "O_OPLCRegisterKind.h"

O_OPLCAvalRegisterItem::O_OPLCAvalRegisterItem(QQuickItem* parent)
    : O_OPLCRegisterPanelItem(O_OPLCRegisterKind::aval(), parent)
{
}
