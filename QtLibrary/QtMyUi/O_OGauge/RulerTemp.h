/*
 * Holds a thermometer widget's state in three groups that are refreshed at different times. Range
 * and value sit in m_value, and the look in plain fields with defaults that can be painted as they
 * are. m_tube is derived from the widget's size and the bar position, and is renewed when either
 * changes. The two fill rectangles also depend on the shown value and are written during painting,
 * so they describe the last paint and not the latest setter call.
 */
#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

// A thermometer: a tube on a round bulb, filled up to the shown value, with
// the value written in the bulb, rulers beside the tube and an optional
// marker at a user value. Draws in widget pixels.
class RulerTemp : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double minValue READ getMinValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ getMaxValue WRITE setMaxValue)
    Q_PROPERTY(double value READ getValue WRITE setValue)
    Q_PROPERTY(int precision READ getPrecision WRITE setPrecision)
    Q_PROPERTY(int longStep READ getLongStep WRITE setLongStep)
    Q_PROPERTY(int shortStep READ getShortStep WRITE setShortStep)
    Q_PROPERTY(int space READ getSpace WRITE setSpace)
    Q_PROPERTY(bool animation READ getAnimation WRITE setAnimation)
    Q_PROPERTY(double animationStep READ getAnimationStep WRITE setAnimationStep)
    Q_PROPERTY(bool showUserValue READ getShowUserValue WRITE setShowUserValue)
    Q_PROPERTY(double userValue READ getUserValue WRITE setUserValue)
    Q_PROPERTY(QColor userValueColor READ getUserValueColor WRITE setUserValueColor)
    Q_PROPERTY(QColor bgColorStart READ getBgColorStart WRITE setBgColorStart)
    Q_PROPERTY(QColor bgColorEnd READ getBgColorEnd WRITE setBgColorEnd)
    Q_PROPERTY(QColor lineColor READ getLineColor WRITE setLineColor)
    Q_PROPERTY(QColor barBgColor READ getBarBgColor WRITE setBarBgColor)
    Q_PROPERTY(QColor barColor READ getBarColor WRITE setBarColor)
    Q_PROPERTY(BarPosition barPosition READ getBarPosition WRITE setBarPosition)
    Q_PROPERTY(TickPosition tickPosition READ getTickPosition WRITE setTickPosition)

