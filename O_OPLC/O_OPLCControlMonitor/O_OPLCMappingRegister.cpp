/*
 * Adds only the choice of the mapping kind to the base panel.
 */
#include "O_OPLCMappingRegister.h"

#include "O_OPLCRegisterKind.h"

O_OPLCMappingRegister::O_OPLCMappingRegister(QQuickItem* parent)
    : O_OPLCRegisterPanel(O_OPLCRegisterKind::mapping(), parent)
{
}
