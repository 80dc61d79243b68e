/*
 * Runs a small knob that the user turns by pressing or dragging, and paints it with a dashed
 * scale, a pointer and an optional number. Mouse positions go through setPressedValue() into
 * setValue(), the same route that calls from code take, so both repaint and emit in the same way.
 * Painting derives dashes, pointer angle and text afresh from the stored value each time. The
 * helpers share one painter and restore its state after use, so a rotation or opacity does not
 * leak into the next layer.
 */
#include "GaugeMini.h"

#include "GaugeMapping.h"
#include "GaugePaint.h"

#include <QMouseEvent>
#include <QPainter>

GaugeMini::GaugeMini(QWidget* parent)
    : QWidget(parent)
{
    setFont(QFont(QStringLiteral("Arial"), 9));
}

QSize GaugeMini::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeMini::minimumSizeHint() const
{
    return QSize(50, 50);
}

void GaugeMini::setRange(double minValue, double maxValue)
{
    if (GaugeSetter::setRange(*this, m_value, minValue, maxValue))
        update();
}

void GaugeMini::setRange(int minValue, int maxValue)
{
    // Without the casts this would pick the int overload again and recurse without end.
    setRange(double(minValue), double(maxValue));
}

void GaugeMini::setMinValue(double minValue)
{
    // A minimum that does not lie below the current maximum is dropped without notice. When both
    // bounds move upwards, set the maximum first or use setRange().
    if (minValue < m_value.maxValue())
        setRange(minValue, m_value.maxValue());
}

void GaugeMini::setMaxValue(double maxValue)
{
    if (m_value.minValue() < maxValue)
        setRange(m_value.minValue(), maxValue);
}

void GaugeMini::setValue(double value)
{
    // A store that reports no change ends here, so dragging within the same value causes neither
    // repaint nor signal.
    if (!m_value.store(value))
        return;
    m_value.follow();
    update();
    emit valueChanged(m_value.value());
}

void GaugeMini::setValue(int value)
{
    setValue(double(value));
}

void GaugeMini::setPrecision(int precision)
{
    // A precision above 3 fails the condition that storeIf() is given.
    if (GaugeSetter::storeIf(precision <= 3, m_precision, precision))
        update();
}

void GaugeMini::setStep(int step)
{
    // A step of 0 would divide the sweep by zero: every dash angle infinite.
    // A negative step still draws no scale.
    if (GaugeSetter::storeIf(step != 0, m_step, step))
        update();
}

void GaugeMini::setStartAngle(int startAngle)
{
    if (GaugeSetter::store(m_startAngle, startAngle))
        update();
}

void GaugeMini::setEndAngle(int endAngle)
{
    if (GaugeSetter::store(m_endAngle, endAngle))
        update();
}

void GaugeMini::setBorderColor(const QColor& borderColor)
{
    if (GaugeSetter::store(m_borderColor, borderColor))
        update();
}

void GaugeMini::setBgColor(const QColor& bgColor)
{
    if (GaugeSetter::store(m_bgColor, bgColor))
        update();
}

void GaugeMini::setTextColor(const QColor& textColor)
{
    if (GaugeSetter::store(m_textColor, textColor))
        update();
}

void GaugeMini::setPercentColor(const QColor& percentColor)
{
    if (GaugeSetter::store(m_percentColor, percentColor))
        update();
}

void GaugeMini::setDoublePercent(bool doublePercent)
{
    if (GaugeSetter::store(m_doublePercent, doublePercent))
        update();
}

void GaugeMini::setShowValue(bool showValue)
{
    if (GaugeSetter::store(m_showValue, showValue))
        update();
}

void GaugeMini::setPointerStyle(const PointerStyle& pointerStyle)
{
    if (GaugeSetter::store(m_pointerStyle, pointerStyle))
        update();
}

void GaugeMini::setPressedValue(QPointF point)
{
    // The point is rounded to whole pixels, as pressAngle() works on those. The result is already
    // clamped, so dragging past the end of the scale holds the value at the bound.
    const auto v = GaugeMapping::pressValue(size(), point.toPoint(), m_value.minValue(), m_value.maxValue(),
                                            GaugePaint::sweep(m_startAngle, m_endAngle));
    // With no sweep left there is no value to choose, and the press leaves the knob as it is.
    if (v)
        setValue(*v);
}

void GaugeMini::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    // The value jumps to the press position at once, without waiting for a move.
    setPressedValue(event->localPos());
}

void GaugeMini::mouseMoveEvent(QMouseEvent* event)
{
    // With mouse tracking switched on, Qt also sends moves while no button is down; the flag keeps
    // those from turning the knob.
    if (m_pressed)
        setPressedValue(event->localPos());
}

