/*
 * Draws a knob and turns mouse positions into values. A press or drag goes through setPressedValue
 * to setValue(double), the one place where a value is stored, a repaint asked for and the change
 * announced, so mouse and program calls behave alike. The setters for range, ticks, angles and
 * colours store and repaint only on a change. The same start angle and sweep serve painting and
 * pressing, so the pointer ends up where the user pressed.
 */
#include "GaugeDial.h"

#include "GaugeMapping.h"
#include "GaugePaint.h"

#include <QMouseEvent>
#include <QPainter>

GaugeDial::GaugeDial(QWidget* parent)
    : QWidget(parent)
{
    setFont(QFont(QStringLiteral("Arial"), 9));
}

QSize GaugeDial::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeDial::minimumSizeHint() const
{
    return QSize(50, 50);
}

void GaugeDial::setRange(double minValue, double maxValue)
{
    if (GaugeSetter::setRange(*this, m_value, minValue, maxValue))
        update();
}

void GaugeDial::setRange(int minValue, int maxValue)
{
    // The casts pick the double overload; without them this method would call itself without end.
    setRange(double(minValue), double(maxValue));
}

// Ignored unless below the current maximum. To shift the whole range past its old end, use
// setRange.
void GaugeDial::setMinValue(double minValue)
{
    if (minValue < m_value.maxValue())
        setRange(minValue, m_value.maxValue());
}

void GaugeDial::setMaxValue(double maxValue)
{
    if (m_value.minValue() < maxValue)
        setRange(m_value.minValue(), maxValue);
}

void GaugeDial::setValue(double value)
{
    if (!m_value.store(value))
        return;
    // There is no timer here, and painting uses value(), so the pointer jumps straight to the new
    // value.
    m_value.follow();
    update();
    // The signal carries an int, so a listener that needs the fraction has to read getValue.
    emit valueChanged(GaugeValue::truncated(m_value.value()));
}

void GaugeDial::setValue(int value)
{
    setValue(double(value));
}

// More than 3 decimals are refused and the old precision stays.
void GaugeDial::setPrecision(int precision)
{
    if (GaugeSetter::storeIf(precision <= 3, m_precision, precision))
        update();
}

void GaugeDial::setScaleMajor(int scaleMajor)
{
    if (GaugeSetter::storeScaleTicks(m_scaleMajor, scaleMajor, m_scaleMinor))
        update();
}

void GaugeDial::setScaleMinor(int scaleMinor)
{
    if (GaugeSetter::storeScaleTicks(m_scaleMinor, scaleMinor, m_scaleMajor))
        update();
}

void GaugeDial::setStartAngle(int startAngle)
{
    if (GaugeSetter::store(m_startAngle, startAngle))
        update();
}

void GaugeDial::setEndAngle(int endAngle)
{
    if (GaugeSetter::store(m_endAngle, endAngle))
        update();
}

void GaugeDial::setDarkColor(const QColor& darkColor)
{
    if (GaugeSetter::store(m_darkColor, darkColor))
        update();
}

void GaugeDial::setLightColor(const QColor& lightColor)
{
    if (GaugeSetter::store(m_lightColor, lightColor))
        update();
}

void GaugeDial::setTextColor(const QColor& textColor)
{
    if (GaugeSetter::store(m_textColor, textColor))
        update();
}

void GaugeDial::setShowValue(bool showValue)
{
    if (GaugeSetter::store(m_showValue, showValue))
        update();
}

void GaugeDial::setPointerStyle(const PointerStyle& pointerStyle)
{
    if (GaugeSetter::store(m_pointerStyle, pointerStyle))
        update();
}

void GaugeDial::setPressedValue(QPointF point)
{
    // The result may be empty, and then the dial stays as it is.
    const auto v = GaugeMapping::pressValue(size(), point.toPoint(), m_value.minValue(), m_value.maxValue(),
                                            GaugePaint::sweep(m_startAngle, m_endAngle));
    if (v)
        setValue(*v);
}

void GaugeDial::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    setPressedValue(event->localPos());
}

void GaugeDial::mouseMoveEvent(QMouseEvent* event)
{
    // With mouse tracking switched on, moves arrive without a button held; the flag keeps those
    // from turning the knob.
    if (m_pressed)
        setPressedValue(event->localPos());
}

void GaugeDial::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
}

void GaugeDial::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    GaugePaint::squareFrame(painter, width(), height());
    // Computed once, so that ticks, numbers and pointer share one scale.
    const double sweep = GaugePaint::sweep(m_startAngle, m_endAngle);
    GaugePaint::ticks(painter, m_startAngle, sweep, m_scaleMajor, m_scaleMinor, m_textColor,
                      {1.5, 72, 80, 0.5, 72, 77});
    GaugePaint::scaleNumbers(painter,
                             GaugePaint::scaleLabels(m_value.minValue(), m_value.maxValue(), m_scaleMajor,
                                                     m_precision, fontMetrics()),
                             m_textColor, 90, 270 - m_startAngle, sweep);
    // Two discs with the colours swapped leave a rim 10 wide that is shaded against the face.
    GaugePaint::gradientDisc(painter, GaugePaint::discRect(70), m_darkColor, m_lightColor);
    GaugePaint::gradientDisc(painter, GaugePaint::discRect(60), m_lightColor, m_darkColor);
    // A fraction of 0 leaves the pointer at the start angle and 1 adds the whole sweep.
    drawPointer(painter, m_startAngle + m_value.fraction(m_value.value()) * sweep);
    if (m_showValue) {
        // This small disc covers the middle of the pointer, so it must follow the pointer and
        // precede the number.
        GaugePaint::gradientDisc(painter, GaugePaint::discRect(15), m_darkColor, m_lightColor);
        drawValue(painter);
    }
}

void GaugeDial::drawPointer(QPainter& painter, double rotation)
{
    // Only the circle style is drawn here; the other styles share GaugePaint's pointer.
    if (m_pointerStyle != PointerStyle_Circle) {
        GaugePaint::pointer(painter, m_pointerStyle, m_darkColor, rotation,
                            GaugePaint::PointerShape{QRect(), 0, 55, 0.6, 45, 55});
        return;
    }
    painter.save();
    painter.rotate(rotation);
    painter.setPen(Qt::NoPen);
    // The gradient is laid in the turned frame, so the shading of the grip turns with it.
    QLinearGradient gradient(0, 0, 30, 30);
    gradient.setColorAt(0, m_darkColor);
    gradient.setColorAt(1, m_lightColor);
    painter.setBrush(gradient);
    // The grip is centred 40 below the origin, and the short line from its centre outwards shows
    // the exact direction. Unturned it points straight down, where the scale's angles begin.
    painter.drawEllipse(QRect(-15, 25, 30, 30));
    painter.setPen(QPen(QBrush(m_darkColor), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter.drawLine(QPoint(0, 40), QPoint(0, 50));
    painter.restore();
}

void GaugeDial::drawValue(QPainter& painter)
{
    painter.save();
    painter.setPen(m_textColor);
    QFont font;
    font.setPixelSize(12);
    font.setWeight(75);
    painter.setFont(font);
    painter.drawText(QRectF(-100, -100, 200, 200), Qt::AlignCenter, GaugePaint::fixed(m_value.value(), m_precision));
    painter.restore();
}
