/*
 * Creates the list view and has it recycle its rows; listView stays null when the creation fails,
 * so users must check it.
 */
#include "O_OTreeView.h"

#include "O_OListViewBuild.h"

#include <QVariant>

O_OTreeView::O_OTreeView(QQuickItem* parent)
    : QQuickItem(parent)
{
    listView = O_OListViewBuild::createListView(this, "O_OTreeViewItem");
    if (!listView)
        return;
    listView->setProperty("reuseItems", true);
    // Rows up to this many pixels outside the visible part are kept ready.
    listView->setProperty("cacheBuffer", 100000);
}
