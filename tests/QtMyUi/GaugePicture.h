#pragma once

// Pictures of a gauge for pixel checks: the widget painted into an image of
// known size (its children only, no window background), or into a
// recording device, and the pixels at points worked out from the gauge's
// angles and radii.

#include "GaugeRecorder.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QtMath>

#include <cmath>
#include <memory>

inline QImage paintWidget(QWidget& gauge, const QSize& size, const QColor& fill = QColor(255, 255, 255))
{
    gauge.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    gauge.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

inline std::unique_ptr<GaugeRecorder> recordWidget(QWidget& gauge, const QSize& size = QSize(200, 200))
{
    gauge.resize(size);
    auto recorder = std::make_unique<GaugeRecorder>(size);
    QPainter painter(recorder.get());
    gauge.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return recorder;
}

// The pixel that holds a device point.
inline QPoint pixelAt(double x, double y)
{
    return QPoint(int(std::floor(x)), int(std::floor(y)));
}

// A point of the logical square: radius r in the direction turned clockwise
// from straight down by turn degrees, as the rotating elements are drawn.
inline QPoint radial(const QPointF& centre, double scale, double radius, double turn)
{
    const double a = qDegreesToRadians(turn);
    return pixelAt(centre.x() - scale * radius * std::sin(a), centre.y() + scale * radius * std::cos(a));
}

// The same in the painter's arc convention: degrees counter-clockwise from
// 3 o'clock, as arcs and pies are given.
inline QPoint onArc(const QPointF& centre, double scale, double radius, double degrees)
{
    const double a = qDegreesToRadians(degrees);
    return pixelAt(centre.x() + scale * radius * std::cos(a), centre.y() - scale * radius * std::sin(a));
}
