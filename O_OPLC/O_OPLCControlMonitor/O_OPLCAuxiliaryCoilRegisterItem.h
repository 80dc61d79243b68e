#pragma once

#include "O_OPLCRegisterPanelItem.h"

// The cell of O_OPLCAuxiliaryCoilRegister's table.
class O_OPLCAuxiliaryCoilRegisterItem : public O_OPLCRegisterPanelItem
{
    Q_OBJECT
public:
    explicit O_OPLCAuxiliaryCoilRegisterItem(QQuickItem* parent = nullptr);
};
