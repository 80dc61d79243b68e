/*
 * Draws a sound-level meter and keeps a record of the lowest and highest level. A new value is
 * stored and announced first. Then it is either shown at once, when follow() returns true, or
 * approached by the timer, whose ticks arrive in updateValue. Both paths end in checkMaxAndMin,
 * which feeds the two peak marks. Painting reads the shown value, not the target, so ticks, needle
 * and number move together.
 */
#include "GaugeDecibel.h"

#include "GaugePaint.h"
#include "RulerTicks.h"

#include <QConicalGradient>
#include <QPainter>
#include <QTimer>
#include <QtMath>

#include <cmath>

GaugeDecibel::GaugeDecibel(QWidget* parent)
    : QWidget(parent)
{
    connect(m_value.makeTimer(this), &QTimer::timeout, this, &GaugeDecibel::updateValue);
    setFont(QFont(QStringLiteral("Arial"), 9));
}

QSize GaugeDecibel::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeDecibel::minimumSizeHint() const
{
    return QSize(50, 50);
}

// The first value sets both ends. Without the flag the initial zeros would count as a level: a
// first value of 40 would leave the lowest at 0. After 40 and then 30 the record is 30 to 40.
void GaugeDecibel::checkMaxAndMin(double value)
{
    if (m_recordEmpty) {
        m_lowest = value;
        m_highest = value;
        m_recordEmpty = false;
        return;
    }
    if (value < m_lowest)
        m_lowest = value;
    if (value > m_highest)
        m_highest = value;
}

void GaugeDecibel::setValue(double value)
{
    if (!m_value.store(value))
        return;
    // Listeners hear the new target before the record and the picture have caught up with it.
    emit valueChanged(m_value.value());
    if (m_value.follow()) {
        checkMaxAndMin(m_value.shown());
        update();
    }
}

// A minimum at or above the current maximum is ignored. To move from 0..150 to 200..300, call
// setRange, since setMinValue(200) alone would do nothing.
void GaugeDecibel::setMinValue(double minValue)
{
    if (minValue < m_value.maxValue())
        setRange(minValue, m_value.maxValue());
}

void GaugeDecibel::setMaxValue(double maxValue)
{
    if (m_value.minValue() < maxValue)
        setRange(m_value.minValue(), maxValue);
}

void GaugeDecibel::setRange(double minValue, double maxValue)
{
    if (GaugeSetter::setRange(*this, m_value, minValue, maxValue))
        update();
}

void GaugeDecibel::setAnimation(bool animation)
{
    if (m_value.setAnimation(animation))
        update();
}

void GaugeDecibel::setAnimationStep(int animationStep)
{
    // A step below one unit (0.5 written through the property arrives as 0)
    // would never reach the target.
    if (m_value.setAnimationStep(animationStep))
        update();
}

void GaugeDecibel::setBgColor(const QColor& bgColor)
{
    if (GaugeSetter::store(m_bgColor, bgColor))
        update();
}

void GaugeDecibel::setTextColor(const QColor& textColor)
{
    if (GaugeSetter::store(m_textColor, textColor))
        update();
}

void GaugeDecibel::setUsedColor(const QColor& usedColor)
{
    if (GaugeSetter::store(m_usedColor, usedColor))
        update();
}

void GaugeDecibel::setTriangleColor(const QColor& triangleColor)
{
    if (GaugeSetter::store(m_triangleColor, triangleColor))
        update();
}

void GaugeDecibel::updateValue()
{
    // Only a tick that returns true reaches the record, so levels passed on the way leave the peak
    // marks alone. The repaint is needed on every tick.
    if (m_value.tick())
        checkMaxAndMin(m_value.shown());
    update();
}

// Angles run clockwise from straight down. On the range 0 to 150, 75 gives 40 + 75 * 280 / 150 =
// 180, the top of the dial. The range must not be empty, as its width is the divisor, and x is not
// clamped.
double GaugeDecibel::angleOf(double x) const
{
    return scaleAngle + (x - m_value.minValue()) * scaleSweep / (m_value.maxValue() - m_value.minValue());
}

void GaugeDecibel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    GaugePaint::squareFrame(painter, width(), height());
    painter.save();
    painter.setPen(QPen(m_bgColor, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRect(-95, -95, 190, 190));
    painter.restore();
    drawTicks(painter);
    drawColourArc(painter);
    drawPeakMarks(painter);
    drawLevel(painter);
}

