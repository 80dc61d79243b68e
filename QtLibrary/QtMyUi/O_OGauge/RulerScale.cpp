/*
 * Paints an integer value as a needle over a circular arc and derives the geometry afresh for each
 * paint. The setters store members and request an update; the paint asks layout() for the arc,
 * text sizes and steps, and shares that one result among the drawing steps so that ticks, numbers,
 * needle and hub agree. Range changes pass through setRange(), which brings an outlying value back
 * through setValue(). If the layout isn't valid, just the border strip and the value text appear.
 */
#include "RulerScale.h"

#include "RulerSlots.h"
#include "RulerTicks.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr double degreesPerRadian = 180.0 / M_PI;
}

RulerScale::RulerScale(QWidget* parent)
    : QWidget(parent)
{
}

QSize RulerScale::sizeHint() const
{
    return QSize(200, 60);
}

QSize RulerScale::minimumSizeHint() const
{
    return QSize(80, 60);
}

void RulerScale::setRange(int minValue, int maxValue)
{
    // Ticks, numbers and needle divide by the width of the range, and layout() needs one bound
    // other than zero, or its loop raising m to 1 would never end.
    if (minValue >= maxValue)
        return;
    m_minValue = minValue;
    m_maxValue = maxValue;
    // The bounds must be stored first, because setValue() clamps against them. Going from 0..100
    // to 20..50 with the value 0 stores 20 and emits valueChanged(20).
    if (m_value < minValue)
        setValue(minValue);
    else if (m_value > maxValue)
        setValue(maxValue);
    update();
}

void RulerScale::setMinValue(int minValue)
{
    if (minValue < m_maxValue)
        setRange(minValue, m_maxValue);
}

void RulerScale::setMaxValue(int maxValue)
{
    if (m_minValue < maxValue)
        setRange(m_minValue, maxValue);
}

void RulerScale::setValue(int value)
{
    if (value == m_value)
        return;
    m_value = value < m_minValue ? m_minValue : std::min(value, m_maxValue);
    update();
    emit valueChanged(m_value);
}

void RulerScale::setScaleMajor(int scaleMajor)
{
    if (GaugeSetter::storeIf(scaleMajor > 0, m_scaleMajor, scaleMajor))
        update();
}

void RulerScale::setScaleMinor(int scaleMinor)
{
    // Counts intervals within a major step, not value units: major 20 with minor 4 puts ticks 5
    // apart.
    if (GaugeSetter::storeIf(scaleMinor > 0, m_scaleMinor, scaleMinor))
        update();
}

RULER_SETTER(RulerScale, int, BorderWidth, m_borderWidth)
RULER_SETTER(RulerScale, const QColor&, ScaleColor, m_scaleColor)
RULER_SETTER(RulerScale, const QColor&, ScaleNumColor, m_scaleNumColor)
RULER_SETTER(RulerScale, const QColor&, PointerColor, m_pointerColor)
RULER_SETTER(RulerScale, const QColor&, BorderColor, m_borderColor)
RULER_SETTER(RulerScale, const QColor&, CoverColor, m_coverColor)
RULER_SETTER(RulerScale, const QColor&, TextColor, m_textColor)
RULER_SETTER(RulerScale, const Qt::Orientations&, Orientation, m_orientation)

