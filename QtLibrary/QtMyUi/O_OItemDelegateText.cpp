/*
 * Stacks a delegate and a label; the label is created second, so it paints above.
 */
#include "O_OItemDelegateText.h"

#include "O_OButtonParts.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

O_OItemDelegateText::O_OItemDelegateText(QQuickItem* parent)
    : QQuickItem(parent)
{
    background = O_OButtonParts::fillingDelegate(this);
    text = new O_OTextCenterAuto(this);
    O_OUi::anchorsFill(text, this);
}
