/*
 * Gives an existing coloured cell a text child, inset by 3 px left and right, and matches its
 * colour to the selection. Until create has run, refreshColor does nothing.
 */
#include "O_OTableBasicTextCenter.h"

#include "O_OTableBasicItemBackground.h"
#include "O_OTextCenterAuto.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>

void O_OTableBasicTextCenter::create(O_OTableBasicItemBackground* owner)
{
    cell = owner;
    text = new O_OTextCenterAuto(owner);
    QQuickAnchors* anchors = QQuickItemPrivate::get(text)->anchors();
    anchors->setFill(owner);
    anchors->setLeftMargin(3);
    anchors->setRightMargin(3);
}

void O_OTableBasicTextCenter::refreshColor()
{
    if (cell && text)
        text->setColor(cell->selected ? Qt::white : Qt::black);
}
