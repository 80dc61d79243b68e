/*
 * Puts an ItemDelegate over the whole button as its child, so it follows the button's size and is
 * destroyed with it.
 */
#include "O_OListViewDelegateButton.h"

#include "Ui.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>

O_OListViewDelegateButton::O_OListViewDelegateButton(QQuickItem* parent)
    : O_OListViewAbstractButton(parent)
{
    itemDelegate = Ui::instance()->create(Ui::ItemDelegate);
    if (auto item = qobject_cast<QQuickItem*>(itemDelegate)) {
        item->setParentItem(this);
        item->setParent(this);
        QQuickItemPrivate::get(item)->anchors()->setFill(this);
    }
}
