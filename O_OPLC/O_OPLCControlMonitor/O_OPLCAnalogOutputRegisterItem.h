#pragma once

#include "O_OPLCRegisterPanelItem.h"

// The cell of O_OPLCAnalogOutputRegister's table.
class O_OPLCAnalogOutputRegisterItem : public O_OPLCRegisterPanelItem
{
    Q_OBJECT
public:
    explicit O_OPLCAnalogOutputRegisterItem(QQuickItem* parent = nullptr);
};
