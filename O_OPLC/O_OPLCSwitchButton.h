#pragma once

#include "O_OSwitchButtonBase.h"

// A small checkable button of the PLC task switcher; its fill shows its state.
class O_OPLCSwitchButton : public O_OSwitchButtonBase
{
    Q_OBJECT
public:
    using O_OSwitchButtonBase::O_OSwitchButtonBase;
};
