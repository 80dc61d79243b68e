/*
 * Builds and paints a horizontal ruler band. The value object's timer drives updateValue, and the
 * macro lines supply the slots not written out here. Painting reuses one ruler routine for both
 * edges, flipped by a direction of +1 or -1, and draws the pointer last so that it lies over the
 * ticks.
 */
#include "RulerLine.h"

#include "RulerSlots.h"

#include <QPainter>
#include <QTimer>

namespace {
// At a margin this narrow the end numbers would be cut by the widget's edge.
constexpr int rulerLineEndNumberMargin = 5;
}

RulerLine::RulerLine(QWidget* parent)
    : QWidget(parent)
{
    connect(m_value.makeTimer(this), &QTimer::timeout, this, &RulerLine::updateValue);
    setFont(QFont(QStringLiteral("Arial"), 8));
}

QSize RulerLine::sizeHint() const
{
    return QSize(500, 120);
}

QSize RulerLine::minimumSizeHint() const
{
    return QSize(50, 12);
}

RULER_VALUE_SLOTS(RulerLine)
RULER_SETTER(RulerLine, int, Space, m_space)
RULER_SETTER(RulerLine, const QColor&, BgColorStart, m_bgColorStart)
RULER_SETTER(RulerLine, const QColor&, BgColorEnd, m_bgColorEnd)
RULER_SETTER(RulerLine, const QColor&, LineColor, m_lineColor)
RULER_SETTER(RulerLine, const QColor&, PointerColor, m_pointerColor)
RULER_SETTER(RulerLine, int, PointerWidth, m_pointerWidth)

void RulerLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    RulerTicks::gradientBackground(painter, width(), height(), m_bgColorStart, m_bgColorEnd);
    drawRuler(painter, m_space, 1);
    drawRuler(painter, height() - m_space, -1);
    drawValue(painter);
}

void RulerLine::drawRuler(QPainter& painter, double y0, int down)
{
    painter.save();
    painter.setPen(m_lineColor);
    const int s = m_space;
    // The minimum goes first because x grows with the value. The last flag turns false at a margin
    // of 5 or less, and is true at the default of 20.
    RulerTicks::horizontalRuler(painter, fontMetrics(),
                                {m_value.minValue(), m_value.maxValue(), m_shortStep, m_longStep, m_precision,
                                 double(s), double(width() - 2 * s), y0, down, s > rulerLineEndNumberMargin});
    painter.restore();
}

void RulerLine::drawValue(QPainter& painter)
{
    painter.save();
    painter.setPen(QPen(m_pointerColor, m_pointerWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const int s = m_space;
    // With a width of 500, a margin of 20 and a fraction of 0.25 this is 20 + 460 * 0.25 = 135. It
    // has to use the same start and length as drawRuler to stay in line with the ticks.
    const double x = s + (width() - 2 * s) * m_value.fraction(m_value.shown());
    painter.drawLine(QPointF(x, s), QPointF(x, height() - s));
    painter.restore();
}
