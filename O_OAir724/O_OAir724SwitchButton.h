#pragma once

#include "O_OSwitchButtonBase.h"

// A flat run or stop button of the Air724 task switcher; its fill shows its
// state.
class O_OAir724SwitchButton : public O_OSwitchButtonBase
{
    Q_OBJECT
public:
    using O_OSwitchButtonBase::O_OSwitchButtonBase;
};
