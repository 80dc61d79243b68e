/*
 * Gives the base cell the analogInput kind, which its panel uses too.
 */
#include "O_OPLCAnalogInputRegisterItem.h"

#include "O_OPLCRegisterKind.h"

O_OPLCAnalogInputRegisterItem::O_OPLCAnalogInputRegisterItem(QQuickItem* parent)
    : O_OPLCRegisterPanelItem(O_OPLCRegisterKind::analogInput(), parent)
{
}
