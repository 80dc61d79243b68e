/*
 * A gauge widget that keeps its value state in m_value and its appearance in m_look, and leaves
 * the drawing to GaugeColorPaint. Setters go through helpers that report whether a repaint is due,
 * so a refused call costs no update(). A new value is stored, announced by signal and then either
 * shown at once or left to the timer, whose ticks run updateValue. Each paint gathers both states
 * into a fresh scene.
 */
#include "GaugeColor.h"

#include <QPainter>
#include <QTimer>

GaugeColor::GaugeColor(QWidget* parent)
    : QWidget(parent)
{
    connect(m_value.makeTimer(this), &QTimer::timeout, this, &GaugeColor::updateValue);
    setFont(QFont(QStringLiteral("Arial"), 10));
}

QSize GaugeColor::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeColor::minimumSizeHint() const
{
    return QSize(50, 50);
}

void GaugeColor::setRange(double minValue, double maxValue)
{
    if (GaugeSetter::setRange(*this, m_value, minValue, maxValue))
        update();
}

void GaugeColor::setRange(int minValue, int maxValue)
{
    // The casts pick the double overload; with plain ints this method would call itself without
    // end.
    setRange(double(minValue), double(maxValue));
}

void GaugeColor::setMinValue(double minValue)
{
    // A minimum at or above the current maximum is ignored. To move 0 to 100 up to 200 to 300, use
    // setRange or set the maximum first.
    if (minValue < m_value.maxValue())
        setRange(minValue, m_value.maxValue());
}

void GaugeColor::setMaxValue(double maxValue)
{
    if (m_value.minValue() < maxValue)
        setRange(m_value.minValue(), maxValue);
}

void GaugeColor::setValue(double value)
{
    if (!m_value.store(value))
        return;
    // The signal goes out before the repaint is requested and carries the stored value, not the
    // shown one that paintEvent draws.
    emit valueChanged(GaugeValue::truncated(m_value.value()));
    // When follow() returns false no repaint is requested here; updateValue requests one on its
    // next tick.
    if (m_value.follow())
        update();
}

void GaugeColor::setValue(int value)
{
    setValue(double(value));
}

void GaugeColor::setPrecision(int precision)
{
    // A precision of 3 meets the condition, 4 does not.
    if (GaugeSetter::storeIf(precision <= 3, m_look.precision, precision))
        update();
}

void GaugeColor::setScaleMajor(int scaleMajor)
{
    // The count goes on to scaleLabels at each paint, so zero and negative counts are kept out
    // here.
    if (GaugeSetter::storeIf(scaleMajor > 0, m_look.scaleMajor, scaleMajor))
        update();
}

void GaugeColor::setScaleMinor(int scaleMinor)
{
    if (GaugeSetter::storeIf(scaleMinor > 0, m_look.scaleMinor, scaleMinor))
        update();
}

void GaugeColor::setStartAngle(int startAngle)
{
    if (GaugeSetter::store(m_look.startAngle, startAngle))
        update();
}

void GaugeColor::setEndAngle(int endAngle)
{
    if (GaugeSetter::store(m_look.endAngle, endAngle))
        update();
}

void GaugeColor::setAnimation(bool animation)
{
    if (m_value.setAnimation(animation))
        update();
}

void GaugeColor::setAnimationStep(double animationStep)
{
    if (m_value.setAnimationStep(animationStep))
        update();
}

void GaugeColor::setBorderColor1(const QColor& borderColor1)
{
    if (GaugeSetter::store(m_look.borderColor1, borderColor1))
        update();
}

void GaugeColor::setBorderColor2(const QColor& borderColor2)
{
    if (GaugeSetter::store(m_look.borderColor2, borderColor2))
        update();
}

void GaugeColor::setPercentColor1(const QColor& percentColor1)
{
    if (GaugeSetter::store(m_look.percentColor1, percentColor1))
        update();
}

void GaugeColor::setPercentColor2(const QColor& percentColor2)
{
    if (GaugeSetter::store(m_look.percentColor2, percentColor2))
        update();
}

void GaugeColor::setPercentColor3(const QColor& percentColor3)
{
    if (GaugeSetter::store(m_look.percentColor3, percentColor3))
        update();
}

void GaugeColor::setBgColor(const QColor& bgColor)
{
    if (GaugeSetter::store(m_look.bgColor, bgColor))
        update();
}

void GaugeColor::setScaleColor(const QColor& scaleColor)
{
    if (GaugeSetter::store(m_look.scaleColor, scaleColor))
        update();
}

void GaugeColor::setScaleNumColor(const QColor& scaleNumColor)
{
    if (GaugeSetter::store(m_look.scaleNumColor, scaleNumColor))
        update();
}

void GaugeColor::setPointerColor(const QColor& pointerColor)
{
    if (GaugeSetter::store(m_look.pointerColor, pointerColor))
        update();
}

void GaugeColor::setTextColor(const QColor& textColor)
{
    if (GaugeSetter::store(m_look.textColor, textColor))
        update();
}

void GaugeColor::setPointerStyle(const PointerStyle& pointerStyle)
{
    // The look holds the style as a plain int, hence the cast before the store.
    if (GaugeSetter::store(m_look.pointerStyle, int(pointerStyle)))
        update();
}

void GaugeColor::updateValue()
{
    // The tick comes first so that the repaint picks up the value it has moved to.
    m_value.tick();
    update();
}

void GaugeColor::paintEvent(QPaintEvent*)
{
    GaugeColorScene scene;
    // The scene takes its own copy of the look, and the painting code gets the scene instead of
    // the widget.
    scene.look = m_look;
    scene.minValue = m_value.minValue();
    scene.maxValue = m_value.maxValue();
    scene.shown = m_value.shown();
    // The labels are made here because they need the widget's font metrics, which the scene does
    // not carry.
    scene.labels = GaugePaint::scaleLabels(scene.minValue, scene.maxValue, m_look.scaleMajor, m_look.precision,
                                           QWidget::fontMetrics());
    scene.width = width();
    scene.height = height();
    QPainter painter(this);
    GaugeColorPaint::paint(painter, scene);
}
