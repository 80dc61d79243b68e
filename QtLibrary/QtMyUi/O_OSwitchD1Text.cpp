/*
 * Builds the cell from a factory-made delegate and then a label stretched over the whole cell.
 */
#include "O_OSwitchD1Text.h"

#include "O_OButtonParts.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

O_OSwitchD1Text::O_OSwitchD1Text(QQuickItem* parent)
    : QQuickItem(parent)
{
    background = O_OButtonParts::fillingDelegate(this);
    text = new O_OTextCenterAuto(this);
    O_OUi::anchorsFill(text, this);
}
