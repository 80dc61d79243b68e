/*
 * Puts a rectangle under the delegate and label; z -65535 overrides creation order between
 * siblings.
 */
#include "O_OItemDelegateTextRect.h"

#include "O_OUi.h"

#include <QtQuick/private/qquickrectangle_p.h>

O_OItemDelegateTextRect::O_OItemDelegateTextRect(QQuickItem* parent)
    : O_OItemDelegateText(parent)
{
    rect = new QQuickRectangle(this);
    rect->setZ(-65535);
    O_OUi::anchorsFill(rect, this);
}
