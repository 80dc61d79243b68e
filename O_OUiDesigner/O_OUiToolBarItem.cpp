/*
 * Constructs the bare button item; being reused changes nothing in it.
 */
#include "O_OUiToolBarItem.h"

O_OUiToolBarItem::O_OUiToolBarItem(QQuickItem* parent)
    : O_OListViewItem(parent)
{
}

void O_OUiToolBarItem::reused() {}
