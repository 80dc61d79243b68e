/*
 * Declares a gauge with two value rings, an outer and an inner, that share one precision, one
 * animation switch and one step. Each ring keeps its range, target and shown value in its own
 * GaugeValue; the other members hold angles, colours and the icon cache. Slots change the state
 * and request a repaint, and paintEvent() draws everything from the shown values. Every setter
 * returns void, so a refused argument can be noticed only by reading the property back.
 */
#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <memory>

// Forward declarations keep the XML and SVG headers out of this one; code that calls setColor()
// has to include the QDomElement header itself.
class QDomElement;
class QSvgRenderer;

// Weather gauge: an outer ring for a share such as the humidity, an inner
// ring for a temperature that grows from its zero point, and a weather icon
// recoloured by the temperature's sign. Values outside a ring's range are
// ignored, not clamped.
class GaugeWeather : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double outerValue READ getOuterValue WRITE setOuterValue)
    Q_PROPERTY(double outerMinValue READ getOuterMinValue WRITE setOuterMinValue)
    Q_PROPERTY(double outerMaxValue READ getOuterMaxValue WRITE setOuterMaxValue)
    Q_PROPERTY(int precision READ getPrecision WRITE setPrecision)
    Q_PROPERTY(int outerStartAngle READ getOuterStartAngle WRITE setOuterStartAngle)
    Q_PROPERTY(int outerEndAngle READ getOuterEndAngle WRITE setOuterEndAngle)
    Q_PROPERTY(QColor outerRingBgColor READ getOuterRingBgColor WRITE setOuterRingBgColor)
    Q_PROPERTY(QColor outerRingColor READ getOuterRingColor WRITE setOuterRingColor)
    Q_PROPERTY(double innerValue READ getInnerValue WRITE setInnerValue)
    Q_PROPERTY(double innerMinValue READ getInnerMinValue WRITE setInnerMinValue)
    Q_PROPERTY(double innerMaxValue READ getInnerMaxValue WRITE setInnerMaxValue)
    Q_PROPERTY(int innerStartAngle READ getInnerStartAngle WRITE setInnerStartAngle)
    Q_PROPERTY(int innerEndAngle READ getInnerEndAngle WRITE setInnerEndAngle)
    Q_PROPERTY(QColor innerRingBgColor READ getInnerRingBgColor WRITE setInnerRingBgColor)
    Q_PROPERTY(QColor innerRingNegativeColor READ getInnerNegativeColor WRITE setInnerNegativeColor)
    Q_PROPERTY(QColor innerRingPositiveColor READ getInnerPositiveColor WRITE setInnerPositiveColor)
    Q_PROPERTY(int innerScaleMajor READ getInnerScaleMajor WRITE setInnerScaleMajor)
    Q_PROPERTY(int innerScaleMinor READ getInnerScaleMinor WRITE setInnerScaleMinor)
    Q_PROPERTY(QColor innerScaleColor READ getInnerScaleColor WRITE setInnerScaleColor)
    Q_PROPERTY(QColor innerScaleNumColor READ getInnerScaleNumColor WRITE setInnerScaleNumColor)
    Q_PROPERTY(QColor centerPixMapNegativeColor READ getCenterPixMapNegativeColor WRITE setCenterPixMapNegativeColor)
    Q_PROPERTY(QColor centerPixMapPositiveColor READ getCenterPixMapPositiveColor WRITE setCenterPixMapPositiveColor)
    Q_PROPERTY(QColor outerValueTextColor READ getOuterValueTextColor WRITE setOuterValueTextColor)
    Q_PROPERTY(QColor innerNegativeValueTextColor READ getInnerNegativeValueTextColor WRITE
                   setInnerNegativeValueTextColor)
    Q_PROPERTY(QColor innerPositiveValueTextColor READ getInnerPositiveValueTextColor WRITE
                   setInnerPositiveValueTextColor)
    Q_PROPERTY(bool animation READ getAnimation WRITE setAnimation)
    Q_PROPERTY(double animationStep READ getAnimationStep WRITE setAnimationStep)
    Q_PROPERTY(WeatherType weatherType READ getWeatherType WRITE setWeatherType)

