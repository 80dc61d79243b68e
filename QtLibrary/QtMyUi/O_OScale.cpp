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
    painter->setPen(m_pen);
    painter->setFont(m_font);
    const double w = width();
    const double h = height();
    const double spacing = span / count;
    int k = 0;
    for (double x = 0; x <= w; x = ++k * spacing) {
        const double length = scaleTickLength(k, count, h);
        painter->drawLine(int(x), int(h - length), int(x), int(h));
        if (k % count == 0)
            painter->drawText(int(x - 15), int(h * 0.5), QString::number(x, 'g', 6));
    }
}

void O_OScale::drawVerticalScale(QPainter* painter, double span, int count)
{
    painter->setPen(m_pen);
    painter->setFont(m_font);
    const double w = width();
    const double h = height();
    const double spacing = span / count;
    int k = 0;
    for (double y = 0; y <= h; y = ++k * spacing) {
        const double length = scaleTickLength(k, count, w);
        painter->drawLine(int(w - length), int(y), int(w), int(y));
        if (k % count == 0)
            painter->drawText(0, int(y - 4), QString::number(y, 'g', 6));
    }
}
