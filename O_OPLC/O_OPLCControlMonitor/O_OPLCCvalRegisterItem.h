#pragma once

#include "O_OPLCRegisterPanelItem.h"

// The cell of O_OPLCCvalRegister's table.
class O_OPLCCvalRegisterItem : public O_OPLCRegisterPanelItem
{
    Q_OBJECT
public:
    explicit O_OPLCCvalRegisterItem(QQuickItem* parent = nullptr);
};
