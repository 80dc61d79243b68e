/*
 * Adds only the choice of the counter kind to the base panel.
 */
#include "O_OPLCCounterRegister.h"

#include "O_OPLCRegisterKind.h"

O_OPLCCounterRegister::O_OPLCCounterRegister(QQuickItem* parent)
    : O_OPLCRegisterPanel(O_OPLCRegisterKind::counter(), parent)
{
}
