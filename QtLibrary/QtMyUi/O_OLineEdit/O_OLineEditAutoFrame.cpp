/*
 * Adds a frame to the fitting input and a small left padding that keeps the text off the frame's
 * edge.
 */
#include "O_OLineEditAutoFrame.h"

#include "O_OInputFrame.h"

namespace {
constexpr int framedLeftPadding = 3;
}

O_OLineEditAutoFrame::O_OLineEditAutoFrame(const QColor& frameColor, int frameWidth, QQuickItem* parent)
    : O_OLineEditAuto(parent)
{
    setLeftPadding(framedLeftPadding);
    frame = O_OInputFrame::add(this, frameColor, frameWidth);
}
