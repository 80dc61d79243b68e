#include "O_OQmlDragList.h"

#include "O_OQmlDesignerRegister.h"
#include "O_OUi.h"
#include "Ui.h"

#include <QtQuick/private/qquicklistview_p.h>

O_OQmlDragList::O_OQmlDragList(QQuickItem* parent)
    : O_OUiDragList(parent)
{
    registerO_OQmlDesignerTypes();
    listView = qobject_cast<QQuickListView*>(Ui::instance()->create(Ui::ListView, QStringLiteral("O_OQmlDragListItem")));
    if (!listView)
        return;
    listView->setReuseItems(true);
    listView->setModel(10);
    listView->setSpacing(2);
    listView->setParent(this);
    O_OUi::setParentAnchorsFill(listView, this);
}
