/*
 * Declares a needle gauge whose whole value state lives in one GaugeValue member, while the
 * remaining members describe only how it looks. Properties and slots lead to the same setters, so
 * a change made through either obeys the same rules and triggers the same repaint. Setting a value
 * stores a target and emits valueChanged; the private slot then moves the shown value there when
 * animation is on.
 */
#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QString>
#include <QWidget>

// Watch-style speedometer: the clock's crown and dial with a scale of ticks
// and numbers, a title above the centre, the value with its unit below and a
// slim needle with a shaded cap. Animated like the rest of the family.
class GaugeWatch : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double minValue READ getMinValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ getMaxValue WRITE setMaxValue)
    Q_PROPERTY(double value READ getValue WRITE setValue)
    Q_PROPERTY(int precision READ getPrecision WRITE setPrecision)
    Q_PROPERTY(QString unit READ getUnit WRITE setUnit)
    Q_PROPERTY(QString title READ getTitle WRITE setTitle)
    Q_PROPERTY(int scaleMajor READ getScaleMajor WRITE setScaleMajor)
    Q_PROPERTY(int scaleMinor READ getScaleMinor WRITE setScaleMinor)
    Q_PROPERTY(int startAngle READ getStartAngle WRITE setStartAngle)
    Q_PROPERTY(int endAngle READ getEndAngle WRITE setEndAngle)
    Q_PROPERTY(bool animation READ getAnimation WRITE setAnimation)
    Q_PROPERTY(double animationStep READ getAnimationStep WRITE setAnimationStep)
    Q_PROPERTY(QColor crownColorStart READ getCrownColorStart WRITE setCrownColorStart)
    Q_PROPERTY(QColor crownColorEnd READ getCrownColorEnd WRITE setCrownColorEnd)
    Q_PROPERTY(QColor foreground READ getForeground WRITE setForeground)
    Q_PROPERTY(QColor background READ getBackground WRITE setBackground)
    Q_PROPERTY(QColor pointerColor READ getPointerColor WRITE setPointerColor)

public:
    explicit GaugeWatch(QWidget* parent = nullptr);

    double getMinValue() const { return m_value.minValue(); }
    double getMaxValue() const { return m_value.maxValue(); }
    // Returns the target, which the needle may still be approaching while an animation runs.
    double getValue() const { return m_value.value(); }
    int getPrecision() const { return m_precision; }
    QString getUnit() const { return m_unit; }
    QString getTitle() const { return m_title; }
    int getScaleMajor() const { return m_scaleMajor; }
    int getScaleMinor() const { return m_scaleMinor; }
    int getStartAngle() const { return m_startAngle; }
    int getEndAngle() const { return m_endAngle; }
    bool getAnimation() const { return m_value.animation(); }
    double getAnimationStep() const { return m_value.animationStep(); }
    QColor getCrownColorStart() const { return m_crownColorStart; }
    QColor getCrownColorEnd() const { return m_crownColorEnd; }
    QColor getForeground() const { return m_foreground; }
    QColor getBackground() const { return m_background; }
    QColor getPointerColor() const { return m_pointerColor; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Refused unless min < max. A target outside the new range moves to the nearer bound and is
    // announced.
    void setRange(double minValue, double maxValue);
    // Both arguments must have the same type: a mixed call such as setRange(0, 99.5) is ambiguous
    // between the two overloads.
    void setRange(int minValue, int maxValue);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    void setValue(double value);
    // Because setValue is overloaded, a connect that takes its address has to choose one with
    // qOverload.
    void setValue(int value);
    void setPrecision(int precision);
    void setUnit(const QString& unit);
    void setTitle(const QString& title);
    void setScaleMajor(int scaleMajor);
    void setScaleMinor(int scaleMinor);
    void setStartAngle(int startAngle);
    void setEndAngle(int endAngle);
    void setAnimation(bool animation);
    void setAnimationStep(double animationStep);
    void setCrownColorStart(const QColor& crownColorStart);
    void setCrownColorEnd(const QColor& crownColorEnd);
    void setForeground(const QColor& foreground);
    void setBackground(const QColor& background);
    void setPointerColor(const QColor& pointerColor);

signals:
    // Carries the target truncated towards zero, so moving from 50.2 to 50.7 sends 50 twice.
    // Animation ticks do not emit it.
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent*) override;

private slots:
    // Runs on each timer timeout: advances the shown value by one tick and repaints.
    void updateValue();

private:
    void drawTitle(QPainter& painter);
    void drawValue(QPainter& painter);
    // The rotation is in degrees, clockwise from six o'clock.
    void drawIndicator(QPainter& painter, double rotation);

    // Range 0 to 100 with animation off. Once it is switched on, 0.5 per 10 ms tick takes the
    // needle across the whole range in about 200 ticks, or two seconds.
    GaugeValue m_value{0, 100, 0.5};
    // Number of decimals for both the scale numbers and the value text; setPrecision refuses more
    // than 3.
    int m_precision = 0;
    QString m_unit = QStringLiteral("km/h");
    QString m_title = QStringLiteral("时速表");
    // Multiplied by the minor count this gives 100, well inside the limit of 628 that the setters
    // enforce.
    int m_scaleMajor = 10;
    int m_scaleMinor = 10;
    // In degrees clockwise from six o'clock, so 60 puts the start of the scale at the lower left.
    int m_startAngle = 60;
    int m_endAngle = 60;
    QColor m_crownColorStart{255, 255, 255};
    QColor m_crownColorEnd{166, 166, 166};
    QColor m_foreground{255, 255, 255};
    QColor m_background{65, 65, 65};
    QColor m_pointerColor{160, 160, 160};
};
