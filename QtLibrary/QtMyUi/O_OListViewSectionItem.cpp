/*
 * Hands the parent to QQuickItem; section and index start at -1.
 */
#include "O_OListViewSectionItem.h"

O_OListViewSectionItem::O_OListViewSectionItem(QQuickItem* parent)
    : QQuickItem(parent)
{
}
