/*
 * Keeps two range and value pairs and paints them as facing scales. The setters written out here
 * store a change through GaugeValue or GaugeSetter and ask for a repaint when the store reports
 * success; the range setters may also move the value. For painting, leftSide() and rightSide()
 * bundle what one scale needs, and the same two drawing methods serve both edges, mirrored by a
 * side of -1 or +1.
 */
#include "RulerDouble.h"

#include "RulerSlots.h"

#include <QPainter>

RulerDouble::RulerDouble(QWidget* parent)
    : QWidget(parent)
{
    setFont(QFont(QStringLiteral("Arial"), 9));
}

QSize RulerDouble::sizeHint() const
{
    return QSize(120, 300);
}

QSize RulerDouble::minimumSizeHint() const
{
    return QSize(50, 100);
}

// In the single style this hands back the left bundle, so the right range, steps and value stay
// stored but unseen until the double style is chosen.
RulerDouble::Side RulerDouble::rightSide() const
{
    if (m_scaleStyle == ScaleStyle_Double)
        return {m_right, m_longStepRight, m_shortStepRight};
    return leftSide();
}

void RulerDouble::setRange(double minValue, double maxValue)
{
    if (!m_left.setBounds(minValue, maxValue))
        return;
    // Asked after setBounds, so that the answer rests on the new bounds. If there is a value to
    // move to, it takes the same path as a caller's setValue.
    if (const auto move = m_left.rangeMove())
        setValue(*move);
    // Needed even when no value moved, because the scale's numbers have changed. When setValue has
    // already asked for a repaint, Qt merges the pending requests into one paint event.
    update();
}

void RulerDouble::setRange(int minValue, int maxValue)
{
    setRange(double(minValue), double(maxValue));
}

void RulerDouble::setRangeRight(double minValueRight, double maxValueRight)
{
    if (!m_right.setBounds(minValueRight, maxValueRight))
        return;
    if (const auto move = m_right.rangeMove())
        setValueRight(*move);
    update();
}

void RulerDouble::setRangeRight(int minValueRight, int maxValueRight)
{
    setRangeRight(double(minValueRight), double(maxValueRight));
}

// A minimum that is not below the current maximum is ignored, so the order of calls matters.
// Starting from 0 to 100, setMinValue(200) does nothing, and a following setMaxValue(300) asks for
// 0 to 300. Use setRange to move both bounds at once.
void RulerDouble::setMinValue(double minValue)
{
    if (minValue < m_left.maxValue())
        setRange(minValue, m_left.maxValue());
}

void RulerDouble::setMaxValue(double maxValue)
{
    if (m_left.minValue() < maxValue)
        setRange(m_left.minValue(), maxValue);
}

void RulerDouble::setMinValueRight(double minValueRight)
{
    if (minValueRight < m_right.maxValue())
        setRangeRight(minValueRight, m_right.maxValue());
}

// The strict comparison also drops a maximum equal to the current minimum, and a NaN, since
// comparing with NaN is false.
void RulerDouble::setMaxValueRight(double maxValueRight)
{
    if (m_right.minValue() < maxValueRight)
        setRangeRight(m_right.minValue(), maxValueRight);
}

void RulerDouble::setValue(double value)
{
    if (m_left.store(value))
        update();
}

void RulerDouble::setValue(int value)
{
    setValue(double(value));
}

void RulerDouble::setValueRight(double valueRight)
{
    if (m_right.store(valueRight))
        update();
}

void RulerDouble::setValueRight(int valueRight)
{
    setValueRight(double(valueRight));
}

// The new step is checked against the short step held at this moment. When both steps change, the
// order of the two calls can therefore decide whether they are accepted.
void RulerDouble::setLongStep(int longStep)
{
    if (GaugeSetter::storeIf(RulerTicks::acceptsLongStep(longStep, m_shortStep), m_longStep, longStep))
        update();
}

void RulerDouble::setShortStep(int shortStep)
{
    if (GaugeSetter::storeIf(RulerTicks::acceptsShortStep(shortStep, m_longStep), m_shortStep, shortStep))
        update();
}

// Checked against the right side's own short step; the left steps play no part, even while the
// single style shows them on both scales.
void RulerDouble::setLongStepRight(int longStepRight)
{
    if (GaugeSetter::storeIf(RulerTicks::acceptsLongStep(longStepRight, m_shortStepRight), m_longStepRight,
                             longStepRight))
        update();
}

void RulerDouble::setShortStepRight(int shortStepRight)
{
    if (GaugeSetter::storeIf(RulerTicks::acceptsShortStep(shortStepRight, m_longStepRight), m_shortStepRight,
                             shortStepRight))
        update();
}

