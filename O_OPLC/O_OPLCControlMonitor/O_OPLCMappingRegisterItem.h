#pragma once

#include "O_OPLCRegisterPanelItem.h"

// The cell of O_OPLCMappingRegister's table.
class O_OPLCMappingRegisterItem : public O_OPLCRegisterPanelItem
{
    Q_OBJECT
public:
    explicit O_OPLCMappingRegisterItem(QQuickItem* parent = nullptr);
};
