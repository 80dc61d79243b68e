/*
 * Paints a round meter and turns property changes into repaints. A setter passes its argument to a
 * helper or to m_value and calls update() only when that returns true, so a refused call costs no
 * painting. Two numbers are in play: value() is what callers set and what the signal reports,
 * while shown() is what the needle and the text are drawn from. The timer connected in the
 * constructor drives updateValue, which ticks m_value and repaints. paintEvent prepares the
 * coordinate frame first, and drawRing and drawValue depend on it.
 */
#include "GaugePanel.h"

#include "GaugePaint.h"

#include <QPainter>
#include <QTimer>

GaugePanel::GaugePanel(QWidget* parent)
    : QWidget(parent)
{
    // Connected once for the life of the widget; no setter in this class handles the timer itself,
    // they only talk to m_value.
    connect(m_value.makeTimer(this), &QTimer::timeout, this, &GaugePanel::updateValue);
}

QSize GaugePanel::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugePanel::minimumSizeHint() const
{
    return QSize(50, 50);
}

void GaugePanel::setRange(double minValue, double maxValue)
{
    if (GaugeSetter::setRange(*this, m_value, minValue, maxValue))
        update();
}

void GaugePanel::setRange(int minValue, int maxValue)
{
    setRange(double(minValue), double(maxValue));
}

void GaugePanel::setMinValue(double minValue)
{
    // The other end never moves to make room. With a range of 0 to 100, setMinValue(100) is
    // dropped, and so is NaN, because the comparison fails. To get from 0..100 to 200..300, raise
    // the maximum first or call setRange.
    if (minValue < m_value.maxValue())
        setRange(minValue, m_value.maxValue());
}

void GaugePanel::setMaxValue(double maxValue)
{
    if (m_value.minValue() < maxValue)
        setRange(m_value.minValue(), maxValue);
}

void GaugePanel::setValue(double value)
{
    // A false result ends the call before the signal, so listeners hear nothing about it.
    if (!m_value.store(value))
        return;
    // Reads the number back from m_value, so listeners get what was stored and not the raw
    // argument. A directly connected slot runs here, before follow() is called.
    emit valueChanged(GaugeValue::truncated(m_value.value()));
    if (m_value.follow())
        update();
}

void GaugePanel::setValue(int value)
{
    setValue(double(value));
}

void GaugePanel::setPrecision(int precision)
{
    // The limit test lets 3 through and fails for 4; a number above the limit is not cut down to
    // it.
    if (GaugeSetter::storeIf(precision <= 3, m_precision, precision))
        update();
}

void GaugePanel::setScalePrecision(int scalePrecision)
{
    if (GaugeSetter::storeIf(scalePrecision <= 2, m_scalePrecision, scalePrecision))
        update();
}

void GaugePanel::setScaleMajor(int scaleMajor)
{
    // The other tick count goes along as the last argument so that the pair can be judged
    // together; setScaleMinor passes the same two fields the other way round.
    if (GaugeSetter::storeScaleTicks(m_scaleMajor, scaleMajor, m_scaleMinor))
        update();
}

void GaugePanel::setScaleMinor(int scaleMinor)
{
    if (GaugeSetter::storeScaleTicks(m_scaleMinor, scaleMinor, m_scaleMajor))
        update();
}

void GaugePanel::setStartAngle(int startAngle)
{
    if (GaugeSetter::store(m_startAngle, startAngle))
        update();
}

void GaugePanel::setEndAngle(int endAngle)
{
    if (GaugeSetter::store(m_endAngle, endAngle))
        update();
}

void GaugePanel::setAnimation(bool animation)
{
    if (m_value.setAnimation(animation))
        update();
}

void GaugePanel::setAnimationStep(double animationStep)
{
    if (m_value.setAnimationStep(animationStep))
        update();
}

void GaugePanel::setRingWidth(int ringWidth)
{
    if (GaugeSetter::store(m_ringWidth, ringWidth))
        update();
}

void GaugePanel::setRingColor(const QColor& ringColor)
{
    if (GaugeSetter::store(m_ringColor, ringColor))
        update();
}

void GaugePanel::setScaleColor(const QColor& scaleColor)
{
    if (GaugeSetter::store(m_scaleColor, scaleColor))
        update();
}

