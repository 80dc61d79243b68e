#pragma once

#include "O_OPLCRegisterPanel.h"

// The register panel of the 32-bit Lval registers from 426, in hundredths.
class O_OPLCLvalRegister : public O_OPLCRegisterPanel
{
    Q_OBJECT
public:
    explicit O_OPLCLvalRegister(QQuickItem* parent = nullptr);
};
