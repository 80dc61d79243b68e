/*
 * Checks and stores an integer range with a marked sub-range and paints the dial from those
 * numbers. An accepted setter call queues a repaint; paintEvent then draws the scale in one of two
 * styles, the labels of both ends and last the large value. Several steps divide by m_maxValue -
 * m_minValue, so the setters must keep the minimum below the maximum. Positions are degrees from
 * the start of the dial: angleOf supplies them for arc, handles and labels, while drawLine
 * compares tick counts instead.
 */
#include "GaugeRange.h"

#include "GaugePaint.h"
#include "GaugeValue.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

GaugeRange::GaugeRange(QWidget* parent)
    : QWidget(parent)
{
    setFont(QFont(QStringLiteral("Arial"), 9));
}

QSize GaugeRange::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeRange::minimumSizeHint() const
{
    return QSize(50, 50);
}

void GaugeRange::setRange(int minValue, int maxValue)
{
    // An empty or reversed range is dropped whole; an empty one would make angleOf divide by zero.
    if (minValue >= maxValue)
        return;
    m_minValue = minValue;
    m_maxValue = maxValue;
    // A new range beside the old sub-range would leave left above right and
    // the value outside: all three are held inside the new range, in order.
    m_leftValue = std::clamp(m_leftValue, minValue, maxValue);
    // Uses the left value just clamped as its lower bound, so the order of these lines matters:
    // std::clamp is undefined when its low bound exceeds its high one. A new range of 70 to 200
    // over 40, 50 and 60 moves all three to 70.
    m_rightValue = std::clamp(m_rightValue, m_leftValue, maxValue);
    m_value = std::clamp(m_value, m_leftValue, m_rightValue);
    update();
}

void GaugeRange::setMinValue(int minValue)
{
    if (minValue < m_maxValue)
        setRange(minValue, m_maxValue);
}

void GaugeRange::setMaxValue(int maxValue)
{
    if (m_minValue < maxValue)
        setRange(m_minValue, maxValue);
}

void GaugeRange::setValue(int value)
{
    // A value outside the sub-range is ignored, not clamped: with 40 to 60 marked, 70 leaves the
    // old value in place.
    if (value < m_leftValue || value > m_rightValue)
        return;
    m_value = value;
    update();
}

void GaugeRange::setLeftRightRange(int leftValue, int rightValue)
{
    // Both ends are checked as a pair; if they are not stored, neither signal nor repaint follows.
    if (!GaugeSetter::storeSubRange(m_leftValue, m_rightValue, leftValue, rightValue, m_minValue, m_maxValue))
        return;
    emit valueChanged(leftValue, rightValue);
    update();
}

void GaugeRange::setLeftValue(int leftValue)
{
    // Passes the current right end along, so one end moves under the same checks as both together.
    setLeftRightRange(leftValue, m_rightValue);
}

void GaugeRange::setRightValue(int rightValue)
{
    setLeftRightRange(m_leftValue, rightValue);
}

void GaugeRange::setScaleMajor(int scaleMajor)
{
    // drawLine divides the sweep by this count, so zero would have no meaning there.
    if (GaugeSetter::storeScaleTicks(m_scaleMajor, scaleMajor, 1))
        update();
}

void GaugeRange::setStartAngle(int startAngle)
{
    if (GaugeSetter::store(m_startAngle, startAngle))
        update();
}

void GaugeRange::setEndAngle(int endAngle)
{
    if (GaugeSetter::store(m_endAngle, endAngle))
        update();
}

void GaugeRange::setUnit(const QString& unit)
{
    if (GaugeSetter::store(m_unit, unit))
        update();
}

void GaugeRange::setUsedColor(const QColor& usedColor)
{
    if (GaugeSetter::store(m_usedColor, usedColor))
        update();
}

void GaugeRange::setFreeColor(const QColor& freeColor)
{
    if (GaugeSetter::store(m_freeColor, freeColor))
        update();
}

void GaugeRange::setTextColor(const QColor& textColor)
{
    if (GaugeSetter::store(m_textColor, textColor))
        update();
}

void GaugeRange::setRangeTextColor(const QColor& rangeTextColor)
{
    if (GaugeSetter::store(m_rangeTextColor, rangeTextColor))
        update();
}

void GaugeRange::setRangeStyle(const RangeStyle& rangeStyle)
{
    if (GaugeSetter::store(m_rangeStyle, rangeStyle))
        update();
}

double GaugeRange::angleOf(int x) const
{
    // Degrees from the start of the dial: 0 at the minimum, the full sweep at the maximum. On 0 to
    // 100 with a sweep of 300, 40 lies at 120. The factor is a double, so the division keeps its
    // fraction.
    return double(x - m_minValue) * GaugePaint::sweep(m_startAngle, m_endAngle) / (m_maxValue - m_minValue);
}

