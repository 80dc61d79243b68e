#pragma once

#include "O_OPLCRegisterPanel.h"

// The register panel of the two NTC inputs, registers 8 and 9, in tenths, read only.
class O_OPLCNTCRegister : public O_OPLCRegisterPanel
{
    Q_OBJECT
public:
    explicit O_OPLCNTCRegister(QQuickItem* parent = nullptr);
};
