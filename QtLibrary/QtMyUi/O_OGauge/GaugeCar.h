/*
 * Declares a dial widget that holds its numbers in one GaugeValue and its look in colours, angles
 * and two style enums. Properties go through the same getters and slots that C++ callers use, and
 * the slots request a repaint that ends in paintEvent. With no timer or tick slot, the stored
 * value is also the one painted, so getValue() and the pointer agree once the pending paint has
 * run.
 */
#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QWidget>

// Car dashboard gauge: a dark dial with a coloured band (three fixed zones or
// the part of the scale up to the value), light ticks and numbers, a pointer,
// a centre cap with the value and the glass overlay. It has no animation: it
// draws the value last set.
class GaugeCar : public QWidget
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
    Q_PROPERTY(QColor outerCircleColor READ getOuterCircleColor WRITE setOuterCircleColor)
    Q_PROPERTY(QColor innerCircleColor READ getInnerCircleColor WRITE setInnerCircleColor)
    Q_PROPERTY(QColor pieColorStart READ getPieColorStart WRITE setPieColorStart)
    Q_PROPERTY(QColor pieColorMid READ getPieColorMid WRITE setPieColorMid)
    Q_PROPERTY(QColor pieColorEnd READ getPieColorEnd WRITE setPieColorEnd)
    Q_PROPERTY(QColor coverCircleColor READ getCoverCircleColor WRITE setCoverCircleColor)
    Q_PROPERTY(QColor scaleColor READ getScaleColor WRITE setScaleColor)
    Q_PROPERTY(QColor pointerColor READ getPointerColor WRITE setPointerColor)
    Q_PROPERTY(QColor centerCircleColor READ getCenterCircleColor WRITE setCenterCircleColor)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)
    Q_PROPERTY(bool showOverlay READ getShowOverlay WRITE setShowOverlay)
    Q_PROPERTY(QColor overlayColor READ getOverlayColor WRITE setOverlayColor)
    Q_PROPERTY(int circleWidth READ getCircleWidth WRITE setCircleWidth)
    Q_PROPERTY(PieStyle pieStyle READ getPieStyle WRITE setPieStyle)
    Q_PROPERTY(PointerStyle pointerStyle READ getPointerStyle WRITE setPointerStyle)

