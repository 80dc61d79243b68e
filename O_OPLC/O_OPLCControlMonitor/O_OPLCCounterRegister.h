#pragma once

#include "O_OPLCRegisterPanel.h"

// The register panel of the 32-bit counters C from 10000.
class O_OPLCCounterRegister : public O_OPLCRegisterPanel
{
    Q_OBJECT
public:
    explicit O_OPLCCounterRegister(QQuickItem* parent = nullptr);
};
