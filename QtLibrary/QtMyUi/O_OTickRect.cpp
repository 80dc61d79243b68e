/*
 * Builds a rounded frame and anchors a tick to fill it, so the mark follows the frame's size.
 */
#include "O_OTickRect.h"

#include "O_OTick.h"
#include "O_OUi.h"

O_OTickRect::O_OTickRect(QQuickItem* parent)
    : O_OFrame(Qt::black, 1, parent)
{
    setRadius(3);
    tick = new O_OTick(this);
    O_OUi::anchorsFill(tick, this);
}
