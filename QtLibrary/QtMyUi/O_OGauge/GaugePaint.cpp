/*
 * Draws the parts that round instruments have in common onto a painter supplied by the caller.
 * squareFrame() sets up the logical square and leaves it in force for the calls that follow; the
 * other painter routines hand the painter back as they found it. Scale numbers take two stages:
 * the label functions format and measure the texts, then scaleNumbers() places them. Ticks and
 * pointers turn clockwise from straight down, while arcs, pies and numbers use angles that grow
 * counter-clockwise from three o'clock. Only classMetrics() keeps state between calls.
 */
#include "GaugePaint.h"

#include "GaugeValue.h"

#include <QConicalGradient>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace GaugePaint {

// Saves nothing, since its transform is meant to last. The shift comes before the scaling and so
// counts in widget pixels: a 400 x 300 widget gets its origin at (200, 150) and a scale of 300 /
// 200 = 1.5.
void squareFrame(QPainter& painter, int width, int height, double side)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.translate(width / 2, height / 2);
    const double scale = std::min(width, height) / side;
    painter.scale(scale, scale);
}

void gradientDisc(QPainter& painter, const QRect& rect, const QColor& c1, const QColor& c2)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    // Uses top plus height because QRect::bottom() is one less than that for integer rectangles.
    QLinearGradient gradient(0, rect.top(), 0, rect.top() + rect.height());
    gradient.setColorAt(0, c1);
    gradient.setColorAt(1, c2);
    painter.setBrush(gradient);
    painter.drawEllipse(rect);
    painter.restore();
}

QPolygon triangle(const QPoint& a, const QPoint& b, const QPoint& c)
{
    return QPolygon(QVector<QPoint>{a, b, c});
}

