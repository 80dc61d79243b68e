/*
 * Lays a text over the coloured background, inset by 3 px left and right. Its refreshColor
 * override sets the text colour and then calls the base, so text and background change together on
 * selection.
 */
#include "O_OTableBasicTextCenterItem.h"

#include "O_OTextCenterAuto.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>

O_OTableBasicTextCenterItem::O_OTableBasicTextCenterItem(QQuickItem* parent)
    : O_OTableBasicItemBackground(parent)
    , text(new O_OTextCenterAuto(this))
{
    QQuickAnchors* anchors = QQuickItemPrivate::get(text)->anchors();
    anchors->setFill(this);
    anchors->setLeftMargin(3);
    anchors->setRightMargin(3);
}

void O_OTableBasicTextCenterItem::refreshColor()
{
    text->setColor(selected ? Qt::white : Qt::black);
    O_OTableBasicItemBackground::refreshColor();
}
