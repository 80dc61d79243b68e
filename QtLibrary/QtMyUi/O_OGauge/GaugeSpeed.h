/*
 * Declares a speedometer widget that keeps two numbers apart: the target in m_value and the shown
 * value in m_shown. Public slots change the settings and the target, and the property animation
 * moves the shown value through the animationValue property, so its getter and setter are part of
 * the mechanism as well as of the interface. The draw methods run inside paintEvent, and
 * resizeEvent only places the number display. The member defaults give a complete gauge before any
 * setter is called.
 */
#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QEasingCurve>
#include <QWidget>

// Forward declarations are enough because the header holds only pointers to these classes; code
// that calls them needs the Qt headers itself.
class QLCDNumber;
class QPropertyAnimation;

// A speedometer: a ring in three colour zones given in percent of the
// sweep, ticks coloured by zone, numbers with a unit, a kite pointer, a
// caption and a seven-segment display of the value. The shown value
// ("animationValue") is run towards the target by a property animation.
class GaugeSpeed : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double minValue READ getMinValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ getMaxValue WRITE setMaxValue)
    Q_PROPERTY(double value READ getValue WRITE setValue)
    Q_PROPERTY(double animationValue READ getAnimationValue WRITE setAnimationValue)
    Q_PROPERTY(int precision READ getPrecision WRITE setPrecision)
    Q_PROPERTY(int digitCount READ getDigitCount WRITE setDigitCount)
    Q_PROPERTY(int scaleMajor READ getScaleMajor WRITE setScaleMajor)
    Q_PROPERTY(int scaleMinor READ getScaleMinor WRITE setScaleMinor)
    Q_PROPERTY(int startAngle READ getStartAngle WRITE setStartAngle)
    Q_PROPERTY(int endAngle READ getEndAngle WRITE setEndAngle)
    Q_PROPERTY(bool animation READ getAnimation WRITE setAnimation)
    Q_PROPERTY(int animationDuration READ getAnimationDuration WRITE setAnimationDuration)
    Q_PROPERTY(QEasingCurve animationType READ getAnimationType WRITE setAnimationType)
    Q_PROPERTY(int ringWidth READ getRingWidth WRITE setRingWidth)
    Q_PROPERTY(int ringPercentStart READ getRingPercentStart WRITE setRingPercentStart)
    Q_PROPERTY(int ringPercentMid READ getRingPercentMid WRITE setRingPercentMid)
    Q_PROPERTY(int ringPercentEnd READ getRingPercentEnd WRITE setRingPercentEnd)
    Q_PROPERTY(QColor ringColorStart READ getRingColorStart WRITE setRingColorStart)
    Q_PROPERTY(QColor ringColorMid READ getRingColorMid WRITE setRingColorMid)
    Q_PROPERTY(QColor ringColorEnd READ getRingColorEnd WRITE setRingColorEnd)
    Q_PROPERTY(QColor pointerColor READ getPointerColor WRITE setPointerColor)
    Q_PROPERTY(QColor bgColor READ getBgColor WRITE setBgColor)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)
    Q_PROPERTY(QString unit READ getUnit WRITE setUnit)
    Q_PROPERTY(QString text READ getText WRITE setText)

public:
    explicit GaugeSpeed(QWidget* parent = nullptr);

    double getMinValue() const { return m_value.minValue(); }
    double getMaxValue() const { return m_value.maxValue(); }
    double getValue() const { return m_value.value(); }
    // The value on the pointer at this moment. It differs from getValue() while an animation is
    // running.
    double getAnimationValue() const { return m_shown; }
    int getPrecision() const { return m_precision; }
    int getDigitCount() const { return m_digitCount; }
    int getScaleMajor() const { return m_scaleMajor; }
    int getScaleMinor() const { return m_scaleMinor; }
    int getStartAngle() const { return m_startAngle; }
    int getEndAngle() const { return m_endAngle; }
    bool getAnimation() const { return m_animation; }
    int getAnimationDuration() const { return m_animationDuration; }
    QEasingCurve getAnimationType() const { return m_animationType; }
    int getRingWidth() const { return m_ringWidth; }
    // The three shares can change without a setter call, because painting resets them when their
    // sum is above 100.
    int getRingPercentStart() const { return m_ringPercentStart; }
    int getRingPercentMid() const { return m_ringPercentMid; }
    int getRingPercentEnd() const { return m_ringPercentEnd; }
    QColor getRingColorStart() const { return m_ringColorStart; }
    QColor getRingColorMid() const { return m_ringColorMid; }
    QColor getRingColorEnd() const { return m_ringColorEnd; }
    QColor getPointerColor() const { return m_pointerColor; }
    QColor getBgColor() const { return m_bgColor; }
    QColor getTextColor() const { return m_textColor; }
    QString getUnit() const { return m_unit; }
    QString getText() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Both objects stay owned by the widget, so callers must not delete them. Settings made on
    // them directly may not last: an animated setValue writes duration, easing curve, start and
    // end values again, and every paint writes the displayed number.
    QLCDNumber* numberDisplay() const { return m_lcd; }
    QPropertyAnimation* valueAnimation() const { return m_animator; }