void GaugeDecibel::drawTicks(QPainter& painter)
{
    // One tick per unit of the range, at most one per pixel of the outer
    // circle's arc (the rulers' rule: a range of millions strides over whole
    // units); lit ones and the others go out in one batch each, since a
    // dashboard repaints every meter at every tick.
    const double range = m_value.maxValue() - m_value.minValue();
    // The last argument is the length of the outer arc, 93 times 280 degrees in radians, about
    // 454.
    const qint64 every = RulerTicks::stride(range, RulerTicks::minStep, 93 * qDegreesToRadians(double(scaleSweep)));
    if (every == 0)
        return;
    const double step = scaleSweep * every / range;
    // The extra 1 lights the tick at the shown value itself, because the test below is strict: on
    // 0 to 150 a shown 75 gives 76, which lights ticks 0 to 75, and a shown 0 still lights one.
    const double lit = m_value.shown() - m_value.minValue() + 1;
    QVector<QLineF> litTicks;
    QVector<QLineF> darkTicks;
    // Rounded down, so a range of 150.5 ends with the tick at 150. The loop includes both ends.
    const qint64 count = qint64(range / every);
    for (qint64 k = 0; k <= count; ++k) {
        const double a = qDegreesToRadians(scaleAngle + k * step);
        const QLineF tick(-93 * std::sin(a), 93 * std::cos(a), -78 * std::sin(a), 78 * std::cos(a));
        (double(k * every) < lit ? litTicks : darkTicks).append(tick);
    }
    painter.save();
    QPen pen;
    pen.setWidthF(1.5);
    pen.setCapStyle(Qt::RoundCap);
    pen.setColor(m_usedColor);
    painter.setPen(pen);
    painter.drawLines(litTicks);
    pen.setColor(m_bgColor);
    painter.setPen(pen);
    painter.drawLines(darkTicks);
    painter.restore();
}

void GaugeDecibel::drawColourArc(QPainter& painter)
{
    painter.save();
    // The gradient starts straight down and runs anticlockwise, against the scale, so red comes
    // first yet marks the loud end. Red and blue are held constant over the 40 degrees on either
    // side of the bottom, which keeps the arc's ends in pure colours.
    QConicalGradient gradient(0, 0, -90);
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(40.0 / 360, Qt::red);
    gradient.setColorAt(0.33, Qt::yellow);
    gradient.setColorAt(0.66, Qt::green);
    gradient.setColorAt(1 - 40.0 / 360, Qt::blue);
    gradient.setColorAt(1, Qt::blue);
    QPen pen(QBrush(gradient), 2.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles anticlockwise from three o'clock in sixteenths of a degree. The arc
    // starts at 270 - 40 - 280 = -50, the scale's high end, and runs back to the low one.
    painter.drawArc(QRectF(-73.75, -73.75, 147.5, 147.5), (270 - scaleAngle - scaleSweep) * 16, scaleSweep * 16);
    // The arc's two ends, high end first, and the needle: drawn in the
    // unturned frame so that each takes the gradient's colour at its angle.
    const auto radialLine = [&painter](double from, double to, double turn) {
        const double a = qDegreesToRadians(turn);
        painter.drawLine(QPointF(-from * std::sin(a), from * std::cos(a)), QPointF(-to * std::sin(a), to * std::cos(a)));
    };
    radialLine(72.5, 70, scaleAngle + scaleSweep);
    radialLine(72.5, 70, scaleAngle);
    pen.setCapStyle(Qt::RoundCap);
    // The painter holds its own copy of the pen, so the round cap takes effect only once it is set
    // again.
    painter.setPen(pen);
    radialLine(92.5, 74, angleOf(m_value.shown()));
    painter.restore();
}

void GaugeDecibel::drawPeakMarks(QPainter& painter)
{
    // The tip touches radius 97, just outside the circle at 95.
    const QPolygon mark = GaugePaint::triangle(QPoint(0, 97), QPoint(-3, 102), QPoint(3, 102));
    // The painter's state is restored after each mark, or the second turn would add to the first.
    for (double level : {m_lowest, m_highest}) {
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_triangleColor);
        painter.rotate(angleOf(level));
        painter.drawConvexPolygon(mark);
        painter.restore();
    }
}

void GaugeDecibel::drawLevel(QPainter& painter)
{
    painter.save();
    painter.setPen(m_textColor);
    QFont font;
    font.setPixelSize(60);
    painter.setFont(font);
    painter.drawText(QRect(-100, -100, 200, 200), Qt::AlignCenter, GaugePaint::fixed(m_value.shown(), 0));
    painter.restore();
}
