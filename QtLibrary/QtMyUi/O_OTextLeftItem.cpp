/*
 * Wraps a fitting label in a plain item and anchors it to fill, so the label follows the item's
 * size.
 */
#include "O_OTextLeftItem.h"

#include "O_OTextLeftAuto.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>

O_OTextLeftItem::O_OTextLeftItem(QQuickItem* parent)
    : QQuickItem(parent)
    , label(new O_OTextLeftAuto(this))
{
    QQuickItemPrivate::get(label)->anchors()->setFill(this);
}
