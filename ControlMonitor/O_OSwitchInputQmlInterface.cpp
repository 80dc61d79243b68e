#include "O_OSwitchInputQmlInterface.h"

#include "O_O.h"
#include "O_ODataAdmin.h"

O_OSwitchInputQmlInterface::O_OSwitchInputQmlInterface(QObject* parent)
    : O_OPointQmlInterface(parent)
{
    if (O_ODataAdmin* admin = O_ODataAdmin::dataAdmin)
        admin->appendTracked(admin->switchInputInterfaces, this);
}

// A reply that comes after the grid has gone must not reach a freed cell.
O_OSwitchInputQmlInterface::~O_OSwitchInputQmlInterface()
{
    if (O_ODataAdmin* admin = O_ODataAdmin::dataAdmin)
        admin->switchInputInterfaces.removeAll(this);
}

void O_OSwitchInputQmlInterface::setIndex(int index)
{
    setIndexAndName(index);
}

QString O_OSwitchInputQmlInterface::defaultText() const
{
    return QLatin1Char('X') + O_O::doubleLimitToQString(65, 0, 2, 0, index);
}
