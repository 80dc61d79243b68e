/*
 * Declares a dial widget whose look and value are all reachable as Qt properties, each read by an
 * inline getter and written by a public slot. The value, its range and its animation live together
 * in m_value, while the other settings are plain members with defaults, so a new gauge can be
 * painted without any setter call. The private slot is driven by the animation timer, and the two
 * private draw methods are steps of paintEvent.
 */
#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QWidget>

// A plain dial: a thick arc split at the value, ticks and numbers inside it,
// a pointer, the value on a centre disc, an optional title and the glass
// overlay. With showUserValue on, the arc shows a second value of its own.
class GaugeSimple : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double minValue READ getMinValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ getMaxValue WRITE setMaxValue)
    Q_PROPERTY(double value READ getValue WRITE setValue)
    Q_PROPERTY(int scaleMajor READ getScaleMajor WRITE setScaleMajor)
    Q_PROPERTY(int scaleMinor READ getScaleMinor WRITE setScaleMinor)
    Q_PROPERTY(int startAngle READ getStartAngle WRITE setStartAngle)
    Q_PROPERTY(int endAngle READ getEndAngle WRITE setEndAngle)
    Q_PROPERTY(bool animation READ getAnimation WRITE setAnimation)
    Q_PROPERTY(double animationStep READ getAnimationStep WRITE setAnimationStep)
    Q_PROPERTY(bool showUserValue READ getShowUserValue WRITE setShowUserValue)
    Q_PROPERTY(double userValue READ getUserValue WRITE setUserValue)
    Q_PROPERTY(QColor userValueColor READ getUserValueColor WRITE setUserValueColor)
    Q_PROPERTY(QColor usedColor READ getUsedColor WRITE setUsedColor)
    Q_PROPERTY(QColor freeColor READ getFreeColor WRITE setFreeColor)
    Q_PROPERTY(QColor scaleColor READ getScaleColor WRITE setScaleColor)
    Q_PROPERTY(QColor pointerColor READ getPointerColor WRITE setPointerColor)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)
    Q_PROPERTY(QColor titleColor READ getTitleColor WRITE setTitleColor)
    Q_PROPERTY(QString title READ getTitle WRITE setTitle)
    Q_PROPERTY(bool showOverlay READ getShowOverlay WRITE setShowOverlay)
    Q_PROPERTY(QColor overlayColor READ getOverlayColor WRITE setOverlayColor)
    Q_PROPERTY(PointerStyle pointerStyle READ getPointerStyle WRITE setPointerStyle)

public:
    enum PointerStyle {
        PointerStyle_Circle = 0,
        PointerStyle_Indicator = 1,
        PointerStyle_IndicatorR = 2,
        PointerStyle_Triangle = 3
    };
    // Has to come after the enum; it registers the names with the meta-object system, so the
    // pointerStyle property can be set by name.
    Q_ENUM(PointerStyle)

    explicit GaugeSimple(QWidget* parent = nullptr);

    double getMinValue() const { return m_value.minValue(); }
    double getMaxValue() const { return m_value.maxValue(); }
    // Returns the target, already clamped to the range; during an animation the pointer may still
    // be on its way there.
    double getValue() const { return m_value.value(); }
    int getScaleMajor() const { return m_scaleMajor; }
    int getScaleMinor() const { return m_scaleMinor; }
    int getStartAngle() const { return m_startAngle; }
    int getEndAngle() const { return m_endAngle; }
    bool getAnimation() const { return m_value.animation(); }
    double getAnimationStep() const { return m_value.animationStep(); }
    bool getShowUserValue() const { return m_showUserValue; }
    // Can lie outside the range after the range was narrowed: the stored value is kept and only
    // drawArc clamps it.
    double getUserValue() const { return m_userValue; }
    QColor getUserValueColor() const { return m_userValueColor; }
    QColor getUsedColor() const { return m_usedColor; }
    QColor getFreeColor() const { return m_freeColor; }
    QColor getScaleColor() const { return m_scaleColor; }
    QColor getPointerColor() const { return m_pointerColor; }
    QColor getTextColor() const { return m_textColor; }
    QColor getTitleColor() const { return m_titleColor; }
    QString getTitle() const { return m_title; }
    bool getShowOverlay() const { return m_showOverlay; }
    QColor getOverlayColor() const { return m_overlayColor; }
    PointerStyle getPointerStyle() const { return m_pointerStyle; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setRange(double minValue, double maxValue);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    void setValue(double value);
    // Lets an int signal such as QSlider::valueChanged(int) connect by signature. With pointer
    // syntax the overload has to be picked, for instance with qOverload.
    void setValue(int value);
    void setScaleMajor(int scaleMajor);
    void setScaleMinor(int scaleMinor);
    void setStartAngle(int startAngle);
    void setEndAngle(int endAngle);
    void setAnimation(bool animation);
    void setAnimationStep(double animationStep);
    void setShowUserValue(bool showUserValue);
    void setUserValue(double userValue);
    void setUserValue(int userValue);
    void setUserValueColor(const QColor& userValueColor);
    void setUsedColor(const QColor& usedColor);
    void setFreeColor(const QColor& freeColor);
    void setScaleColor(const QColor& scaleColor);
    void setPointerColor(const QColor& pointerColor);
    void setTextColor(const QColor& textColor);
    void setTitleColor(const QColor& titleColor);
    void setTitle(const QString& title);
    void setShowOverlay(bool showOverlay);
    void setOverlayColor(const QColor& overlayColor);
    void setPointerStyle(const PointerStyle& pointerStyle);

signals:
    // Carries the clamped target and is sent before the shown value moves. Animation ticks do not
    // send it.
    void valueChanged(double value);

protected:
    void paintEvent(QPaintEvent*) override;

private slots:
    void updateValue();

private:
    // Both draw methods expect the painter as paintEvent has set it up, with the centre at 0,0 and
    // the dial within -100..100.
    void drawArc(QPainter& painter, double sweep);
    void drawTexts(QPainter& painter);

    // Range 0 to 100, and a step of 3.0 by which the shown value moves on each timer tick.
    GaugeValue m_value{0, 100, 3.0};
    int m_scaleMajor = 10;
    int m_scaleMinor = 10;
    // In degrees clockwise from the bottom, so 45 puts the start of the scale at the lower left.
    int m_startAngle = 45;
    int m_endAngle = 45;
    bool m_showUserValue = false;
    // Has no effect on the painting until m_showUserValue is on; then it replaces the shown value
    // in the arc alone.
    double m_userValue = 80;
    QColor m_userValueColor{255, 107, 107};
    QColor m_usedColor{100, 184, 255};
    QColor m_freeColor{100, 100, 100};
    QColor m_scaleColor{10, 10, 10};
    QColor m_pointerColor{255, 107, 107};
    QColor m_textColor{250, 250, 250};
    QColor m_titleColor{50, 50, 50};
    QString m_title;
    bool m_showOverlay = true;
    // The fourth number is the alpha: 60 of 255 lets most of the dial show through.
    QColor m_overlayColor{255, 255, 255, 60};
    PointerStyle m_pointerStyle = PointerStyle_Indicator;
};
