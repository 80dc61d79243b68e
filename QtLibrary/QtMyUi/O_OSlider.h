#pragma once

#include "O_OPaintedItem.h"

#include <QColor>
#include <QRect>

// One handle on a horizontal track selects a whole value; dragged with the
// left button, reported by valueChanged. No properties: QML calls the slots.
class O_OSlider : public O_OPaintedItem
{
    Q_OBJECT

public:
    enum SliderStyle { SliderStyle_Circle = 0, SliderStyle_Line = 1 };
    Q_ENUM(SliderStyle)
    enum SliderBgPercent {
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
        SliderPercent_0_1 = 1,
        SliderPercent_0_2 = 2,
        SliderPercent_0_3 = 3,
        SliderPercent_0_4 = 4,
        SliderPercent_0_5 = 5
    };
    Q_ENUM(SliderPercent)

    explicit O_OSlider(QQuickItem* parent = nullptr);

    int getMinValue() const { return m_minValue; }
    int getMaxValue() const { return m_maxValue; }
    int getValue() const { return m_value; }
    int getBorderWidth() const { return m_borderWidth; }
    bool getHorizontal() const { return m_horizontal; }
    bool getShowText() const { return m_showText; }
    QColor getUsedColor() const { return m_usedColor; }
    QColor getFreeColor() const { return m_freeColor; }
    QColor getTextColor() const { return m_textColor; }
    QColor getRangeTextColor() const { return m_rangeTextColor; }
    QColor getSliderColor() const { return m_sliderColor; }
    QColor getBorderColor() const { return m_borderColor; }
    SliderStyle getSliderStyle() const { return m_sliderStyle; }
    SliderBgPercent getSliderBgPercent() const { return m_sliderBgPercent; }
    SliderPercent getSliderPercent() const { return m_sliderPercent; }
    bool isPressed() const { return m_pressed; }

    QSize sizeHint() const;
    QSize minimumSizeHint() const;

    QRect handleRect() const { return m_handleRect; }

    void paint(QPainter* painter) override;

public slots:
    void setRange(int minValue, int maxValue);
    void setMinValue(int minValue);
    void setMaxValue(int maxValue);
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
    template <class T>
    void store(T& member, const T& value);

    int m_minValue = 0;
    int m_maxValue = 100;
    int m_value = 0;
    int m_borderWidth = 3;
    bool m_horizontal = true;
    bool m_showText = true;
    QColor m_usedColor{24, 189, 155};
    QColor m_freeColor{70, 70, 70};
    QColor m_textColor{80, 80, 80};
    QColor m_rangeTextColor{200, 200, 200};
    QColor m_sliderColor{250, 250, 250};
    QColor m_borderColor{255, 107, 107};
    SliderStyle m_sliderStyle = SliderStyle_Circle;
    SliderBgPercent m_sliderBgPercent = SliderBgPercent_0_2;
    SliderPercent m_sliderPercent = SliderPercent_0_3;
    bool m_pressed = false;
    int m_handleSize = 0;
    QRect m_handleRect;
};
