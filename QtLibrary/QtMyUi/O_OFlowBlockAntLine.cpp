/*
 * Draws a dashed line across the middle of the item with a pen as wide as the item is high, so the
 * dashes fill the whole band. The callback given to m_dash in the constructor runs updateValue,
 * which ticks the dash state and requests a repaint; paint then reads the pattern from that same
 * state.
 */
#include "O_OFlowBlockAntLine.h"

#include "GaugeValue.h"

#include <QPainter>

O_OFlowBlockAntLine::O_OFlowBlockAntLine(QQuickItem* parent)
    : O_OPaintedItem(parent)
{
    m_dash.start(this, [this] { updateValue(); });
}

QSize O_OFlowBlockAntLine::sizeHint() const
{
    return QSize(100, 100);
}

QSize O_OFlowBlockAntLine::minimumSizeHint() const
{
    return QSize(20, 20);
}

void O_OFlowBlockAntLine::setLineLen(int lineLen)
{
    if (m_dash.setLineLen(lineLen))
        update();
}

void O_OFlowBlockAntLine::setLineStep(int lineStep)
{
    if (m_dash.setLineStep(lineStep))
        update();
}

void O_OFlowBlockAntLine::setLineSpeed(int lineSpeed)
{
    if (m_dash.setLineSpeed(lineSpeed))
        update();
}

void O_OFlowBlockAntLine::setLineColor(const QColor& lineColor)
{
    if (GaugeSetter::store(m_lineColor, lineColor))
        update();
}

void O_OFlowBlockAntLine::updateValue()
{
    m_dash.tick();
    update();
}

void O_OFlowBlockAntLine::paint(QPainter* painter)
{
    const int w = int(width());
    const int h = int(height());
    QPen pen(m_lineColor, h);
    // QPen counts dash lengths in pen widths, so the dashes get longer as the item gets higher.
    pen.setDashPattern(m_dash.pattern());
    painter->setPen(pen);
    painter->drawLine(0, h / 2, w, h / 2);
}
