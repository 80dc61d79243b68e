#pragma once

#include "O_OTableBasicItemBackground.h"

// A coloured basic cell under the name the general tables use.
class O_OGeneralTableItem : public O_OTableBasicItemBackground
{
    Q_OBJECT
public:
    explicit O_OGeneralTableItem(QQuickItem* parent = nullptr);
};
