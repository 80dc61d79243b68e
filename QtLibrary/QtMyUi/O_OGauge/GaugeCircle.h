/*
 * Declares a gauge widget that keeps its state in two places: the range, the value and the
 * animation settings live in one GaugeValue member, while scale, angles, colours, overlay and
 * pointer style are plain fields of the widget. Each property pairs a getter with a public slot,
 * so the same state can be reached by direct calls, signal connections and Qt's property system.
 * Painting goes through the overridden paint event, with private helpers for the arc and the value
 * text.
 */
#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QWidget>

// Circle gauge: a half-round gauge standing on the widget's bottom edge, a
// thick two-colour arc over the top (used part and free part), ticks and
// numbers inside, a pointer pivoting at the middle of the bottom edge and a
// cap with the shown value as a whole number.
class GaugeCircle : public QWidget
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
    Q_PROPERTY(QColor usedColor READ getUsedColor WRITE setUsedColor)
    Q_PROPERTY(QColor freeColor READ getFreeColor WRITE setFreeColor)
    Q_PROPERTY(QColor scaleColor READ getScaleColor WRITE setScaleColor)
    Q_PROPERTY(QColor pointerColor READ getPointerColor WRITE setPointerColor)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)
    Q_PROPERTY(QColor titleColor READ getTitleColor WRITE setTitleColor)
    Q_PROPERTY(bool showOverlay READ getShowOverlay WRITE setShowOverlay)
    Q_PROPERTY(QColor overlayColor READ getOverlayColor WRITE setOverlayColor)
    Q_PROPERTY(PointerStyle pointerStyle READ getPointerStyle WRITE setPointerStyle)

public:
    // The numbers are written out because a property set from an integer relies on them;
    // renumbering would change the meaning of values already in use.
    enum PointerStyle {
        PointerStyle_Circle = 0,
        PointerStyle_Indicator = 1,
        PointerStyle_IndicatorR = 2,
        PointerStyle_Triangle = 3
    };
    // Registers the enumerators with Qt's meta-object system, which lets the pointerStyle property
    // be read and written by name. It has to follow the enum it names.
    Q_ENUM(PointerStyle)

    explicit GaugeCircle(QWidget* parent = nullptr);

    // Range, value and animation are read through m_value and have no second copy in the widget,
    // so the two cannot drift apart.
    double getMinValue() const { return m_value.minValue(); }
    double getMaxValue() const { return m_value.maxValue(); }
    double getValue() const { return m_value.value(); }
    int getScaleMajor() const { return m_scaleMajor; }
    int getScaleMinor() const { return m_scaleMinor; }
    int getStartAngle() const { return m_startAngle; }
    int getEndAngle() const { return m_endAngle; }
    bool getAnimation() const { return m_value.animation(); }
    double getAnimationStep() const { return m_value.animationStep(); }
    // Colours are returned by value, so a caller cannot alter the field behind the setter's back.
    QColor getUsedColor() const { return m_usedColor; }
    QColor getFreeColor() const { return m_freeColor; }
    QColor getScaleColor() const { return m_scaleColor; }
    QColor getPointerColor() const { return m_pointerColor; }
    QColor getTextColor() const { return m_textColor; }
    QColor getTitleColor() const { return m_titleColor; }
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
    // Overloads the double version. A float argument picks double by promotion, but a long or
    // unsigned one converts equally well to both and does not compile without a cast. Connecting
    // by function pointer needs qOverload to name one of the two.
    void setValue(int value);
    void setScaleMajor(int scaleMajor);
    void setScaleMinor(int scaleMinor);
    void setStartAngle(int startAngle);
    void setEndAngle(int endAngle);
    void setAnimation(bool animation);
    void setAnimationStep(double animationStep);
    void setUsedColor(const QColor& usedColor);
    void setFreeColor(const QColor& freeColor);
    void setScaleColor(const QColor& scaleColor);
    void setPointerColor(const QColor& pointerColor);
    void setTextColor(const QColor& textColor);
    void setTitleColor(const QColor& titleColor);
    void setShowOverlay(bool showOverlay);
    void setOverlayColor(const QColor& overlayColor);
    void setPointerStyle(const PointerStyle& pointerStyle);

signals:
    void valueChanged(double value);

protected:
    void paintEvent(QPaintEvent*) override;

private slots:
    void updateValue();

private:
    void drawArc(QPainter& painter, double sweep, double valueAngle);
    void drawValue(QPainter& painter);

    // The cap sits this far above the pivot; scale numbers are placed with
    // the font height less the number offset.
    static constexpr int capOffset = 20;
    static constexpr int numberOffset = 17;

    // Held by value, which is why the header includes GaugeValue.h instead of declaring the class
    // forward.
    GaugeValue m_value{0, 100, 1.1};
    int m_scaleMajor = 10;
    int m_scaleMinor = 5;
    int m_startAngle = 0;
    int m_endAngle = 0;
    QColor m_usedColor{100, 184, 255};
    QColor m_freeColor{100, 100, 100};
    QColor m_scaleColor{50, 50, 50};
    QColor m_pointerColor{255, 107, 107};
    QColor m_textColor{250, 250, 250};
    QColor m_titleColor{50, 50, 50};
    bool m_showOverlay = false;
    // The alpha of 60 out of 255 makes this colour about 24 percent opaque, so what lies under it
    // stays visible where it is painted.
    QColor m_overlayColor{70, 70, 70, 60};
    // The default is the enumerator with value 3, not the zero one.
    PointerStyle m_pointerStyle = PointerStyle_Triangle;
};
