/*
 * Supplies the annotation base class with the X prefix, state words and points of the switch
 * inputs.
 */
#include "O_OSwitchInputSettingModel.h"

#include "O_ODataAdmin.h"
#include "O_OSwitchInputQmlInterface.h"

O_OSwitchInputSettingModel::O_OSwitchInputSettingModel()
    : O_OAnnotationSettingModel({QStringLiteral("X"), tr("BreakD", "断"), tr("Through", "通"), 32})
{
    begin();
}

O_OPointQmlInterface* O_OSwitchInputSettingModel::pointInterface(int point) const
{
    O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    // Looks up by list position, not by the interface's own index.
    return admin ? admin->switchInputInterfaces.value(point) : nullptr;
}
