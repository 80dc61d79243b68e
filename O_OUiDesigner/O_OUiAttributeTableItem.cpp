/*
 * Calls the base class in every hook, and in two of them then applies the shared cell helpers:
 * binding sets the column's width, and reuse reloads the text that the constructor made.
 */
#include "O_OUiAttributeTableItem.h"

#include "O_OUiAttributeCells.h"

O_OUiAttributeTableItem::O_OUiAttributeTableItem(QQuickItem* parent)
    : O_OTableBasicItemBackground(parent)
{
    O_OUiAttributeCells::initCell(this, &text);
}

void O_OUiAttributeTableItem::reused()
{
    O_OTableBasicItemBackground::reused();
    O_OUiAttributeCells::cellReused(this, text);
}

void O_OUiAttributeTableItem::pooled()
{
    O_OTableBasicItemBackground::pooled();
}

void O_OUiAttributeTableItem::modelItemInit()
{
    O_OTableBasicItemBackground::modelItemInit();
    O_OUiAttributeCells::cellBound(this);
}

void O_OUiAttributeTableItem::refreshColor()
{
    O_OTableBasicItemBackground::refreshColor();
}
