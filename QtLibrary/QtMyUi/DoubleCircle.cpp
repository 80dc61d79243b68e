#include "DoubleCircle.h"

#include "O_OFrame.h"
#include "O_OUi.h"

#include <O_OColor.h>

DoubleCircle::DoubleCircle(QQuickItem* parent)
    : O_OSquare(parent)
{
    frame = new O_OFrame(O_OColor::randomColor(), 1);
    frame->setRadius(frame->width() / 2);
    O_OUi::setParentAnchorsFill(frame, content);
    // The fill anchoring has resized the frame before the content reports
    // its new width.
    connect(content, &QQuickItem::widthChanged, frame,
            [this] { frame->setRadius(frame->width() / 2); });
}
