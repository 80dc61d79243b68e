/*
 * Adds only the choice of the aval kind to the base panel.
 */
#include "O_OPLCAvalRegister.h"

#include "O_OPLCRegisterKind.h"

O_OPLCAvalRegister::O_OPLCAvalRegister(QQuickItem* parent)
    : O_OPLCRegisterPanel(O_OPLCRegisterKind::aval(), parent)
{
}
