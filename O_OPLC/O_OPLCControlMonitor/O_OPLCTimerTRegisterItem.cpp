/*
 * Hands the shared cell the same timerT kind as its panel.
 */
#include "O_OPLCTimerTRegisterItem.h"

#include "O_OPLCRegisterKind.h"

O_OPLCTimerTRegisterItem::O_OPLCTimerTRegisterItem(QQuickItem* parent)
    : O_OPLCRegisterPanelItem(O_OPLCRegisterKind::timerT(), parent)
{
}
