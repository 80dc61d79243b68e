/*
 * Builds the run/stop pair and the row body by handing new children to the base constructors and
 * reading them back through typed pointers, so each static_cast has to name the type that was
 * passed to the base.
 */
#include "O_OAir724SwitchItem.h"

#include "O_OAir724SwitchButton.h"
#include "O_OTextCenterAuto.h"
#include "Tr.h"

O_OAir724SwitchButtonTwo::O_OAir724SwitchButtonTwo(QQuickItem* parent)
    : O_OSwitchButtonPairBase(new O_OAir724SwitchButton, new O_OAir724SwitchButton, parent)
    , run(static_cast<O_OAir724SwitchButton*>(firstMade))
    , stop(static_cast<O_OAir724SwitchButton*>(secondMade))
{
    run->label->setText(Tr::instance()->rn);
    stop->setColors(QColor(0x8b, 0x00, 0x00), QColor(0xff, 0x00, 0x00), QColor(0xf0, 0x80, 0x80));
    stop->label->setText(Tr::instance()->stp);
    stop->setChecked(true);
}

O_OAir724SwitchItem::O_OAir724SwitchItem(QQuickItem* parent)
    : O_OSwitchItemBase(new O_OAir724SwitchButtonTwo, parent)
    , buttons(static_cast<O_OAir724SwitchButtonTwo*>(pairMade))
{
}
