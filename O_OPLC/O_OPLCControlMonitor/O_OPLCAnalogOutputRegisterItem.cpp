/*
 * Gives the base cell the analogOutput kind, which its panel uses too.
 */
#include "O_OPLCAnalogOutputRegisterItem.h"

#include "O_OPLCRegisterKind.h"

O_OPLCAnalogOutputRegisterItem::O_OPLCAnalogOutputRegisterItem(QQuickItem* parent)
    : O_OPLCRegisterPanelItem(O_OPLCRegisterKind::analogOutput(), parent)
{
}
