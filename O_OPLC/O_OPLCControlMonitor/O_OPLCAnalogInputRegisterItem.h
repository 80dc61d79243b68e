#pragma once

#include "O_OPLCRegisterPanelItem.h"

// The cell of O_OPLCAnalogInputRegister's table: read only, never writes.
class O_OPLCAnalogInputRegisterItem : public O_OPLCRegisterPanelItem
{
    Q_OBJECT
public:
    explicit O_OPLCAnalogInputRegisterItem(QQuickItem* parent = nullptr);
};
