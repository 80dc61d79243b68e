/*
 * Keeps a value in a range and paints it as a ring around a button, together with the press state
 * of that button. Setters change the stored state and call update(); the drawing itself happens
 * later in paintEvent(), which works from the fields alone. The mouse handlers record where and
 * whether a press is on, and paintEvent() decides from that whether it hit the button. Layers are
 * painted from the back to the front, so their order is part of the picture.
 */
#include "GaugeLpm.h"

#include "GaugePaint.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// Two circles of each layer: radius and the gradient's top and bottom.
void lpmCircle(QPainter& painter, int radius, const QColor& top, const QColor& bottom)
{
    GaugePaint::gradientDisc(painter, GaugePaint::discRect(radius), top, bottom);
}

// Decimals by magnitude, so the value keeps about three digits.
QString lpmValueText(double v)
{
    // 3.14159 gets two decimals, 31.4 one and 314 none. A negative value fails both tests and is
    // written without decimals, whatever its size.
    if (v >= 0 && v < 10)
        return GaugePaint::fixed(v, 2);
    if (v >= 10 && v < 100)
        return GaugePaint::fixed(v, 1);
    return GaugePaint::fixed(v, 0);
}
}

GaugeLpm::GaugeLpm(QWidget* parent)
    : QWidget(parent)
{
    setFont(QFont(QStringLiteral("Arial"), 8));
}

QSize GaugeLpm::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeLpm::minimumSizeHint() const
{
    return QSize(50, 50);
}

double GaugeLpm::twoPtDistance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

void GaugeLpm::setRange(double minValue, double maxValue)
{
    if (GaugeSetter::setRange(*this, m_value, minValue, maxValue))
        update();
}

void GaugeLpm::setRange(int minValue, int maxValue)
{
    // The casts select the double overload; with plain ints this method would call itself without
    // end.
    setRange(double(minValue), double(maxValue));
}

void GaugeLpm::setMinValue(double minValue)
{
    // A minimum at or above the current maximum is ignored. To move 0..100 up to 200..300 with the
    // single setters, set the maximum first, or call setRange().
    if (minValue < m_value.maxValue())
        setRange(minValue, m_value.maxValue());
}

void GaugeLpm::setMaxValue(double maxValue)
{
    // The mirror case: to move 0..100 down to -50..-10, the minimum has to be set first.
    if (m_value.minValue() < maxValue)
        setRange(m_value.minValue(), maxValue);
}

void GaugeLpm::setValue(double value)
{
    if (!m_value.store(value))
        return;
    m_value.follow();
    update();
    // Emitted last, so a slot that calls getValue() sees the new state. The signal carries an int;
    // a slot that needs the decimals must read getValue().
    emit valueChanged(GaugeValue::truncated(m_value.value()));
}

void GaugeLpm::setValue(int value)
{
    setValue(double(value));
}

void GaugeLpm::setTitle(const QString& title)
{
    if (GaugeSetter::store(m_title, title))
        update();
}

void GaugeLpm::setUnit(const QString& unit)
{
    if (GaugeSetter::store(m_unit, unit))
        update();
}

void GaugeLpm::setBgColor(const QColor& bgColor)
{
    if (GaugeSetter::store(m_bgColor, bgColor))
        update();
}

void GaugeLpm::setPercentColor(const QColor& percentColor)
{
    if (GaugeSetter::store(m_percentColor, percentColor))
        update();
}

void GaugeLpm::setTextColor(const QColor& textColor)
{
    if (GaugeSetter::store(m_textColor, textColor))
        update();
}

void GaugeLpm::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    m_lastPress = event->localPos().toPoint();
    // update() merely schedules a repaint, so slots connected directly to clicked() run before the
    // pressed look appears.
    update();
    emit clicked();
}

void GaugeLpm::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
    update();
}

