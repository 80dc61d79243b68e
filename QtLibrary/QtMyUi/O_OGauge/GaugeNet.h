/*
 * Declares a widget whose painting draws on two sets of state: a GaugeValue with the limits, the
 * value and its animation, and the m_timed members that belong to a timed run. Each set has its
 * own timer and private slot, updateValue() for the first and updateScale() for the second. The
 * scale style decides which of them the arc and the ticks follow. start() and stop() return at
 * once in the value style, so setScaleStyle() has to come before them.
 */
#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QDateTime>
#include <QWidget>

#include <functional>

// A forward declaration is enough here, because the header only holds a pointer to the timer.
class QTimer;

// The network speed gauge: a 270-degree dial on a fixed, non-linear scale
// from 0 to 20480 kilobits per second, with a readout that switches to
// megabits at 1024, and a timed run in which the arc fills once over a set
// number of seconds while the needle keeps following the value.
class GaugeNet : public QWidget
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
    Q_PROPERTY(ScaleStyle scaleStyle READ getScaleStyle WRITE setScaleStyle)
    Q_PROPERTY(int seconds READ getSeconds WRITE setSeconds)
    Q_PROPERTY(int interval READ getInterval WRITE setInterval)

public:
    // paintEvent() hands this style as a plain int to GaugePaint::pointer(), so the numbers must
    // stay equal to those of GaugePaint::PointerStyle.
    enum PointerStyle {
        PointerStyle_Circle = 0,
        PointerStyle_Indicator = 1,
        PointerStyle_IndicatorR = 2,
        PointerStyle_Triangle = 3
    };
    Q_ENUM(PointerStyle)
    enum ScaleStyle { ScaleStyle_Value = 0, ScaleStyle_Time = 1 };
    // Like the one above, it has to follow its enum, and it gives the scaleStyle property readable
    // key names.
    Q_ENUM(ScaleStyle)

    // Where a timed run reads the time; tests hand in their own.
    using Clock = std::function<QDateTime()>;

    explicit GaugeNet(QWidget* parent = nullptr);

    double getMinValue() const { return m_value.minValue(); }
    double getMaxValue() const { return m_value.maxValue(); }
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
    ScaleStyle getScaleStyle() const { return m_scaleStyle; }
    int getSeconds() const { return m_seconds; }
    int getInterval() const { return m_interval; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void setClock(Clock clock);
    // Angle the timed arc has reached, in degrees from the start of the scale. It stays at its
    // last value when a run ends by itself and returns to 0 on start() or stop().
    double timedAngle() const { return m_timedAngle; }
    double timedValue() const { return m_timedValue; }
    bool timedRunActive() const;

    // The conversions are static because the scale is fixed: neither setRange() nor the angles of
    // an instance enter into them.
    static double getRotateByValue(double value);
    static double getValueByRotate(double rotate);

public slots:
    void setRange(double minValue, double maxValue);
    // With this overload present, a call that mixes an int and a double is ambiguous and does not
    // compile.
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
    void setArcColor(const QColor& arcColor);
    void setScaleColor(const QColor& scaleColor);
    void setScaleNumColor(const QColor& scaleNumColor);
    void setPointerColor(const QColor& pointerColor);
    void setTextColor(const QColor& textColor);
    void setPointerStyle(const PointerStyle& pointerStyle);
    void setScaleStyle(const ScaleStyle& scaleStyle);
    void setSeconds(int seconds);
    void setInterval(int interval);
    // Begins a timed run, or begins it again if one is under way; it does nothing when the seconds
    // are negative.
    void start();
    void stop();

signals:
    // The int drops the fraction, so two emissions in a row can carry the same number, as 10.2 and
    // then 10.4 may. Use getValue() for the full value.
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent*) override;

private slots:
    void updateValue();
    void updateScale();

private:
    // arcAngle is the reached part of sweep, both in degrees; the caller chooses between the timed
    // angle and the angle of the shown value.
    void drawArc(QPainter& painter, double sweep, double arcAngle);
    // Ticks whose value is at or below compared are drawn as reached.
    void drawScale(QPainter& painter, double compared);
    void drawLabels(QPainter& painter);
    void drawReadout(QPainter& painter);

    GaugeValue m_value{0, 20480, 1.0};
    int m_precision = 0;
    int m_scaleMajor = 10;
    int m_scaleMinor = 10;
    int m_startAngle = 45;
    int m_endAngle = 45;
    QColor m_arcColor{26, 146, 211};
    QColor m_scaleColor{26, 146, 211};
    QColor m_scaleNumColor{139, 197, 230};
    QColor m_pointerColor{255, 107, 107};
    QColor m_textColor{70, 244, 66};
    PointerStyle m_pointerStyle = PointerStyle_IndicatorR;
    ScaleStyle m_scaleStyle = ScaleStyle_Value;
    // Length of a timed run in seconds, against m_interval in milliseconds; together they set the
    // number of steps.
    int m_seconds = 15;
    int m_interval = 100;
    double m_timedAngle = 0;
    double m_timedValue = 0;
    // Must stay declared before m_runStart, because members are initialised in this order and the
    // constructor calls the clock to fill m_runStart.
    Clock m_clock;
    QDateTime m_runStart;
    // A child of the widget, which deletes it. The constructor body creates it, so nothing that
    // uses it may run earlier.
    QTimer* m_scaleTimer;
};
