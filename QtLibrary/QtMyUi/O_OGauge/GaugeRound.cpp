/*
 * Fills a dial of 100 ticks step by step up to the value's share of the range. An accepted value
 * or range ends in replay, which resets the shown share, computes the target and starts the timer;
 * each timeout then moves the shown share on by one and repaints until the target is reached.
 * drawDial and drawTexts both read that share, so ticks and number climb together. m_value itself
 * holds the new value at once, so getValue() runs ahead of the picture.
 */
#include "GaugeRound.h"

#include "GaugePaint.h"
#include "GaugeValue.h"

#include <QConicalGradient>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

GaugeRound::GaugeRound(QWidget* parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    // The timer is set up but not started here; it first runs when a value or range is set.
    m_timer->setInterval(GaugeValue::tickInterval);
    connect(m_timer, &QTimer::timeout, this, &GaugeRound::updateValue);
    setFont(QFont(QStringLiteral("Arial"), 9));
}

GaugeRound::~GaugeRound()
{
    m_timer->stop();
}

QSize GaugeRound::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeRound::minimumSizeHint() const
{
    return QSize(30, 30);
}

void GaugeRound::setRange(double minValue, double maxValue)
{
    // Bounds that are no numbers, or whose span is none, would leave every
    // share undefined.
    if (!GaugeValue::acceptsBounds(minValue, maxValue))
        return;
    // Halts a running fill before the bounds change, so that it starts over against the new range.
    m_timer->stop();
    m_shownPercent = 0;
    m_minValue = minValue;
    m_maxValue = maxValue;
    // The bounds must be in place by now, since store clamps against them. A value left outside
    // moves to the nearer bound and is signalled; one still inside keeps its number, but its share
    // has changed, so the fill is replayed without a signal.
    if (minValue > m_value)
        store(minValue);
    else if (m_value > maxValue)
        store(maxValue);
    else
        replay();
}

void GaugeRound::setRange(int minValue, int maxValue)
{
    // The casts select the double overload; without them this function would call itself.
    setRange(double(minValue), double(maxValue));
}

void GaugeRound::setMinValue(double minValue)
{
    if (minValue < m_maxValue)
        setRange(minValue, m_maxValue);
}

void GaugeRound::setMaxValue(double maxValue)
{
    if (m_minValue < maxValue)
        setRange(m_minValue, maxValue);
}

void GaugeRound::setValue(double value)
{
    // NaN would pass through the clamp, and as no comparison with it is true, updateValue would
    // never reach its target and the timer would run on.
    if (value == m_value || std::isnan(value))
        return;
    store(value);
}

void GaugeRound::setValue(int value)
{
    setValue(double(value));
}

void GaugeRound::store(double value)
{
    // Values beyond the range are held at its edge: 150 on 0 to 100 becomes 100.
    m_value = std::clamp(value, m_minValue, m_maxValue);
    emit valueChanged(GaugeValue::truncated(m_value));
    // Runs after the signal and reads m_value anew, so a slot that sets yet another value still
    // leaves the right target.
    replay();
}

// Every change replays the fill from the start of the dial.
void GaugeRound::replay()
{
    m_shownPercent = 0;
    // The share in percent, which is also the number of ticks: 30 on a range of 20 to 70 gives 10
    // * 100 / 50 = 20. The range must not be empty.
    m_targetPercent = (m_value - m_minValue) * 100 / (m_maxValue - m_minValue);
    // Starting a timer that is already running restarts its interval, so quick changes do not pile
    // up timeouts.
    m_timer->start();
}

void GaugeRound::setPrecision(int precision)
{
    if (GaugeSetter::storeIf(precision <= 3, m_precision, precision))
        update();
}

void GaugeRound::setAngle(double angle)
{
    if (GaugeSetter::store(m_angle, angle))
        update();
}

void GaugeRound::setUnit(const QString& unit)
{
    if (GaugeSetter::store(m_unit, unit))
        update();
}

void GaugeRound::setUsedColor(const QColor& usedColor)
{
    if (GaugeSetter::store(m_usedColor, usedColor))
        update();
}

void GaugeRound::setFreeColor(const QColor& freeColor)
{
    if (GaugeSetter::store(m_freeColor, freeColor))
        update();
}

void GaugeRound::setRangeTextColor(const QColor& rangeTextColor)
{
    if (GaugeSetter::store(m_rangeTextColor, rangeTextColor))
        update();
}

void GaugeRound::setValueTextColor(const QColor& valueTextColor)
{
    if (GaugeSetter::store(m_valueTextColor, valueTextColor))
        update();
}

