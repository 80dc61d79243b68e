#pragma once

#include "O_OPLCRegisterPanel.h"

// The register panel of the 32-bit Cval registers from 600.
class O_OPLCCvalRegister : public O_OPLCRegisterPanel
{
    Q_OBJECT
public:
    explicit O_OPLCCvalRegister(QQuickItem* parent = nullptr);
};
