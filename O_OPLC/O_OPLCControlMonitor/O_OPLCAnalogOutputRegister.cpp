/*
 * Adds only the choice of the analogOutput kind to the base panel.
 */
#include "O_OPLCAnalogOutputRegister.h"

#include "O_OPLCRegisterKind.h"

O_OPLCAnalogOutputRegister::O_OPLCAnalogOutputRegister(QQuickItem* parent)
    : O_OPLCRegisterPanel(O_OPLCRegisterKind::analogOutput(), parent)
{
}
