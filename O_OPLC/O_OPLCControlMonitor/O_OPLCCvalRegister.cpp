/*
 * Adds only the choice of the cval kind to the base panel.
 */
#include "O_OPLCCvalRegister.h"

#include "O_OPLCRegisterKind.h"

O_OPLCCvalRegister::O_OPLCCvalRegister(QQuickItem* parent)
    : O_OPLCRegisterPanel(O_OPLCRegisterKind::cval(), parent)
{
}
