/*
 * Builds one-pixel frames nested inside each other, outermost first, with a content item in the
 * middle, and resizes them when the item's own width or height changes.
 */
#include "O_OFrameGradient.h"

#include "O_OFrame.h"

namespace {
constexpr qreal cornerRadius = 4;
}

O_OFrameGradient::O_OFrameGradient(const QColor& color, const QList<quint16>& steps, QQuickItem* parent)
    : QQuickItem(parent)
{
    const int n = steps.size();
    // With three steps, steps[2] colours the frame at (0, 0) and steps[0] the one at (2, 2); the
    // content then starts at (3, 3).
    for (int k = n - 1; k >= 0; --k) {
        auto frame = new O_OFrame(color.lighter(100 + steps.at(k)), 1, this);
        frame->setRadius(cornerRadius);
        frame->setPosition(QPointF(n - 1 - k, n - 1 - k));
        frames.append(frame);
    }
    content = new QQuickItem(this);
    content->setPosition(QPointF(n, n));
    connect(this, &QQuickItem::widthChanged, this, &O_OFrameGradient::applyWidth);
    connect(this, &QQuickItem::heightChanged, this, &O_OFrameGradient::applyHeight);
}

void O_OFrameGradient::applyWidth()
{
    // The qualified call is needed because O_OFrame::setWidth changes the border. Frame j is inset
    // by j on both sides, hence 2 * j.
    for (int j = 0; j < frames.size(); ++j)
        frames.at(j)->QQuickItem::setWidth(width() - 2 * j);
    content->setWidth(width() - 2 * frames.size());
}

void O_OFrameGradient::applyHeight()
{
    for (int j = 0; j < frames.size(); ++j)
        frames.at(j)->setHeight(height() - 2 * j);
    content->setHeight(height() - 2 * frames.size());
}
