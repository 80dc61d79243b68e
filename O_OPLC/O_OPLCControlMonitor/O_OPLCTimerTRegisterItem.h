#pragma once

#include "O_OPLCRegisterPanelItem.h"

// The cell of O_OPLCTimerTRegister's table.
class O_OPLCTimerTRegisterItem : public O_OPLCRegisterPanelItem
{
    Q_OBJECT
public:
    explicit O_OPLCTimerTRegisterItem(QQuickItem* parent = nullptr);
};
