/*
 * Puts a randomly coloured frame behind the base's delegate and label, which z -1 ensures.
 */
#include "O_OItemDelegateTextFrame.h"

#include "O_OFrame.h"
#include "O_OUi.h"

#include <O_OColor.h>

O_OItemDelegateTextFrame::O_OItemDelegateTextFrame(QQuickItem* parent)
    : O_OItemDelegateText(parent)
{
    frame = new O_OFrame(O_OColor::randomColor(), 1, this);
    frame->setZ(-1);
    O_OUi::anchorsFill(frame, this);
}
