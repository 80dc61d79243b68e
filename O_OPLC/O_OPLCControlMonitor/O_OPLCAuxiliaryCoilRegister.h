#pragma once

#include "O_OPLCRegisterPanel.h"

// The register panel of the auxiliary coil words 480 to 529.
class O_OPLCAuxiliaryCoilRegister : public O_OPLCRegisterPanel
{
    Q_OBJECT
public:
    explicit O_OPLCAuxiliaryCoilRegister(QQuickItem* parent = nullptr);
};
