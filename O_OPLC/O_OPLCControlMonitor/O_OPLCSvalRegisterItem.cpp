/*
 * Hands the shared cell the same sval kind as its panel.
 */
#include "O_OPLCSvalRegisterItem.h"

#include "O_OPLCRegisterKind.h"

O_OPLCSvalRegisterItem::O_OPLCSvalRegisterItem(QQuickItem* parent)
    : O_OPLCRegisterPanelItem(O_OPLCRegisterKind::sval(), parent)
{
}
