/*
 * Holds the value, range and look of a round needle gauge and paints it. Public setters pass their
 * argument through the shared rules of GaugeValue or GaugeSetter and request a repaint only when
 * the rule reports a change. An accepted value is stored as the target, announced, and then either
 * shown at once or left to the timer, whose timeouts lead to updateValue() and so to paintEvent().
 * Painting reads the shown value, never the target, so needle and text move together.
 */
#include "GaugeWatch.h"

#include "GaugePaint.h"

#include <QPainter>
#include <QRadialGradient>
#include <QTimer>

GaugeWatch::GaugeWatch(QWidget* parent)
    : QWidget(parent)
{
    // The timer is created idle; follow() starts it once a new target arrives with animation on.
    connect(m_value.makeTimer(this), &QTimer::timeout, this, &GaugeWatch::updateValue);
    // This font serves the scale numbers, whose labels are measured with fontMetrics() in
    // paintEvent(); title and value set their own.
    setFont(QFont(QStringLiteral("Arial"), 8));
}

QSize GaugeWatch::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeWatch::minimumSizeHint() const
{
    return QSize(50, 50);
}

void GaugeWatch::setRange(double minValue, double maxValue)
{
    // The new bounds are stored before the target is moved. With a target of 80, setRange(0, 50)
    // stores the bounds and then calls setValue(50), so listeners receive valueChanged(50).
    if (GaugeSetter::setRange(*this, m_value, minValue, maxValue))
        update();
}

void GaugeWatch::setRange(int minValue, int maxValue)
{
    setRange(double(minValue), double(maxValue));
}

void GaugeWatch::setMinValue(double minValue)
{
    // A minimum at or above the current maximum is ignored. Going from 0..100 to 200..300
    // therefore needs setMaxValue(300) first, or one call of setRange.
    if (minValue < m_value.maxValue())
        setRange(minValue, m_value.maxValue());
}

void GaugeWatch::setMaxValue(double maxValue)
{
    if (m_value.minValue() < maxValue)
        setRange(m_value.minValue(), maxValue);
}

void GaugeWatch::setValue(double value)
{
    // An unchanged target or a NaN ends here, without signal or repaint.
    if (!m_value.store(value))
        return;
    // Announced once per accepted target, before the shown value moves; 99.7 is sent as 99.
    emit valueChanged(GaugeValue::truncated(m_value.value()));
    // False means the timer is running, and its ticks do the repainting.
    if (m_value.follow())
        update();
}

void GaugeWatch::setValue(int value)
{
    setValue(double(value));
}

void GaugeWatch::setPrecision(int precision)
{
    if (GaugeSetter::storeIf(precision <= 3, m_precision, precision))
        update();
}

void GaugeWatch::setUnit(const QString& unit)
{
    if (GaugeSetter::store(m_unit, unit))
        update();
}

void GaugeWatch::setTitle(const QString& title)
{
    if (GaugeSetter::store(m_title, title))
        update();
}

void GaugeWatch::setScaleMajor(int scaleMajor)
{
    // The limit applies to major times minor: with 10 minor ticks, 62 is accepted (620) and 63
    // refused (630 exceeds 628).
    if (GaugeSetter::storeScaleTicks(m_scaleMajor, scaleMajor, m_scaleMinor))
        update();
}

void GaugeWatch::setScaleMinor(int scaleMinor)
{
    // The order of the two setters can matter: going from 10 x 10 to 100 x 5 needs the minor count
    // first, since 100 x 10 would be refused.
    if (GaugeSetter::storeScaleTicks(m_scaleMinor, scaleMinor, m_scaleMajor))
        update();
}

void GaugeWatch::setStartAngle(int startAngle)
{
    if (GaugeSetter::store(m_startAngle, startAngle))
        update();
}

void GaugeWatch::setEndAngle(int endAngle)
{
    if (GaugeSetter::store(m_endAngle, endAngle))
        update();
}

void GaugeWatch::setAnimation(bool animation)
{
    if (m_value.setAnimation(animation))
        update();
}

void GaugeWatch::setAnimationStep(double animationStep)
{
    if (m_value.setAnimationStep(animationStep))
        update();
}

