#pragma once

#include "O_OPLCRegisterPanel.h"

// The register panel of the two analog outputs, registers 4 and 5, in thousandths.
class O_OPLCAnalogOutputRegister : public O_OPLCRegisterPanel
{
    Q_OBJECT
public:
    explicit O_OPLCAnalogOutputRegister(QQuickItem* parent = nullptr);
};
