/*
 * Turns a press, a drag or a setter call into a new value and paints it as a ring sector. Setters
 * store through GaugeSetter or m_value and then call update(), which just queues a paintEvent;
 * that event works out the sweep and the value angle afresh, so no angle is cached. Hovering runs
 * beside this: enter and leave events restart one animation, and updateRadius turns its numbers
 * into the two radii that paintEvent and drawPointer read. Painting goes from back to front, so
 * the order of the calls in paintEvent decides what stays visible.
 */
#include "GaugeProgress.h"

#include "GaugeMapping.h"
#include "GaugePaint.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QVariantAnimation>

GaugeProgress::GaugeProgress(QWidget* parent)
    : QWidget(parent)
    // Only the animation's value is used, so it animates no property of the
    // widget.
    , m_hover(new QVariantAnimation(this))
{
    // Int end points make the animation deliver whole numbers, so the radii move in whole units.
    m_hover->setStartValue(0);
    m_hover->setEndValue(10);
    m_hover->setDuration(300);
    connect(m_hover, &QVariantAnimation::valueChanged, this, &GaugeProgress::updateRadius);
    setFont(QFont(QStringLiteral("Arial"), 9));
}

QSize GaugeProgress::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeProgress::minimumSizeHint() const
{
    return QSize(20, 20);
}

void GaugeProgress::setRange(double minValue, double maxValue)
{
    if (GaugeSetter::setRange(*this, m_value, minValue, maxValue))
        update();
}

void GaugeProgress::setRange(int minValue, int maxValue)
{
    // The casts pick the double overload; without them the call would resolve to this same
    // function and recurse without end.
    setRange(double(minValue), double(maxValue));
}

void GaugeProgress::setMinValue(double minValue)
{
    // A bound equal to or above the maximum is ignored, and so is NaN, for which the comparison is
    // false.
    if (minValue < m_value.maxValue())
        setRange(minValue, m_value.maxValue());
}

void GaugeProgress::setMaxValue(double maxValue)
{
    if (m_value.minValue() < maxValue)
        setRange(m_value.minValue(), maxValue);
}

void GaugeProgress::setValue(double value)
{
    // A value that is not stored ends here, with no repaint and no signal.
    if (!m_value.store(value))
        return;
    m_value.follow();
    update();
    // Sent last, so a slot that calls getValue() already reads the new value.
    emit valueChanged(GaugeValue::truncated(m_value.value()));
}

void GaugeProgress::setValue(int value)
{
    setValue(double(value));
}

void GaugeProgress::setPrecision(int precision)
{
    if (GaugeSetter::storeIf(precision <= 3, m_precision, precision))
        update();
}

void GaugeProgress::setStartAngle(int startAngle)
{
    if (GaugeSetter::store(m_startAngle, startAngle))
        update();
}

void GaugeProgress::setEndAngle(int endAngle)
{
    if (GaugeSetter::store(m_endAngle, endAngle))
        update();
}

void GaugeProgress::setBgColor(const QColor& bgColor)
{
    if (GaugeSetter::store(m_bgColor, bgColor))
        update();
}

void GaugeProgress::setProgressColor(const QColor& progressColor)
{
    if (GaugeSetter::store(m_progressColor, progressColor))
        update();
}

void GaugeProgress::setProgressBgColor(const QColor& progressBgColor)
{
    if (GaugeSetter::store(m_progressBgColor, progressBgColor))
        update();
}

void GaugeProgress::setCircleColorStart(const QColor& circleColorStart)
{
    if (GaugeSetter::store(m_circleColorStart, circleColorStart))
        update();
}

void GaugeProgress::setCircleColorEnd(const QColor& circleColorEnd)
{
    if (GaugeSetter::store(m_circleColorEnd, circleColorEnd))
        update();
}

void GaugeProgress::setTextColor(const QColor& textColor)
{
    if (GaugeSetter::store(m_textColor, textColor))
        update();
}

void GaugeProgress::setShowPointer(bool showPointer)
{
    if (GaugeSetter::store(m_showPointer, showPointer))
        update();
}

void GaugeProgress::setShowValue(bool showValue)
{
    if (GaugeSetter::store(m_showValue, showValue))
        update();
}

void GaugeProgress::setPointerStyle(const PointerStyle& pointerStyle)
{
    if (GaugeSetter::store(m_pointerStyle, pointerStyle))
        update();
}

void GaugeProgress::setEasingCurve()
{
    // Linear through InOutBounce.
    m_hover->setEasingCurve(QEasingCurve::Type(QRandomGenerator::global()->bounded(40)));
}

void GaugeProgress::restartHover(bool hover)
{
    // Set before the start, because updateRadius reads the flag for each number the animation
    // delivers. Stopping first makes the run begin at 0 again even when the previous one has not
    // finished.
    m_hovered = hover;
    m_hover->stop();
    m_hover->start();
}

void GaugeProgress::enterEvent(QEvent*)
{
    restartHover(true);
}

void GaugeProgress::leaveEvent(QEvent*)
{
    restartHover(false);
}

