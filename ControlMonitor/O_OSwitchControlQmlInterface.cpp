#include "O_OSwitchControlQmlInterface.h"

#include "O_O.h"
#include "O_OComAdminBase.h"
#include "O_ODataAdmin.h"

O_OSwitchControlQmlInterface::O_OSwitchControlQmlInterface(QObject* parent)
    : O_OPointQmlInterface(parent)
{
    if (O_ODataAdmin* admin = O_ODataAdmin::dataAdmin)
        admin->appendTracked(admin->switchOutputInterfaces, this);
}

// A reply that comes after the grid has gone must not reach a freed cell.
O_OSwitchControlQmlInterface::~O_OSwitchControlQmlInterface()
{
    if (O_ODataAdmin* admin = O_ODataAdmin::dataAdmin)
        admin->switchOutputInterfaces.removeAll(this);
}

void O_OSwitchControlQmlInterface::clickedIndex(int index)
{
    if (uint(index) > uint(lastPoint))
        return;
    // Write Single Coil: FF00 switches the output on.
    postWrite(O_OComAdminBase::SetSwitchOutput, QStringLiteral("0105"), index, QStringLiteral("FF00"), index);
}

void O_OSwitchControlQmlInterface::setIndex(int index)
{
    setIndexAndName(index);
}

QString O_OSwitchControlQmlInterface::defaultText() const
{
    return QLatin1Char('Y') + O_O::doubleLimitToQString(65, 0, 2, 0, index);
}
