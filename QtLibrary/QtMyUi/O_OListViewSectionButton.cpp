/*
 * Hands the parent to QQuickItem; the section starts at -1.
 */
#include "O_OListViewSectionButton.h"

O_OListViewSectionButton::O_OListViewSectionButton(QQuickItem* parent)
    : QQuickItem(parent)
{
}
