/*
 * Backs the colour gauge widget: the slots come from a macro that repaints through update(), and
 * paintEvent() copies value, settings, font metrics and size into a scene for GaugeColorPaint to
 * draw.
 */
#include "GaugeColor.h"

#include "GaugeColorSlots.h"

#include <QPainter>
#include <QTimer>

GaugeColor::GaugeColor(QWidget* parent)
    : QWidget(parent)
{
    connect(m_value.makeTimer(this), &QTimer::timeout, this, &GaugeColor::updateValue);
    setFont(QFont(QStringLiteral("Arial"), 10));
}

QSize GaugeColor::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeColor::minimumSizeHint() const
{
    return QSize(50, 50);
}

GAUGE_COLOR_SLOTS(GaugeColor, update)

void GaugeColor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    GaugeColorPaint::paint(painter, GaugeColorPaint::scene(m_value, m_look, QWidget::fontMetrics(), width(), height()));
}
