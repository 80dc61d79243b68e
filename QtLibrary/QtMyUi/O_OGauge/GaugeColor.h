/*
 * Exposes a range, a value and the gauge's looks as Qt properties and keeps them in two members:
 * m_value for range, value and animation, m_look for the settings that only affect drawing. A
 * setter changes one of the two and then asks for a repaint, while a timer slot moves the shown
 * value on between calls to setValue(). The slot bodies come from GAUGE_COLOR_SLOTS, so a slot
 * added here needs its body in that macro, and O_OGaugeColor must then declare it too.
 */
#pragma once

#include "GaugeColorPaint.h"
#include "GaugeValue.h"

#include <QWidget>

// Colour gauge: a glowing band of colour that grows clockwise around a dark
// dial, running through three colours from the scale's start to its end, with
// ticks, numbers, a pointer and the shown value. O_OGaugeColor draws the same
// gauge as a Qt Quick item.
class GaugeColor : public QWidget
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
    Q_PROPERTY(QColor borderColor1 READ getBorderColor1 WRITE setBorderColor1)
    Q_PROPERTY(QColor borderColor2 READ getBorderColor2 WRITE setBorderColor2)
    Q_PROPERTY(QColor percentColor1 READ getPercentColor1 WRITE setPercentColor1)
    Q_PROPERTY(QColor percentColor2 READ getPercentColor2 WRITE setPercentColor2)
    Q_PROPERTY(QColor percentColor3 READ getPercentColor3 WRITE setPercentColor3)
    Q_PROPERTY(QColor bgColor READ getBgColor WRITE setBgColor)
    Q_PROPERTY(QColor scaleColor READ getScaleColor WRITE setScaleColor)
    Q_PROPERTY(QColor scaleNumColor READ getScaleNumColor WRITE setScaleNumColor)
    Q_PROPERTY(QColor pointerColor READ getPointerColor WRITE setPointerColor)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)
    Q_PROPERTY(PointerStyle pointerStyle READ getPointerStyle WRITE setPointerStyle)

public:
    // m_look stores the style as a plain int that goes straight on to GaugePaint::pointer(), so
    // these numbers have to agree with the pointer constants there. The slot macro writes the type
    // unqualified, which needs an enum of this name in the class.
    enum PointerStyle {
        PointerStyle_Circle = 0,
        PointerStyle_Indicator = 1,
        PointerStyle_IndicatorR = 2,
        PointerStyle_Triangle = 3
    };
    Q_ENUM(PointerStyle)

    explicit GaugeColor(QWidget* parent = nullptr);

    double getMinValue() const { return m_value.minValue(); }
    double getMaxValue() const { return m_value.maxValue(); }
    // The value last accepted, which can differ from the one on screen, because painting reads
    // m_value.shown().
    double getValue() const { return m_value.value(); }
    int getPrecision() const { return m_look.precision; }
    int getScaleMajor() const { return m_look.scaleMajor; }
    int getScaleMinor() const { return m_look.scaleMinor; }
    int getStartAngle() const { return m_look.startAngle; }
    int getEndAngle() const { return m_look.endAngle; }
    bool getAnimation() const { return m_value.animation(); }
    double getAnimationStep() const { return m_value.animationStep(); }
    QColor getBorderColor1() const { return m_look.borderColor1; }
    QColor getBorderColor2() const { return m_look.borderColor2; }
    QColor getPercentColor1() const { return m_look.percentColor1; }
    QColor getPercentColor2() const { return m_look.percentColor2; }
    QColor getPercentColor3() const { return m_look.percentColor3; }
    QColor getBgColor() const { return m_look.bgColor; }
    QColor getScaleColor() const { return m_look.scaleColor; }
    QColor getScaleNumColor() const { return m_look.scaleNumColor; }
    QColor getPointerColor() const { return m_look.pointerColor; }
    QColor getTextColor() const { return m_look.textColor; }
    PointerStyle getPointerStyle() const { return PointerStyle(m_look.pointerStyle); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Sets both ends in one step, which suits a move to a range that does not overlap the old one.
    // From 0 to 100, setMinValue(200) is dropped because 200 is not below 100, but here the new
    // minimum is not held against the old maximum first.
    void setRange(double minValue, double maxValue);
    void setRange(int minValue, int maxValue);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    // A value that store() turns down ends the call with no signal and no repaint. Otherwise
    // valueChanged() goes out first, and a repaint follows at once only if follow() returns true.
    void setValue(double value);
    void setValue(int value);
    void setPrecision(int precision);
    void setScaleMajor(int scaleMajor);
    void setScaleMinor(int scaleMinor);
    // Degrees clockwise from the bottom of the dial, so the default 45 starts the scale at the
    // lower left.
    void setStartAngle(int startAngle);
    // Degrees counter-clockwise from the bottom, so the default 45 ends the scale at the lower
    // right.
    void setEndAngle(int endAngle);
    void setAnimation(bool animation);
    void setAnimationStep(double animationStep);
    void setBorderColor1(const QColor& borderColor1);
    void setBorderColor2(const QColor& borderColor2);
    void setPercentColor1(const QColor& percentColor1);
    void setPercentColor2(const QColor& percentColor2);
    void setPercentColor3(const QColor& percentColor3);
    void setBgColor(const QColor& bgColor);
    void setScaleColor(const QColor& scaleColor);
    void setScaleNumColor(const QColor& scaleNumColor);
    void setPointerColor(const QColor& pointerColor);
    void setTextColor(const QColor& textColor);
    void setPointerStyle(const PointerStyle& pointerStyle);

signals:
    // Carries an int, so a listener that needs the fraction has to read getValue().
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent*) override;

private slots:
    void updateValue();

private:
    GaugeValue m_value{0, 100, 0.5, true};
    GaugeColorLook m_look;
};
