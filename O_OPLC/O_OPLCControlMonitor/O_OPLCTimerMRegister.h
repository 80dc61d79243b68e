#pragma once

#include "O_OPLCRegisterPanel.h"

// The register panel of the M timers, 32-bit counts of 10 ms from 10100, read only.
class O_OPLCTimerMRegister : public O_OPLCRegisterPanel
{
    Q_OBJECT
public:
    explicit O_OPLCTimerMRegister(QQuickItem* parent = nullptr);
};
