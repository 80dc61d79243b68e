#pragma once

#include "O_OPLCRegisterPanelItem.h"

// The cell of O_OPLCNTCRegister's table.
class O_OPLCNTCRegisterItem : public O_OPLCRegisterPanelItem
{
    Q_OBJECT
public:
    explicit O_OPLCNTCRegisterItem(QQuickItem* parent = nullptr);
};