RulerScale::Layout RulerScale::layout(int width, int height, const QFontMetrics& metrics) const
{
    Layout l;
    const bool horizontal = m_orientation.testFlag(Qt::Horizontal);
    const bool vertical = m_orientation.testFlag(Qt::Vertical);
    // With both flags or neither, the longer side decides and a square lies flat; a single flag
    // settles it alone.
    l.vertical = horizontal == vertical ? width < height : vertical;
    const double ls = l.vertical ? height : width;
    const int cs = l.vertical ? width : height;

    // The sample: an 8 with as many digits as the widest bound.
    double m = std::max(std::abs(double(m_minValue)), std::abs(double(m_maxValue)));
    // For 0..100, m falls from 100 to 1 in two steps while q grows from 8 to 800. For -50..50 the
    // sample is -80, so the sign gets room too.
    double q = std::min(m_minValue, m_maxValue) < 0 ? -8 : 8;
    for (; m < 1; m *= 10)
        q /= 10;
    for (; m >= 10; m /= 10)
        q *= 10;
    l.sample = QString::number(q, 'g', 6);
    const QRect box = metrics.boundingRect(QRect(0, 0, width, height), Qt::AlignHCenter | Qt::AlignBottom, l.sample);
    l.th = box.height();
    l.a = l.vertical ? box.height() : box.width();
    l.c = l.vertical ? box.width() : box.height();

    const double b = m_borderWidth;
    const double e = ls - l.a - 2 * b;     // chord
    const double s = cs / 2.0 - l.c - b;   // sagitta
    // Too small a widget has no arc: no chord, no sagitta or a chord wider
    // than the circle would give endless step searches, divisions by zero
    // and undefined angles.
    if (!(e > 0) || !(s > 0))
        return l;
    // Radius of the circle that rises s above a chord of length e. A 200 by 60 widget with border
    // 6 and a sample 24 by 12 has e = 164 and s = 12, so r0 is about 286.
    const double r0 = e * e / (8 * s) + s / 2;
    // True when a centre at b + l.c + r0 would lie above the border strip; it then moves to the
    // strip's inner edge. A flat arc keeps its centre below, at y = 304 in the example.
    if (cs - l.c - 2 * b > r0) {
        l.centre = QPointF(ls / 2, cs - b);
        l.radius = (4 * (b + l.c) + std::sqrt(3 * e * e + 4 * (b + l.c) * (b + l.c))) / 3 - l.c - 2 * b;
    } else {
        l.centre = QPointF(ls / 2, b + l.c + r0);
        l.radius = r0;
    }
    if (!(l.radius > 0) || e / (2 * l.radius) > 1)
        return l;
    l.span = 2 * std::asin(e / (2 * l.radius)) * degreesPerRadian;

    const double range = double(m_maxValue) - double(m_minValue);
    // t is the value span under one number's room, scaled into 1..10 to pick the step. For 0..100
    // in the example, 24 * 100 / 164 is 14.6, so t becomes 1.46 with unit 10: majors every 20,
    // split in 4.
    double t = std::max(1.5 * l.th, l.a) * std::abs(range) / e;
    int exponent = 0;
    for (; t < 1; t *= 10)
        --exponent;
    for (; t >= 10; t /= 10)
        ++exponent;
    const double unit = std::pow(10.0, exponent);
    l.major = t > 5 ? 10 * unit : t > 2 ? 5 * unit : 2 * unit;
    l.minor = t > 2 ? 5 : 4;
    if (m_scaleMajor > 0)
        l.major = m_scaleMajor;
    if (m_scaleMinor > 0)
        l.minor = m_scaleMinor;
    l.valid = true;
    return l;
}

void RulerScale::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const Layout l = layout(width(), height(), fontMetrics());
    const int crossSide = l.vertical ? width() : height();
    // Later steps hide earlier ones: the strip goes over the needle's foot, the hub over the
    // strip, and the value text over both.
    if (l.valid) {
        drawTicks(painter, l, crossSide);
        drawNumbers(painter, l);
        drawNeedle(painter, l);
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_borderColor);
    const int b = m_borderWidth;
    painter.drawRect(l.vertical ? QRect(0, 0, b, height()) : QRect(0, height() - b, width(), b));
    painter.restore();
    if (l.valid)
        drawCover(painter, l, crossSide);
    drawValue(painter, l.vertical);
}

void RulerScale::scaleFrame(QPainter& painter, const Layout& l) const
{
    if (!l.vertical)
        return;
    // Sends (x, y) of the lying frame to (width() - l.a / 4 - y, x), so the minimum is at the top.
    // The translation runs along the turned axes and must follow the rotation.
    painter.rotate(90);
    painter.translate(0, -width() + l.a / 4);
}

namespace {
// Pixels along the arc, where the ticks stand.
double scaleArcLength(const RulerScale::Layout& l)
{
    return l.radius * l.span / degreesPerRadian;
}
}

void RulerScale::drawTicks(QPainter& painter, const Layout& l, int crossSide)
{
    const double range = double(m_maxValue) - double(m_minValue);
    const double minorStep = l.major / l.minor;
    // The straight rulers' rule: at most one tick per pixel of the arc,
    // striding over whole minor steps when the range holds more.
    const qint64 every = RulerTicks::stride(range / minorStep, RulerTicks::minStep, scaleArcLength(l));
    if (every == 0)
        return;
    const double step = every * minorStep;
    painter.save();
    scaleFrame(painter, l);
    painter.translate(l.centre);
    QPen pen(m_scaleColor);
    pen.setCapStyle(Qt::RoundCap);
    const double first = m_minValue - std::fmod(double(m_minValue), step);
    const qint64 k0 = qRound64(first / minorStep);
    const double u = std::min({(crossSide - m_borderWidth) / 4.0, l.radius / 4, 2.5 * l.th});
    painter.rotate((first - m_minValue) / range * l.span - 90 - l.span / 2);
    const qint64 count = qint64(range / step);
    for (qint64 j = 0; j <= count; ++j) {
        // Whole minor steps counted from zero decide this, free of rounding drift. Below zero it
        // holds too, as -4 % 4 is 0.
        const bool major = (k0 + j * every) % l.minor == 0;
        pen.setWidthF(major ? 1.5 : 1.0);
        painter.setPen(pen);
        painter.drawLine(QPointF(l.radius - u, 0), QPointF(major ? l.radius : l.radius - 0.4 * u, 0));
        painter.rotate(l.span * step / range);
    }
    painter.restore();
}

