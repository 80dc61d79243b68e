#pragma once

#include "O_OPLCRegisterPanelItem.h"

// The cell of O_OPLCLvalRegister's table.
class O_OPLCLvalRegisterItem : public O_OPLCRegisterPanelItem
{
    Q_OBJECT
public:
    explicit O_OPLCLvalRegisterItem(QQuickItem* parent = nullptr);
};
