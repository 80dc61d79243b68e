/*
 * Declares a compass widget whose state is a GaugeValue, a precision and a set of colours. Setters
 * store into these members and request a repaint, and paintEvent() reads them directly. Between
 * calls from outside, the timer's timeouts run updateValue(), which ticks m_value and repaints.
 * The three draw helpers paint single layers and rely on paintEvent() calling them in its order,
 * since each one draws over what is already there.
 */
#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QWidget>

// Compass: a rose with a gradient crown, four letters and a two-coloured
// needle that swings, optionally animated, to a heading in degrees (0 to
// 360, clockwise from north at the top); the heading is printed in the centre.
class GaugeCompass : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double value READ getValue WRITE setValue)
    Q_PROPERTY(int precision READ getPrecision WRITE setPrecision)
    Q_PROPERTY(bool animation READ getAnimation WRITE setAnimation)
    Q_PROPERTY(double animationStep READ getAnimationStep WRITE setAnimationStep)
    Q_PROPERTY(QColor crownColorStart READ getCrownColorStart WRITE setCrownColorStart)
    Q_PROPERTY(QColor crownColorEnd READ getCrownColorEnd WRITE setCrownColorEnd)
    Q_PROPERTY(QColor bgColorStart READ getBgColorStart WRITE setBgColorStart)
    Q_PROPERTY(QColor bgColorEnd READ getBgColorEnd WRITE setBgColorEnd)
    Q_PROPERTY(QColor darkColor READ getDarkColor WRITE setDarkColor)
    Q_PROPERTY(QColor lightColor READ getLightColor WRITE setLightColor)
    Q_PROPERTY(QColor foreground READ getForeground WRITE setForeground)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)
    Q_PROPERTY(QColor northPointerColor READ getNorthPointerColor WRITE setNorthPointerColor)
    Q_PROPERTY(QColor southPointerColor READ getSouthPointerColor WRITE setSouthPointerColor)
    Q_PROPERTY(QColor centerColorStart READ getCenterColorStart WRITE setCenterColorStart)
    Q_PROPERTY(QColor centerColorEnd READ getCenterColorEnd WRITE setCenterColorEnd)

public:
    explicit GaugeCompass(QWidget* parent = nullptr);

    // The heading last accepted, not the needle's position during a swing.
    double getValue() const { return m_value.value(); }
    int getPrecision() const { return m_precision; }
    bool getAnimation() const { return m_value.animation(); }
    double getAnimationStep() const { return m_value.animationStep(); }
    QColor getCrownColorStart() const { return m_crownColorStart; }
    QColor getCrownColorEnd() const { return m_crownColorEnd; }
    QColor getBgColorStart() const { return m_bgColorStart; }
    QColor getBgColorEnd() const { return m_bgColorEnd; }
    QColor getDarkColor() const { return m_darkColor; }
    QColor getLightColor() const { return m_lightColor; }
    QColor getForeground() const { return m_foreground; }
    QColor getTextColor() const { return m_textColor; }
    QColor getNorthPointerColor() const { return m_northPointerColor; }
    QColor getSouthPointerColor() const { return m_southPointerColor; }
    QColor getCenterColorStart() const { return m_centerColorStart; }
    QColor getCenterColorEnd() const { return m_centerColorEnd; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setValue(double value);
    // Converts and forwards to the double overload, so both take the same path through store(),
    // valueChanged() and follow().
    void setValue(int value);
    // Affects only the printed heading; the stored value keeps its decimals. A precision of 4 or
    // more fails the setter's condition.
    void setPrecision(int precision);
    void setAnimation(bool animation);
    void setAnimationStep(double animationStep);
    void setCrownColorStart(const QColor& crownColorStart);
    void setCrownColorEnd(const QColor& crownColorEnd);
    void setBgColorStart(const QColor& bgColorStart);
    void setBgColorEnd(const QColor& bgColorEnd);
    void setDarkColor(const QColor& darkColor);
    void setLightColor(const QColor& lightColor);
    void setForeground(const QColor& foreground);
    void setTextColor(const QColor& textColor);
    void setNorthPointerColor(const QColor& northPointerColor);
    void setSouthPointerColor(const QColor& southPointerColor);
    void setCenterColorStart(const QColor& centerColorStart);
    void setCenterColorEnd(const QColor& centerColorEnd);

signals:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent*) override;

private slots:
    void updateValue();

private:
    // Each helper saves and restores the painter, so its pen, font, opacity or rotation does not
    // carry over into the next layer.
    void drawLetters(QPainter& painter);
    void drawNeedle(QPainter& painter);
    void drawHeading(QPainter& painter);

    // The range is fixed: a heading in degrees.
    GaugeValue m_value{0, 360, 0.5};
    int m_precision = 0;
    // The crown is a disc of radius 99 under the background disc of 90, so only its outer 9 units
    // show.
    QColor m_crownColorStart{125, 32, 36};
    QColor m_crownColorEnd{227, 77, 77};
    // Shows as the ring between 68 and 90 that carries the letters and the diagonal ticks.
    QColor m_bgColorStart{81, 97, 113};
    QColor m_bgColorEnd{28, 34, 40};
    // The dark and light colours fill three discs: the rim from light to dark, the face from dark
    // to light, and a small disc behind the hub from light to dark again. Changing either one
    // alters all three.
    QColor m_darkColor{51, 60, 75};
    QColor m_lightColor{109, 134, 162};
    QColor m_foreground{255, 255, 255};
    QColor m_textColor{20, 20, 20};
    // Both needle colours are painted at opacity 0.7, so the face shows through and the result on
    // screen differs from the plain colour.
    QColor m_northPointerColor{255, 107, 107};
    QColor m_southPointerColor{100, 184, 255};
    // Fills the hub on which the heading is printed, so the two centre colours need contrast with
    // m_textColor.
    QColor m_centerColorStart{230, 230, 230};
    QColor m_centerColorEnd{210, 210, 210};
};