void GaugeMini::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
}

void GaugeMini::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    GaugePaint::squareFrame(painter, width(), height());
    const double sweep = GaugePaint::sweep(m_startAngle, m_endAngle);
    const double value = m_value.value();
    // Must stay the same expression as the middle in miniLitDashes(). Both compare it with ==
    // against the value, and a different rounding could colour the pointer as centred while dashes
    // are still lit.
    const double mid = m_value.minValue() + (m_value.maxValue() - m_value.minValue()) * 0.5;
    const QColor pointerColor = m_doublePercent && value == mid ? m_borderColor : m_percentColor;

    drawScale(painter, sweep);
    painter.save();
    QPen border(m_borderColor);
    border.setWidth(5);
    painter.setPen(border);
    painter.setBrush(m_bgColor);
    // The pen of 5 straddles the radius and reaches 77.5, which leaves a gap to the dashes: they
    // begin at 86, or 83.5 with their round caps.
    painter.drawEllipse(GaugePaint::discRect(75));
    painter.restore();
    GaugePaint::disc(painter, GaugePaint::discRect(15), pointerColor);
    // Pointer and dashes are drawn along the downward axis, so the start angle counts clockwise
    // from straight down. With a start angle of 45 and a sweep of 270, half the range gives 45 +
    // 135 = 180, straight up.
    drawPointer(painter, pointerColor, m_startAngle + m_value.fraction(value) * sweep);
    if (m_showValue)
        drawValue(painter);
}

void GaugeMini::drawScale(QPainter& painter, double sweep)
{
    const QVector<bool> lit = GaugeMapping::miniLitDashes(m_value.minValue(), m_value.maxValue(), m_value.value(),
                                                          m_step, sweep, m_doublePercent);
    painter.save();
    painter.rotate(m_startAngle);
    QPen pen;
    pen.setWidth(5);
    pen.setCapStyle(Qt::RoundCap);
    // lit has one entry more than there are steps, so the first dash sits on the start of the
    // scale and the last on its end. For a negative step it is empty and the loop does not run.
    for (bool on : lit) {
        pen.setColor(on ? m_percentColor : m_textColor);
        painter.setPen(pen);
        painter.drawLine(QPoint(0, 86), QPoint(0, 96));
        // The turns add up: 10 steps over a sweep of 270 move each dash 27 degrees past the one
        // before.
        painter.rotate(sweep / m_step);
    }
    painter.restore();
}

void GaugeMini::drawPointer(QPainter& painter, const QColor& color, double rotation)
{
    painter.save();
    painter.rotate(rotation);
    QPen pen(color);
    painter.setBrush(color);
    switch (m_pointerStyle) {
    case PointerStyle_Line:
        // The round cap adds half the pen width, so the tip reaches 67, still inside the disc of
        // 75.
        painter.setPen(QPen(QBrush(color), 10, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        painter.drawLine(QPoint(0, 0), QPoint(0, 62));
        break;
    case PointerStyle_Indicator:
        // Applies to what is painted from here until restore(), so the number drawn later stays
        // opaque.
        painter.setOpacity(0.8);
        painter.setPen(pen);
        painter.drawConvexPolygon(GaugePaint::triangle(QPoint(-8, 0), QPoint(8, 0), QPoint(0, 65)));
        break;
    case PointerStyle_IndicatorR:
        painter.setOpacity(0.6);
        painter.setPen(pen);
        painter.drawConvexPolygon(GaugePaint::triangle(QPoint(-8, 0), QPoint(8, 0), QPoint(0, 62)));
        pen.setCapStyle(Qt::RoundCap);
        pen.setWidth(7);
        painter.setPen(pen);
        // The line lies over the triangle at the same opacity of 0.6, so the overlap looks denser
        // than either shape alone.
        painter.drawLine(QPoint(0, 0), QPoint(0, 62));
        break;
    case PointerStyle_Triangle:
        painter.setPen(pen);
        painter.drawConvexPolygon(GaugePaint::triangle(QPoint(-12, 40), QPoint(12, 40), QPoint(0, 65)));
        break;
    // Any other style value leaves the hub without a pointer.
    default:
        break;
    }
    painter.restore();
}

void GaugeMini::drawValue(QPainter& painter)
{
    painter.save();
    painter.setPen(Qt::white);
    QFont font;
    font.setPixelSize(30);
    painter.setFont(font);
    // The rectangle ends at y = 65, so the number stands at the bottom of the disc. It is painted
    // after the pointer and stays readable when the two meet.
    painter.drawText(QRect(-100, -100, 200, 165), Qt::AlignHCenter | Qt::AlignBottom,
                     GaugePaint::fixed(m_value.value(), m_precision));
    painter.restore();
}
