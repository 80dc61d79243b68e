/*
 * Declares a horizontal slider whose range, value and look are set through slots and whose drags
 * come back as a signal. The mouse handlers depend on painting: paint() leaves the handle's
 * rectangle in m_handleRect, and the press handler starts a drag only inside it.
 */
#pragma once

#include "O_OPaintedItem.h"
#include "SliderPaint.h"
#include "SliderSlots.h"

#include <QColor>
#include <QRect>

// One handle on a horizontal track selects a whole value; dragged with the
// left button, reported by valueChanged. No properties: QML calls the slots.
class QFontMetrics;

class O_OSlider : public O_OPaintedItem
{
    Q_OBJECT

public:
    enum SliderStyle { SliderStyle_Circle = 0, SliderStyle_Line = 1 };
    Q_ENUM(SliderStyle)
    enum SliderBgPercent {
        // The number counts tenths of the item's height for the track's thickness, so 5 on a
        // height of 50 gives 25.
        SliderBgPercent_0_1 = 1,
        SliderBgPercent_0_2 = 2,
        SliderBgPercent_0_3 = 3,
        SliderBgPercent_0_4 = 4,
        SliderBgPercent_0_5 = 5,
        SliderBgPercent_0_6 = 6,
        SliderBgPercent_0_7 = 7,
        SliderBgPercent_0_8 = 8,
        SliderBgPercent_0_9 = 9,
        SliderBgPercent_1_0 = 10
    };
    Q_ENUM(SliderBgPercent)
    enum SliderPercent {
        // These size the handle from the item's height: the circle's radius or the upright bar's
        // width.
        SliderPercent_0_1 = 1,
        SliderPercent_0_2 = 2,
        SliderPercent_0_3 = 3,
        SliderPercent_0_4 = 4,
        SliderPercent_0_5 = 5
    };
    Q_ENUM(SliderPercent)

    explicit O_OSlider(QQuickItem* parent = nullptr);
    // Class-wide metrics of "Arial" at 8 points; nothing reads them yet.
    static const QFontMetrics& fontMetrics();

    SLIDER_LOOK_GETTERS
    int getValue() const { return m_value; }
    bool isPressed() const { return m_pressed; }

    QSize sizeHint() const;
    QSize minimumSizeHint() const;

    QRect handleRect() const { return m_handleRect; }

    void paint(QPainter* painter) override;

public slots:
    void setRange(int minValue, int maxValue);
    void setMinValue(int minValue);
    void setMaxValue(int maxValue);
    // Emits only when isEmit is true, so code can set a value without triggering its own
    // valueChanged slot.
    void setValue(int value, bool isEmit = false);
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

signals:
    void valueChanged(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Moves the values into a new range.
    void keepInRange();

    int m_minValue = 0;
    int m_maxValue = 100;
    int m_value = 0;
    SliderPaint::Look m_look;
    // True from a left press on the handle until the next release; moves are ignored while it is
    // false.
    bool m_pressed = false;
    // Radius in the circle style, bar width in the line style.
    int m_handleSize = 0;
    QRect m_handleRect;
};
