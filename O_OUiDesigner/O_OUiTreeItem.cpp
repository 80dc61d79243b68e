/*
 * Has O_OUiTreeRow build its two texts and blanks only the first when pooled.
 */
#include "O_OUiTreeItem.h"

#include "O_OUiTreeRow.h"

O_OUiTreeItem::O_OUiTreeItem(QQuickItem* parent)
    : O_OListViewItem(parent)
{
    O_OUiTreeRow::build(this, &text, &text2);
}

void O_OUiTreeItem::reused() {}

void O_OUiTreeItem::pooled()
{
    O_OUiTreeRow::clear(text);
}
