/*
 * Registers the palette's QML types before creating the list that names its delegate.
 */
#include "O_OLvglDragList.h"

#include "O_OLvglDesignerRegister.h"

O_OLvglDragList::O_OLvglDragList(QQuickItem* parent)
    : O_OUiDragList(parent)
{
    registerO_OLvglDesignerTypes();
    createListView(QStringLiteral("O_OLvglDragListItem"));
}
