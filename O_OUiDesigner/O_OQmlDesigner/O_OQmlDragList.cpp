/*
 * Registers the delegate types, then builds the list view that names its delegate by string.
 */
#include "O_OQmlDragList.h"

#include "O_OQmlDesignerRegister.h"

O_OQmlDragList::O_OQmlDragList(QQuickItem* parent)
    : O_OUiDragList(parent)
{
    registerO_OQmlDesignerTypes();
    createListView(QStringLiteral("O_OQmlDragListItem"));
}
