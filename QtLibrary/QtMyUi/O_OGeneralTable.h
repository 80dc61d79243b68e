#pragma once

#include "O_OTableBasic.h"

// A basic table under the name the general tables use.
class O_OGeneralTable : public O_OTableBasic
{
    Q_OBJECT
public:
    explicit O_OGeneralTable(QQuickItem* parent = nullptr);
};
