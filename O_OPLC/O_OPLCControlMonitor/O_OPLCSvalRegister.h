#pragma once

#include "O_OPLCRegisterPanel.h"

// The register panel of the Sval value registers 400 to 424, in hundredths.
class O_OPLCSvalRegister : public O_OPLCRegisterPanel
{
    Q_OBJECT
public:
    explicit O_OPLCSvalRegister(QQuickItem* parent = nullptr);
};
