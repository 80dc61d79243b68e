/*
 * Turns a square's frame into a circle by making its radius half its width, again after the base
 * refresh.
 */
#include "O_OCircle.h"

#include "O_OFrame.h"
#include "O_OUi.h"

#include <O_OColor.h>

O_OCircle::O_OCircle(QQuickItem* parent)
    : O_OSquare(parent)
{
    frame = new O_OFrame(O_OColor::randomColor(), 1);
    frame->setRadius(frame->width() / 2);
    O_OUi::setParentAnchorsFill(frame, content);
}

void O_OCircle::refresh()
{
    O_OSquare::refresh();
    frame->setRadius(frame->width() / 2);
}
