#include "O_OSliderBarItem.h"

#include "GaugeValue.h"

#include <QMouseEvent>
#include <QPainter>

O_OSliderBarItem::O_OSliderBarItem(QQuickItem* parent)
    : O_OPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::AllButtons);
}

QSize O_OSliderBarItem::sizeHint() const
{
    return QSize(300, 50);
}

QSize O_OSliderBarItem::minimumSizeHint() const
{
    return QSize(10, 10);
}

template <class T>
void O_OSliderBarItem::store(T& member, const T& value)
{
    if (GaugeSetter::store(member, value))
        update();
}

void O_OSliderBarItem::setRange(int minValue, int maxValue)
{
    if (minValue >= maxValue)
        return;
    m_minValue = minValue;
    m_maxValue = maxValue;
    m_value = SliderPaint::clamp(m_value, minValue, maxValue);
    update();
}

void O_OSliderBarItem::setMinValue(int minValue)
{
    if (minValue < m_maxValue)
        setRange(minValue, m_maxValue);
}

void O_OSliderBarItem::setMaxValue(int maxValue)
{
    if (m_minValue < maxValue)
        setRange(m_minValue, maxValue);
}

void O_OSliderBarItem::setValue(int value, bool isEmit)
{
    m_value = SliderPaint::clamp(value, m_minValue, m_maxValue);
    if (isEmit && valueCallback)
        valueCallback(m_value);
    update();
}

void O_OSliderBarItem::setBorderWidth(int borderWidth) { store(m_borderWidth, borderWidth); }
void O_OSliderBarItem::setHorizontal(bool horizontal) { store(m_horizontal, horizontal); }
void O_OSliderBarItem::setShowText(bool showText) { store(m_showText, showText); }
void O_OSliderBarItem::setUsedColor(const QColor& usedColor) { store(m_usedColor, usedColor); }
void O_OSliderBarItem::setFreeColor(const QColor& freeColor) { store(m_freeColor, freeColor); }
void O_OSliderBarItem::setTextColor(const QColor& textColor) { store(m_textColor, textColor); }
void O_OSliderBarItem::setRangeTextColor(const QColor& rangeTextColor) { store(m_rangeTextColor, rangeTextColor); }
void O_OSliderBarItem::setSliderColor(const QColor& sliderColor) { store(m_sliderColor, sliderColor); }
void O_OSliderBarItem::setBorderColor(const QColor& borderColor) { store(m_borderColor, borderColor); }
void O_OSliderBarItem::setSliderStyle(const SliderStyle& sliderStyle) { store(m_sliderStyle, sliderStyle); }
void O_OSliderBarItem::setSliderBgPercent(const SliderBgPercent& sliderBgPercent)
{
    store(m_sliderBgPercent, sliderBgPercent);
}
void O_OSliderBarItem::setSliderPercent(const SliderPercent& sliderPercent) { store(m_sliderPercent, sliderPercent); }

SliderPaint::Track O_OSliderBarItem::circleTrack() const
{
    const int r = SliderPaint::circleRadius(m_sliderPercent, m_paintedHeight);
    return {m_minValue, m_maxValue, SliderPaint::stepOver(m_paintedWidth - 2 * r - 2, m_minValue, m_maxValue), 2};
}

void O_OSliderBarItem::paint(QPainter* painter)
{
    m_paintedWidth = int(width());
    m_paintedHeight = int(height());
    const int w = m_paintedWidth;
    const int h = m_paintedHeight;
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const int t = SliderPaint::tenths(m_sliderBgPercent, h);
    SliderPaint::drawTrack(*painter, w, h, t, m_freeColor);
    if (m_sliderStyle == SliderStyle_Circle) {
        const int r = SliderPaint::circleRadius(m_sliderPercent, h);
        m_handleSize = r;
        const int x = circleTrack().pixelOf(m_value);
        m_handleRect = QRect(x, (h - 2 * r) / 2, 2 * r, 2 * r);
        SliderPaint::drawUsedLine(*painter, h, t, x, m_usedColor);
        SliderPaint::drawRingHandle(*painter, m_handleRect, m_borderWidth, m_borderColor, m_sliderColor);
    } else if (m_sliderStyle == SliderStyle_Line) {
        const int s = SliderPaint::tenths(m_sliderPercent, h);
        m_handleSize = s;
        const int x = SliderPaint::Track{m_minValue, m_maxValue, SliderPaint::stepOver(w, m_minValue, m_maxValue), 0}
                          .pixelOf(m_value);
        m_handleRect = QRect(x, 0, s, h);
        // The used part runs from the track's start to the bar.
        SliderPaint::fillUsed(*painter, h, t, x, m_usedColor);
        SliderPaint::drawBarHandle(*painter, x, s, h, m_usedColor);
    }
    if (m_showText)
        SliderPaint::drawValueText(*painter, m_handleRect, m_handleRect.width(), QString::number(m_value), m_textColor);
}

void O_OSliderBarItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_handleRect.contains(event->localPos().toPoint()))
        return;
    m_pressed = true;
    update();
}

void O_OSliderBarItem::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const int r = SliderPaint::circleRadius(m_sliderPercent, m_paintedHeight);
    // The pointer stands on the handle's centre, r right of its left edge.
    const auto value = circleTrack().valueAt(qRound(event->localPos().x()) - r + 2);
    if (!value)
        return;
    m_value = *value;
    if (valueCallback)
        valueCallback(m_value);
    update();
}

void O_OSliderBarItem::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
    update();
}
