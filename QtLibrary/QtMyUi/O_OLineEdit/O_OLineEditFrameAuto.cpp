/*
 * Creates the input together with its randomly coloured frame, kept in frame.
 */
#include "O_OLineEditFrameAuto.h"

#include "O_OColor.h"
#include "O_OInputFrame.h"

O_OLineEditFrameAuto::O_OLineEditFrameAuto(QQuickItem* parent)
    : O_OLineEdit2(parent)
    , frame(O_OInputFrame::add(this, O_OColor::randomColor(), 1))
{
}
