/*
 * Builds and paints a vertical bar gauge. A timer made by the value object drives updateValue, and
 * the macro lines supply the slots that the header declares and no function here spells out. A
 * paint lays down the gradient, the ruler, the bar's background and then the filled part, in that
 * order. The last step takes its geometry from the rectangle that the step before it stored.
 */
#include "RulerBar.h"

#include "RulerSlots.h"

#include <QPainter>
#include <QTimer>

RulerBar::RulerBar(QWidget* parent)
    : QWidget(parent)
{
    connect(m_value.makeTimer(this), &QTimer::timeout, this, &RulerBar::updateValue);
    setFont(QFont(QStringLiteral("Arial"), 8));
}

QSize RulerBar::sizeHint() const
{
    return QSize(100, 350);
}

QSize RulerBar::minimumSizeHint() const
{
    return QSize(20, 50);
}

RULER_VALUE_SLOTS(RulerBar)
RULER_SETTER(RulerBar, int, Space, m_space)
RULER_SETTER(RulerBar, const QColor&, BgColorStart, m_bgColorStart)
RULER_SETTER(RulerBar, const QColor&, BgColorEnd, m_bgColorEnd)
RULER_SETTER(RulerBar, const QColor&, LineColor, m_lineColor)
RULER_SETTER(RulerBar, const QColor&, BarBgColor, m_barBgColor)
RULER_SETTER(RulerBar, const QColor&, BarColor, m_barColor)

void RulerBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    RulerTicks::gradientBackground(painter, width(), height(), m_bgColorStart, m_bgColorEnd);
    drawRuler(painter);
    drawBarBg(painter);
    drawBar(painter);
}

void RulerBar::drawRuler(QPainter& painter)
{
    painter.save();
    painter.setPen(m_lineColor);
    const int s = m_space;
    const double x0 = s + 20;
    painter.drawLine(QPointF(x0, s), QPointF(x0, height() - s));
    const QFontMetrics metrics = fontMetrics();
    const int h = metrics.height();
    // The maximum goes in first, so it belongs to the top pixel and the numbers fall as y grows.
    // At a height of 350 and a margin of 20 the scale starts at y 20 and is 310 pixels long.
    RulerTicks::walk({m_value.maxValue(), m_value.minValue(), m_shortStep, double(s), double(height() - 2 * s)},
                     [&](qint64 i, double y) {
                         const RulerTicks::Kind kind = RulerTicks::kindOf(i, m_longStep);
                         const int length = kind == RulerTicks::Long ? 10 : kind == RulerTicks::Middle ? 7 : 4;
                         painter.drawLine(QPointF(x0 + length, y), QPointF(x0, y));
                         if (kind != RulerTicks::Long)
                             return;
                         const QString text = RulerTicks::number(i, m_precision);
                         // The point given to drawText is the baseline, so a third of the font
                         // height is added to centre the number roughly on its tick.
                         painter.drawText(QPointF(x0 - metrics.horizontalAdvance(text) - 5, y + h / 3.0), text);
                     });
    painter.restore();
}

void RulerBar::drawBarBg(QPainter& painter)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_barBgColor);
    const int s = m_space;
    // The left edge clears the ruler line at s + 20 and its 10 pixel ticks by 5 pixels. In a
    // widget 100 wide with a margin of 20 the bar runs from x 55 to x 80.
    m_barRect = QRectF(s + 35, s, (width() - s) - (s + 35), height() - 2 * s);
    painter.drawRect(m_barRect);
    painter.restore();
}

void RulerBar::drawBar(QPainter& painter)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_barColor);
    // A fraction of 0.25 on a bar 310 pixels high that starts at y 20 gives 77.5 filled pixels and
    // a bottom at 330, so the fill begins at y 252.5.
    const double filled = m_barRect.height() * m_value.fraction(m_value.shown());
    const double bottom = m_barRect.y() + m_barRect.height();
    painter.drawRect(QRectF(m_barRect.x(), bottom - filled, m_barRect.width(), filled));
    painter.restore();
}