public:
    // Selects the tube's centre: a quarter of the width, the width divided by 1.3, or half the
    // width.
    enum BarPosition { BarPosition_Left = 0, BarPosition_Right = 1, BarPosition_Center = 2 };
    Q_ENUM(BarPosition)
    enum TickPosition { TickPosition_Null = 0, TickPosition_Left = 1, TickPosition_Right = 2, TickPosition_Both = 3 };
    Q_ENUM(TickPosition)

    explicit RulerTemp(QWidget* parent = nullptr);

    double getMinValue() const { return m_value.minValue(); }
    double getMaxValue() const { return m_value.maxValue(); }
    // The fill and the number in the bulb are taken from m_value.shown(), not from this value.
    double getValue() const { return m_value.value(); }
    int getPrecision() const { return m_precision; }
    int getLongStep() const { return m_longStep; }
    int getShortStep() const { return m_shortStep; }
    int getSpace() const { return m_space; }
    bool getAnimation() const { return m_value.animation(); }
    double getAnimationStep() const { return m_value.animationStep(); }
    bool getShowUserValue() const { return m_showUserValue; }
    double getUserValue() const { return m_userValue; }
    QColor getUserValueColor() const { return m_userValueColor; }
    QColor getBgColorStart() const { return m_bgColorStart; }
    QColor getBgColorEnd() const { return m_bgColorEnd; }
    QColor getLineColor() const { return m_lineColor; }
    QColor getBarBgColor() const { return m_barBgColor; }
    QColor getBarColor() const { return m_barColor; }
    BarPosition getBarPosition() const { return m_barPosition; }
    TickPosition getTickPosition() const { return m_tickPosition; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The tube geometry of the current size: bulb radius, tube width and
    // height, tube centre.
    struct Tube {
        // Outer radius of the bulb, a fifth of the widget's shorter side.
        int r;
        // Two thirds of the radius, rounded down, so the tube is narrower than the bulb.
        int tw;
        // Widget height less the bulb's diameter; m_space is not taken off, which is why the
        // tube's lower end reaches into the bulb.
        int th;
        // Shared by tube and bulb, and the origin from which rulerX places both rulers.
        int cx;
    };
    Tube tube() const { return m_tube; }
    // Both rectangles are empty until the first paint, and after a resize they keep the old size
    // until the next one; tube() is already up to date by then.
    QRectF fillRect() const { return m_fillRect; }
    QRectF bulbFillRect() const { return m_bulbFillRect; }

signals:
    void valueChanged(double value);

private slots:
    void updateValue();

public slots:
    void setRange(double minValue, double maxValue);
    void setRange(int minValue, int maxValue);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    void setValue(double value);
    void setValue(int value);
    void setPrecision(int precision);
    void setLongStep(int longStep);
    void setShortStep(int shortStep);
    void setSpace(int space);
    void setAnimation(bool animation);
    void setAnimationStep(double animationStep);
    void setShowUserValue(bool showUserValue);
    // Checked against the range in force at the call, so a wider range has to be set before a user
    // value that needs it.
    void setUserValue(double userValue);
    void setUserValue(int userValue);
    void setUserValueColor(const QColor& userValueColor);
    void setBgColorStart(const QColor& bgColorStart);
    void setBgColorEnd(const QColor& bgColorEnd);
    void setLineColor(const QColor& lineColor);
    void setBarBgColor(const QColor& barBgColor);
    void setBarColor(const QColor& barColor);
    // Rulers and user marker move along with the tube.
    void setBarPosition(const BarPosition& barPosition);
    // Also decides on which sides the user marker appears.
    void setTickPosition(const TickPosition& tickPosition);

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    // Has to run after any change of widget size or bar position, before the next paint.
    void computeTube();
    // Ruler line x of a side: -1 left of the tube, +1 right of it.
    int rulerX(int side) const;
    // Gives the y of a value without the tube's inset; drawBar adds the inset for the fill. Not
    // rounded, so callers pass it through RulerTicks::pixel.
    double scaleY(double v) const;
    void drawRuler(QPainter& painter, int side);
    void drawBarBg(QPainter& painter);
    void drawBar(QPainter& painter);
    void drawValue(QPainter& painter);

    // Its range serves scaleY, the tick walk and the check in setUserValue alike.
    GaugeValue m_value{0, 100, 1.0};
    // Decimals of the ruler numbers only; the number in the bulb is written in its shortest exact
    // form.
    int m_precision = 0;
    // Ticks on multiples of this are longer and carry a number: 0, 10, 20 and so on by default.
    int m_longStep = 10;
    // Value units between ticks: 2 over 0 to 100 gives 51 ticks, unless the scale has too few
    // pixels and the walk skips some.
    int m_shortStep = 2;
    // Pixels kept free above the tube, and taken off the scale's length at both ends.
    int m_space = 10;
    bool m_showUserValue = false;
    double m_userValue = 80;
    QColor m_userValueColor{255, 107, 107};
    QColor m_bgColorStart{100, 100, 100};
    QColor m_bgColorEnd{60, 60, 60};
    QColor m_lineColor{255, 255, 255};
    QColor m_barBgColor{230, 230, 230};
    QColor m_barColor{100, 184, 255};
    BarPosition m_barPosition = BarPosition_Center;
    TickPosition m_tickPosition = TickPosition_Both;
    Tube m_tube{0, 0, 0, 0};
    QRectF m_fillRect;
    // Written by drawBar and read by drawValue to centre the number.
    QRectF m_bulbFillRect;
};