void disc(QPainter& painter, const QRect& rect, const QColor& color, double opacity)
{
    painter.save();
    // Replaces the painter's opacity rather than multiplying it; the restore brings the old one
    // back.
    painter.setOpacity(opacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(rect);
    painter.restore();
}

void ticks(QPainter& painter, double firstTurn, double sweep, int scaleMajor, int scaleMinor,
           const QColor& color, const TickShape& shape)
{
    // The setters keep the product within the bound; a caller that does
    // not gets no scale rather than a frozen paint.
    const qint64 product = qint64(scaleMajor) * scaleMinor;
    // The product is formed in 64 bits because 100000 x 100000 would overflow an int before the
    // bound could reject it. The checks for zero also protect the division and the remainder
    // below.
    if (scaleMajor <= 0 || scaleMinor <= 0 || product > GaugeSetter::maxScaleTicks)
        return;
    const int steps = int(product);
    painter.save();
    painter.rotate(firstTurn);
    const double turn = sweep / steps;
    QPen pen(color);
    pen.setCapStyle(Qt::RoundCap);
    // Both ends get a tick. A 10 x 10 scale over 270 degrees has 101 ticks, 2.7 degrees apart, and
    // 11 of them are major.
    for (int i = 0; i <= steps; ++i) {
        if (i % scaleMinor == 0) {
            pen.setWidthF(shape.majorWidth);
            painter.setPen(pen);
            painter.drawLine(QPoint(0, shape.majorFrom), QPoint(0, shape.majorTo));
        } else {
            pen.setWidthF(shape.minorWidth);
            painter.setPen(pen);
            painter.drawLine(QPoint(0, shape.minorFrom), QPoint(0, shape.minorTo));
        }
        painter.rotate(turn);
    }
    painter.restore();
}

namespace {
// Shared by both label functions, which differ only in the format they pass. Limits 0 and 100 with
// 4 major steps give 0, 25, 50, 75 and 100.
template <class Format>
ScaleLabels measuredLabels(double minValue, double maxValue, int scaleMajor, const QFontMetrics& metrics,
                           Format format)
{
    ScaleLabels labels;
    labels.height = metrics.height();
    // A count out of bounds returns labels without texts, for which scaleNumbers() draws nothing.
    if (scaleMajor <= 0 || scaleMajor > GaugeSetter::maxScaleTicks)
        return labels;
    for (int i = 0; i <= scaleMajor; ++i) {
        const QString text = format(minValue + i * (maxValue - minValue) / scaleMajor);
        labels.texts.append(text);
        labels.advances.append(metrics.horizontalAdvance(text));
    }
    return labels;
}
}

ScaleLabels scaleLabels(double minValue, double maxValue, int scaleMajor, int precision,
                        const QFontMetrics& metrics, const QString& unit)
{
    return measuredLabels(minValue, maxValue, scaleMajor, metrics,
                          [precision, &unit](double v) { return fixed(v, precision) + unit; });
}

// The general format drops trailing zeros: 20 stays "20", where the fixed one with one decimal
// gives "20.0".
ScaleLabels scaleLabelsGeneral(double minValue, double maxValue, int scaleMajor, const QFontMetrics& metrics)
{
    return measuredLabels(minValue, maxValue, scaleMajor, metrics,
                          [](double v) { return QStringLiteral("%1").arg(v); });
}

void scaleNumbers(QPainter& painter, const ScaleLabels& labels, const QColor& color, double radius,
                  double startDegrees, double sweep, int heightOffset)
{
    // Counts the steps between labels. Fewer than two texts leave none, and the return below then
    // also avoids a division by zero.
    const int count = labels.texts.size() - 1;
    if (count < 1)
        return;
    painter.save();
    painter.setPen(color);
    const double start = startDegrees * M_PI / 180;
    const double step = (sweep * M_PI / 180) / count;
    const double h = labels.height - heightOffset;
    for (int i = 0; i <= count; ++i) {
        const double a = start - i * step;
        // Half the advance centres the text on its point. With radius 80, start 225, an advance of
        // 10 and a height of 12, the first label has x = int(-56.57 - 5) = -61 and y = int(3 +
        // 56.57) = 59. The sine is subtracted because y grows downwards.
        const int x = int(radius * std::cos(a) - labels.advances.at(i) * 0.5);
        const int y = int(h * 0.25 - radius * std::sin(a));
        painter.drawText(x, y, labels.texts.at(i));
    }
    painter.restore();
}

// The values are positional and must follow the field order of PointerShape. The circle spans y 38
// to 54, the indicator runs from 0 to 75 and the triangle from 55 to 65.
PointerShape arcPointer()
{
    return PointerShape{QRect(-8, 38, 16, 16), 0, 75, 1.0, 55, 65};
}

// Takes the style as an int so that each gauge can pass its own enum; a number outside the set
// draws nothing. Shapes are built pointing down, and the rotation turns them clockwise from there.
void pointer(QPainter& painter, int style, const QColor& color, double rotation, const PointerShape& shape)
{
    painter.save();
    painter.rotate(rotation);
    painter.setBrush(color);
    const QPolygon indicator = triangle(QPoint(-5, shape.indicatorBase), QPoint(5, shape.indicatorBase),
                                        QPoint(0, shape.indicatorTip));
    switch (style) {
    case PointerCircle:
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(shape.circle);
        break;
    case PointerIndicator:
        painter.setOpacity(0.8);
        painter.setPen(Qt::NoPen);
        painter.drawConvexPolygon(indicator);
        break;
    // The braces limit the pen's scope; without them the later labels would jump past its
    // initialisation, which C++ forbids.
    case PointerIndicatorR: {
        painter.setOpacity(shape.indicatorROpacity);
        QPen pen(color);
        pen.setWidthF(1);
        painter.setPen(pen);
        painter.drawConvexPolygon(indicator);
        pen.setWidthF(4);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // The line runs over the triangle up to its tip, and the round cap of the 4-wide pen
        // reaches 2 units beyond.
        painter.drawLine(QPoint(0, 0), QPoint(0, shape.indicatorTip));
        break;
    }
    case PointerTriangle:
        painter.setPen(Qt::NoPen);
        painter.drawConvexPolygon(triangle(QPoint(-5, shape.triangleBase), QPoint(5, shape.triangleBase),
                                           QPoint(0, shape.triangleTip)));
        break;
    default:
        break;
    }
    painter.restore();
}

void glassOverlay(QPainter& painter, QColor& overlayColor)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    QPainterPath smallCircle;
    QPainterPath bigCircle;
    constexpr int radius = 89;
    smallCircle.addEllipse(-radius, -radius, radius * 2, radius * 2);
    // This circle has its centre at (0, 140) and radius 178, so its top lies at y = -38.
    // Subtracting it leaves a crescent that runs from -89 to -38 in the middle column.
    bigCircle.addEllipse(-radius * 2, -38, radius * 4, radius * 4);
    const QPainterPath glass = smallCircle - bigCircle;
    QLinearGradient gradient(0, -radius, 0, 0);
    // setColorAt() copies the colour, so the same object can serve for both stops with its alpha
    // changed in between.
    overlayColor.setAlpha(100);
    gradient.setColorAt(0, overlayColor);
    overlayColor.setAlpha(30);
    gradient.setColorAt(1, overlayColor);
    painter.setBrush(gradient);
    painter.rotate(-20);
    painter.drawPath(glass);
    painter.restore();
}

