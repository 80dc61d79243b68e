/*
 * Declares a table cell whose text item is made at construction and refilled from the model when
 * the view reuses the cell.
 */
#pragma once

#include "O_OTableBasicItemBackground.h"

class O_OTextLeftAuto;

// One cell of the base geometry table.
class O_OUiAttributeTableItem : public O_OTableBasicItemBackground
{
    Q_OBJECT
public:
    explicit O_OUiAttributeTableItem(QQuickItem* parent = nullptr);

    O_OTextLeftAuto* text = nullptr;

public:
    void reused() override;
    void pooled() override;
    void modelItemInit() override;
    void refreshColor() override;
};
