/*
 * Declares a round Qt widget that keeps its limits and current value together in one GaugeValue
 * and its angles, colours and modes as plain members. Each property reads through a const getter
 * and writes through a public slot, so Qt tools, signal connections and direct calls all reach the
 * same members. Painting is split between paintEvent() and three private helpers that take the
 * painter from their caller.
 */
#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QWidget>

// A compact knob whose scale is a ring of thick dashes that light with the
// value, from the start or, in the double-percent mode, from the middle of
// the scale; a press or a drag turns it to the pressed direction.
class GaugeMini : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double minValue READ getMinValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ getMaxValue WRITE setMaxValue)
    Q_PROPERTY(double value READ getValue WRITE setValue)
    Q_PROPERTY(int precision READ getPrecision WRITE setPrecision)
    Q_PROPERTY(int step READ getStep WRITE setStep)
    Q_PROPERTY(int startAngle READ getStartAngle WRITE setStartAngle)
    Q_PROPERTY(int endAngle READ getEndAngle WRITE setEndAngle)
    Q_PROPERTY(QColor borderColor READ getBorderColor WRITE setBorderColor)
    Q_PROPERTY(QColor bgColor READ getBgColor WRITE setBgColor)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)
    Q_PROPERTY(QColor percentColor READ getPercentColor WRITE setPercentColor)
    Q_PROPERTY(bool doublePercent READ getDoublePercent WRITE setDoublePercent)
    Q_PROPERTY(bool showValue READ getShowValue WRITE setShowValue)
    Q_PROPERTY(PointerStyle pointerStyle READ getPointerStyle WRITE setPointerStyle)

public:
    // The numbers matter when a style is passed on as an int: 1 to 3 carry the same names as in
    // GaugePaint::PointerStyle, but 0 is a line here and a circle there.
    enum PointerStyle {
        PointerStyle_Line = 0,
        PointerStyle_Indicator = 1,
        PointerStyle_IndicatorR = 2,
        PointerStyle_Triangle = 3
    };
    // Has to come after the enum it names; it lets the meta-object system convert the pointerStyle
    // property to and from the key names.
    Q_ENUM(PointerStyle)

    explicit GaugeMini(QWidget* parent = nullptr);

    double getMinValue() const { return m_value.minValue(); }
    double getMaxValue() const { return m_value.maxValue(); }
    double getValue() const { return m_value.value(); }
    int getPrecision() const { return m_precision; }
    int getStep() const { return m_step; }
    int getStartAngle() const { return m_startAngle; }
    int getEndAngle() const { return m_endAngle; }
    QColor getBorderColor() const { return m_borderColor; }
    QColor getBgColor() const { return m_bgColor; }
    QColor getTextColor() const { return m_textColor; }
    QColor getPercentColor() const { return m_percentColor; }
    bool getDoublePercent() const { return m_doublePercent; }
    bool getShowValue() const { return m_showValue; }
    PointerStyle getPointerStyle() const { return m_pointerStyle; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Sets the value from a point in widget pixels, as a press there does.
    void setPressedValue(QPointF point);

public slots:
    // Both arguments must have the same type: a call such as setRange(0, 99.5) fits neither
    // overload better and does not compile.
    void setRange(double minValue, double maxValue);
    void setRange(int minValue, int maxValue);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    // Because of the int overload, a connect() by member pointer has to pick one, for example with
    // qOverload<double>.
    void setValue(double value);
    void setValue(int value);
    void setPrecision(int precision);
    void setStep(int step);
    void setStartAngle(int startAngle);
    void setEndAngle(int endAngle);
    void setBorderColor(const QColor& borderColor);
    void setBgColor(const QColor& bgColor);
    void setTextColor(const QColor& textColor);
    void setPercentColor(const QColor& percentColor);
    void setDoublePercent(bool doublePercent);
    void setShowValue(bool showValue);
    void setPointerStyle(const PointerStyle& pointerStyle);

signals:
    // Carries a double, so fractions reach the receiver, unlike the int signal of GaugeNet.
    void valueChanged(double value);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawScale(QPainter& painter, double sweep);
    void drawPointer(QPainter& painter, const QColor& color, double rotation);
    void drawValue(QPainter& painter);

    // The default limits are symmetric, so the middle of the scale, (-100 + 100) / 2 = 0, is where
    // the double-percent mode starts lighting.
    GaugeValue m_value{-100, 100};
    int m_precision = 1;
    int m_step = 20;
    // By the rule in GaugePaint::sweep(), 45 and 45 leave 360 - 45 - 45 = 270 degrees of scale,
    // open at the bottom.
    int m_startAngle = 45;
    int m_endAngle = 45;
    QColor m_borderColor{0, 0, 0};
    QColor m_bgColor{50, 50, 50};
    QColor m_textColor{0, 0, 0};
    QColor m_percentColor{100, 184, 255};
    bool m_doublePercent = true;
    bool m_showValue = false;
    PointerStyle m_pointerStyle = PointerStyle_Line;
    bool m_pressed = false;
};