public slots:
    void setRange(double minValue, double maxValue);
    // Converts to double and calls the overload above, so both follow the same rules.
    void setRange(int minValue, int maxValue);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    void setValue(double value);
    void setValue(int value);
    void setAnimationValue(double animationValue);
    void setPrecision(int precision);
    void setDigitCount(int digitCount);
    void setScaleMajor(int scaleMajor);
    void setScaleMinor(int scaleMinor);
    void setStartAngle(int startAngle);
    void setEndAngle(int endAngle);
    void setAnimation(bool animation);
    void setAnimationDuration(int animationDuration);
    void setAnimationType(const QEasingCurve& animationType);
    void setRingWidth(int ringWidth);
    void setRingPercentStart(int ringPercentStart);
    void setRingPercentMid(int ringPercentMid);
    void setRingPercentEnd(int ringPercentEnd);
    void setRingColorStart(const QColor& ringColorStart);
    void setRingColorMid(const QColor& ringColorMid);
    void setRingColorEnd(const QColor& ringColorEnd);
    void setPointerColor(const QColor& pointerColor);
    void setBgColor(const QColor& bgColor);
    void setTextColor(const QColor& textColor);
    void setUnit(const QString& unit);
    void setText(const QString& text);

signals:
    // Sent once for each accepted setValue, not for animation steps. As decimals are cut off,
    // going from 42.1 to 42.9 sends 42 again.
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private slots:
    // Called directly by paintEvent, ahead of drawRing and drawScale, so both work with the same
    // three shares.
    void checkPercent();

private:
    void drawRing(QPainter& painter, double sweep);
    void drawScale(QPainter& painter, double sweep);
    void drawValue(QPainter& painter);

    // Only the range and the target: the shown value belongs to the
    // animation, not to the family's step timer.
    GaugeValue m_value{0, 100};
    // Drives pointer and number display. It is written by setAnimationValue, or by setValue when
    // the animation is off.
    double m_shown = 0;
    int m_precision = 2;
    int m_digitCount = 5;
    // Major intervals, and below it the parts each of them is split into: 8 and 1 give 8 steps and
    // 9 ticks, with no minor ones between.
    int m_scaleMajor = 8;
    int m_scaleMinor = 1;
    // In degrees clockwise from the bottom, so 50 begins the scale at the lower left.
    int m_startAngle = 50;
    int m_endAngle = 50;
    // Off by default, so setValue moves the pointer in one jump.
    bool m_animation = false;
    // In milliseconds, the unit of QPropertyAnimation.
    int m_animationDuration = 800;
    QEasingCurve m_animationType{QEasingCurve::OutQuad};
    // In dial units, where the radius is 100, so the ring grows with the widget.
    int m_ringWidth = 10;
    // Shares of the sweep in percent. Each setter tests for a share above 0, and the sum may be at
    // most 100 when painting starts.
    int m_ringPercentStart = 25;
    int m_ringPercentMid = 50;
    int m_ringPercentEnd = 25;
    QColor m_ringColorStart{2, 242, 177};
    QColor m_ringColorMid{45, 196, 248};
    QColor m_ringColorEnd{254, 68, 138};
    QColor m_pointerColor{178, 221, 253};
    QColor m_bgColor{Qt::transparent};
    QColor m_textColor{50, 50, 50};
    QString m_unit = QStringLiteral("M");
    QString m_text = QStringLiteral("Mbps");
    // Set in the constructor's initialiser list, after the defaults above, so its body can already
    // read m_digitCount and m_textColor. As children of the widget both objects are deleted by Qt,
    // and no destructor is needed for them.
    QPropertyAnimation* m_animator;
    QLCDNumber* m_lcd;
};
