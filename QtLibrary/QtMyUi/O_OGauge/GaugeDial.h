/*
 * Declares a knob whose value can be set by code, by property or by mouse. The range and value
 * live in one GaugeValue, while the remaining fields only shape the picture. The double slots do
 * the work and the int ones forward to them.
 */
#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QWidget>

// A knob with a ticked scale, numbers, a shaded face and a pointer; a press
// or a drag with the button held turns it to the pressed direction.
class GaugeDial : public QWidget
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
    Q_PROPERTY(QColor darkColor READ getDarkColor WRITE setDarkColor)
    Q_PROPERTY(QColor lightColor READ getLightColor WRITE setLightColor)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)
    Q_PROPERTY(bool showValue READ getShowValue WRITE setShowValue)
    Q_PROPERTY(PointerStyle pointerStyle READ getPointerStyle WRITE setPointerStyle)

public:
    // Anything but the circle is handed on to GaugePaint::pointer, so a new style needs either a
    // shape there or its own branch in drawPointer.
    enum PointerStyle {
        PointerStyle_Circle = 0,
        PointerStyle_Indicator = 1,
        PointerStyle_IndicatorR = 2,
        PointerStyle_Triangle = 3
    };
    // Registers the names with Qt's meta-object system, so the property can be read and written by
    // name.
    Q_ENUM(PointerStyle)

    explicit GaugeDial(QWidget* parent = nullptr);

    double getMinValue() const { return m_value.minValue(); }
    double getMaxValue() const { return m_value.maxValue(); }
    double getValue() const { return m_value.value(); }
    int getPrecision() const { return m_precision; }
    int getScaleMajor() const { return m_scaleMajor; }
    int getScaleMinor() const { return m_scaleMinor; }
    int getStartAngle() const { return m_startAngle; }
    int getEndAngle() const { return m_endAngle; }
    QColor getDarkColor() const { return m_darkColor; }
    QColor getLightColor() const { return m_lightColor; }
    QColor getTextColor() const { return m_textColor; }
    bool getShowValue() const { return m_showValue; }
    PointerStyle getPointerStyle() const { return m_pointerStyle; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Sets the value from a point in widget pixels, as a press there does.
    void setPressedValue(QPointF point);

public slots:
    void setRange(double minValue, double maxValue);
    // A call that mixes the types, such as setRange(0, 1.5), is ambiguous and does not compile;
    // give both ends one type.
    void setRange(int minValue, int maxValue);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    void setValue(double value);
    void setValue(int value);
    void setPrecision(int precision);
    void setScaleMajor(int scaleMajor);
    void setScaleMinor(int scaleMinor);
    void setStartAngle(int startAngle);
    void setEndAngle(int endAngle);
    void setDarkColor(const QColor& darkColor);
    void setLightColor(const QColor& lightColor);
    void setTextColor(const QColor& textColor);
    void setShowValue(bool showValue);
    void setPointerStyle(const PointerStyle& pointerStyle);

signals:
    // Sent after the value is stored, so getValue already returns the new one with its fraction.
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The rotation is in degrees clockwise from straight down.
    void drawPointer(QPainter& painter, double rotation);
    void drawValue(QPainter& painter);

    GaugeValue m_value{0, 100};
    // Decimals of both the scale numbers and the printed value, at most 3.
    int m_precision = 0;
    int m_scaleMajor = 10;
    int m_scaleMinor = 5;
    // Where the minimum sits, in degrees clockwise from straight down: 45 is the lower left.
    int m_startAngle = 45;
    // Enters only through GaugePaint::sweep, which combines it with the start angle into the
    // length of the scale.
    int m_endAngle = 45;
    // The rim and the face use the dark and light colours in opposite order, so a change to one
    // alters both. The dark one also colours the pointer.
    QColor m_darkColor{100, 100, 100};
    QColor m_lightColor{250, 250, 250};
    QColor m_textColor{0, 0, 0};
    // Hides the small centre disc along with the number.
    bool m_showValue = true;
    PointerStyle m_pointerStyle = PointerStyle_Triangle;
    // True from a press until the next release; moves change the value only in between.
    bool m_pressed = false;
};
