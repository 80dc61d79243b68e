/*
 * Hands the parent to the coloured basic cell, adding nothing else.
 */
#include "O_OGeneralTableItem.h"

O_OGeneralTableItem::O_OGeneralTableItem(QQuickItem* parent)
    : O_OTableBasicItemBackground(parent)
{
}
