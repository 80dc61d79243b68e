/*
 * Supplies the annotation base class with the Y prefix, state words and points of the switch
 * outputs.
 */
#include "O_OSwitchOutputSettingModel.h"

#include "O_ODataAdmin.h"
#include "O_OSwitchControlQmlInterface.h"

O_OSwitchOutputSettingModel::O_OSwitchOutputSettingModel()
    : O_OAnnotationSettingModel({QStringLiteral("Y"), tr("OFF", "断开"), tr("ON", " 闭合 "), 32})
{
    begin();
}

O_OPointQmlInterface* O_OSwitchOutputSettingModel::pointInterface(int point) const
{
    O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    // A position beyond the list gives null, not an error.
    return admin ? admin->switchOutputInterfaces.value(point) : nullptr;
}
