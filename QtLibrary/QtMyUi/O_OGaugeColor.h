#pragma once

#include "GaugeColorPaint.h"
#include "GaugeValue.h"
#include "O_OPaintedItem.h"

class QFontMetrics;

// The colour gauge as a Qt Quick painted item: GaugeColor's drawing and
// rules without a widget. paint() may run on the scene graph's render
// thread, so it reads only the copy of the state that the GUI thread makes
// at every change.
class O_OGaugeColor : public O_OPaintedItem
{
    Q_OBJECT

public:
    enum PointerStyle {
        PointerStyle_Circle = 0,
        PointerStyle_Indicator = 1,
        PointerStyle_IndicatorR = 2,
        PointerStyle_Triangle = 3
    };
    Q_ENUM(PointerStyle)

    explicit O_OGaugeColor(QQuickItem* parent = nullptr);

    double getMinValue() const { return m_value.minValue(); }
    double getMaxValue() const { return m_value.maxValue(); }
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

    QSize sizeHint() const;
    QSize minimumSizeHint() const;

    void paint(QPainter* painter) override;

    // "Arial" at 10 points: places the scale numbers, which the item draws
    // with the scene's own font. Built on first use, on the GUI thread, and
    // released with the application.
    static const QFontMetrics& fontMetrics();

public slots:
    void setRange(double minValue, double maxValue);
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
    void valueChanged(int value);

private slots:
    void updateValue();

private:
    // Copies the state for the next paint and asks for a repaint of the
    // whole item.
    void repaint();

    GaugeValue m_value{0, 100, 0.5, false};
    GaugeColorLook m_look;
    GaugeColorScene m_scene;
};
