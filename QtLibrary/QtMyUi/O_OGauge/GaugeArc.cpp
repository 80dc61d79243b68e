/*
 * Paints a round gauge whose pointer moves at once or step by step. Setters store through
 * GaugeSetter or m_value and request a repaint when the helper returns true. setValue stores the
 * new value, while the timer made in the constructor calls updateValue, which ticks m_value and
 * repaints. paintEvent turns the shown value into an angle within the sweep and draws from the arc
 * up to the text, so later layers lie over earlier ones.
 */
#include "GaugeArc.h"

#include "GaugePaint.h"

#include <QPainter>
#include <QTimer>

GaugeArc::GaugeArc(QWidget* parent)
    : QWidget(parent)
{
    connect(m_value.makeTimer(this), &QTimer::timeout, this, &GaugeArc::updateValue);
    // A painter opened on a widget starts with the widget's font, and fontMetrics() is measured
    // from it for the scale labels, so changing this font affects the scale numbers.
    setFont(QFont(QStringLiteral("Arial"), 8));
}

QSize GaugeArc::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeArc::minimumSizeHint() const
{
    return QSize(50, 50);
}

void GaugeArc::setRange(double minValue, double maxValue)
{
    if (GaugeSetter::setRange(*this, m_value, minValue, maxValue))
        update();
}

void GaugeArc::setRange(int minValue, int maxValue)
{
    setRange(double(minValue), double(maxValue));
}

void GaugeArc::setMinValue(double minValue)
{
    // A minimum equal to or above the maximum is ignored, as is NaN. To move the range from 0..100
    // to 200..300 with the single setters, the maximum must be set first; setRange takes both ends
    // at once.
    if (minValue < m_value.maxValue())
        setRange(minValue, m_value.maxValue());
}

void GaugeArc::setMaxValue(double maxValue)
{
    if (m_value.minValue() < maxValue)
        setRange(m_value.minValue(), maxValue);
}

void GaugeArc::setValue(double value)
{
    if (!m_value.store(value))
        return;
    // The signal goes out with the new value before follow() runs, so a slot that is called
    // directly may see the pointer still at its old place.
    emit valueChanged(GaugeValue::truncated(m_value.value()));
    // When follow() returns false no repaint is requested here; the repaints then come from
    // updateValue on the timer.
    if (m_value.follow())
        update();
}

void GaugeArc::setValue(int value)
{
    setValue(double(value));
}

void GaugeArc::setPrecision(int precision)
{
    // One precision serves both the scale numbers and the value text. 4 or more fails the
    // condition.
    if (GaugeSetter::storeIf(precision <= 3, m_precision, precision))
        update();
}

void GaugeArc::setScaleMajor(int scaleMajor)
{
    if (GaugeSetter::storeScaleTicks(m_scaleMajor, scaleMajor, m_scaleMinor))
        update();
}

void GaugeArc::setScaleMinor(int scaleMinor)
{
    if (GaugeSetter::storeScaleTicks(m_scaleMinor, scaleMinor, m_scaleMajor))
        update();
}

void GaugeArc::setStartAngle(int startAngle)
{
    if (GaugeSetter::store(m_startAngle, startAngle))
        update();
}

void GaugeArc::setEndAngle(int endAngle)
{
    if (GaugeSetter::store(m_endAngle, endAngle))
        update();
}

void GaugeArc::setAnimation(bool animation)
{
    if (m_value.setAnimation(animation))
        update();
}

void GaugeArc::setAnimationStep(double animationStep)
{
    if (m_value.setAnimationStep(animationStep))
        update();
}

void GaugeArc::setArcColor(const QColor& arcColor)
{
    if (GaugeSetter::store(m_arcColor, arcColor))
        update();
}

void GaugeArc::setScaleColor(const QColor& scaleColor)
{
    if (GaugeSetter::store(m_scaleColor, scaleColor))
        update();
}

void GaugeArc::setScaleNumColor(const QColor& scaleNumColor)
{
    if (GaugeSetter::store(m_scaleNumColor, scaleNumColor))
        update();
}

void GaugeArc::setPointerColor(const QColor& pointerColor)
{
    if (GaugeSetter::store(m_pointerColor, pointerColor))
        update();
}

void GaugeArc::setTextColor(const QColor& textColor)
{
    if (GaugeSetter::store(m_textColor, textColor))
        update();
}

void GaugeArc::setPointerStyle(const PointerStyle& pointerStyle)
{
    if (GaugeSetter::store(m_pointerStyle, pointerStyle))
        update();
}

void GaugeArc::updateValue()
{
    m_value.tick();
    update();
}

void GaugeArc::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    GaugePaint::squareFrame(painter, width(), height());
    const double sweep = GaugePaint::sweep(m_startAngle, m_endAngle);
    // Uses the shown value rather than the stored one, so the arc, the pointer and the text agree
    // while an animation runs.
    const double valueAngle = m_value.fraction(m_value.shown()) * sweep;
    drawArc(painter, sweep, valueAngle);
    GaugePaint::ticks(painter, m_startAngle, sweep, m_scaleMajor, m_scaleMinor, m_scaleColor,
                      {1.5, 85, 97, 1.0, 92, 97});
    GaugePaint::scaleNumbers(painter,
                             GaugePaint::scaleLabels(m_value.minValue(), m_value.maxValue(), m_scaleMajor,
                                                     m_precision, fontMetrics()),
                             m_scaleNumColor, 75, 270 - m_startAngle, sweep);
    // Ticks and pointer take the start angle as it is, while arcs and numbers take 270 minus it;
    // both forms must change together or the pointer leaves the scale.
    GaugePaint::pointer(painter, m_pointerStyle, m_pointerColor, m_startAngle + valueAngle,
                        GaugePaint::arcPointer());
    // Both discs come after the pointer so that they cover its inner end.
    GaugePaint::disc(painter, GaugePaint::discRect(12), m_pointerColor, 0.5);
    GaugePaint::disc(painter, GaugePaint::discRect(8), m_pointerColor);
    drawValue(painter);
}

void GaugeArc::drawArc(QPainter& painter, double sweep, double valueAngle)
{
    painter.save();
    QPen pen(m_arcColor);
    pen.setWidthF(2.0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles counter-clockwise from three o'clock, so 270 is the bottom. A start
    // angle of 45 gives 225, at the lower left.
    const double start = 270 - m_startAngle;
    const double rest = sweep - valueAngle;
    for (int radius : {98, 90}) {
        const QRect rect = GaugePaint::discRect(radius);
        // Arcs are drawn counter-clockwise from their far end back towards the start. With start
        // 225, sweep 270 and a value angle of 90, this piece runs from 135 to 225 and the next one
        // from -45 to 135.
        painter.drawArc(rect, GaugePaint::sixteenths(start - valueAngle), GaugePaint::sixteenths(valueAngle));
        painter.drawArc(rect, GaugePaint::sixteenths(start - valueAngle - rest), GaugePaint::sixteenths(rest));
    }
    painter.restore();
}

void GaugeArc::drawValue(QPainter& painter)
{
    painter.save();
    painter.setPen(m_textColor);
    // A default QFont is the application's font, so the value text does not follow the font set on
    // the widget.
    QFont font;
    font.setPixelSize(30);
    painter.setFont(font);
    painter.drawText(QRectF(-100, 50, 200, 33), Qt::AlignCenter, GaugePaint::fixed(m_value.shown(), m_precision));
    painter.restore();
}