void GaugePanel::setPointerColor(const QColor& pointerColor)
{
    if (GaugeSetter::store(m_pointerColor, pointerColor))
        update();
}

void GaugePanel::setBgColor(const QColor& bgColor)
{
    if (GaugeSetter::store(m_bgColor, bgColor))
        update();
}

void GaugePanel::setTextColor(const QColor& textColor)
{
    if (GaugeSetter::store(m_textColor, textColor))
        update();
}

void GaugePanel::setUnit(const QString& unit)
{
    if (GaugeSetter::store(m_unit, unit))
        update();
}

void GaugePanel::setText(const QString& text)
{
    if (GaugeSetter::store(m_text, text))
        update();
}

void GaugePanel::updateValue()
{
    // Tick before asking for the repaint: update() only queues one, and paintEvent reads shown()
    // when it runs.
    m_value.tick();
    update();
}

void GaugePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // rect() is in widget pixels, so the background comes before squareFrame changes the
    // coordinates. What follows is measured from a centre at 0,0, and later calls paint over
    // earlier ones.
    GaugePaint::background(painter, rect(), m_bgColor);
    GaugePaint::squareFrame(painter, width(), height());
    const double sweep = GaugePaint::sweep(m_startAngle, m_endAngle);
    drawRing(painter, sweep);
    GaugePaint::ticks(painter, m_startAngle, sweep, m_scaleMajor, m_scaleMinor, m_scaleColor,
                      {1.5, 72, 85, 0.5, 72, 77});
    // Qt arc angles run counter-clockwise from three o'clock, while m_startAngle runs clockwise
    // from six o'clock. Hence 270 - m_startAngle: 45 becomes 225, the lower left.
    GaugePaint::scaleNumbers(painter,
                             GaugePaint::scaleLabels(m_value.minValue(), m_value.maxValue(), m_scaleMajor,
                                                     m_scalePrecision, fontMetrics()),
                             m_scaleColor, 95, 270 - m_startAngle, sweep);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_pointerColor);
    // With a start of 45 and a sweep of 270, a fraction of 0.5 gives 45 + 135 = 180, the middle of
    // the scale.
    painter.rotate(m_startAngle + m_value.fraction(m_value.shown()) * sweep);
    painter.drawConvexPolygon(GaugePaint::kite(8, 70));
    painter.restore();
    drawValue(painter);
}

void GaugePanel::drawRing(QPainter& painter, double sweep)
{
    painter.save();
    QPen pen;
    // A flat cap ends the ring exactly at the scale's ends; QPen's default square cap would run on
    // by half the ring width.
    pen.setCapStyle(Qt::FlatCap);
    pen.setWidthF(m_ringWidth);
    pen.setColor(m_ringColor);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double start = 270 - m_startAngle;
    // The pen straddles this rectangle's edge. At width 10 the square is 120 wide, so the centre
    // line has radius 60 and the ring covers 55 to 65.
    const QRectF rect(m_ringWidth - 70, m_ringWidth - 70, 140 - 2 * m_ringWidth, 140 - 2 * m_ringWidth);
    // Positive spans go counter-clockwise, so the arc starts at the far end of the scale and runs
    // back to its beginning.
    painter.drawArc(rect, GaugePaint::sixteenths(start - sweep), GaugePaint::sixteenths(sweep));
    painter.restore();
}

void GaugePanel::drawValue(QPainter& painter)
{
    painter.save();
    painter.setPen(m_textColor);
    QFont font;
    font.setPixelSize(15);
    painter.setFont(font);
    // Both arguments go into one arg() call, so a unit that itself contains a marker such as %1 is
    // left alone.
    painter.drawText(QRectF(-100, 200.0 / 7, 200, 200.0 / 7), Qt::AlignCenter,
                     QStringLiteral("%1 %2").arg(GaugePaint::fixed(m_value.shown(), m_precision), m_unit));
    // The painter holds its own copy of the font, so the new size counts only after setFont is
    // called again.
    font.setPixelSize(12);
    painter.setFont(font);
    painter.drawText(QRectF(-100, 40, 200, 40), Qt::AlignCenter, m_text);
    painter.restore();
}
