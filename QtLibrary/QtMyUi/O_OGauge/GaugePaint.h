#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QVector>

class QFontMetrics;
class QPainter;
class QPen;
class QPolygon;

// The drawing rules the instrument widgets share: the logical 200 x 200
// square, the angle conventions of round scales, ticks, scale numbers, the
// standard pointer set and the glass overlay. Every gauge and ruler calls
// these, so a rule lives in one place.
namespace GaugePaint {

constexpr double logicalSide = 200.0;

// Render hints, origin at the integer halves of the size, scale by
// min(width, height) / side: drawing happens in a logical square centred on
// the origin.
void squareFrame(QPainter& painter, int width, int height, double side = logicalSide);

// Sweep of a round scale that starts startAngle degrees clockwise from
// straight down and ends endAngle short of it on the other side.
inline double sweep(int startAngle, int endAngle, double full = 360.0)
{
    return full - startAngle - endAngle;
}

// Degrees to the painter's sixteenths, truncated towards zero.
inline int sixteenths(double degrees)
{
    return int(degrees * 16);
}

// The integer rectangle of a disc of radius r around the origin.
inline QRect discRect(int r)
{
    return QRect(-r, -r, 2 * r, 2 * r);
}

// A disc in rect filled with a vertical gradient from c1 at the top to c2 at
// the bottom, without pen; the painter state is saved and restored.
void gradientDisc(QPainter& painter, const QRect& rect, const QColor& c1, const QColor& c2);
// The integer triangle a, b, c.
QPolygon triangle(const QPoint& a, const QPoint& b, const QPoint& c);

// A plain disc in rect, without pen, at the given opacity.
void disc(QPainter& painter, const QRect& rect, const QColor& color, double opacity = 1.0);

struct TickShape {
    double majorWidth;
    int majorFrom;
    int majorTo;
    double minorWidth;
    int minorFrom;
    int minorTo;
};

// Ticks of a round scale: the painter turns by firstTurn, then for i from 0 to
// major x minor inclusive draws a major tick (every minor-th) or a minor one
// pointing down and turns by sweep / (major x minor).
void ticks(QPainter& painter, double firstTurn, double sweep, int scaleMajor, int scaleMinor,
           const QColor& color, const TickShape& shape);

// The scale numbers' texts with the advances and height of the font that
// places them. Measured on the thread that owns the font.
struct ScaleLabels {
    QVector<QString> texts;
    QVector<int> advances;
    int height = 0;
};
// A unit, where given, follows each number.
ScaleLabels scaleLabels(double minValue, double maxValue, int scaleMajor, int precision,
                        const QFontMetrics& metrics, const QString& unit = QString());
// The circle gauge writes its numbers in the general format.
ScaleLabels scaleLabelsGeneral(double minValue, double maxValue, int scaleMajor,
                               const QFontMetrics& metrics);

// Number i of n on a circle of the given radius: angle startDegrees (the
// scale's start in the painter's arc convention) less i x sweep / n, the
// baseline origin (r cos a - w / 2, (h - heightOffset) / 4 - r sin a),
// each truncated towards zero.
void scaleNumbers(QPainter& painter, const ScaleLabels& labels, const QColor& color, double radius,
                  double startDegrees, double sweep, int heightOffset = 0);

// The standard pointer set: geometry a member varies, drawn pointing down
// in the frame turned by rotation degrees.
enum PointerStyle { PointerCircle = 0, PointerIndicator = 1, PointerIndicatorR = 2, PointerTriangle = 3 };
struct PointerShape {
    QRect circle;             // PointerCircle disc
    int indicatorBase;        // y of the indicator triangle's base
    int indicatorTip;         // y of its tip, also the end of IndicatorR's line
    double indicatorROpacity; // opacity of the IndicatorR style
    int triangleBase;         // PointerTriangle base and tip
    int triangleTip;
};
// GaugeArc's geometry, which the other members vary.
PointerShape arcPointer();
void pointer(QPainter& painter, int style, const QColor& color, double rotation, const PointerShape& shape);

// The glass overlay: the region of the radius-89 circle less an offset
// circle, with a gradient of the overlay colour at alpha 100 to 30. The
// alphas are written into the stored colour itself (callers rely on
// reading alpha 30 back after the first paint).
void glassOverlay(QPainter& painter, QColor& overlayColor);

// Fixed notation with the given decimals, as the value texts use it.
QString fixed(double v, int precision);

// The background step: a colour other than Qt::transparent fills the whole
// widget rectangle, without pen, before the frame's translation.
void background(QPainter& painter, const QRect& widgetRect, const QColor& color);

// The kite needle: (-5, 0), (0, -tail), (5, 0), (0, tip) in integer points.
QPolygon kite(int tail, int tip);

// A scale split at the value. start is the scale's start in the painter's
// convention (270 - startAngle for round scales); the used part runs
// clockwise from there over `used` degrees, the free part on over the rest
// of the sweep. Arcs take a pen each, pies a brush each, without pen; the
// painter state is saved and restored.
void splitArc(QPainter& painter, const QRectF& rect, double start, double used, double sweep, const QPen& usedPen,
              const QPen& freePen);
void splitPie(QPainter& painter, const QRectF& rect, double start, double used, double sweep,
              const QColor& usedColor, const QColor& freeColor);

// Class-wide metrics of one font, made on first use (fonts need the
// application object, so not at program start) and freed at exit; `slot` is
// the class's own pointer.
const QFontMetrics& classMetrics(QFontMetrics*& slot, const QString& family, int points);
}

namespace GaugePaint {
// The watch housing the clock and the watch gauge share: a crown of radius
// 99 with a vertical gradient and a dial of radius 92.
void watchFace(QPainter& painter, const QColor& crownStart, const QColor& crownEnd, const QColor& background);
// Their centre dot: radius 5, a conical shade from the background through
// the foreground and back, without pen, at the painter's opacity.
void shadedDot(QPainter& painter, const QColor& background, const QColor& foreground);
}
