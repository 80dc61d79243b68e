/*
 * Declares a meter widget whose look sits in plain members and whose range, value and animation
 * settings sit in one GaugeValue. The writable properties go through the public slots, so property
 * writes, signal connections and direct calls meet the same checks. Painting reads the members
 * afresh each time, which is why a setter has only to store and request a repaint. As with other
 * widgets, calls belong on the GUI thread.
 */
#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QWidget>

// A panel meter: a coloured ring along the scale, ticks and numbers outside
// it, a slim kite needle, and the value with its unit over a caption.
class GaugePanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double minValue READ getMinValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ getMaxValue WRITE setMaxValue)
    Q_PROPERTY(double value READ getValue WRITE setValue)
    Q_PROPERTY(int precision READ getPrecision WRITE setPrecision)
    Q_PROPERTY(int scalePrecision READ getScalePrecision WRITE setScalePrecision)
    Q_PROPERTY(int scaleMajor READ getScaleMajor WRITE setScaleMajor)
    Q_PROPERTY(int scaleMinor READ getScaleMinor WRITE setScaleMinor)
    Q_PROPERTY(int startAngle READ getStartAngle WRITE setStartAngle)
    Q_PROPERTY(int endAngle READ getEndAngle WRITE setEndAngle)
    Q_PROPERTY(bool animation READ getAnimation WRITE setAnimation)
    Q_PROPERTY(double animationStep READ getAnimationStep WRITE setAnimationStep)
    Q_PROPERTY(int ringWidth READ getRingWidth WRITE setRingWidth)
    Q_PROPERTY(QColor ringColor READ getRingColor WRITE setRingColor)
    Q_PROPERTY(QColor scaleColor READ getScaleColor WRITE setScaleColor)
    Q_PROPERTY(QColor pointerColor READ getPointerColor WRITE setPointerColor)
    Q_PROPERTY(QColor bgColor READ getBgColor WRITE setBgColor)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)
    Q_PROPERTY(QString unit READ getUnit WRITE setUnit)
    Q_PROPERTY(QString text READ getText WRITE setText)

public:
    explicit GaugePanel(QWidget* parent = nullptr);

    double getMinValue() const { return m_value.minValue(); }
    double getMaxValue() const { return m_value.maxValue(); }
    // The number last stored, not the one on screen; the needle and the text are drawn from
    // m_value.shown().
    double getValue() const { return m_value.value(); }
    int getPrecision() const { return m_precision; }
    int getScalePrecision() const { return m_scalePrecision; }
    int getScaleMajor() const { return m_scaleMajor; }
    int getScaleMinor() const { return m_scaleMinor; }
    int getStartAngle() const { return m_startAngle; }
    int getEndAngle() const { return m_endAngle; }
    bool getAnimation() const { return m_value.animation(); }
    double getAnimationStep() const { return m_value.animationStep(); }
    int getRingWidth() const { return m_ringWidth; }
    QColor getRingColor() const { return m_ringColor; }
    QColor getScaleColor() const { return m_scaleColor; }
    QColor getPointerColor() const { return m_pointerColor; }
    QColor getBgColor() const { return m_bgColor; }
    QColor getTextColor() const { return m_textColor; }
    QString getUnit() const { return m_unit; }
    QString getText() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // The int overload forwards to this one. A mixed call such as setRange(0, 99.5) matches both
    // equally well and does not compile, so give both arguments the same type.
    void setRange(double minValue, double maxValue);
    void setRange(int minValue, int maxValue);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    // Overloaded for int as well, so a pointer-style connect must pick one, for instance with
    // qOverload<double>.
    void setValue(double value);
    void setValue(int value);
    void setPrecision(int precision);
    void setScalePrecision(int scalePrecision);
    void setScaleMajor(int scaleMajor);
    void setScaleMinor(int scaleMinor);
    void setStartAngle(int startAngle);
    void setEndAngle(int endAngle);
    void setAnimation(bool animation);
    void setAnimationStep(double animationStep);
    void setRingWidth(int ringWidth);
    void setRingColor(const QColor& ringColor);
    void setScaleColor(const QColor& scaleColor);
    void setPointerColor(const QColor& pointerColor);
    void setBgColor(const QColor& bgColor);
    void setTextColor(const QColor& textColor);
    void setUnit(const QString& unit);
    void setText(const QString& text);

signals:
    // Carries an int, so the fractional part is lost; a listener that needs it should call
    // getValue().
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent*) override;

private slots:
    void updateValue();

private:
    // Both helpers expect the painter as paintEvent leaves it after squareFrame, and restore its
    // state before returning. The sweep is in degrees.
    void drawRing(QPainter& painter, double sweep);
    void drawValue(QPainter& painter);

    // Initialised here, ahead of the constructor body, which already asks it for the timer.
    GaugeValue m_value{0, 100, 0.5};
    // Decimals for the value text. The numbers on the scale have their own setting below, with a
    // limit of 2 instead of 3.
    int m_precision = 0;
    int m_scalePrecision = 0;
    int m_scaleMajor = 10;
    int m_scaleMinor = 5;
    // Degrees clockwise from six o'clock, so 45 begins at the lower left. m_endAngle reaches the
    // drawing only through GaugePaint::sweep.
    int m_startAngle = 45;
    int m_endAngle = 45;
    // Drawn inwards from radius 70: the ring's square has side 140 - 2 * m_ringWidth, 120 at the
    // default, and shrinks to nothing at 70.
    int m_ringWidth = 10;
    QColor m_ringColor{54, 192, 254};
    QColor m_scaleColor{34, 163, 169};
    QColor m_pointerColor{34, 163, 169};
    // Transparent by default, so what lies behind the widget shows around the dial.
    QColor m_bgColor{Qt::transparent};
    QColor m_textColor{50, 50, 50};
    QString m_unit = QStringLiteral("V");
    QString m_text = QStringLiteral("电压");
};
