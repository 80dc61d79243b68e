/*
 * Paints a dial whose arc, dot and number come straight from the stored value, so a new value
 * appears in full at the next paint. Setters store through a helper and call update() when it
 * reports true; setBaseColor goes further and recolours several parts at once. paintEvent works
 * out the sweep and the value's angle once and uses them for both arc and dot, which keeps the dot
 * on the end of the filled part.
 */
#include "GaugePercent.h"

#include "GaugePaint.h"

#include <QPainter>

GaugePercent::GaugePercent(QWidget* parent)
    : QWidget(parent)
{
}

QSize GaugePercent::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugePercent::minimumSizeHint() const
{
    return QSize(50, 50);
}

void GaugePercent::setRange(double minValue, double maxValue)
{
    // m_value goes in together with the widget itself, and the repaint is requested only on a true
    // result.
    if (GaugeSetter::setRange(*this, m_value, minValue, maxValue))
        update();
}

void GaugePercent::setRange(int minValue, int maxValue)
{
    setRange(double(minValue), double(maxValue));
}

void GaugePercent::setMinValue(double minValue)
{
    // Strictly below the maximum, or the call does nothing: with a maximum of 100, 99.9 goes on to
    // setRange and 100 does not.
    if (minValue < m_value.maxValue())
        setRange(minValue, m_value.maxValue());
}

void GaugePercent::setMaxValue(double maxValue)
{
    if (m_value.minValue() < maxValue)
        setRange(m_value.minValue(), maxValue);
}

void GaugePercent::setValue(double value)
{
    if (!m_value.store(value))
        return;
    // The result is ignored and the repaint is unconditional, since painting here uses value() and
    // not a separately shown number.
    m_value.follow();
    update();
    // update() has only queued the repaint, so a directly connected slot runs before the new value
    // is on screen.
    emit valueChanged(GaugeValue::truncated(m_value.value()));
}

void GaugePercent::setValue(int value)
{
    setValue(double(value));
}

void GaugePercent::setPrecision(int precision)
{
    // This one setting serves both the large number and the scale labels, so 3 is the limit for
    // each.
    if (GaugeSetter::storeIf(precision <= 3, m_precision, precision))
        update();
}

void GaugePercent::setScaleMajor(int scaleMajor)
{
    if (GaugeSetter::storeScaleTicks(m_scaleMajor, scaleMajor, m_scaleMinor))
        update();
}

void GaugePercent::setScaleMinor(int scaleMinor)
{
    if (GaugeSetter::storeScaleTicks(m_scaleMinor, scaleMinor, m_scaleMajor))
        update();
}

void GaugePercent::setStartAngle(int startAngle)
{
    if (GaugeSetter::store(m_startAngle, startAngle))
        update();
}

void GaugePercent::setEndAngle(int endAngle)
{
    if (GaugeSetter::store(m_endAngle, endAngle))
        update();
}

void GaugePercent::setArcColor(const QColor& arcColor)
{
    if (GaugeSetter::store(m_arcColor, arcColor))
        update();
}

void GaugePercent::setScaleColor(const QColor& scaleColor)
{
    if (GaugeSetter::store(m_scaleColor, scaleColor))
        update();
}

void GaugePercent::setScaleNumColor(const QColor& scaleNumColor)
{
    if (GaugeSetter::store(m_scaleNumColor, scaleNumColor))
        update();
}

void GaugePercent::setTextColor(const QColor& textColor)
{
    if (GaugeSetter::store(m_textColor, textColor))
        update();
}

void GaugePercent::setTitleColor(const QColor& titleColor)
{
    if (GaugeSetter::store(m_titleColor, titleColor))
        update();
}