void RulerScale::drawNumbers(QPainter& painter, const Layout& l)
{
    const double range = double(m_maxValue) - double(m_minValue);
    // One number per number's width along the arc, as the automatic major
    // step gives: a small major step over a wide range names every few
    // major ticks only.
    const double numbersRoom = std::max(1.0, scaleArcLength(l) / std::max(1.5 * l.th, l.a));
    const qint64 every = RulerTicks::stride(range / l.major, RulerTicks::minStep, numbersRoom);
    if (every == 0)
        return;
    const double step = every * l.major;
    painter.save();
    painter.setPen(m_scaleNumColor);
    // k counts major steps from zero: -30..70 with major 20 and every 1 runs k from -1 to 3,
    // naming -20 to 60.
    const qint64 first = qint64(std::ceil(m_minValue / step)) * every;
    const qint64 last = qint64(std::trunc(m_maxValue / l.major));
    const double cx = l.centre.x();
    const double cy = l.centre.y();
    for (qint64 k = first; k <= last; k += every) {
        const double v = k * l.major;
        // The painter isn't turned here, so that the numbers stay upright; the angle runs
        // counter-clockwise from the right instead.
        const double phi = (90 + l.span / 2 - (v - m_minValue) / range * l.span) / degreesPerRadian;
        const QString text = QString::number(v, 'g', 6);
        if (l.vertical) {
            const int left = int(l.radius * std::sin(phi) + width() - cy);
            // A box from 0 to twice the wanted centre makes centred text land on its tick; the
            // horizontal case does this with x.
            const int bottom = int(2 * l.radius * std::cos(phi) + height()) - 1;
            painter.drawText(QRect(QPoint(left, 0), QPoint(left + width() - 1, bottom)),
                             Qt::AlignLeft | Qt::AlignVCenter, text);
        } else {
            const QPoint corner(int(2 * (cx + l.radius * std::cos(phi))) - 1, int(cy - l.radius * std::sin(phi)) - 1);
            painter.drawText(QRect(QPoint(0, 0), corner), Qt::AlignHCenter | Qt::AlignBottom, text);
        }
    }
    painter.restore();
}

void RulerScale::drawNeedle(QPainter& painter, const Layout& l)
{
    painter.save();
    scaleFrame(painter, l);
    painter.setPen(m_pointerColor);
    painter.setBrush(m_pointerColor);
    const int r = int(l.radius);
    const QPoint needle[5] = {QPoint(0, -2), QPoint(r - 10, -2), QPoint(r, 0), QPoint(r - 10, 2), QPoint(0, 2)};
    painter.translate(l.centre);
    const double range = double(m_maxValue) - double(m_minValue);
    // Uses the ticks' mapping: 50 in 0..100 cancels the half span and leaves -90, straight up.
    painter.rotate((m_value - m_minValue) / range * l.span - 90 - l.span / 2);
    painter.drawConvexPolygon(needle, 5);
    painter.restore();
}

void RulerScale::drawCover(QPainter& painter, const Layout& l, int crossSide)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_coverColor);
    // A flat arc's centre is so far off that a quarter-radius hub would stay out of sight. The
    // second term brings it in: 304 - 6 - 45 = 253 puts its top at y = 51 of 60.
    const double radius = std::max(l.radius / 4, l.centre.y() - m_borderWidth - 0.75 * crossSide);
    const QPointF centre =
        l.vertical ? QPointF(width() - l.centre.y() - l.a / 4, height() / 2.0) : l.centre;
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

void RulerScale::drawValue(QPainter& painter, bool vertical)
{
    painter.save();
    QFont font;
    font.setPixelSize(20);
    painter.setFont(font);
    painter.setPen(m_textColor);
    const QRect box = vertical ? QRect(0, 0, width() / 5, height())
                               : QRect(0, height() - height() / 5, width(), height() / 5);
    painter.drawText(box, Qt::AlignCenter, QString::number(m_value));
    painter.restore();
}
