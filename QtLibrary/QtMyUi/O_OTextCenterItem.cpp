/*
 * The label is created as a child of the item and anchored to it, so it follows later resizes.
 */
#include "O_OTextCenterItem.h"

#include "O_OTextCenterAuto.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>

O_OTextCenterItem::O_OTextCenterItem(QQuickItem* parent)
    : QQuickItem(parent)
    , label(new O_OTextCenterAuto(this))
{
    QQuickItemPrivate::get(label)->anchors()->setFill(this);
}
