/*
 * Hands the sval kind to the shared register panel, which does the work.
 */
#include "O_OPLCSvalRegister.h"

#include "O_OPLCRegisterKind.h"

O_OPLCSvalRegister::O_OPLCSvalRegister(QQuickItem* parent)
    : O_OPLCRegisterPanel(O_OPLCRegisterKind::sval(), parent)
{
}
