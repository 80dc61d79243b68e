/*
 * Adds only the choice of the auxiliaryCoil kind to the base panel.
 */
#include "O_OPLCAuxiliaryCoilRegister.h"

#include "O_OPLCRegisterKind.h"

O_OPLCAuxiliaryCoilRegister::O_OPLCAuxiliaryCoilRegister(QQuickItem* parent)
    : O_OPLCRegisterPanel(O_OPLCRegisterKind::auxiliaryCoil(), parent)
{
}
