/*
 * Layers a rectangle, a delegate and a wrapping label; the rectangle's z of -65535 keeps it
 * lowest.
 */
#include "O_OItemDelegateTextRightRect.h"

#include "O_OButtonParts.h"
#include "O_OTextAutoRight.h"
#include "O_OUi.h"

#include <QtQuick/private/qquickrectangle_p.h>

namespace {
constexpr int textFloor = 10;
constexpr int textCeiling = 65535;
}

O_OItemDelegateTextRightRect::O_OItemDelegateTextRightRect(QQuickItem* parent)
    : QQuickItem(parent)
{
    rect = new QQuickRectangle(this);
    rect->setZ(-65535);
    O_OUi::anchorsFill(rect, this);
    background = O_OButtonParts::fillingDelegate(this);
    // The label is made without a parent, so setParentAnchorsFill() receives this.
    text = new O_OTextAutoRight(textFloor, textCeiling);
    O_OUi::setParentAnchorsFill(text, this);
}
