/*
 * Keeps the state the gauge is drawn from and offers it as getters, as slots and as Qt properties
 * built on both. Range and value live together in one GaugeValue, while angles, colours and style
 * are plain members with defaults, so a new gauge can be painted before a setter is called. Two
 * flags carry the mouse state from one event to the next: m_hovered steers the radii, m_pressed
 * decides whether a move counts as a drag.
 */
#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QVariant>
#include <QWidget>

class QVariantAnimation;

// The round progress gauge: a coloured ring sector for the value's share of
// the range, a pointer and optionally the value as text. A press or a drag
// sets the value from the pointed angle; hovering widens the ring.
class GaugeProgress : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double minValue READ getMinValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ getMaxValue WRITE setMaxValue)
    Q_PROPERTY(double value READ getValue WRITE setValue)
    Q_PROPERTY(int precision READ getPrecision WRITE setPrecision)
    Q_PROPERTY(int startAngle READ getStartAngle WRITE setStartAngle)
    Q_PROPERTY(int endAngle READ getEndAngle WRITE setEndAngle)
    Q_PROPERTY(QColor bgColor READ getBgColor WRITE setBgColor)
    Q_PROPERTY(QColor progressColor READ getProgressColor WRITE setProgressColor)
    Q_PROPERTY(QColor progressBgColor READ getProgressBgColor WRITE setProgressBgColor)
    Q_PROPERTY(QColor circleColorStart READ getCircleColorStart WRITE setCircleColorStart)
    Q_PROPERTY(QColor circleColorEnd READ getCircleColorEnd WRITE setCircleColorEnd)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)
    Q_PROPERTY(bool showPointer READ getShowPointer WRITE setShowPointer)
    Q_PROPERTY(bool showValue READ getShowValue WRITE setShowValue)
    Q_PROPERTY(PointerStyle pointerStyle READ getPointerStyle WRITE setPointerStyle)

public:
    // drawPointer switches on these and draws nothing for a number outside the four.
    enum PointerStyle {
        // A disc 30 units across whose outer edge lies 15 units inside the inner circle.
        PointerStyle_Circle = 0,
        // A needle from the centre, with a round hub whose radius is a quarter of its length.
        PointerStyle_Indicator = 1,
        // The same needle, outlined and then overdrawn along its axis with a wide round-capped
        // pen, which blunts the tip.
        PointerStyle_IndicatorR = 2,
        // A small triangle near the edge of the inner circle, pointing outwards.
        PointerStyle_Triangle = 3
    };
    // Registers the names with the meta-object system, so the pointerStyle property can be set by
    // name.
    Q_ENUM(PointerStyle)

    explicit GaugeProgress(QWidget* parent = nullptr);

    double getMinValue() const { return m_value.minValue(); }
    double getMaxValue() const { return m_value.maxValue(); }
    double getValue() const { return m_value.value(); }
    int getPrecision() const { return m_precision; }
    int getStartAngle() const { return m_startAngle; }
    int getEndAngle() const { return m_endAngle; }
    QColor getBgColor() const { return m_bgColor; }
    QColor getProgressColor() const { return m_progressColor; }
    QColor getProgressBgColor() const { return m_progressBgColor; }
    QColor getCircleColorStart() const { return m_circleColorStart; }
    QColor getCircleColorEnd() const { return m_circleColorEnd; }
    QColor getTextColor() const { return m_textColor; }
    bool getShowPointer() const { return m_showPointer; }
    bool getShowValue() const { return m_showValue; }
    PointerStyle getPointerStyle() const { return m_pointerStyle; }

    // The hover animation's radii of the cover and the inner circle.
    int outerRadius() const { return m_outerRadius; }
    int innerRadius() const { return m_innerRadius; }
    // The gauge stays the owner, so callers must not delete the returned animation.
    QVariantAnimation* hoverAnimation() const { return m_hover; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setRange(double minValue, double maxValue);
    void setRange(int minValue, int maxValue);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    void setValue(double value);
    void setValue(int value);
    void setPrecision(int precision);
    void setStartAngle(int startAngle);
    void setEndAngle(int endAngle);
    void setBgColor(const QColor& bgColor);
    void setProgressColor(const QColor& progressColor);
    void setProgressBgColor(const QColor& progressBgColor);
    void setCircleColorStart(const QColor& circleColorStart);
    void setCircleColorEnd(const QColor& circleColorEnd);
    void setTextColor(const QColor& textColor);
    void setShowPointer(bool showPointer);
    void setShowValue(bool showValue);
    void setPointerStyle(const PointerStyle& pointerStyle);

signals:
    // Carries an int although the value is a double; a slot that needs the fraction has to call
    // getValue().
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private slots:
    void setEasingCurve();
    // Runs for each number of the hover animation and reads m_hovered to tell whether the ring
    // grows or shrinks.
    void updateRadius(QVariant radius);

private:
    void setPressedValue(QPointF point);
    void restartHover(bool hover);
    void drawPointer(QPainter& painter, double rotation);
    void drawValue(QPainter& painter);

    // The one place for minimum, maximum and value; the getters, the press mapping and the
    // painting all read it.
    GaugeValue m_value{0, 100};
    int m_precision = 0;
    // Degrees clockwise from the bottom to where the ring starts; 0 starts it at the bottom.
    int m_startAngle = 0;
    // Enters press mapping and painting through GaugePaint::sweep alone.
    int m_endAngle = 0;
    QColor m_bgColor{30, 30, 30};
    QColor m_progressColor{100, 184, 255};
    QColor m_progressBgColor{50, 50, 50};
    QColor m_circleColorStart{80, 80, 80};
    QColor m_circleColorEnd{50, 50, 50};
    QColor m_textColor{200, 200, 200};
    bool m_showPointer = true;
    bool m_showValue = false;
    PointerStyle m_pointerStyle = PointerStyle_Circle;
    bool m_hovered = false;
    bool m_pressed = false;
    // The defaults of the two radii equal the end of a leaving run, 75 + 10 and 70 + 10, so the
    // first hover starts without a jump.
    int m_outerRadius = 85;
    int m_innerRadius = 80;
    // A child of the gauge, so Qt deletes it and no destructor is needed.
    QVariantAnimation* m_hover;
};
