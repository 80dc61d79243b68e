#pragma once

#include "O_OPLCRegisterPanel.h"

// The register panel of the 100 mapping registers R00 to R99, 32 bits from 4000 and 4100, read only.
class O_OPLCMappingRegister : public O_OPLCRegisterPanel
{
    Q_OBJECT
public:
    explicit O_OPLCMappingRegister(QQuickItem* parent = nullptr);
};
