/*
 * Strokes the outline of one of four shapes with a dash pattern that m_dash holds and advances.
 * The constructor starts m_dash with a callback to updateValue(), which moves the pattern one tick
 * on and asks for a repaint, and paint() then reads the pattern afresh. Setters ask for a repaint
 * only when the store call returns true.
 */
#include "O_OAntLine.h"

#include "GaugeValue.h"

#include <QPainter>

O_OAntLine::O_OAntLine(QQuickItem* parent)
    : O_OPaintedItem(parent)
{
    m_dash.start(this, [this] { updateValue(); });
}

QSize O_OAntLine::sizeHint() const
{
    return QSize(100, 100);
}

QSize O_OAntLine::minimumSizeHint() const
{
    return QSize(20, 20);
}

void O_OAntLine::setLineLen(int lineLen)
{
    if (m_dash.setLineLen(lineLen))
        update();
}

void O_OAntLine::setLineWidth(int lineWidth)
{
    if (GaugeSetter::store(m_lineWidth, lineWidth))
        update();
}

void O_OAntLine::setLineStep(int lineStep)
{
    if (m_dash.setLineStep(lineStep))
        update();
}

void O_OAntLine::setLineSpeed(int lineSpeed)
{
    if (m_dash.setLineSpeed(lineSpeed))
        update();
}

void O_OAntLine::setLineColor(const QColor& lineColor)
{
    if (GaugeSetter::store(m_lineColor, lineColor))
        update();
}

void O_OAntLine::setLineStyle(const LineStyle& lineStyle)
{
    if (GaugeSetter::store(m_lineStyle, lineStyle))
        update();
}

void O_OAntLine::updateValue()
{
    m_dash.tick();
    update();
}

void O_OAntLine::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(m_lineColor, m_lineWidth);
    // Qt measures a dash pattern in pen widths, not pixels: at width 2 an entry of 6 is 12 pixels
    // long, so a wider line also stretches its dashes.
    pen.setDashPattern(m_dash.pattern());
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const int w = int(width());
    const int h = int(height());
    switch (m_lineStyle) {
    case LineStyle_Rect: painter->drawRect(0, 0, w, h); break;
    case LineStyle_RoundedRect: painter->drawRoundedRect(QRect(0, 0, w, h), 5.0, 5.0); break;
    case LineStyle_Ellipse: painter->drawEllipse(0, 0, w, h); break;
    case LineStyle_Circle: {
        const int d = qMin(w, h);
        // Centred across but kept at the top: 100 by 60 gives d = 60 and x = 50 - 30 = 20.
        painter->drawEllipse(w / 2 - d / 2, 0, d, d);
        break;
    }
    }
}
