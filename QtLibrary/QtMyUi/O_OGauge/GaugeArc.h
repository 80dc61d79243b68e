/*
 * Declares a gauge widget that keeps its range, stored value and shown value in one GaugeValue and
 * its look in plain members. The properties are read and written through the getters and slots, so
 * Qt's property system and direct callers take the same path. Changes reach the screen through
 * update() and paintEvent; the private slot updateValue serves the animation timer.
 */
#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QWidget>

// Arc gauge: a ring scale with ticks and numbers, a pointer in one of four
// styles, a centre cap and the shown value as text; the reference member of
// the gauge family.
class GaugeArc : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double minValue READ getMinValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ getMaxValue WRITE setMaxValue)
    Q_PROPERTY(double value READ getValue WRITE setValue)
    Q_PROPERTY(int precision READ getPrecision WRITE setPrecision)
    Q_PROPERTY(int scaleMajor READ getScaleMajor WRITE setScaleMajor)
    Q_PROPERTY(int scaleMinor READ getScaleMinor WRITE setScaleMinor)
    Q_PROPERTY(int startAngle READ getStartAngle WRITE setStartAngle)
    Q_PROPERTY(int endAngle READ getEndAngle WRITE setEndAngle)
    Q_PROPERTY(bool animation READ getAnimation WRITE setAnimation)
    Q_PROPERTY(double animationStep READ getAnimationStep WRITE setAnimationStep)
    Q_PROPERTY(QColor arcColor READ getArcColor WRITE setArcColor)
    Q_PROPERTY(QColor scaleColor READ getScaleColor WRITE setScaleColor)
    Q_PROPERTY(QColor scaleNumColor READ getScaleNumColor WRITE setScaleNumColor)
    Q_PROPERTY(QColor pointerColor READ getPointerColor WRITE setPointerColor)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)
    Q_PROPERTY(PointerStyle pointerStyle READ getPointerStyle WRITE setPointerStyle)

public:
    enum PointerStyle {
        // GaugeCar declares the same names with the same numbers and both classes hand them to
        // GaugePaint::pointer, so keep the two lists in step.
        PointerStyle_Circle = 0,
        PointerStyle_Indicator = 1,
        PointerStyle_IndicatorR = 2,
        PointerStyle_Triangle = 3
    };
    // Registers the names with the meta-object system, so the property can also be set by name.
    Q_ENUM(PointerStyle)

    explicit GaugeArc(QWidget* parent = nullptr);

    double getMinValue() const { return m_value.minValue(); }
    double getMaxValue() const { return m_value.maxValue(); }
    // Returns the stored value. During an animation the pointer may stand elsewhere, because
    // painting uses m_value.shown().
    double getValue() const { return m_value.value(); }
    int getPrecision() const { return m_precision; }
    int getScaleMajor() const { return m_scaleMajor; }
    int getScaleMinor() const { return m_scaleMinor; }
    int getStartAngle() const { return m_startAngle; }
    int getEndAngle() const { return m_endAngle; }
    bool getAnimation() const { return m_value.animation(); }
    double getAnimationStep() const { return m_value.animationStep(); }
    QColor getArcColor() const { return m_arcColor; }
    QColor getScaleColor() const { return m_scaleColor; }
    QColor getScaleNumColor() const { return m_scaleNumColor; }
    QColor getPointerColor() const { return m_pointerColor; }
    QColor getTextColor() const { return m_textColor; }
    PointerStyle getPointerStyle() const { return m_pointerStyle; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setRange(double minValue, double maxValue);
    // With both overloads present, a call that mixes an int and a double, such as setRange(0,
    // 1.5), is ambiguous and does not compile.
    void setRange(int minValue, int maxValue);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    void setValue(double value);
    // Lets an int signal connect by signature. A connection through a member pointer has to pick
    // one of the two overloads, for example with qOverload.
    void setValue(int value);
    void setPrecision(int precision);
    void setScaleMajor(int scaleMajor);
    void setScaleMinor(int scaleMinor);
    void setStartAngle(int startAngle);
    void setEndAngle(int endAngle);
    void setAnimation(bool animation);
    void setAnimationStep(double animationStep);
    void setArcColor(const QColor& arcColor);
    void setScaleColor(const QColor& scaleColor);
    void setScaleNumColor(const QColor& scaleNumColor);
    void setPointerColor(const QColor& pointerColor);
    void setTextColor(const QColor& textColor);
    void setPointerStyle(const PointerStyle& pointerStyle);

signals:
    // The int cannot carry decimals, so a listener that needs them has to call getValue().
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent*) override;

private slots:
    // Connected to the timer in the constructor; it ticks m_value once and repaints.
    void updateValue();

private:
    // sweep is the angle of the whole scale and valueAngle the part of it up to the shown value,
    // both in degrees.
    void drawArc(QPainter& painter, double sweep, double valueAngle);
    void drawValue(QPainter& painter);

    // Range 0 to 100. GaugeCar, which has no animation, leaves out the third argument.
    GaugeValue m_value{0, 100, 0.5};
    int m_precision = 0;
    int m_scaleMajor = 10;
    int m_scaleMinor = 10;
    // Degrees from the bottom of the dial, clockwise: 45 puts the start of the scale at the lower
    // left.
    int m_startAngle = 45;
    int m_endAngle = 45;
    QColor m_arcColor{50, 50, 50};
    QColor m_scaleColor{60, 60, 60};
    // Numbers have their own colour here, apart from the ticks in m_scaleColor.
    QColor m_scaleNumColor{20, 20, 20};
    // Colours the pointer and also both discs of the centre cap.
    QColor m_pointerColor{255, 107, 107};
    QColor m_textColor{100, 184, 255};
    PointerStyle m_pointerStyle = PointerStyle_Indicator;
};
