/*
 * Builds switcher rows from the inside out: the base constructors take the newly made buttons or
 * pair, and the typed pointers here are casts of those same objects.
 */
#include "O_OPLCSwitchItem.h"

#include "O_OPLCSwitchButton.h"

O_OPLCSwitchButtonTwo::O_OPLCSwitchButtonTwo(QQuickItem* parent)
    : O_OSwitchButtonPairBase(new O_OPLCSwitchButton, new O_OPLCSwitchButton, parent)
    , firstButton(static_cast<O_OPLCSwitchButton*>(firstMade))
    , secondButton(static_cast<O_OPLCSwitchButton*>(secondMade))
{
}

O_OPLCSwitchItem::O_OPLCSwitchItem(QQuickItem* parent)
    : O_OSwitchItemBase(new O_OPLCSwitchButtonTwo, parent)
    , buttons(static_cast<O_OPLCSwitchButtonTwo*>(pairMade))
{
}
