/*
 * Adds only the choice of the ntc kind to the base panel.
 */
#include "O_OPLCNTCRegister.h"

#include "O_OPLCRegisterKind.h"

O_OPLCNTCRegister::O_OPLCNTCRegister(QQuickItem* parent)
    : O_OPLCRegisterPanel(O_OPLCRegisterKind::ntc(), parent)
{
}