RULER_SETTER(RulerDouble, double, AlarmValue, m_alarmValue)
RULER_SETTER(RulerDouble, double, AlarmValueRight, m_alarmValueRight)
RULER_SETTER(RulerDouble, const QColor&, BgColor, m_bgColor)
RULER_SETTER(RulerDouble, const QColor&, ScaleColor, m_scaleColor)
RULER_SETTER(RulerDouble, const QColor&, TextColor, m_textColor)
RULER_SETTER(RulerDouble, const QColor&, AlarmScaleColor, m_alarmScaleColor)
RULER_SETTER(RulerDouble, int, Space, m_space)
RULER_SETTER(RulerDouble, const ScaleStyle&, ScaleStyle, m_scaleStyle)

void RulerDouble::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_bgColor);
    painter.drawRect(0, 0, width(), height());
    painter.restore();
    drawScale(painter, leftSide(), -1);
    drawScale(painter, rightSide(), 1);
    // Pointers come after both scales because in the double style they reach into the numbers: a
    // left pointer spans s + 10 to s + 20, and the numbers start at s + 17.
    drawPointer(painter, leftSide(), -1);
    drawPointer(painter, rightSide(), 1);
}

// Draws the line and ticks while walking the scale, then the numbers in a second pass. In the
// single style both calls put the same numbers in the same centred rectangles, because rightSide()
// returns the left values.
void RulerDouble::drawScale(QPainter& painter, const Side& values, int side)
{
    const int s = m_space;
    const int w = width();
    const int h = height();
    // The scale line and the direction its ticks grow in, towards the middle.
    const int x0 = side < 0 ? s : w - s;
    // On the left this is +1, so a long tick runs from x 20 to x 30 at the default margin; on the
    // right of a widget 120 wide it is -1, and the tick runs from 100 to 90.
    const int inwards = -side;
    const QFontMetrics metrics = fontMetrics();
    struct Number {
        QString text;
        double y;
    };
    // Collected during the walk and painted later, so that the tick pen and the text pen are each
    // set once instead of being swapped at every long tick.
    QVector<Number> numbers;

    painter.save();
    painter.setPen(QPen(m_scaleColor, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(x0, s), QPointF(x0, h - s));
    RulerTicks::walk({values.value.maxValue(), values.value.minValue(), values.shortStep, double(s), double(h - 2 * s)},
                     [&](qint64 i, double y) {
                         const RulerTicks::Kind kind = RulerTicks::kindOf(i, values.longStep);
                         const int length = kind == RulerTicks::Long ? 10 : kind == RulerTicks::Middle ? 7 : 4;
                         painter.drawLine(QPointF(x0 + inwards * length, y), QPointF(x0, y));
                         if (kind == RulerTicks::Long)
                             numbers.append({QString::number(i), y});
                     });
    painter.restore();

    painter.save();
    painter.setPen(m_textColor);
    for (const Number& number : numbers) {
        if (m_scaleStyle == ScaleStyle_Single) {
            // At the default margin of 20 the top is y - 20 + 10, so a tick at y 150 gets a
            // rectangle from 140 to 160 and its number is centred on the tick.
            painter.drawText(QRect(s, RulerTicks::pixel(number.y - s + s / 2), w - 2 * s, 20), Qt::AlignCenter,
                             number.text);
        } else if (m_scaleStyle == ScaleStyle_Double) {
            // Left numbers start 17 pixels inside their line, 7 beyond the long ticks. Right
            // numbers must end 17 pixels inside theirs, so the text width is taken off too: with a
            // width of 120, a margin of 20 and a text 18 wide, x is 65 and the text ends at 83.
            const double x = side < 0 ? s + 17 : w - s - 17 - metrics.horizontalAdvance(number.text);
            painter.drawText(QPointF(x, number.y + 4), number.text);
        }
    }
    painter.restore();
}

void RulerDouble::drawPointer(QPainter& painter, const Side& values, int side)
{
    painter.save();
    painter.setPen(m_alarmScaleColor);
    painter.setBrush(m_alarmScaleColor);
    const int s = m_space;
    const int x0 = side < 0 ? s : width() - s;
    // Pixels per scale unit, over the same margin and span as drawScale, so that the pointer meets
    // its tick. The range must not be empty, as it is the divisor. At a height of 300 and a range
    // of 0 to 100 this is 2.6, and a value of 25 lands at y 280 - 65 = 215.
    const double k = (height() - 2 * s) / (values.value.maxValue() - values.value.minValue());
    const double y = (height() - s) - k * (values.value.value() - values.value.minValue());
    // The tip comes first, 10 pixels inside the scale line where the long ticks end. The base lies
    // 10 pixels further in and is 10 pixels high, so the triangle points outwards to its scale.
    const QPoint points[3] = {QPoint(x0 - side * 10, RulerTicks::pixel(y)),
                              QPoint(x0 - side * 20, RulerTicks::pixel(y - 5)),
                              QPoint(x0 - side * 20, RulerTicks::pixel(y + 5))};
    painter.drawPolygon(points, 3, Qt::OddEvenFill);
    painter.restore();
}
