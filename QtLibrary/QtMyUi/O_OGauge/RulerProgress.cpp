/*
 * Paints a progress bar with a ruler on it and turns mouse presses into values. A press is
 * converted from its x position to the scale and goes through setValue, the same slot that callers
 * use. A paint stacks background, fill and ruler in that order, so the ticks stay visible over the
 * fill.
 */
#include "RulerProgress.h"

#include "RulerSlots.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

RulerProgress::RulerProgress(QWidget* parent)
    : QWidget(parent)
{
    connect(m_value.makeTimer(this), &QTimer::timeout, this, &RulerProgress::updateValue);
    setFont(QFont(QStringLiteral("Arial"), 8));
}

QSize RulerProgress::sizeHint() const
{
    return QSize(500, 50);
}

QSize RulerProgress::minimumSizeHint() const
{
    return QSize(50, 20);
}

RULER_VALUE_SLOTS(RulerProgress)
RULER_SETTER(RulerProgress, bool, RulerTop, m_rulerTop)
RULER_SETTER(RulerProgress, const QColor&, BgColor, m_bgColor)
RULER_SETTER(RulerProgress, const QColor&, LineColor, m_lineColor)
RULER_SETTER(RulerProgress, const QColor&, ProgressColor, m_progressColor)

void RulerProgress::mousePressEvent(QMouseEvent* event)
{
    // No button is checked, so any of them sets the value. The base class isn't called, so the
    // press stays accepted and doesn't travel on to the parent widget.
    setPressedValue(event->localPos().toPoint());
}

void RulerProgress::setPressedValue(QPoint point)
{
    // A widget without width has no value under any point.
    if (width() <= 0)
        return;
    // The product is a double, so the division by the int width doesn't truncate. On a range of 0
    // to 100 and a width of 500, x 125 gives 25 and the last pixel, 499, gives 99.8. A point
    // outside the widget yields a value outside the range, which is passed on unclamped.
    setValue(m_value.minValue() + point.x() * (m_value.maxValue() - m_value.minValue()) / width());
}

void RulerProgress::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const int w = width();
    const int h = height();

    painter.save();
    painter.setPen(m_lineColor);
    painter.setBrush(m_bgColor);
    painter.drawRect(0, 0, w, h);
    painter.restore();

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_progressColor);
    // A width of 500 and a fraction of 0.25 fill 125 pixels, which matches the value that a press
    // at x 125 would set.
    painter.drawRect(0, 0, RulerTicks::pixel(w * m_value.fraction(m_value.shown())), h);
    painter.restore();

    painter.save();
    painter.setPen(m_lineColor);
    // The ruler runs from edge to edge without a margin, so the last flag is false, as RulerLine
    // also passes it for narrow margins. It hangs from y 0 or stands on the bottom edge, and the
    // direction has to change together with y.
    RulerTicks::horizontalRuler(painter, fontMetrics(),
                                {m_value.minValue(), m_value.maxValue(), m_shortStep, m_longStep, m_precision, 0,
                                 double(w), m_rulerTop ? 0.0 : double(h), m_rulerTop ? 1 : -1, false});
    painter.restore();
}
