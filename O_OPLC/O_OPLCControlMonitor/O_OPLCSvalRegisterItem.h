#pragma once

#include "O_OPLCRegisterPanelItem.h"

// The cell of O_OPLCSvalRegister's table.
class O_OPLCSvalRegisterItem : public O_OPLCRegisterPanelItem
{
    Q_OBJECT
public:
    explicit O_OPLCSvalRegisterItem(QQuickItem* parent = nullptr);
};