void GaugeProgress::updateRadius(QVariant radius)
{
    // Both runs count from 0 to 10 and the flag gives the direction: on entering, 85 - a takes the
    // cover from 85 to 75, on leaving, 75 + a takes it back. The inner radius stays 5 below. As
    // the sector reaches out to 95, the visible ring grows from 10 to 20 units.
    const int a = radius.toInt();
    m_outerRadius = m_hovered ? 85 - a : 75 + a;
    m_innerRadius = m_hovered ? 80 - a : 70 + a;
    update();
}

void GaugeProgress::setPressedValue(QPointF point)
{
    // Uses the same range and sweep as paintEvent, so that the pressed angle and the painted angle
    // belong to one scale.
    const auto v = GaugeMapping::pressValue(size(), point.toPoint(), m_value.minValue(), m_value.maxValue(),
                                            GaugePaint::sweep(m_startAngle, m_endAngle));
    if (v)
        setValue(*v);
}

void GaugeProgress::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    setPressedValue(event->localPos());
}

void GaugeProgress::mouseMoveEvent(QMouseEvent* event)
{
    // With mouse tracking on, moves arrive without a button too; the flag keeps those from
    // changing the value.
    if (m_pressed)
        setPressedValue(event->localPos());
}

void GaugeProgress::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
}

void GaugeProgress::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    GaugePaint::squareFrame(painter, width(), height());
    const double sweep = GaugePaint::sweep(m_startAngle, m_endAngle);
    // Degrees from the start of the dial: a fraction of 0.25 on a sweep of 300 gives 75.
    const double valueAngle = m_value.fraction(m_value.value()) * sweep;

    GaugePaint::disc(painter, GaugePaint::discRect(99), m_bgColor);
    // Qt counts pie angles counter-clockwise from three o'clock, so 270 is the bottom, and
    // subtracting m_startAngle moves the start clockwise from there.
    GaugePaint::splitPie(painter, QRectF(-95, -95, 190, 190), 270 - m_startAngle, valueAngle, sweep,
                         m_progressColor, m_progressBgColor);
    // Covers the middle of the pie with the background colour, which turns the pie into a ring.
    GaugePaint::disc(painter, GaugePaint::discRect(m_outerRadius), m_bgColor);
    GaugePaint::gradientDisc(painter, GaugePaint::discRect(m_innerRadius), m_circleColorStart, m_circleColorEnd);
    // The painter rotates clockwise and the pointers are drawn downwards along +y, so the angles
    // are added here, while the pie subtracts its start angle from 270.
    if (m_showPointer)
        drawPointer(painter, m_startAngle + valueAngle);
    if (m_showValue)
        drawValue(painter);
}

void GaugeProgress::drawPointer(QPainter& painter, double rotation)
{
    // The pointer is sized from the inner circle and shrinks with it on hover: a radius of 80
    // gives a length of 65 and a hub radius of 16, a radius of 70 gives 55 and 13.
    const int length = m_innerRadius - 15;
    const int q = length / 4;
    const QPolygon indicator = GaugePaint::triangle(QPoint(-8, 0), QPoint(8, 0), QPoint(0, length));
    painter.save();
    painter.rotate(rotation);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_progressColor);
    switch (m_pointerStyle) {
    case PointerStyle_Circle:
        painter.drawEllipse(QRect(-15, m_innerRadius - 45, 30, 30));
        break;
    case PointerStyle_Indicator:
        painter.drawConvexPolygon(indicator);
        painter.drawEllipse(GaugePaint::discRect(q));
        break;
    // The braces keep pen local to this case; otherwise the later labels would jump past its
    // initialisation, which does not compile.
    case PointerStyle_IndicatorR: {
        QPen pen(m_progressColor);
        pen.setWidth(1);
        painter.setPen(pen);
        painter.drawConvexPolygon(indicator);
        pen.setCapStyle(Qt::RoundCap);
        pen.setWidth(4);
        painter.setPen(pen);
        painter.drawLine(QPoint(0, 0), QPoint(0, length));
        painter.drawEllipse(GaugePaint::discRect(q));
        break;
    }
    case PointerStyle_Triangle:
        painter.drawConvexPolygon(
            GaugePaint::triangle(QPoint(-10, m_innerRadius - 25), QPoint(10, m_innerRadius - 25),
                                 QPoint(0, m_innerRadius - 5)));
        break;
    default:
        break;
    }
    // Drops the rotation as well, or drawValue would write its text tilted.
    painter.restore();
}

void GaugeProgress::drawValue(QPainter& painter)
{
    painter.save();
    painter.setPen(m_textColor);
    QFont font;
    font.setWeight(75);
    // The text shares the centre with the pointer when that is shown, so it is set smaller then.
    font.setPixelSize(m_showPointer ? 50 : 85);
    painter.setFont(font);
    painter.drawText(QRectF(-100, -100, 200, 200), Qt::AlignCenter, GaugePaint::fixed(m_value.value(), m_precision));
    painter.restore();
}
