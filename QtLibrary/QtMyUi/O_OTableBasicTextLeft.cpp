/*
 * Attaches a text child to a coloured cell it is given and recolours it by that cell's selection.
 * create has to come first; before it, refreshColor has no effect.
 */
#include "O_OTableBasicTextLeft.h"

#include "O_OTableBasicItemBackground.h"
#include "O_OTextLeftAuto.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>

void O_OTableBasicTextLeft::create(O_OTableBasicItemBackground* owner)
{
    cell = owner;
    text = new O_OTextLeftAuto(owner);
    QQuickAnchors* anchors = QQuickItemPrivate::get(text)->anchors();
    anchors->setFill(owner);
    anchors->setLeftMargin(3);
    anchors->setRightMargin(3);
}

void O_OTableBasicTextLeft::refreshColor()
{
    if (cell && text)
        text->setColor(cell->selected ? Qt::white : Qt::black);
}
