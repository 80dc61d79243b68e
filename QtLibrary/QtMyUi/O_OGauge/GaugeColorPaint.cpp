/*
 * Draws the colour gauge from a scene, so that painting does not touch the live gauge. scene()
 * copies the state and prepares the scale labels; paint() turns the shown value into an angle and
 * stacks discs, bands, scale, pointer and text from back to front. The order matters, since later
 * discs hide the middle of earlier pies and leave only rings.
 */
#include "GaugeColorPaint.h"

#include "GaugeValue.h"

#include <QConicalGradient>
#include <QPainter>

namespace {
// The glowing band: a pie from the scale's start to the shown value, its
// conical gradient running counter-clockwise from the scale's end.
void percentBand(QPainter& painter, const GaugeColorScene& scene, int radius, double opacity, double valueAngle)
{
    const GaugeColorLook& look = scene.look;
    painter.save();
    painter.setPen(Qt::NoPen);
    // Position 0 lies at the scale's end: 45 - 90 is -45 degrees, the lower right. Stop 0.4 falls
    // 144 degrees counter-clockwise from there, just left of the top. From 0.7 on the colour stays
    // percentColor1, which takes in the default start of the scale.
    QConicalGradient gradient(0, 0, look.endAngle - 90);
    gradient.setColorAt(0, look.percentColor3);
    gradient.setColorAt(0.4, look.percentColor2);
    gradient.setColorAt(0.7, look.percentColor1);
    gradient.setColorAt(1, look.percentColor1);
    painter.setBrush(gradient);
    painter.setOpacity(opacity);
    // Qt counts pie angles counter-clockwise from three o'clock in sixteenths of a degree, so 270
    // is the bottom. With startAngle 45 and valueAngle 135 the pie spans 90 to 225 degrees, from
    // the top back to the lower left.
    painter.drawPie(GaugePaint::discRect(radius), GaugePaint::sixteenths(270 - look.startAngle - valueAngle),
                    GaugePaint::sixteenths(valueAngle));
    painter.restore();
}

void valueText(QPainter& painter, const GaugeColorScene& scene)
{
    painter.save();
    painter.setPen(scene.look.textColor);
    QFont font;
    font.setPixelSize(30);
    painter.setFont(font);
    painter.drawText(QRect(-100, 33, 200, 33), Qt::AlignCenter,
                     GaugePaint::fixed(scene.shown, scene.look.precision));
    painter.restore();
}
}

namespace GaugeColorPaint {
GaugeColorScene scene(const GaugeValue& value, const GaugeColorLook& look, const QFontMetrics& metrics, int width,
                      int height)
{
    GaugeColorScene scene;
    scene.look = look;
    scene.minValue = value.minValue();
    scene.maxValue = value.maxValue();
    scene.shown = value.shown();
    scene.labels = GaugePaint::scaleLabels(scene.minValue, scene.maxValue, look.scaleMajor, look.precision, metrics);
    scene.width = width;
    scene.height = height;
    return scene;
}

void paint(QPainter& painter, const GaugeColorScene& scene)
{
    const GaugeColorLook& look = scene.look;
    GaugePaint::squareFrame(painter, scene.width, scene.height);
    const double sweep = GaugePaint::sweep(look.startAngle, look.endAngle);
    // Needs a range that is not empty, as its width is the divisor.
    const double fraction = (scene.shown - scene.minValue) / (scene.maxValue - scene.minValue);
    const double valueAngle = fraction * sweep;

    GaugePaint::gradientDisc(painter, GaugePaint::discRect(99), look.borderColor1, look.borderColor2);
    GaugePaint::gradientDisc(painter, GaugePaint::discRect(90), look.bgColor, look.bgColor);
    // Together with the discs of 80 and 75 below, the three pies leave a full-strength ring from
    // 80 to 85 between two half-strength ones, 75 to 80 and 85 to 90.
    percentBand(painter, scene, 90, 0.5, valueAngle);
    percentBand(painter, scene, 85, 1, valueAngle);
    GaugePaint::gradientDisc(painter, GaugePaint::discRect(80), look.bgColor, look.bgColor);
    percentBand(painter, scene, 80, 0.5, valueAngle);
    GaugePaint::gradientDisc(painter, GaugePaint::discRect(75), look.borderColor1, look.borderColor2);
    GaugePaint::ticks(painter, look.startAngle, sweep, look.scaleMajor, look.scaleMinor, look.scaleColor,
                      {1.5, 76, 89, 1.0, 81, 89});
    GaugePaint::scaleNumbers(painter, scene.labels, look.scaleNumColor, 57, 270 - look.startAngle, sweep);
    GaugePaint::PointerShape shape = GaugePaint::arcPointer();
    shape.circle = QRect(-5, 65, 10, 10);
    shape.triangleBase = 65;
    shape.triangleTip = 75;
    GaugePaint::pointer(painter, look.pointerStyle, look.pointerColor, look.startAngle + valueAngle, shape);
    GaugePaint::disc(painter, GaugePaint::discRect(12), look.pointerColor, 0.5);
    GaugePaint::disc(painter, GaugePaint::discRect(8), look.pointerColor);
    valueText(painter, scene);
}
}