public:
    // The numbers are indices into the icon table of the source file, so a new type needs a
    // matching entry there at the same position.
    enum WeatherType {
        WeatherType_SUNNY = 0,
        WeatherType_RAINY = 1,
        WeatherType_SNOWY = 2,
        WeatherType_CLOUDY = 3,
        WeatherType_WINDY = 4,
        WeatherType_SNOWY_RAINY = 5,
        WeatherType_HAIL = 6,
        WeatherType_LIGHTNING = 7,
        WeatherType_FOG = 8,
        WeatherType_PARTLYCLOUDY = 9
    };
    // Registers the enumerators with the meta-object system, so they can be looked up by name.
    Q_ENUM(WeatherType)

    explicit GaugeWeather(QWidget* parent = nullptr);
    // Defined in the source file, where QSvgRenderer is a complete type. A destructor generated
    // here would fail to compile, since the unique_ptr member must be able to delete the renderer.
    ~GaugeWeather() override;

    double getOuterMinValue() const { return m_outer.minValue(); }
    double getOuterMaxValue() const { return m_outer.maxValue(); }
    // Returns the target; while an animation runs, the painted value may still differ from it.
    double getOuterValue() const { return m_outer.value(); }
    int getPrecision() const { return m_precision; }
    int getOuterStartAngle() const { return m_outerStartAngle; }
    int getOuterEndAngle() const { return m_outerEndAngle; }
    QColor getOuterRingBgColor() const { return m_outerRingBgColor; }
    QColor getOuterRingColor() const { return m_outerRingColor; }
    QColor getOuterValueTextColor() const { return m_outerValueTextColor; }
    double getInnerMinValue() const { return m_inner.minValue(); }
    double getInnerMaxValue() const { return m_inner.maxValue(); }
    double getInnerValue() const { return m_inner.value(); }
    int getInnerStartAngle() const { return m_innerStartAngle; }
    int getInnerEndAngle() const { return m_innerEndAngle; }
    QColor getInnerRingBgColor() const { return m_innerRingBgColor; }
    // Serves the property innerRingNegativeColor, although the accessor name lacks "Ring".
    QColor getInnerNegativeColor() const { return m_innerRingNegativeColor; }
    QColor getInnerPositiveColor() const { return m_innerRingPositiveColor; }
    int getInnerScaleMajor() const { return m_innerScaleMajor; }
    int getInnerScaleMinor() const { return m_innerScaleMinor; }
    QColor getInnerScaleColor() const { return m_innerScaleColor; }
    QColor getInnerScaleNumColor() const { return m_innerScaleNumColor; }
    QColor getInnerNegativeValueTextColor() const { return m_innerNegativeValueTextColor; }
    QColor getInnerPositiveValueTextColor() const { return m_innerPositiveValueTextColor; }
    QColor getCenterPixMapNegativeColor() const { return m_centerPixMapNegativeColor; }
    QColor getCenterPixMapPositiveColor() const { return m_centerPixMapPositiveColor; }
    // The outer ring answers for both, which holds as long as setAnimation() and
    // setAnimationStep() are the only places that change these settings.
    bool getAnimation() const { return m_outer.animation(); }
    double getAnimationStep() const { return m_outer.animationStep(); }
    WeatherType getWeatherType() const { return m_weatherType; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Sets the attribute on every element of the subtree named tagName,
    // depth first in document order.
    static void setColor(QDomElement element, QString tagName, QString attribute, QString value);
    // "#rrggbb" in lower-case digits.
    static QString rgb2HexStr(const QColor& color);

public slots:
    // The parameter is a non-const reference, so callers must pass a variable; an enumerator such
    // as WeatherType_RAINY does not bind to it. The argument is only read.
    void setWeatherType(WeatherType& type);
    // Ignored unless minValue < maxValue. A target left outside moves to the nearer bound, and
    // valueChanged is emitted for it.
    void setOuterRange(double minValue, double maxValue);
    void setOuterMinValue(double minValue);
    void setOuterMaxValue(double maxValue);
    // Must lie within the current range to have an effect, so when both change, set the range
    // before the value.
    void setOuterValue(double value);
    void setPrecision(int precision);
    void setOuterStartAngle(int outerStartAngle);
    void setOuterEndAngle(int outerEndAngle);
    void setOuterRingBgColor(const QColor& outerRingBgColor);
    void setOuterRingColor(const QColor& outerRingColor);
    // Follows the same rule as setOuterRange(), applied to the inner ring alone.
    void setInnerRange(double minValue, double maxValue);
    void setInnerMinValue(double minValue);
    void setInnerMaxValue(double maxValue);
    void setInnerValue(double value);
    void setInnerStartAngle(int innerStartAngle);
    void setInnerEndAngle(int innerEndAngle);
    void setInnerRingBgColor(const QColor& innerRingBgColor);
    void setInnerNegativeColor(const QColor& color);
    void setInnerPositiveColor(const QColor& color);
    // A count below 1 is stored as it is and makes the scale numbers disappear.
    void setInnerScaleMajor(int innerScaleMajor);
    void setInnerScaleMinor(int innerScaleMinor);
    void setInnerScaleColor(const QColor& innerScaleColor);
    void setInnerScaleNumColor(const QColor& innerScaleNumColor);
    void setCenterPixMapNegativeColor(const QColor& centerPixMapNegativeColor);
    void setCenterPixMapPositiveColor(const QColor& centerPixMapPositiveColor);
    void setOuterValueTextColor(const QColor& outerValueTextColor);
    void setInnerNegativeValueTextColor(const QColor& innerNegativeValueTextColor);
    void setInnerPositiveValueTextColor(const QColor& innerPositiveValueTextColor);
    void setAnimation(bool animation);
    // Applies to both rings. A step of 0 or less leaves the old one in place.
    void setAnimationStep(double animationStep);

signals:
    // Carries the new target of whichever ring changed, as an untruncated double, once per
    // accepted value and not per animation tick.
    void valueChanged(double value);

protected:
    void paintEvent(QPaintEvent*) override;

private slots:
    // One slot per ring timer: it advances that ring only, then repaints the whole widget.
    void updateOuterValue();
    void updateInnerValue();

private:
    void setRingValue(GaugeValue& ring, double value);
    // The body is in the source file, so the template can be used only there. SetValue is a
    // pointer to the ring's setter, called when the new bounds push the target to one of them.
    template <class SetValue>
    bool setRingRange(GaugeValue& ring, double minValue, double maxValue, SetValue setValue);
    // Start and span are in sixteenths of a degree, counter-clockwise from three o'clock, as
    // QPainter::drawArc expects.
    void drawRing(QPainter& painter, const QRect& rect, const QColor& color, int start, int span);
    void drawInnerScaleNum(QPainter& painter);
    void drawCenterPixMap(QPainter& painter);
    void drawValue(QPainter& painter);

    // At 2.0 per 10 ms tick, an animated move from 0 to 100 takes about 50 ticks, half a second.
    GaugeValue m_outer{0, 100, 2.0};
    // The range spans zero, so the initial value of 0 lies inside it and is first shown as "+0".
    GaugeValue m_inner{-50, 50, 2.0};
    int m_precision = 0;
    // In degrees clockwise from six o'clock; 0 starts the ring at the bottom.
    int m_outerStartAngle = 0;
    int m_outerEndAngle = 0;
    QColor m_outerRingBgColor{250, 250, 250};
    QColor m_outerRingColor{34, 163, 169};
    int m_innerStartAngle = 0;
    // Enters the drawing only together with the start angle, through the sweep and the inner arc
    // computed from both.
    int m_innerEndAngle = 135;
    QColor m_innerRingBgColor{250, 250, 250};
    // The "negative" colours serve values of 0 and more, the "positive"
    // ones values below 0: scripts know them by these names.
    QColor m_innerRingNegativeColor{252, 81, 90};
    QColor m_innerRingPositiveColor{0, 254, 254};
    // Passed to the label helper together with the range and the precision; see
    // setInnerScaleMajor() for counts below 1.
    int m_innerScaleMajor = 2;
    int m_innerScaleMinor = 0;
    QColor m_innerScaleColor{255, 255, 255};
    QColor m_innerScaleNumColor{255, 255, 255};
    // Used for the icon while the shown inner value is 0 or more. It is separate from the ring and
    // text colours, so changing one leaves the other two as they were.
    QColor m_centerPixMapNegativeColor{252, 81, 90};
    QColor m_centerPixMapPositiveColor{0, 254, 254};
    QColor m_outerValueTextColor{34, 163, 169};
    QColor m_innerNegativeValueTextColor{252, 81, 90};
    QColor m_innerPositiveValueTextColor{0, 254, 254};
    // Must change together with m_svgPath, which is derived from it; setWeatherType() updates
    // both.
    WeatherType m_weatherType = WeatherType_SUNNY;
    QString m_svgPath;
    // The recoloured icon, kept until the path or the colour changes.
    std::unique_ptr<QSvgRenderer> m_icon;
    // Path and colour the cached icon was built from. A paint compares them with the wanted ones
    // and rebuilds on a difference, so they must be updated whenever m_icon is.
    QString m_iconPath;
    QColor m_iconColor;
};
