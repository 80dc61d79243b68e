#pragma once

#include "O_OPLCRegisterPanelItem.h"

// The cell of O_OPLCAvalRegister's table.
class O_OPLCAvalRegisterItem : public O_OPLCRegisterPanelItem
{
    Q_OBJECT
public:
    explicit O_OPLCAvalRegisterItem(QQuickItem* parent = nullptr);
};
