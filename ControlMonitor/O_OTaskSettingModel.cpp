#include "O_OTaskSettingModel.h"

#include "O_O.h"
#include "O_ODataAdmin.h"
#include "O_OTaskControlQmlInterface.h"
#include "Tr.h"

O_OTaskSettingModel::O_OTaskSettingModel()
    : O_OAnnotationSettingModel({Tr::instance()->task, Tr::instance()->stop, tr("Run", " 启动  "), 20})
{
    begin();
}

QString O_OTaskSettingModel::pointNumber(int point) const
{
    return O_O::doubleLimitToQString(20, 0, 2, 0, O_OTaskControlQmlInterface::taskOfSlot(point));
}

// Every task from 20 up lands on slot 19, which stands for task 20; no
// number ends the group early.
int O_OTaskSettingModel::pointOfNumber(uint number) const
{
    return number >= 20 ? 19 : int(number);
}

O_OPointQmlInterface* O_OTaskSettingModel::pointInterface(int point) const
{
    O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    return admin ? admin->taskControlInterfaces.value(point) : nullptr;
}
