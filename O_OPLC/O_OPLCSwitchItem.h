#pragma once

#include "O_OSwitchButtonBase.h"

class O_OPLCSwitchButton;

// Two switcher buttons of equal width side by side.
class O_OPLCSwitchButtonTwo : public O_OSwitchButtonPairBase
{
    Q_OBJECT
public:
    explicit O_OPLCSwitchButtonTwo(QQuickItem* parent = nullptr);

    O_OPLCSwitchButton* firstButton = nullptr;
    O_OPLCSwitchButton* secondButton = nullptr;
};

// One row of the task switcher, the header or an entry: a label and the
// button pair on a background.
class O_OPLCSwitchItem : public O_OSwitchItemBase
{
    Q_OBJECT
public:
    explicit O_OPLCSwitchItem(QQuickItem* parent = nullptr);

    O_OPLCSwitchButtonTwo* buttons = nullptr;
};