void GaugeLpm::paintEvent(QPaintEvent*)
{
    // The button's radius of 75 in the logical square, in widget pixels.
    const int side = std::min(width(), height());
    // On a 200 by 200 widget this is a radius of 75 around (99, 99). The 4.0 matters: an integer 4
    // / 3 would be 1 and give a radius of 100.
    m_inside = twoPtDistance(m_lastPress, QPointF((width() - 1) / 2, (height() - 1) / 2)) <= side / (4.0 / 3) * 0.5;
    const bool pressed = m_pressed && m_inside;

    QPainter painter(this);
    // rect() is in widget pixels, so the fill must come before squareFrame() sets up the logical
    // square centred on 0.
    painter.fillRect(rect(), m_bgColor);
    GaugePaint::squareFrame(painter, width(), height());
    lpmCircle(painter, 99, QColor(120, 120, 120), QColor(30, 30, 30));
    lpmCircle(painter, 90, QColor(20, 20, 20), QColor(120, 120, 120));
    lpmCircle(painter, 89, QColor(40, 40, 40), QColor(40, 40, 40));

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_percentColor);
    // drawPie() counts counter-clockwise from three o'clock. A quarter of the range gives a share
    // of 90, so the pie starts at 0 and spans 90 up to the top, which reads as a clockwise fill
    // from the top.
    const double share = m_value.fraction(m_value.value()) * 360;
    painter.drawPie(GaugePaint::discRect(89), GaugePaint::sixteenths(90 - share), GaugePaint::sixteenths(share));
    painter.restore();

    // The pie is a full wedge from the centre. The button discs painted over it leave the band
    // between radius 75 and 89 visible as the ring.
    if (pressed) {
        lpmCircle(painter, 75, QColor(90, 90, 90), QColor(30, 30, 30));
        lpmCircle(painter, 74, QColor(50, 50, 50), QColor(50, 50, 50));
    } else {
        lpmCircle(painter, 75, QColor(250, 250, 250), QColor(250, 250, 250));
        lpmCircle(painter, 74, QColor(230, 230, 230), QColor(200, 200, 200));
    }
    lpmCircle(painter, 65, QColor(25, 25, 25), QColor(30, 30, 30));
    lpmCircle(painter, 64, QColor(50, 50, 50), QColor(50, 50, 50));
    drawMarks(painter, m_pressed);
    drawTexts(painter);
}

void GaugeLpm::drawMarks(QPainter& painter, bool pressed)
{
    // Marks and arrowheads at the upper left and upper right.
    painter.save();
    painter.setPen(QPen(m_textColor, 1));
    // The shapes point straight down and are turned clockwise: 135 degrees brings them to the
    // upper left, and the next 110 add up to 245, the upper right. The marks run from 76 to 88,
    // inside the ring.
    painter.rotate(135);
    painter.drawLine(QPoint(0, 76), QPoint(0, 88));
    painter.rotate(110);
    painter.drawLine(QPoint(0, 76), QPoint(0, 88));
    painter.restore();

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(pressed ? m_textColor : QColor(30, 30, 30));
    // Lies between radius 66 and 74, on the button's rim outside the inner disc of 65.
    const QPolygon arrow = GaugePaint::triangle(QPoint(-4, 66), QPoint(4, 66), QPoint(0, 74));
    painter.rotate(135);
    painter.drawConvexPolygon(arrow);
    painter.rotate(110);
    painter.drawConvexPolygon(arrow);
    painter.restore();
}

void GaugeLpm::drawTexts(QPainter& painter)
{
    painter.save();
    painter.setPen(m_textColor);
    QFont font;
    font.setPixelSize(50);
    painter.setFont(font);
    painter.drawText(QRect(-100, -100, 200, 200), Qt::AlignCenter, lpmValueText(m_value.value()));
    font.setPixelSize(12);
    painter.setFont(font);
    // Both rectangles place text by their middle: the title is centred at y = -32.5, above the
    // number, and the unit ends at x = 50 around y = 30, below it on the right.
    painter.drawText(QRect(-100, -100, 200, 135), Qt::AlignCenter, m_title);
    painter.drawText(QRect(0, 0, 50, 60), Qt::AlignRight | Qt::AlignVCenter, m_unit);
    painter.restore();
}
