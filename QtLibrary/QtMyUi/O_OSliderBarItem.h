#pragma once

#include "O_OPaintedItem.h"
#include "SliderPaint.h"
#include "SliderSlots.h"

#include <QColor>
#include <QRect>

#include <functional>

// The slider drawn for code that owns it rather than for QML: the scale line
// and the slide bar are this item under two names. The handle (a ringed
// circle or an upright bar) travels inside the item; a drag reports through
// the callback member, not a signal. No meta-object of its own: the
// setters are plain member functions.
class O_OSliderBarItem : public O_OPaintedItem
{
public:
    enum SliderStyle { SliderStyle_Circle = 0, SliderStyle_Line = 1 };
    // n tenths of the item height: the track's thickness, the handle's size.
    enum SliderBgPercent {
        SliderBgPercent_0_1 = 1,
        SliderBgPercent_0_2,
        SliderBgPercent_0_3,
        SliderBgPercent_0_4,
        SliderBgPercent_0_5,
        SliderBgPercent_0_6,
        SliderBgPercent_0_7,
        SliderBgPercent_0_8,
        SliderBgPercent_0_9,
        SliderBgPercent_1_0
    };
    enum SliderPercent { SliderPercent_0_1 = 1, SliderPercent_0_2, SliderPercent_0_3, SliderPercent_0_4, SliderPercent_0_5 };

    explicit O_OSliderBarItem(QQuickItem* parent = nullptr);

    void setRange(int minValue, int maxValue);
    void setMinValue(int minValue);
    void setMaxValue(int maxValue);
    void setValue(int value, bool isEmit);
    void setBorderWidth(int borderWidth);
    void setHorizontal(bool horizontal);
    void setShowText(bool showText);
    void setUsedColor(const QColor& usedColor);
    void setFreeColor(const QColor& freeColor);
    void setTextColor(const QColor& textColor);
    void setRangeTextColor(const QColor& rangeTextColor);
    void setSliderColor(const QColor& sliderColor);
    void setBorderColor(const QColor& borderColor);
    void setSliderStyle(const SliderStyle& sliderStyle);
    void setSliderBgPercent(const SliderBgPercent& sliderBgPercent);
    void setSliderPercent(const SliderPercent& sliderPercent);

    SLIDER_LOOK_GETTERS
    int getValue() const { return m_value; }
    bool isPressed() const { return m_pressed; }

    QSize sizeHint() const;
    QSize minimumSizeHint() const;

    // The handle rectangle of the last paint (empty before the first).
    QRect handleRect() const { return m_handleRect; }

    // Called with the new value by drags and by setValue with isEmit.
    std::function<void(int)> valueCallback;

    void paint(QPainter* painter) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Moves the values into a new range.
    void keepInRange();
    // The circle's mapping on the size of the last paint; drags use it in
    // both styles.
    SliderPaint::Track circleTrack() const;

    int m_minValue = 0;
    int m_maxValue = 100;
    int m_value = 0;
    SliderPaint::Look m_look;
    bool m_pressed = false;
    int m_handleSize = 0;
    QRect m_handleRect;
    int m_paintedWidth = 0;
    int m_paintedHeight = 0;
};
