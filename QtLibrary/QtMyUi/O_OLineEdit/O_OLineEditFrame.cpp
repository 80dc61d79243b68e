/*
 * Adds a frame one wide, in a random colour, to the fixed-font input.
 */
#include "O_OLineEditFrame.h"

#include "O_OColor.h"
#include "O_OInputFrame.h"

O_OLineEditFrame::O_OLineEditFrame(QQuickItem* parent)
    : O_OLineEditFixed(parent)
    , frame(O_OInputFrame::add(this, O_OColor::randomColor(), 1))
{
}