void GaugeRound::setValueBgColor(const QColor& valueBgColor)
{
    if (GaugeSetter::store(m_valueBgColor, valueBgColor))
        update();
}

void GaugeRound::setOutBgColor(const QColor& outBgColor)
{
    if (GaugeSetter::store(m_outBgColor, outBgColor))
        update();
}

void GaugeRound::setCenterBgColorStart(const QColor& centerBgColorStart)
{
    if (GaugeSetter::store(m_centerBgColorStart, centerBgColorStart))
        update();
}

void GaugeRound::setCenterBgColorEnd(const QColor& centerBgColorEnd)
{
    if (GaugeSetter::store(m_centerBgColorEnd, centerBgColorEnd))
        update();
}

void GaugeRound::updateValue()
{
    // Whole steps may pass a fractional target: for 33.3 the share stops at 34. The timer stops on
    // the timeout after the last step.
    if (m_shownPercent >= m_targetPercent)
        m_timer->stop();
    else
        m_shownPercent += 1;
    update();
}

void GaugeRound::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    GaugePaint::squareFrame(painter, width(), height());
    drawDial(painter);
    drawFaces(painter);
    drawTexts(painter);
}

void GaugeRound::drawDial(QPainter& painter)
{
    painter.save();
    painter.rotate(m_angle);
    QPen pen(m_usedColor);
    pen.setWidthF(2.5);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The gap is left on both sides of the bottom: an angle of 40 leaves 280 degrees, or 2.8 per
    // tick.
    const double step = (360 - 2 * m_angle) / 100;
    int n = 0;
    for (; n < m_shownPercent; ++n) {
        painter.drawLine(QPoint(0, 95), QPoint(0, 79));
        painter.rotate(step);
    }
    pen.setColor(m_freeColor);
    painter.setPen(pen);
    // Goes on with the same counter and rotation, so the free ticks follow the filled ones and the
    // total stays 100.
    for (; n < 100; ++n) {
        painter.drawLine(QPoint(0, 95), QPoint(0, 79));
        painter.rotate(step);
    }
    painter.restore();
}

void GaugeRound::drawFaces(QPainter& painter)
{
    // The three discs shrink from 70 to 50 to 30 and must be painted in this order, or a larger
    // one would hide the smaller.
    GaugePaint::disc(painter, GaugePaint::discRect(70), m_outBgColor);
    painter.save();
    painter.setPen(Qt::NoPen);
    QConicalGradient gradient(50, 50, 90);
    gradient.setColorAt(0, m_centerBgColorStart);
    gradient.setColorAt(1, m_centerBgColorEnd);
    painter.setBrush(gradient);
    painter.drawEllipse(GaugePaint::discRect(50));
    painter.restore();
    GaugePaint::disc(painter, GaugePaint::discRect(30), m_valueBgColor);
}

void GaugeRound::drawTexts(QPainter& painter)
{
    painter.save();
    // The value that belongs to the shown share, so the number counts up with the ticks. The
    // minimum cuts off the overshoot of the last step: for 33.3 on 0 to 100 the share ends at 34,
    // but the text at 33.3.
    const double shown = std::min(m_value, m_minValue + (m_maxValue - m_minValue) / 100 * m_shownPercent);
    QFont font;
    font.setPixelSize(30);
    painter.setFont(font);
    painter.setPen(m_valueTextColor);
    painter.drawText(QRect(-100, -100, 200, 200), Qt::AlignCenter,
                     QStringLiteral("%1%2").arg(GaugePaint::fixed(shown, m_precision), m_unit));
    font.setPixelSize(15);
    painter.setFont(font);
    painter.setPen(m_rangeTextColor);
    // Taken after the smaller font is set, so the widths fit the range texts and not the centre
    // value.
    const QFontMetrics metrics = painter.fontMetrics();
    // The bounds use the default number format; m_precision applies to the centre value alone.
    const QString minText = QStringLiteral("%1%2").arg(m_minValue).arg(m_unit);
    const QString maxText = QStringLiteral("%1%2").arg(m_maxValue).arg(m_unit);
    // Half the text width is taken off, so the two texts are centred at -42 and 42 whatever their
    // length.
    painter.drawText(QPoint(int(-50 - metrics.horizontalAdvance(minText) * 0.5 + 8), 80), minText);
    painter.drawText(QPoint(int(50 - metrics.horizontalAdvance(maxText) * 0.5 - 8), 80), maxText);
    painter.restore();
}
