/*
 * Declares a widget whose range, value and animation state live in one GaugeValue, with steps,
 * margin and colours beside it. Both rulers and the pointer are drawn from that same state, so
 * they can't disagree about the scale. Changes come in through slots or the matching Qt
 * properties, and the timer connected in the constructor calls the private slot.
 */
#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QWidget>

// A horizontal band with a ruler along its top edge, a mirrored ruler along
// its bottom edge and a vertical pointer line at the shown value. Draws in
// widget pixels.
class RulerLine : public QWidget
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
    Q_PROPERTY(QColor pointerColor READ getPointerColor WRITE setPointerColor)
    Q_PROPERTY(int pointerWidth READ getPointerWidth WRITE setPointerWidth)

public:
    explicit RulerLine(QWidget* parent = nullptr);

    double getMinValue() const { return m_value.minValue(); }
    double getMaxValue() const { return m_value.maxValue(); }
    // Gives value(), while the pointer is drawn at shown(); with animation in use, code that needs
    // the drawn position can't rely on this getter.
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
    QColor getPointerColor() const { return m_pointerColor; }
    int getPointerWidth() const { return m_pointerWidth; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void valueChanged(double value);

private slots:
    // The slot for the animation timer; private, since the widget itself makes the connection.
    void updateValue();

public slots:
    void setRange(double minValue, double maxValue);
    // Both arguments should have the same type: an int with a double matches neither overload
    // better, and the call won't compile.
    void setRange(int minValue, int maxValue);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    void setValue(double value);
    // Together with the double overload this makes a qint64 argument ambiguous, because it
    // converts equally well to either type. Cast such a value first, preferably to double, as int
    // may be too narrow.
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
    void setPointerColor(const QColor& pointerColor);
    void setPointerWidth(int pointerWidth);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // One ruler along the line at y0; ticks and numbers grow by `down`
    // (+1 hanging from the top edge, -1 standing on the bottom edge).
    void drawRuler(QPainter& painter, double y0, int down);
    // Draws from the top margin to the bottom margin, which are the lines the two rulers stand on,
    // so the pointer joins them.
    void drawValue(QPainter& painter);

    GaugeValue m_value{0, 100, 0.5};
    // Handed to the ruler routine for its numbers; the pointer's position doesn't depend on it.
    int m_precision = 0;
    // The steps are shared by both rulers, which keeps the upper and lower ticks exactly opposite
    // each other.
    int m_longStep = 10;
    int m_shortStep = 1;
    // Margin in pixels on all four sides. It also decides about the end numbers: 5 or less passes
    // false for them, 6 or more passes true.
    int m_space = 20;
    QColor m_bgColorStart{100, 100, 100};
    QColor m_bgColorEnd{60, 60, 60};
    QColor m_lineColor{255, 255, 255};
    // The fourth number is the alpha, 180 of 255, so ticks and numbers under the pointer still
    // show through.
    QColor m_pointerColor{100, 184, 255, 180};
    // Pen width in pixels. The square cap adds half of it at both ends, so at 3 the line reaches
    // 1.5 pixels past each margin.
    int m_pointerWidth = 3;
};
