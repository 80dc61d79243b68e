/*
 * Gives the base cell the mapping kind, which its panel uses too.
 */
#include "O_OPLCMappingRegisterItem.h"

#include "O_OPLCRegisterKind.h"

O_OPLCMappingRegisterItem::O_OPLCMappingRegisterItem(QQuickItem* parent)
    : O_OPLCRegisterPanelItem(O_OPLCRegisterKind::mapping(), parent)
{
}
