#pragma once

#include "O_OPaintedItem.h"
#include "SliderPaint.h"
#include "SliderSlots.h"

#include <QColor>
#include <QRect>

#include <optional>

// Two handles on a horizontal track select a whole sub-range; dragged with
// the left button, reported by valueChanged. No properties: QML calls the
// slots. Its SliderStyle numbers the styles the other way round from
// O_OSlider's, and stays its own type.
class QFontMetrics;

class O_OSliderRange : public O_OPaintedItem
{
    Q_OBJECT

public:
    enum SliderStyle { SliderStyle_Line = 0, SliderStyle_Circle = 1 };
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

    explicit O_OSliderRange(QQuickItem* parent = nullptr);
    // Class-wide metrics of "Arial" at 8 points; nothing reads them yet.
    static const QFontMetrics& fontMetrics();

    SLIDER_LOOK_GETTERS
    int getLeftValue() const { return m_leftValue; }
    int getRightValue() const { return m_rightValue; }

    QSize sizeHint() const;
    QSize minimumSizeHint() const;

    QRect leftHandleRect() const { return m_leftRect; }
    QRect rightHandleRect() const { return m_rightRect; }

    void paint(QPainter* painter) override;

public slots:
    void setRange(int minValue, int maxValue);
    void setMinValue(int minValue);
    void setMaxValue(int maxValue);
    void setCurrentRange(int leftValue, int rightValue);
    void setLeftValue(int leftValue);
    void setRightValue(int rightValue);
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
    void valueChanged(int leftValue, int rightValue);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Moves the values into a new range.
    void keepInRange();
    // The range slider starts with line handles and no text.
    static SliderPaint::Look rangeLook();
    // The value under a pointer x, unclamped; nothing on a tiny item.
    std::optional<qint64> valueAt(int x) const;

    int m_minValue = 0;
    int m_maxValue = 100;
    int m_leftValue = 40;
    int m_rightValue = 60;
    SliderPaint::Look m_look = rangeLook();
    bool m_leftPressed = false;
    bool m_rightPressed = false;
    int m_handleSize = 0;
    QRect m_leftRect;
    QRect m_rightRect;
};
