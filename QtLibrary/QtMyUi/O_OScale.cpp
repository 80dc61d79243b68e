/*
 * Draws a ruler whose tick spacing is fixed in pixels, so a longer item shows more ticks rather
 * than wider gaps. paint() picks the axis and hands span and count to drawScale(), which handles
 * both orientations by swapping the roles of width and height.
 */
#include "O_OScale.h"

#include <QPainter>

namespace {
constexpr double scaleSpan = 100.0;
constexpr int scaleCount = 20;

// Tick k of a scale across an extent: full length on every count-th tick,
// a third on the other even ones, a fifth on the odd ones.
double scaleTickLength(int k, int count, double extent)
{
    if (k % count == 0)
        return extent;
    // With an extent of 30, even ticks are 10 long and odd ones 6.
    return k % 2 == 0 ? extent / 3 : extent / 5;
}
}

O_OScale::O_OScale(Qt::Orientation orientation, QQuickItem* parent)
    : O_OPaintedItem(parent)
    , m_orientation(orientation)
{
    m_font.setPointSize(7);
}

void O_OScale::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::TextAntialiasing);
    if (m_orientation == Qt::Horizontal)
        drawHorizontalScale(painter, scaleSpan, scaleCount);
    else
        drawVerticalScale(painter, scaleSpan, scaleCount);
}

void O_OScale::drawHorizontalScale(QPainter* painter, double span, int count)
{
    drawScale(painter, span, count, Qt::Horizontal);
}

void O_OScale::drawVerticalScale(QPainter* painter, double span, int count)
{
    drawScale(painter, span, count, Qt::Vertical);
}

void O_OScale::drawScale(QPainter* painter, double span, int count, Qt::Orientation along)
{
    painter->setPen(m_pen);
    painter->setFont(m_font);
    const bool horizontal = along == Qt::Horizontal;
    // Ticks run along one side and hang from the opposite edge.
    const double extent = horizontal ? width() : height();
    const double across = horizontal ? height() : width();
    // 100 / 20 puts the ticks 5 pixels apart.
    const double spacing = span / count;
    int k = 0;
    // Each position is computed from k rather than summed, so rounding errors don't build up; the
    // end is included, so an extent of 100 draws k = 0 to 20.
    for (double p = 0; p <= extent; p = ++k * spacing) {
        const double length = scaleTickLength(k, count, across);
        const bool labelled = k % count == 0;
        const QString label = QString::number(p, 'g', 6);
        if (horizontal) {
            // At height 30, tick 1 runs from y = 24 down to 30.
            painter->drawLine(int(p), int(across - length), int(p), int(across));
            if (labelled)
                painter->drawText(int(p - 15), int(across * 0.5), label);
        } else {
            painter->drawLine(int(across - length), int(p), int(across), int(p));
            if (labelled)
                painter->drawText(0, int(p - 4), label);
        }
    }
}
