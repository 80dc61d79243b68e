/*
 * Adds only the choice of the lval kind to the base panel.
 */
#include "O_OPLCLvalRegister.h"

#include "O_OPLCRegisterKind.h"

O_OPLCLvalRegister::O_OPLCLvalRegister(QQuickItem* parent)
    : O_OPLCRegisterPanel(O_OPLCRegisterKind::lval(), parent)
{
}
