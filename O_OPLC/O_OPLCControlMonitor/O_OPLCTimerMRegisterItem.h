#pragma once

#include "O_OPLCRegisterPanelItem.h"

// The cell of O_OPLCTimerMRegister's table.
class O_OPLCTimerMRegisterItem : public O_OPLCRegisterPanelItem
{
    Q_OBJECT
public:
    explicit O_OPLCTimerMRegisterItem(QQuickItem* parent = nullptr);
};
