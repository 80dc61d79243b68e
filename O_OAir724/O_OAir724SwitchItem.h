#pragma once

#include "O_OSwitchButtonBase.h"

class O_OAir724SwitchButton;

// The run and stop buttons of one switcher row, side by side; stop starts
// checked.
class O_OAir724SwitchButtonTwo : public O_OSwitchButtonPairBase
{
    Q_OBJECT
public:
    explicit O_OAir724SwitchButtonTwo(QQuickItem* parent = nullptr);

    O_OAir724SwitchButton* run = nullptr;
    O_OAir724SwitchButton* stop = nullptr;
};

// The body of one switcher row: the file name and the run/stop pair on a
// background.
class O_OAir724SwitchItem : public O_OSwitchItemBase
{
    Q_OBJECT
public:
    explicit O_OAir724SwitchItem(QQuickItem* parent = nullptr);

    O_OAir724SwitchButtonTwo* buttons = nullptr;
};