void GaugePercent::setBaseColor(const QColor& baseColor)
{
    // One colour for the whole dial: ticks faint at alpha 100, numbers at
    // 200. The stored base keeps the last alpha written, 200.
    if (!GaugeSetter::store(m_baseColor, baseColor))
        return;
    // Overwrites colours set one by one earlier, so call this first and the single setters after
    // it. These three keep the alpha of the argument.
    m_arcColor = baseColor;
    m_textColor = baseColor;
    m_titleColor = baseColor;
    // m_baseColor doubles as the scratch colour: each copy has to be taken right after its own
    // setAlpha, or ticks and numbers would end up alike.
    m_baseColor.setAlpha(100);
    m_scaleColor = m_baseColor;
    m_baseColor.setAlpha(200);
    m_scaleNumColor = m_baseColor;
    update();
}

void GaugePercent::setBgColor(const QColor& bgColor)
{
    if (GaugeSetter::store(m_bgColor, bgColor))
        update();
}

void GaugePercent::setPercent(bool percent)
{
    // Changes only the large text; the scale numbers stay in the units of the range.
    if (GaugeSetter::store(m_percent, percent))
        update();
}

void GaugePercent::setTitle(const QString& title)
{
    if (GaugeSetter::store(m_title, title))
        update();
}

void GaugePercent::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    GaugePaint::background(painter, rect(), m_bgColor);
    GaugePaint::squareFrame(painter, width(), height());
    const double sweep = GaugePaint::sweep(m_startAngle, m_endAngle);
    // Degrees from the start of the scale. With a sweep of 240, a fraction of 0.25 gives 60, which
    // puts the dot at 60 + 60 = 120 degrees clockwise from six o'clock when m_startAngle is 60.
    const double valueAngle = m_value.fraction(m_value.value()) * sweep;
    drawArc(painter, sweep, valueAngle);
    painter.save();
    painter.rotate(m_startAngle + valueAngle);
    // The square runs from 87 to 99, so the dot's centre sits at 93, the radius of the arc. The
    // save and restore around it keep this rotation away from the ticks.
    GaugePaint::disc(painter, QRect(-6, 87, 12, 12), m_arcColor);
    painter.restore();
    GaugePaint::ticks(painter, m_startAngle, sweep, m_scaleMajor, m_scaleMinor, m_scaleColor,
                      {1, 85, 90, 1, 85, 90});
    GaugePaint::scaleNumbers(painter,
                             GaugePaint::scaleLabels(m_value.minValue(), m_value.maxValue(), m_scaleMajor,
                                                     m_precision, fontMetrics()),
                             m_scaleNumColor, 75, 270 - m_startAngle, sweep);
    drawTexts(painter);
}

void GaugePercent::drawArc(QPainter& painter, double sweep, double valueAngle)
{
    QPen pen(m_arcColor);
    // Centred on radius 93, a width of 5 covers 90.5 to 95.5, just outside the ticks.
    pen.setWidth(5);
    pen.setCapStyle(Qt::RoundCap);
    // Copied after width and cap are set, so the two parts of the arc differ in colour alone.
    QPen rest = pen;
    rest.setColor(m_scaleColor);
    GaugePaint::splitArc(painter, QRectF(-93, -93, 186, 186), 270 - m_startAngle, valueAngle, sweep, pen, rest);
}

void GaugePercent::drawTexts(QPainter& painter)
{
    const double v = m_value.value();
    // A fraction of 0.25 reads as 25%, whatever the range; without m_percent the value is printed
    // in its own units.
    const QString number = m_percent ? GaugePaint::fixed(m_value.fraction(v) * 100, m_precision) + QLatin1Char('%')
                                     : GaugePaint::fixed(v, m_precision);
    painter.save();
    QFont font;
    font.setPixelSize(30);
    painter.setFont(font);
    painter.setPen(m_textColor);
    // Number and title take two rows of 33 units below the centre, 0 to 33 and 33 to 66, so their
    // boxes never overlap.
    painter.drawText(QRectF(-100, 0, 200, 33), Qt::AlignCenter, number);
    font.setPixelSize(20);
    painter.setFont(font);
    painter.setPen(m_titleColor);
    painter.drawText(QRectF(-100, 33, 200, 33), Qt::AlignCenter, m_title);
    painter.restore();
}
