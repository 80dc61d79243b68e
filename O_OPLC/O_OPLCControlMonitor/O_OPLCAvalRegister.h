#pragma once

#include "O_OPLCRegisterPanel.h"

// The register panel of the Aval value registers 300 to 349, in hundredths.
class O_OPLCAvalRegister : public O_OPLCRegisterPanel
{
    Q_OBJECT
public:
    explicit O_OPLCAvalRegister(QQuickItem* parent = nullptr);
};
