/*
 * Forwards the table's cell events to the base class; on reuse and on binding the shared
 * attribute-cell helpers then finish the work, so they run on a cell the base has already
 * prepared.
 */
#include "O_OQmlAttributeTableItem.h"

#include "O_OUiAttributeCells.h"

O_OQmlAttributeTableItem::O_OQmlAttributeTableItem(QQuickItem* parent)
    : O_OTableBasicItemBackground(parent)
{
    O_OUiAttributeCells::initCell(this, &text);
}

void O_OQmlAttributeTableItem::reused()
{
    O_OTableBasicItemBackground::reused();
    O_OUiAttributeCells::cellReused(this, text);
}

void O_OQmlAttributeTableItem::pooled()
{
    O_OTableBasicItemBackground::pooled();
}

void O_OQmlAttributeTableItem::modelItemInit()
{
    O_OTableBasicItemBackground::modelItemInit();
    O_OUiAttributeCells::cellBound(this);
}

void O_OQmlAttributeTableItem::refreshColor()
{
    O_OTableBasicItemBackground::refreshColor();
}
