#pragma once

#include "GaugeValue.h"

// The slots of the colour gauge, shared by the widget GaugeColor and the
// painted item O_OGaugeColor: each class declares them (its meta-object needs
// them spelled out) and defines them here once, with its own repaint
// (the widget's update(), the item's copy-and-update). Both hold the state
// in the members m_value (GaugeValue) and m_look (GaugeColorLook).
// clang-format off
#define GAUGE_COLOR_SLOTS(Gauge, repaint)                                    \
void Gauge::setRange(double minValue, double maxValue)                       \
{                                                                            \
    if (GaugeSetter::setRange(*this, m_value, minValue, maxValue))           \
        repaint();                                                           \
}                                                                            \
                                                                             \
void Gauge::setRange(int minValue, int maxValue)                             \
{                                                                            \
    setRange(double(minValue), double(maxValue));                            \
}                                                                            \
                                                                             \
void Gauge::setMinValue(double minValue)                                     \
{                                                                            \
    if (minValue < m_value.maxValue())                                       \
        setRange(minValue, m_value.maxValue());                              \
}                                                                            \
                                                                             \
void Gauge::setMaxValue(double maxValue)                                     \
{                                                                            \
    if (m_value.minValue() < maxValue)                                       \
        setRange(m_value.minValue(), maxValue);                              \
}                                                                            \
                                                                             \
void Gauge::setValue(double value)                                           \
{                                                                            \
    if (!m_value.store(value))                                               \
        return;                                                              \
    emit valueChanged(GaugeValue::truncated(m_value.value()));               \
    if (m_value.follow())                                                    \
        repaint();                                                           \
}                                                                            \
                                                                             \
void Gauge::setValue(int value)                                              \
{                                                                            \
    setValue(double(value));                                                 \
}                                                                            \
                                                                             \
void Gauge::setPrecision(int precision)                                      \
{                                                                            \
    if (GaugeSetter::storeIf(precision <= 3, m_look.precision, precision))   \
        repaint();                                                           \
}                                                                            \
                                                                             \
void Gauge::setScaleMajor(int scaleMajor)                                    \
{                                                                            \
    if (GaugeSetter::storeScaleTicks(m_look.scaleMajor, scaleMajor, m_look.scaleMinor)) \
        repaint();                                                           \
}                                                                            \
                                                                             \
void Gauge::setScaleMinor(int scaleMinor)                                    \
{                                                                            \
    if (GaugeSetter::storeScaleTicks(m_look.scaleMinor, scaleMinor, m_look.scaleMajor)) \
        repaint();                                                           \
}                                                                            \
                                                                             \
void Gauge::setStartAngle(int startAngle)                                    \
{                                                                            \
    if (GaugeSetter::store(m_look.startAngle, startAngle))                   \
        repaint();                                                           \
}                                                                            \
                                                                             \
void Gauge::setEndAngle(int endAngle)                                        \
{                                                                            \
    if (GaugeSetter::store(m_look.endAngle, endAngle))                       \
        repaint();                                                           \
}                                                                            \
                                                                             \
void Gauge::setAnimation(bool animation)                                     \
{                                                                            \
    if (m_value.setAnimation(animation))                                     \
        repaint();                                                           \
}                                                                            \
                                                                             \
void Gauge::setAnimationStep(double animationStep)                           \
{                                                                            \
    if (m_value.setAnimationStep(animationStep))                             \
        repaint();                                                           \
}                                                                            \
                                                                             \
void Gauge::setBorderColor1(const QColor& borderColor1)                      \
{                                                                            \
    if (GaugeSetter::store(m_look.borderColor1, borderColor1))               \
        repaint();                                                           \
}                                                                            \
                                                                             \
void Gauge::setBorderColor2(const QColor& borderColor2)                      \
{                                                                            \
    if (GaugeSetter::store(m_look.borderColor2, borderColor2))               \
        repaint();                                                           \
}                                                                            \
                                                                             \
void Gauge::setPercentColor1(const QColor& percentColor1)                    \
{                                                                            \
    if (GaugeSetter::store(m_look.percentColor1, percentColor1))             \
        repaint();                                                           \
}                                                                            \
                                                                             \
void Gauge::setPercentColor2(const QColor& percentColor2)                    \
{                                                                            \
    if (GaugeSetter::store(m_look.percentColor2, percentColor2))             \
        repaint();                                                           \
}                                                                            \
                                                                             \
void Gauge::setPercentColor3(const QColor& percentColor3)                    \
{                                                                            \
    if (GaugeSetter::store(m_look.percentColor3, percentColor3))             \
        repaint();                                                           \
}                                                                            \
                                                                             \
void Gauge::setBgColor(const QColor& bgColor)                                \
{                                                                            \
    if (GaugeSetter::store(m_look.bgColor, bgColor))                         \
        repaint();                                                           \
}                                                                            \
                                                                             \
void Gauge::setScaleColor(const QColor& scaleColor)                          \
{                                                                            \
    if (GaugeSetter::store(m_look.scaleColor, scaleColor))                   \
        repaint();                                                           \
}                                                                            \
                                                                             \
void Gauge::setScaleNumColor(const QColor& scaleNumColor)                    \
{                                                                            \
    if (GaugeSetter::store(m_look.scaleNumColor, scaleNumColor))             \
        repaint();                                                           \
}                                                                            \
                                                                             \
void Gauge::setPointerColor(const QColor& pointerColor)                      \
{                                                                            \
    if (GaugeSetter::store(m_look.pointerColor, pointerColor))               \
        repaint();                                                           \
}                                                                            \
                                                                             \
void Gauge::setTextColor(const QColor& textColor)                            \
{                                                                            \
    if (GaugeSetter::store(m_look.textColor, textColor))                     \
        repaint();                                                           \
}                                                                            \
                                                                             \
void Gauge::setPointerStyle(const PointerStyle& pointerStyle)                \
{                                                                            \
    if (GaugeSetter::store(m_look.pointerStyle, int(pointerStyle)))          \
        repaint();                                                           \
}                                                                            \
                                                                             \
void Gauge::updateValue()                                                    \
{                                                                            \
    m_value.tick();                                                          \
    repaint();                                                               \
}
// clang-format on
