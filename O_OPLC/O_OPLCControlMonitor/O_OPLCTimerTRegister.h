#pragma once

#include "O_OPLCRegisterPanel.h"

// The register panel of the T timers, four registers each (hours, minutes, seconds, hundredths) from 200.
class O_OPLCTimerTRegister : public O_OPLCRegisterPanel
{
    Q_OBJECT
public:
    explicit O_OPLCTimerTRegister(QQuickItem* parent = nullptr);
};