QString fixed(double v, int precision)
{
    return QStringLiteral("%1").arg(v, 0, 'f', precision);
}

void background(QPainter& painter, const QRect& widgetRect, const QColor& color)
{
    if (color == QColor(Qt::transparent))
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRect(widgetRect);
    painter.restore();
}

// The points go round the outline in order; swapping two neighbours would make the edges cross.
QPolygon kite(int tail, int tip)
{
    return QPolygon(QVector<QPoint>{QPoint(-5, 0), QPoint(0, -tail), QPoint(5, 0), QPoint(0, tip)});
}

// Arcs are drawn counter-clockwise, so each part begins at its far end. Start 225, used 90 and
// sweep 270 give a used arc from 135 to 225 and a free arc of 180 degrees from -45 to 135. The
// caller keeps used between 0 and sweep, as nothing here clamps it.
void splitArc(QPainter& painter, const QRectF& rect, double start, double used, double sweep, const QPen& usedPen,
              const QPen& freePen)
{
    const double free = sweep - used;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(usedPen);
    painter.drawArc(rect, sixteenths(start - used), sixteenths(used));
    painter.setPen(freePen);
    painter.drawArc(rect, sixteenths(start - used - free), sixteenths(free));
    painter.restore();
}

void splitPie(QPainter& painter, const QRectF& rect, double start, double used, double sweep,
              const QColor& usedColor, const QColor& freeColor)
{
    const double free = sweep - used;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(usedColor);
    painter.drawPie(rect, sixteenths(start - used), sixteenths(used));
    painter.setBrush(freeColor);
    painter.drawPie(rect, sixteenths(start - used - free), sixteenths(free));
    painter.restore();
}

// The address of slot is kept until the application ends, so slot must live that long, as a static
// member does. Once it is filled, later calls return the same metrics whatever family and size
// they pass.
const QFontMetrics& classMetrics(QFontMetrics*& slot, const QString& family, int points)
{
    // Every slot handed out, freed by one routine when the application ends.
    static QVector<QFontMetrics**> handedOut;
    if (!slot) {
        slot = new QFontMetrics(QFont(family, points));
        // An empty list means that no clean-up is pending, so the routine is registered once per
        // application, before the first slot is added.
        if (handedOut.isEmpty()) {
            qAddPostRoutine([] {
                for (QFontMetrics** made : qAsConst(handedOut)) {
                    // The pointer is cleared after the delete so that a later application object
                    // gets new metrics instead of a dangling pointer.
                    delete *made;
                    *made = nullptr;
                }
                handedOut.clear();
            });
        }
        handedOut.append(&slot);
    }
    return *slot;
}
}

namespace GaugePaint {
// The order matters: the dial covers the middle of the crown and leaves a ring 99 - 92 = 7 units
// wide.
void watchFace(QPainter& painter, const QColor& crownStart, const QColor& crownEnd, const QColor& background)
{
    gradientDisc(painter, discRect(99), crownStart, crownEnd);
    disc(painter, discRect(92), background);
}

void shadedDot(QPainter& painter, const QColor& background, const QColor& foreground)
{
    painter.save();
    // The gradient starts straight down and runs counter-clockwise, which puts the foreground
    // colour at the top. Equal colours at 0 and 1 meet at the bottom without a seam.
    QConicalGradient gradient(0, 0, -90);
    gradient.setColorAt(0, background);
    gradient.setColorAt(0.5, foreground);
    gradient.setColorAt(1, background);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(discRect(5));
    painter.restore();
}
}
