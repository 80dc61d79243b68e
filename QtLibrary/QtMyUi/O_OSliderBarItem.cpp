/*
 * Paints a slider and reports its drags through a callback. paint() records the size it used, and
 * circleTrack() maps values with that size, so a drag is read against the size last drawn even if
 * the item has been resized since. A press must hit the painted handle before moves have an
 * effect.
 */
#include "O_OSliderBarItem.h"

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

SLIDER_SETTERS(O_OSliderBarItem)

void O_OSliderBarItem::keepInRange()
{
    m_value = SliderPaint::clamp(m_value, m_minValue, m_maxValue);
}

void O_OSliderBarItem::setValue(int value, bool isEmit)
{
    m_value = SliderPaint::clamp(value, m_minValue, m_maxValue);
    // Calling an empty std::function throws, so the callback is checked here and in the drag.
    if (isEmit && valueCallback)
        valueCallback(m_value);
    update();
}

SliderPaint::Track O_OSliderBarItem::circleTrack() const
{
    const int r = SliderPaint::circleRadius(m_look.sliderPercent, m_paintedHeight);
    // The run is shortened by the circle's diameter and 2 more pixels to keep it inside the item:
    // width 300 and radius 10 leave 278.
    return {m_minValue, m_maxValue, SliderPaint::stepOver(m_paintedWidth - 2 * r - 2, m_minValue, m_maxValue), 2};
}

void O_OSliderBarItem::paint(QPainter* painter)
{
    // Must be stored before circleTrack() is called below, or the circle would be placed by the
    // previous size.
    m_paintedWidth = int(width());
    m_paintedHeight = int(height());
    const int w = m_paintedWidth;
    const int h = m_paintedHeight;
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const int t = SliderPaint::tenths(m_look.sliderBgPercent, h);
    SliderPaint::drawTrack(*painter, w, h, t, m_look.freeColor);
    if (m_look.sliderStyle == SliderStyle_Circle) {
        const int r = SliderPaint::circleRadius(m_look.sliderPercent, h);
        m_handleSize = r;
        const int x = circleTrack().pixelOf(m_value);
        // Centres the circle vertically: height 50 and radius 10 put its top at 15.
        m_handleRect = QRect(x, (h - 2 * r) / 2, 2 * r, 2 * r);
        SliderPaint::drawUsedLine(*painter, h, t, x, m_look.usedColor);
        SliderPaint::drawRingHandle(*painter, m_handleRect, m_look.borderWidth, m_look.borderColor, m_look.sliderColor);
    } else if (m_look.sliderStyle == SliderStyle_Line) {
        const int s = SliderPaint::tenths(m_look.sliderPercent, h);
        m_handleSize = s;
        // The bar is mapped over the full width, unlike the circle.
        const int x = SliderPaint::Track{m_minValue, m_maxValue, SliderPaint::stepOver(w, m_minValue, m_maxValue), 0}
                          .pixelOf(m_value);
        m_handleRect = QRect(x, 0, s, h);
        // The used part runs from the track's start to the bar.
        SliderPaint::fillUsed(*painter, h, t, x, m_look.usedColor);
        SliderPaint::drawBarHandle(*painter, x, s, h, m_look.usedColor);
    }
    if (m_look.showText)
        SliderPaint::drawValueText(*painter, m_handleRect, m_handleRect.width(), QString::number(m_value), m_look.textColor);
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
    const int r = SliderPaint::circleRadius(m_look.sliderPercent, m_paintedHeight);
    // The pointer stands on the handle's centre, r right of its left edge.
    const auto value = circleTrack().valueAt(qRound(event->localPos().x()) - r + 2);
    if (!value)
        return;
    // Stored before the callback runs, so getValue() already returns the new value there.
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