void GaugeWatch::setCrownColorStart(const QColor& crownColorStart)
{
    if (GaugeSetter::store(m_crownColorStart, crownColorStart))
        update();
}

void GaugeWatch::setCrownColorEnd(const QColor& crownColorEnd)
{
    if (GaugeSetter::store(m_crownColorEnd, crownColorEnd))
        update();
}

void GaugeWatch::setForeground(const QColor& foreground)
{
    if (GaugeSetter::store(m_foreground, foreground))
        update();
}

void GaugeWatch::setBackground(const QColor& background)
{
    if (GaugeSetter::store(m_background, background))
        update();
}

void GaugeWatch::setPointerColor(const QColor& pointerColor)
{
    if (GaugeSetter::store(m_pointerColor, pointerColor))
        update();
}

void GaugeWatch::updateValue()
{
    m_value.tick();
    update();
}

void GaugeWatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    GaugePaint::squareFrame(painter, width(), height());
    // Ticks, numbers and needle share this one sweep, which keeps the needle aligned with the
    // scale.
    const double sweep = GaugePaint::sweep(m_startAngle, m_endAngle);
    GaugePaint::watchFace(painter, m_crownColorStart, m_crownColorEnd, m_background);
    GaugePaint::ticks(painter, m_startAngle, sweep, m_scaleMajor, m_scaleMinor, m_foreground,
                      {1.5, 62, 72, 0.5, 67, 72});
    // The numbers take their start as 270 minus the start angle, counter-clockwise from three
    // o'clock. A start of 60 gives 210, the same lower-left direction as 60 degrees clockwise from
    // six o'clock.
    GaugePaint::scaleNumbers(painter,
                             GaugePaint::scaleLabels(m_value.minValue(), m_value.maxValue(), m_scaleMajor,
                                                     m_precision, fontMetrics()),
                             m_foreground, 82, 270 - m_startAngle, sweep);
    drawTitle(painter);
    drawValue(painter);
    // Drawn last so that the needle lies over the texts. A shown value of 50 in 0..100 adds half
    // the sweep to the start angle.
    drawIndicator(painter, m_startAngle + m_value.fraction(m_value.shown()) * sweep);
}

void GaugeWatch::drawTitle(QPainter& painter)
{
    painter.save();
    painter.setPen(m_foreground);
    QFont font;
    font.setPixelSize(15);
    painter.setFont(font);
    // Measured after the font is set, because the width that centres the text depends on it.
    const int w = painter.fontMetrics().horizontalAdvance(m_title);
    painter.drawText(QPoint(int(-w * 0.5), -30), m_title);
    painter.restore();
}

void GaugeWatch::drawValue(QPainter& painter)
{
    painter.save();
    painter.setPen(m_foreground);
    QFont font;
    font.setPixelSize(18);
    painter.setFont(font);
    // Both arguments are filled in by one call, so a "%1" inside the unit text is not itself
    // replaced.
    const QString text = QStringLiteral("%1 %2").arg(GaugePaint::fixed(m_value.shown(), m_precision), m_unit);
    const int w = painter.fontMetrics().horizontalAdvance(text);
    painter.drawText(QPoint(int(-w * 0.5), 42), text);
    painter.restore();
}

void GaugeWatch::drawIndicator(QPainter& painter, double rotation)
{
    painter.save();
    painter.rotate(rotation);
    QRadialGradient gradient(0, 0, 60);
    gradient.setColorAt(0, m_pointerColor.lighter(100));
    gradient.setColorAt(1, m_pointerColor);
    painter.setBrush(gradient);
    painter.setPen(m_foreground);
    // The needle is modelled pointing down, 60 long, so rotation 0 means six o'clock and positive
    // angles turn it clockwise.
    painter.drawConvexPolygon(GaugePaint::triangle(QPoint(-2, 0), QPoint(2, 0), QPoint(0, 60)));
    painter.restore();
    // Painted after restore(), so the cap is not rotated and covers the needle's base.
    GaugePaint::shadedDot(painter, m_background, m_foreground);
}
