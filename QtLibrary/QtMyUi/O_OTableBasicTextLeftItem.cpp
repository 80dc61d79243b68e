/*
 * Constructs a coloured cell and adds no behaviour of its own.
 */
#include "O_OTableBasicTextLeftItem.h"

O_OTableBasicTextLeftItem::O_OTableBasicTextLeftItem(QQuickItem* parent)
    : O_OTableBasicItemBackground(parent)
{
}
