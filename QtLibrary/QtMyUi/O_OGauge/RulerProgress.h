/*
 * Declares a progress bar that can be set by slot, property or mouse press. All three ways of
 * setting the value meet in setValue, and one GaugeValue holds the range, the value and the
 * animation state. There is no margin member: the scale spans the full width, which lets a press
 * be converted with the width alone.
 */
#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QWidget>

// A horizontal progress bar filled from the left, with a ruler along its top
// or bottom edge; a mouse press sets the value. Draws in widget pixels.
class RulerProgress : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double minValue READ getMinValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ getMaxValue WRITE setMaxValue)
    Q_PROPERTY(double value READ getValue WRITE setValue)
    Q_PROPERTY(int precision READ getPrecision WRITE setPrecision)
    Q_PROPERTY(int longStep READ getLongStep WRITE setLongStep)
    Q_PROPERTY(int shortStep READ getShortStep WRITE setShortStep)
    Q_PROPERTY(bool rulerTop READ getRulerTop WRITE setRulerTop)
    Q_PROPERTY(bool animation READ getAnimation WRITE setAnimation)
    Q_PROPERTY(double animationStep READ getAnimationStep WRITE setAnimationStep)
    Q_PROPERTY(QColor bgColor READ getBgColor WRITE setBgColor)
    Q_PROPERTY(QColor lineColor READ getLineColor WRITE setLineColor)
    Q_PROPERTY(QColor progressColor READ getProgressColor WRITE setProgressColor)

public:
    explicit RulerProgress(QWidget* parent = nullptr);

    double getMinValue() const { return m_value.minValue(); }
    double getMaxValue() const { return m_value.maxValue(); }
    // Reads value(), while the fill follows shown(), so during an animation the two needn't agree.
    double getValue() const { return m_value.value(); }
    int getPrecision() const { return m_precision; }
    int getLongStep() const { return m_longStep; }
    int getShortStep() const { return m_shortStep; }
    bool getRulerTop() const { return m_rulerTop; }
    bool getAnimation() const { return m_value.animation(); }
    double getAnimationStep() const { return m_value.animationStep(); }
    QColor getBgColor() const { return m_bgColor; }
    QColor getLineColor() const { return m_lineColor; }
    QColor getProgressColor() const { return m_progressColor; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The value under a point of the widget: sets it as setValue does.
    void setPressedValue(QPoint point);

signals:
    void valueChanged(double value);

private slots:
    // Private because its caller is the timer connected in the constructor.
    void updateValue();

public slots:
    void setRange(double minValue, double maxValue);
    void setRange(int minValue, int maxValue);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    void setValue(double value);
    // As setValue is overloaded, connecting to it by member pointer needs the signature spelled
    // out, for example qOverload<int>(&RulerProgress::setValue).
    void setValue(int value);
    void setPrecision(int precision);
    void setLongStep(int longStep);
    void setShortStep(int shortStep);
    // Moves the ruler between the edges; the fill and the conversion of presses don't depend on
    // it.
    void setRulerTop(bool rulerTop);
    void setAnimation(bool animation);
    void setAnimationStep(double animationStep);
    void setBgColor(const QColor& bgColor);
    void setLineColor(const QColor& lineColor);
    void setProgressColor(const QColor& progressColor);

protected:
    // Forwards the position to setPressedValue, which is public so that other code can set a value
    // by position without a mouse event.
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    GaugeValue m_value{0, 100, 0.5};
    int m_precision = 0;
    // The two steps shape the ruler alone. A press isn't rounded to a tick, so it can set a value
    // between two of them.
    int m_longStep = 10;
    int m_shortStep = 1;
    // True hangs the ticks from the top edge, false stands them on the bottom edge.
    bool m_rulerTop = true;
    QColor m_bgColor{60, 60, 60};
    // Serves both the outline around the whole bar and the ruler.
    QColor m_lineColor{255, 255, 255};
    // Its alpha of 180 blends the fill with m_bgColor beneath, so changing the background also
    // changes how the filled part looks.
    QColor m_progressColor{100, 184, 255, 180};
};