void GaugeRange::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    GaugePaint::squareFrame(painter, width(), height());
    const double sweep = GaugePaint::sweep(m_startAngle, m_endAngle);
    if (m_rangeStyle == RangeStyle_Line)
        drawLine(painter, sweep);
    else if (m_rangeStyle == RangeStyle_Circle)
        drawCircle(painter, sweep);
    drawRangeText(painter);
    drawValue(painter);
}

void GaugeRange::drawLine(QPainter& painter, double sweep)
{
    painter.save();
    painter.rotate(m_startAngle);
    QPen pen;
    pen.setCapStyle(Qt::RoundCap);
    pen.setWidthF(1.5);
    // Ticks per unit of the scale, used to express both ends as tick positions. With range 0 to
    // 100, 10 steps and a sub-range of 45 to 60, first is 4.5 and last is 6, so ticks 5 and 6 are
    // coloured.
    const double k = double(m_scaleMajor) / (m_maxValue - m_minValue);
    const double first = (m_leftValue - m_minValue) * k;
    const double last = (m_rightValue - m_minValue) * k;
    // The count names the gaps, so one tick more is drawn to close the scale at its end.
    for (int i = 0; i <= m_scaleMajor; ++i) {
        pen.setColor(first <= i && i <= last ? m_usedColor : m_freeColor);
        painter.setPen(pen);
        painter.drawLine(QPoint(0, 89), QPoint(0, 99));
        // The rotation adds up from tick to tick; the restore below takes it all back.
        painter.rotate(sweep / m_scaleMajor);
    }
    painter.restore();
}

void GaugeRange::drawCircle(QPainter& painter, double sweep)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    QPen pen;
    pen.setWidthF(5);
    // Flat ends stop exactly at the computed angles, where round ones would reach past them.
    pen.setCapStyle(Qt::FlatCap);
    const QRectF rect(-93, -93, 185, 185);
    const double start = 270 - m_startAngle;
    const double left = angleOf(m_leftValue);
    const double right = angleOf(m_rightValue);
    pen.setColor(m_freeColor);
    painter.setPen(pen);
    // Positive spans run counter-clockwise in Qt, while the dial runs clockwise, so an arc is
    // drawn from its far end back. Qt takes these angles in sixteenths of a degree.
    painter.drawArc(rect, GaugePaint::sixteenths(start - sweep), GaugePaint::sixteenths(sweep));
    pen.setColor(m_usedColor);
    painter.setPen(pen);
    // Painted over the free arc. With a start of 240, left at 120 and right at 180, it begins at
    // 60 degrees and spans 60, ending at 120.
    painter.drawArc(rect, GaugePaint::sixteenths(start - right), GaugePaint::sixteenths(right - left));
    painter.restore();

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_usedColor);
    painter.rotate(m_startAngle);
    // A handle on the first half sits one pixel further out.
    const int half = (m_maxValue - m_minValue) / 2;
    painter.rotate(left);
    painter.drawEllipse(QRect(-6, 86 + (m_leftValue < half ? 1 : 0), 12, 12));
    // Turns back to the start of the dial, because right is measured from there and not from the
    // left handle.
    painter.rotate(-left);
    painter.rotate(right);
    painter.drawEllipse(QRect(-6, 86 + (m_rightValue < half ? 1 : 0), 12, 12));
    painter.restore();
}

void GaugeRange::drawRangeText(QPainter& painter)
{
    painter.save();
    painter.setPen(m_rangeTextColor);
    QFont font;
    font.setPixelSize(13);
    painter.setFont(font);
    const QFontMetrics metrics = fontMetrics();
    for (int x : {m_leftValue, m_rightValue}) {
        const QString text = QStringLiteral("%1%2").arg(x).arg(m_unit);
        // The label's direction in radians, counter-clockwise from three o'clock. A start angle of
        // 30 and a value at 120 degrees give 240 - 120 = 120 degrees, which is the upper left.
        const double a = (270 - m_startAngle) * M_PI / 180 - angleOf(x) * M_PI / 180;
        const int w = metrics.horizontalAdvance(text);
        const int h = metrics.height();
        // The sine is subtracted because y grows downwards. Half the width centres the text on the
        // point, and a quarter of the height lowers the baseline.
        painter.drawText(QPoint(int(75 * std::cos(a) - w * 0.5), int(h * 0.25 - 75 * std::sin(a))), text);
    }
    painter.restore();
}

void GaugeRange::drawValue(QPainter& painter)
{
    painter.save();
    painter.setPen(m_textColor);
    const QString text = QStringLiteral("%1%2").arg(m_value).arg(m_unit);
    // Longer text gets a smaller font: a width of 20 gives 64 pixels. From a width of 99 on the
    // result is zero or less, which setPixelSize does not accept, so the default size stays.
    const int size = int((100 - fontMetrics().horizontalAdvance(text)) * 0.8);
    QFont font;
    if (size > 0)
        font.setPixelSize(size);
    painter.setFont(font);
    painter.drawText(QRect(-100, -100, 200, 200), Qt::AlignCenter, text);
    painter.restore();
}
