/*
 * Hands the shared cell the same timerM kind as its panel.
 */
#include "O_OPLCTimerMRegisterItem.h"

#include "O_OPLCRegisterKind.h"

O_OPLCTimerMRegisterItem::O_OPLCTimerMRegisterItem(QQuickItem* parent)
    : O_OPLCRegisterPanelItem(O_OPLCRegisterKind::timerM(), parent)
{
}
