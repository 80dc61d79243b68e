#pragma once

#include "O_OPLCRegisterPanelItem.h"

// The cell of O_OPLCCounterRegister's table.
class O_OPLCCounterRegisterItem : public O_OPLCRegisterPanelItem
{
    Q_OBJECT
public:
    explicit O_OPLCCounterRegisterItem(QQuickItem* parent = nullptr);
};
