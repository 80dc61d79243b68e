/*
 * Hands the timerT kind to the shared register panel, which does the work.
 */
#include "O_OPLCTimerTRegister.h"

#include "O_OPLCRegisterKind.h"

O_OPLCTimerTRegister::O_OPLCTimerTRegister(QQuickItem* parent)
    : O_OPLCRegisterPanel(O_OPLCRegisterKind::timerT(), parent)
{
}
