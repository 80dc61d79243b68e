/*
 * Shows a gauge by painting a prepared scene instead of live state. Value changes, look changes
 * and resizes lead to repaint(), which rebuilds m_scene and schedules an update. paint() then
 * draws from m_scene alone, so a change that bypasses repaint() stays invisible.
 */
#include "O_OGaugeColor.h"

#include "GaugeColorSlots.h"
#include "GaugePaint.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

namespace {
QFontMetrics* gaugeColorMetrics = nullptr;
}

O_OGaugeColor::O_OGaugeColor(QQuickItem* parent)
    : O_OPaintedItem(parent)
{
    connect(m_value.makeTimer(this), &QTimer::timeout, this, &O_OGaugeColor::updateValue);
    // The base repaints on a resize; the copy must follow the new size.
    connect(this, &QQuickItem::widthChanged, this, &O_OGaugeColor::repaint);
    connect(this, &QQuickItem::heightChanged, this, &O_OGaugeColor::repaint);
    // Fills the scene once, so that a paint before any change has the defaults to draw.
    repaint();
}

QSize O_OGaugeColor::sizeHint() const
{
    return QSize(200, 200);
}

QSize O_OGaugeColor::minimumSizeHint() const
{
    return QSize(50, 50);
}

const QFontMetrics& O_OGaugeColor::fontMetrics()
{
    return GaugePaint::classMetrics(gaugeColorMetrics, QStringLiteral("Arial"), 10);
}

void O_OGaugeColor::paint(QPainter* painter)
{
    GaugeColorPaint::paint(*painter, m_scene);
}

void O_OGaugeColor::repaint()
{
    m_scene = GaugeColorPaint::scene(m_value, m_look, fontMetrics(), int(width()), int(height()));
    update();
}

GAUGE_COLOR_SLOTS(O_OGaugeColor, repaint)
