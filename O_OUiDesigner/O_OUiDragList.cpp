/*
 * Makes the palette's list view on request, from the delegate type a derived list names; if the
 * view cannot be made, listView stays null.
 */
#include "O_OUiDragList.h"

#include "O_OUi.h"
#include "Ui.h"

#include <QtQuick/private/qquicklistview_p.h>

namespace {
constexpr int paletteRows = 10;
}

O_OUiDragList::O_OUiDragList(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void O_OUiDragList::createListView(const QString& delegate)
{
    listView = qobject_cast<QQuickListView*>(Ui::instance()->create(Ui::ListView, delegate));
    if (!listView)
        return;
    listView->setReuseItems(true);
    // A plain number as model gives the delegates only their row index, 0 to 9.
    listView->setModel(paletteRows);
    listView->setSpacing(2);
    listView->setParent(this);
    O_OUi::setParentAnchorsFill(listView, this);
}
