#pragma once

#include "GaugePaint.h"

#include <QColor>

class QPainter;

// The colour gauge's settings beside its value, shared by the widget
// GaugeColor and the painted item O_OGaugeColor, which draw the same gauge.
struct GaugeColorLook {
    int precision = 0;
    int scaleMajor = 10;
    int scaleMinor = 5;
    int startAngle = 45;
    int endAngle = 45;
    QColor borderColor1{120, 120, 120};
    QColor borderColor2{30, 30, 30};
    QColor percentColor1{30, 231, 253};
    QColor percentColor2{50, 255, 0};
    QColor percentColor3{255, 80, 0};
    QColor bgColor{20, 20, 20};
    QColor scaleColor{250, 250, 250};
    QColor scaleNumColor{250, 250, 250};
    QColor pointerColor{255, 107, 107};
    QColor textColor{255, 255, 255};
    int pointerStyle = GaugePaint::PointerIndicator;
};

// Everything one paint of the colour gauge reads, as plain values: the item
// hands a copy of it to the scene graph, whose render thread may paint.
struct GaugeColorScene {
    GaugeColorLook look;
    double minValue = 0;
    double maxValue = 100;
    double shown = 0;
    GaugePaint::ScaleLabels labels;
    int width = 0;
    int height = 0;
};

class GaugeValue;
class QFontMetrics;

namespace GaugeColorPaint {
// The copy of a gauge's state one paint reads; the scale numbers are
// measured with the given metrics.
GaugeColorScene scene(const GaugeValue& value, const GaugeColorLook& look, const QFontMetrics& metrics, int width,
                      int height);

// The thirteen draw steps in the logical square of the given size.
void paint(QPainter& painter, const GaugeColorScene& scene);
}