public:
    // PieStyle_Three splits the sweep into 70, 15 and 15 percent regardless of the value;
    // PieStyle_Current has two parts that meet at the value.
    enum PieStyle { PieStyle_Three = 0, PieStyle_Current = 1 };
    Q_ENUM(PieStyle)
    enum PointerStyle {
        // The numbers match those in GaugeArc, whose styles go to the same GaugePaint::pointer;
        // renumbering one list alone would break that match.
        PointerStyle_Circle = 0,
        PointerStyle_Indicator = 1,
        PointerStyle_IndicatorR = 2,
        PointerStyle_Triangle = 3
    };
    Q_ENUM(PointerStyle)

    explicit GaugeCar(QWidget* parent = nullptr);

    double getMinValue() const { return m_value.minValue(); }
    double getMaxValue() const { return m_value.maxValue(); }
    // The full double as stored, including decimals that the valueChanged signal cannot carry.
    double getValue() const { return m_value.value(); }
    int getPrecision() const { return m_precision; }
    int getScaleMajor() const { return m_scaleMajor; }
    int getScaleMinor() const { return m_scaleMinor; }
    int getStartAngle() const { return m_startAngle; }
    // Has no effect by itself on where the scale starts; it enters the drawing through the sweep.
    int getEndAngle() const { return m_endAngle; }
    QColor getOuterCircleColor() const { return m_outerCircleColor; }
    QColor getInnerCircleColor() const { return m_innerCircleColor; }
    QColor getPieColorStart() const { return m_pieColorStart; }
    QColor getPieColorMid() const { return m_pieColorMid; }
    QColor getPieColorEnd() const { return m_pieColorEnd; }
    QColor getCoverCircleColor() const { return m_coverCircleColor; }
    QColor getScaleColor() const { return m_scaleColor; }
    QColor getPointerColor() const { return m_pointerColor; }
    QColor getCenterCircleColor() const { return m_centerCircleColor; }
    QColor getTextColor() const { return m_textColor; }
    bool getShowOverlay() const { return m_showOverlay; }
    QColor getOverlayColor() const { return m_overlayColor; }
    // The radius of the centre disc in dial units, not a line width or a number of pixels.
    int getCircleWidth() const { return m_circleWidth; }
    PieStyle getPieStyle() const { return m_pieStyle; }
    PointerStyle getPointerStyle() const { return m_pointerStyle; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Sets both ends together, which avoids the order problem of the single setters when the new
    // range lies wholly outside the old one.
    void setRange(double minValue, double maxValue);
    void setRange(int minValue, int maxValue);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    void setValue(double value);
    // Forwards to the double overload, so both forms share one path for storing, repainting and
    // signalling.
    void setValue(int value);
    void setPrecision(int precision);
    void setScaleMajor(int scaleMajor);
    void setScaleMinor(int scaleMinor);
    void setStartAngle(int startAngle);
    void setEndAngle(int endAngle);
    void setOuterCircleColor(const QColor& outerCircleColor);
    void setInnerCircleColor(const QColor& innerCircleColor);
    void setPieColorStart(const QColor& pieColorStart);
    void setPieColorMid(const QColor& pieColorMid);
    void setPieColorEnd(const QColor& pieColorEnd);
    void setCoverCircleColor(const QColor& coverCircleColor);
    void setScaleColor(const QColor& scaleColor);
    void setPointerColor(const QColor& pointerColor);
    void setCenterCircleColor(const QColor& centerCircleColor);
    void setTextColor(const QColor& textColor);
    void setShowOverlay(bool showOverlay);
    void setOverlayColor(const QColor& overlayColor);
    // The rim around the cap follows along, as it is drawn with this width plus 3.
    void setCircleWidth(int circleWidth);
    void setPieStyle(const PieStyle& pieStyle);
    void setPointerStyle(const PointerStyle& pointerStyle);

signals:
    // Sent after the repaint was requested, the reverse of the order in GaugeArc, and not sent
    // when the value is not stored.
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // Draws full pies from the centre; they look like a band because paintEvent puts the cover
    // disc over them afterwards.
    void drawPie(QPainter& painter, double sweep, double valueAngle);
    void drawValue(QPainter& painter);

    // Without the third argument that GaugeArc passes, since this gauge never ticks.
    GaugeValue m_value{0, 100};
    int m_precision = 0;
    int m_scaleMajor = 10;
    int m_scaleMinor = 10;
    // Counted clockwise from the bottom, so 45 lies at the lower left; drawPie gets it as 270 - 45
    // = 225.
    int m_startAngle = 45;
    int m_endAngle = 45;
    QColor m_outerCircleColor{80, 80, 80};
    QColor m_innerCircleColor{60, 60, 60};
    QColor m_pieColorStart{24, 189, 155};
    // Used by PieStyle_Three alone.
    QColor m_pieColorMid{218, 218, 0};
    QColor m_pieColorEnd{255, 107, 107};
    // Fills the dial inside the band and is the background behind the pointer.
    QColor m_coverCircleColor{100, 100, 100};
    // Colours the ticks and the numbers together; this gauge has no separate number colour.
    QColor m_scaleColor{255, 255, 255};
    // Also used for the rim around the centre cap.
    QColor m_pointerColor{255, 107, 107};
    QColor m_centerCircleColor{250, 250, 250};
    QColor m_textColor{0, 0, 0};
    bool m_showOverlay = true;
    // An alpha of 60 out of 255 lets the dial show through; an opaque colour could hide what lies
    // beneath, as the overlay is painted last.
    QColor m_overlayColor{255, 255, 255, 60};
    // Gives a cap of radius 15 with a rim of 18. A cap close to the cover radius of 50 would hide
    // the pointer and reach the band.
    int m_circleWidth = 15;
    PieStyle m_pieStyle = PieStyle_Three;
    PointerStyle m_pointerStyle = PointerStyle_Indicator;
};
