#pragma once

#include "GaugeValue.h"
#include "RulerTicks.h"

// The value, range, step and animation slots of the animated straight rulers
// (bar, line, progress, thermometer): each class declares them for its
// meta-object and defines them here once. The class holds m_value
// (GaugeValue), m_precision, m_longStep and m_shortStep, and emits
// valueChanged(double) with the clamped target.
// clang-format off
#define RULER_VALUE_SLOTS(Ruler)                                                          \
void Ruler::setRange(double minValue, double maxValue)                                    \
{                                                                                         \
    if (GaugeSetter::setRange(*this, m_value, minValue, maxValue))                        \
        update();                                                                         \
}                                                                                         \
                                                                                          \
void Ruler::setRange(int minValue, int maxValue)                                          \
{                                                                                         \
    setRange(double(minValue), double(maxValue));                                         \
}                                                                                         \
                                                                                          \
void Ruler::setMinValue(double minValue)                                                  \
{                                                                                         \
    if (minValue < m_value.maxValue())                                                    \
        setRange(minValue, m_value.maxValue());                                           \
}                                                                                         \
                                                                                          \
void Ruler::setMaxValue(double maxValue)                                                  \
{                                                                                         \
    if (m_value.minValue() < maxValue)                                                    \
        setRange(m_value.minValue(), maxValue);                                           \
}                                                                                         \
                                                                                          \
void Ruler::setValue(double value)                                                        \
{                                                                                         \
    if (!m_value.store(value))                                                            \
        return;                                                                           \
    emit valueChanged(m_value.value());                                                   \
    if (m_value.follow())                                                                 \
        update();                                                                         \
}                                                                                         \
                                                                                          \
void Ruler::setValue(int value)                                                           \
{                                                                                         \
    setValue(double(value));                                                              \
}                                                                                         \
                                                                                          \
void Ruler::setPrecision(int precision)                                                   \
{                                                                                         \
    if (GaugeSetter::storeIf(precision <= 3, m_precision, precision))                     \
        update();                                                                         \
}                                                                                         \
                                                                                          \
void Ruler::setLongStep(int longStep)                                                     \
{                                                                                         \
    if (GaugeSetter::storeIf(RulerTicks::acceptsLongStep(longStep, m_shortStep),          \
                             m_longStep, longStep))                                       \
        update();                                                                         \
}                                                                                         \
                                                                                          \
void Ruler::setShortStep(int shortStep)                                                   \
{                                                                                         \
    if (GaugeSetter::storeIf(RulerTicks::acceptsShortStep(shortStep, m_longStep),         \
                             m_shortStep, shortStep))                                     \
        update();                                                                         \
}                                                                                         \
                                                                                          \
void Ruler::setAnimation(bool animation)                                                  \
{                                                                                         \
    if (m_value.setAnimation(animation))                                                  \
        update();                                                                         \
}                                                                                         \
                                                                                          \
void Ruler::setAnimationStep(double animationStep)                                        \
{                                                                                         \
    if (m_value.setAnimationStep(animationStep))                                          \
        update();                                                                         \
}                                                                                         \
                                                                                          \
void Ruler::updateValue()                                                                 \
{                                                                                         \
    m_value.tick();                                                                       \
    update();                                                                             \
}

// A simple setter of the family: store a changed value and repaint.
#define RULER_SETTER(Ruler, Type, Name, member)                                           \
void Ruler::set##Name(Type argument)                                                      \
{                                                                                         \
    if (GaugeSetter::store(member, argument))                                             \
        update();                                                                         \
}
// clang-format on
