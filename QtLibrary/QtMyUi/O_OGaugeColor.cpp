#include "O_OGaugeColor.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

namespace {
QFontMetrics* gaugeColorMetrics = nullptr;
}

O_OGaugeColor::O_OGaugeColor(QQuickItem* parent)
    : O_OPaintedItem(parent)
{
    connect(m_value.makeTimer(this), &QTimer::timeout, this, &O_OGaugeColor::updateValue);
    // The base repaints on a resize; the copy must follow the new size.
    connect(this, &QQuickItem::widthChanged, this, &O_OGaugeColor::repaint);
    connect(this, &QQuickItem::heightChanged, this, &O_OGaugeColor::repaint);
    repaint();
}

QSize O_OGaugeColor::sizeHint() const
{
    return QSize(200, 200);
}

QSize O_OGaugeColor::minimumSizeHint() const
{
    return QSize(50, 50);
}

const QFontMetrics& O_OGaugeColor::fontMetrics()
{
    // Not built at program start: fonts need the application object.
    if (!gaugeColorMetrics) {
        gaugeColorMetrics = new QFontMetrics(QFont(QStringLiteral("Arial"), 10));
        qAddPostRoutine([] {
            delete gaugeColorMetrics;
            gaugeColorMetrics = nullptr;
        });
    }
    return *gaugeColorMetrics;
}

void O_OGaugeColor::paint(QPainter* painter)
{
    GaugeColorPaint::paint(*painter, m_scene);
}

void O_OGaugeColor::repaint()
{
    m_scene.look = m_look;
    m_scene.minValue = m_value.minValue();
    m_scene.maxValue = m_value.maxValue();
    m_scene.shown = m_value.shown();
    m_scene.labels = GaugePaint::scaleLabels(m_scene.minValue, m_scene.maxValue, m_look.scaleMajor,
                                             m_look.precision, fontMetrics());
    m_scene.width = int(width());
    m_scene.height = int(height());
    update();
}

void O_OGaugeColor::setRange(double minValue, double maxValue)
{
    if (GaugeSetter::setRange(*this, m_value, minValue, maxValue))
        repaint();
}

void O_OGaugeColor::setRange(int minValue, int maxValue)
{
    setRange(double(minValue), double(maxValue));
}

void O_OGaugeColor::setMinValue(double minValue)
{
    if (minValue < m_value.maxValue())
        setRange(minValue, m_value.maxValue());
}

void O_OGaugeColor::setMaxValue(double maxValue)
{
    if (m_value.minValue() < maxValue)
        setRange(m_value.minValue(), maxValue);
}

void O_OGaugeColor::setValue(double value)
{
    if (!m_value.store(value))
        return;
    emit valueChanged(GaugeValue::truncated(m_value.value()));
    if (m_value.follow())
        repaint();
}

void O_OGaugeColor::setValue(int value)
{
    setValue(double(value));
}

void O_OGaugeColor::setPrecision(int precision)
{
    if (GaugeSetter::storeIf(precision <= 3, m_look.precision, precision))
        repaint();
}

void O_OGaugeColor::setScaleMajor(int scaleMajor)
{
    if (GaugeSetter::storeIf(scaleMajor > 0, m_look.scaleMajor, scaleMajor))
        repaint();
}

void O_OGaugeColor::setScaleMinor(int scaleMinor)
{
    if (GaugeSetter::storeIf(scaleMinor > 0, m_look.scaleMinor, scaleMinor))
        repaint();
}

void O_OGaugeColor::setStartAngle(int startAngle)
{
    if (GaugeSetter::store(m_look.startAngle, startAngle))
        repaint();
}

void O_OGaugeColor::setEndAngle(int endAngle)
{
    if (GaugeSetter::store(m_look.endAngle, endAngle))
        repaint();
}

void O_OGaugeColor::setAnimation(bool animation)
{
    if (m_value.setAnimation(animation))
        repaint();
}

void O_OGaugeColor::setAnimationStep(double animationStep)
{
    if (m_value.setAnimationStep(animationStep))
        repaint();
}

void O_OGaugeColor::setBorderColor1(const QColor& borderColor1)
{
    if (GaugeSetter::store(m_look.borderColor1, borderColor1))
        repaint();
}

void O_OGaugeColor::setBorderColor2(const QColor& borderColor2)
{
    if (GaugeSetter::store(m_look.borderColor2, borderColor2))
        repaint();
}

void O_OGaugeColor::setPercentColor1(const QColor& percentColor1)
{
    if (GaugeSetter::store(m_look.percentColor1, percentColor1))
        repaint();
}

void O_OGaugeColor::setPercentColor2(const QColor& percentColor2)
{
    if (GaugeSetter::store(m_look.percentColor2, percentColor2))
        repaint();
}

void O_OGaugeColor::setPercentColor3(const QColor& percentColor3)
{
    if (GaugeSetter::store(m_look.percentColor3, percentColor3))
        repaint();
}

void O_OGaugeColor::setBgColor(const QColor& bgColor)
{
    if (GaugeSetter::store(m_look.bgColor, bgColor))
        repaint();
}

void O_OGaugeColor::setScaleColor(const QColor& scaleColor)
{
    if (GaugeSetter::store(m_look.scaleColor, scaleColor))
        repaint();
}

void O_OGaugeColor::setScaleNumColor(const QColor& scaleNumColor)
{
    if (GaugeSetter::store(m_look.scaleNumColor, scaleNumColor))
        repaint();
}

void O_OGaugeColor::setPointerColor(const QColor& pointerColor)
{
    if (GaugeSetter::store(m_look.pointerColor, pointerColor))
        repaint();
}

void O_OGaugeColor::setTextColor(const QColor& textColor)
{
    if (GaugeSetter::store(m_look.textColor, textColor))
        repaint();
}

void O_OGaugeColor::setPointerStyle(const PointerStyle& pointerStyle)
{
    if (GaugeSetter::store(m_look.pointerStyle, int(pointerStyle)))
        repaint();
}

void O_OGaugeColor::updateValue()
{
    m_value.tick();
    repaint();
}
