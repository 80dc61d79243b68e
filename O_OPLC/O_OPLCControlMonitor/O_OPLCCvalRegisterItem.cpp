/*
 * Gives the base cell the cval kind, which its panel uses too.
 */
#include "O_OPLCCvalRegisterItem.h"

#include "O_OPLCRegisterKind.h"

O_OPLCCvalRegisterItem::O_OPLCCvalRegisterItem(QQuickItem* parent)
    : O_OPLCRegisterPanelItem(O_OPLCRegisterKind::cval(), parent)
{
}
