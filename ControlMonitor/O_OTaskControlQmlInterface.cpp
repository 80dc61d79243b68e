#include "O_OTaskControlQmlInterface.h"

#include "O_OComAdminBase.h"
#include "O_ODataAdmin.h"
#include "Tr.h"

O_OTaskControlQmlInterface::O_OTaskControlQmlInterface(QObject* parent)
    : O_OPointQmlInterface(parent)
{
    if (O_ODataAdmin* admin = O_ODataAdmin::dataAdmin)
        admin->appendTracked(admin->taskControlInterfaces, this);
}

// A reply that comes after the grid has gone must not reach a freed cell.
O_OTaskControlQmlInterface::~O_OTaskControlQmlInterface()
{
    if (O_ODataAdmin* admin = O_ODataAdmin::dataAdmin)
        admin->taskControlInterfaces.removeAll(this);
}

void O_OTaskControlQmlInterface::clickedIndex(int index)
{
    if (uint(index) > uint(lastTask))
        return;
    const int task = taskOfSlot(index);
    // Write Single Register: 1 runs the task, 0 stops it.
    postWrite(O_OComAdminBase::SetTaskControl, QStringLiteral("0106"), task + firstTaskRegister,
              QStringLiteral("0001"), task);
}

void O_OTaskControlQmlInterface::setIndex(int index)
{
    this->index = taskOfSlot(index);
}

QString O_OTaskControlQmlInterface::defaultText() const
{
    const QString number = QString::number(index);
    return Tr::instance()->task + (index < 10 ? QLatin1Char('0') + number : number);
}
