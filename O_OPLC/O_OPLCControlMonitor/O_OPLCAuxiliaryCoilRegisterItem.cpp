/*
 * Gives the base cell the auxiliaryCoil kind, which its panel uses too.
 */
#include "O_OPLCAuxiliaryCoilRegisterItem.h"

#include "O_OPLCRegisterKind.h"

O_OPLCAuxiliaryCoilRegisterItem::O_OPLCAuxiliaryCoilRegisterItem(QQuickItem* parent)
    : O_OPLCRegisterPanelItem(O_OPLCRegisterKind::auxiliaryCoil(), parent)
{
}
