/*
 * Builds a row with a fill width and a fixed height of 30, coloured by a light blue rectangle
 * anchored over its whole area.
 */
#include "O_OTreeViewItem.h"

#include "La.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>

O_OTreeViewItem::O_OTreeViewItem(QQuickItem* parent)
    : O_OListViewItem(parent)
{
    setLayout(new La(La::Fill), new La(La::Fixed, 30));
    auto rectangle = new QQuickRectangle(this);
    rectangle->setParent(this);
    rectangle->setColor(QColor(0xad, 0xd8, 0xe6));
    QQuickItemPrivate::get(rectangle)->anchors()->setFill(this);
}
