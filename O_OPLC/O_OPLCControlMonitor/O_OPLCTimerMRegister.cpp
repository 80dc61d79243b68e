/*
 * Hands the timerM kind to the shared register panel, which does the work.
 */
#include "O_OPLCTimerMRegister.h"

#include "O_OPLCRegisterKind.h"

O_OPLCTimerMRegister::O_OPLCTimerMRegister(QQuickItem* parent)
    : O_OPLCRegisterPanel(O_OPLCRegisterKind::timerM(), parent)
{
}
