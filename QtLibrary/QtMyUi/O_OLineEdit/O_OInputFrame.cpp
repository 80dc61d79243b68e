/*
 * Creates a frame and hands it to the input, which then owns it.
 */
#include "O_OInputFrame.h"

#include "O_OFrame.h"
#include "O_OUi.h"

namespace {
constexpr qreal frameZ = -2;
}

O_OFrame* O_OInputFrame::add(QQuickItem* input, const QColor& color, int width)
{
    auto frame = new O_OFrame(color, width);
    // A negative z paints a child beneath its parent's own content; at 0 it would lie over the
    // text.
    frame->setZ(frameZ);
    O_OUi::setParentAnchorsFill(frame, input);
    return frame;
}
