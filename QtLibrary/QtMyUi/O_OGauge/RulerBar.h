/*
 * Declares a widget that keeps range, value and animation state in one GaugeValue and its look in
 * plain members. Properties, getters and slots open both to Qt and to callers, and the range and
 * value getters read the GaugeValue directly, so the widget holds no second copy that could drift.
 * Painting is split into private steps, two of which share a rectangle and so depend on their
 * order.
 */
#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QWidget>

// A vertical ruler (numbers left of its line, ticks right of it, the maximum
// at the top) with a bar beside it that fills from the bottom up to the shown
// value. Draws in widget pixels.
class RulerBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double minValue READ getMinValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ getMaxValue WRITE setMaxValue)
    Q_PROPERTY(double value READ getValue WRITE setValue)
    Q_PROPERTY(int precision READ getPrecision WRITE setPrecision)
    Q_PROPERTY(int longStep READ getLongStep WRITE setLongStep)
    Q_PROPERTY(int shortStep READ getShortStep WRITE setShortStep)
    Q_PROPERTY(int space READ getSpace WRITE setSpace)
    Q_PROPERTY(bool animation READ getAnimation WRITE setAnimation)
    Q_PROPERTY(double animationStep READ getAnimationStep WRITE setAnimationStep)
    Q_PROPERTY(QColor bgColorStart READ getBgColorStart WRITE setBgColorStart)
    Q_PROPERTY(QColor bgColorEnd READ getBgColorEnd WRITE setBgColorEnd)
    Q_PROPERTY(QColor lineColor READ getLineColor WRITE setLineColor)
    Q_PROPERTY(QColor barBgColor READ getBarBgColor WRITE setBarBgColor)
    Q_PROPERTY(QColor barColor READ getBarColor WRITE setBarColor)

public:
    explicit RulerBar(QWidget* parent = nullptr);

    double getMinValue() const { return m_value.minValue(); }
    double getMaxValue() const { return m_value.maxValue(); }
    // Returns value(), whereas drawBar fills up to shown(). These are separate readings, so don't
    // take this one for the level on screen while animation is in use.
    double getValue() const { return m_value.value(); }
    int getPrecision() const { return m_precision; }
    int getLongStep() const { return m_longStep; }
    int getShortStep() const { return m_shortStep; }
    int getSpace() const { return m_space; }
    bool getAnimation() const { return m_value.animation(); }
    double getAnimationStep() const { return m_value.animationStep(); }
    QColor getBgColorStart() const { return m_bgColorStart; }
    QColor getBgColorEnd() const { return m_bgColorEnd; }
    QColor getLineColor() const { return m_lineColor; }
    QColor getBarBgColor() const { return m_barBgColor; }
    QColor getBarColor() const { return m_barColor; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void valueChanged(double value);

private slots:
    // Connected in the constructor to the timeout of the timer that m_value makes.
    void updateValue();

public slots:
    void setRange(double minValue, double maxValue);
    // Beside the double overload this makes a mixed call such as setRange(0, 1.5) ambiguous, as
    // each argument favours a different overload. Pass two ints or two doubles.
    void setRange(int minValue, int maxValue);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    void setValue(double value);
    void setValue(int value);
    void setPrecision(int precision);
    void setLongStep(int longStep);
    void setShortStep(int shortStep);
    void setSpace(int space);
    void setAnimation(bool animation);
    void setAnimationStep(double animationStep);
    void setBgColorStart(const QColor& bgColorStart);
    void setBgColorEnd(const QColor& bgColorEnd);
    void setLineColor(const QColor& lineColor);
    void setBarBgColor(const QColor& barBgColor);
    void setBarColor(const QColor& barColor);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void drawRuler(QPainter& painter);
    // Has to run before drawBar in the same paint: it computes m_barRect from the current size and
    // margin, and drawBar would otherwise fill the rectangle of an earlier size.
    void drawBarBg(QPainter& painter);
    void drawBar(QPainter& painter);

    GaugeValue m_value{0, 100, 0.5};
    int m_precision = 0;
    // Decides through RulerTicks::kindOf which ticks are long; those are 10 pixels wide and carry
    // a number.
    int m_longStep = 10;
    int m_shortStep = 1;
    // Margin in pixels above and below the ruler and the bar, and to the right of the bar. On the
    // left the ruler line stands 20 pixels further in, which leaves a column for the numbers.
    int m_space = 20;
    QColor m_bgColorStart{100, 100, 100};
    QColor m_bgColorEnd{60, 60, 60};
    QColor m_lineColor{255, 255, 255};
    QColor m_barBgColor{250, 250, 250};
    QColor m_barColor{100, 184, 255};
    // Written by each paint's bar background, read by the bar.
    QRectF m_barRect;
};
