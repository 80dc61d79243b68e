#include "O_OSlider.h"

#include "GaugeValue.h"
#include "SliderPaint.h"

#include <QMouseEvent>
#include <QPainter>

O_OSlider::O_OSlider(QQuickItem* parent)
    : O_OPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);
}

QSize O_OSlider::sizeHint() const
{
    return QSize(300, 50);
}

QSize O_OSlider::minimumSizeHint() const
{
    return QSize(10, 10);
}

template <class T>
void O_OSlider::store(T& member, const T& value)
{
    if (GaugeSetter::store(member, value))
        update();
}

void O_OSlider::setRange(int minValue, int maxValue)
{
    if (minValue >= maxValue)
        return;
    m_minValue = minValue;
    m_maxValue = maxValue;
    m_value = SliderPaint::clamp(m_value, minValue, maxValue);
    update();
}

void O_OSlider::setMinValue(int minValue)
{
    if (minValue < m_maxValue)
        setRange(minValue, m_maxValue);
}

void O_OSlider::setMaxValue(int maxValue)
{
    if (maxValue > m_minValue)
        setRange(m_minValue, maxValue);
}

void O_OSlider::setValue(int value, bool isEmit)
{
    m_value = SliderPaint::clamp(value, m_minValue, m_maxValue);
    if (isEmit)
        emit valueChanged(m_value);
    update();
}

void O_OSlider::setBorderWidth(int borderWidth) { store(m_borderWidth, borderWidth); }
void O_OSlider::setHorizontal(bool horizontal) { store(m_horizontal, horizontal); }
void O_OSlider::setShowText(bool showText) { store(m_showText, showText); }
void O_OSlider::setUsedColor(const QColor& usedColor) { store(m_usedColor, usedColor); }
void O_OSlider::setFreeColor(const QColor& freeColor) { store(m_freeColor, freeColor); }
void O_OSlider::setTextColor(const QColor& textColor) { store(m_textColor, textColor); }
void O_OSlider::setRangeTextColor(const QColor& rangeTextColor) { store(m_rangeTextColor, rangeTextColor); }
void O_OSlider::setSliderColor(const QColor& sliderColor) { store(m_sliderColor, sliderColor); }
void O_OSlider::setBorderColor(const QColor& borderColor) { store(m_borderColor, borderColor); }
void O_OSlider::setSliderStyle(const SliderStyle& sliderStyle) { store(m_sliderStyle, sliderStyle); }
void O_OSlider::setSliderBgPercent(const SliderBgPercent& sliderBgPercent) { store(m_sliderBgPercent, sliderBgPercent); }
void O_OSlider::setSliderPercent(const SliderPercent& sliderPercent) { store(m_sliderPercent, sliderPercent); }

void O_OSlider::paint(QPainter* painter)
{
    const int w = int(width());
    const int h = int(height());
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const int t = SliderPaint::tenths(m_sliderBgPercent, h);
    const SliderPaint::Track track{m_minValue, m_maxValue, SliderPaint::stepOver(w, m_minValue, m_maxValue), 0};
    SliderPaint::drawTrack(*painter, w, h, t, m_freeColor);
    if (m_sliderStyle == SliderStyle_Circle) {
        const int r = SliderPaint::circleRadius(m_sliderPercent, h);
        m_handleSize = r;
        const int x = int((double(m_value) - m_minValue) * track.step - r);
        m_handleRect = QRect(x, (h - 2 * r) / 2, 2 * r, 2 * r);
        SliderPaint::fillUsed(*painter, h, t, x, m_usedColor);
        SliderPaint::drawRingHandle(*painter, m_handleRect, m_borderWidth, m_borderColor, m_sliderColor);
    } else if (m_sliderStyle == SliderStyle_Line) {
        const int s = SliderPaint::tenths(m_sliderPercent, h);
        m_handleSize = s;
        const int x = track.pixelOf(m_value);
        m_handleRect = QRect(x, 0, s, h);
        // The used part runs from the track's start to the handle, outlined
        // by the handle's thick round pen.
        SliderPaint::fillUsed(*painter, h, t, x, m_usedColor);
        painter->save();
        QPen pen(m_usedColor, s);
        pen.setCapStyle(Qt::RoundCap);
        painter->setPen(pen);
        painter->setBrush(m_usedColor);
        painter->drawRect(0, (h - t) / 2, x, t);
        painter->restore();
    }
    if (m_showText)
        SliderPaint::drawValueText(*painter, m_handleRect, m_handleRect.width(), QString::number(m_value), m_textColor);
}

void O_OSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_handleRect.contains(event->localPos().toPoint()))
        return;
    m_pressed = true;
    update();
}

void O_OSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const SliderPaint::Track track{m_minValue, m_maxValue, SliderPaint::stepOver(int(width()), m_minValue, m_maxValue), 0};
    const auto value = track.valueAt(qRound(event->localPos().x()));
    if (!value)
        return;
    m_value = *value;
    emit valueChanged(m_value);
    update();
}

void O_OSlider::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
    update();
}
