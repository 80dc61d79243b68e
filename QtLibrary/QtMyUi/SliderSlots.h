#pragma once

#include "GaugeValue.h"
#include "SliderPaint.h"

// The range and appearance setters the painted sliders share (the single and
// range sliders and the slider item for code): each class declares them
// (slots or plain functions) and defines them here once. The class holds
// m_minValue, m_maxValue and m_look (SliderPaint::Look), and keepInRange()
// moves its values into a new range.
// clang-format off
#define SLIDER_SETTERS(Slider)                                                                 \
void Slider::setRange(int minValue, int maxValue)                                              \
{                                                                                              \
    if (minValue >= maxValue)                                                                  \
        return;                                                                                \
    m_minValue = minValue;                                                                     \
    m_maxValue = maxValue;                                                                     \
    keepInRange();                                                                             \
    update();                                                                                  \
}                                                                                              \
                                                                                               \
void Slider::setMinValue(int minValue)                                                         \
{                                                                                              \
    if (minValue < m_maxValue)                                                                 \
        setRange(minValue, m_maxValue);                                                        \
}                                                                                              \
                                                                                               \
void Slider::setMaxValue(int maxValue)                                                         \
{                                                                                              \
    if (maxValue > m_minValue)                                                                 \
        setRange(m_minValue, maxValue);                                                        \
}                                                                                              \
                                                                                               \
void Slider::setBorderWidth(int v) { if (GaugeSetter::store(m_look.borderWidth, v)) update(); } \
void Slider::setHorizontal(bool v) { if (GaugeSetter::store(m_look.horizontal, v)) update(); }  \
void Slider::setShowText(bool v) { if (GaugeSetter::store(m_look.showText, v)) update(); }      \
void Slider::setUsedColor(const QColor& v) { if (GaugeSetter::store(m_look.usedColor, v)) update(); } \
void Slider::setFreeColor(const QColor& v) { if (GaugeSetter::store(m_look.freeColor, v)) update(); } \
void Slider::setTextColor(const QColor& v) { if (GaugeSetter::store(m_look.textColor, v)) update(); } \
void Slider::setRangeTextColor(const QColor& v)                                                \
{                                                                                              \
    if (GaugeSetter::store(m_look.rangeTextColor, v))                                          \
        update();                                                                              \
}                                                                                              \
void Slider::setSliderColor(const QColor& v) { if (GaugeSetter::store(m_look.sliderColor, v)) update(); } \
void Slider::setBorderColor(const QColor& v) { if (GaugeSetter::store(m_look.borderColor, v)) update(); } \
void Slider::setSliderStyle(const SliderStyle& v)                                              \
{                                                                                              \
    if (GaugeSetter::store(m_look.sliderStyle, int(v)))                                        \
        update();                                                                              \
}                                                                                              \
void Slider::setSliderBgPercent(const SliderBgPercent& v)                                      \
{                                                                                              \
    if (GaugeSetter::store(m_look.sliderBgPercent, int(v)))                                    \
        update();                                                                              \
}                                                                                              \
void Slider::setSliderPercent(const SliderPercent& v)                                          \
{                                                                                              \
    if (GaugeSetter::store(m_look.sliderPercent, int(v)))                                      \
        update();                                                                              \
}
// clang-format on

// The getters of the shared settings, inside a class declaration.
#define SLIDER_LOOK_GETTERS                                                                    \
    int getMinValue() const { return m_minValue; }                                             \
    int getMaxValue() const { return m_maxValue; }                                             \
    int getBorderWidth() const { return m_look.borderWidth; }                                  \
    bool getHorizontal() const { return m_look.horizontal; }                                   \
    bool getShowText() const { return m_look.showText; }                                       \
    QColor getUsedColor() const { return m_look.usedColor; }                                   \
    QColor getFreeColor() const { return m_look.freeColor; }                                   \
    QColor getTextColor() const { return m_look.textColor; }                                   \
    QColor getRangeTextColor() const { return m_look.rangeTextColor; }                         \
    QColor getSliderColor() const { return m_look.sliderColor; }                               \
    QColor getBorderColor() const { return m_look.borderColor; }                               \
    SliderStyle getSliderStyle() const { return SliderStyle(m_look.sliderStyle); }             \
    SliderBgPercent getSliderBgPercent() const { return SliderBgPercent(m_look.sliderBgPercent); } \
    SliderPercent getSliderPercent() const { return SliderPercent(m_look.sliderPercent); }
