/*
 * Declares a widget with two sets of range, value and steps, of which the style decides whether
 * one or both are shown. Callers change the sets through separate slots, with Right in the name
 * for the second set. Painting doesn't read the sets directly: it asks for a Side per edge, and
 * that is the one place where the style redirects the right scale to the left data. The style is
 * read again when the numbers are placed.
 */
#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QWidget>

// A vertical double ruler: a scale along each edge with a triangular pointer
// on each. In the single style both scales show one range and value; in the
// double style the right scale has its own range, steps and value. No
// signal, no animation; draws in widget pixels.
class RulerDouble : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double minValue READ getMinValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ getMaxValue WRITE setMaxValue)
    Q_PROPERTY(double value READ getValue WRITE setValue)
    Q_PROPERTY(double alarmValue READ getAlarmValue WRITE setAlarmValue)
    Q_PROPERTY(double minValueRight READ getMinValueRight WRITE setMinValueRight)
    Q_PROPERTY(double maxValueRight READ getMaxValueRight WRITE setMaxValueRight)
    Q_PROPERTY(double valueRight READ getValueRight WRITE setValueRight)
    Q_PROPERTY(double alarmValueRight READ getAlarmValueRight WRITE setAlarmValueRight)
    Q_PROPERTY(int longStep READ getLongStep WRITE setLongStep)
    Q_PROPERTY(int shortStep READ getShortStep WRITE setShortStep)
    Q_PROPERTY(int longStepRight READ getLongStepRight WRITE setLongStepRight)
    Q_PROPERTY(int shortStepRight READ getShortStepRight WRITE setShortStepRight)
    Q_PROPERTY(QColor bgColor READ getBgColor WRITE setBgColor)
    Q_PROPERTY(QColor scaleColor READ getScaleColor WRITE setScaleColor)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)
    Q_PROPERTY(QColor alarmScaleColor READ getAlarmScaleColor WRITE setAlarmScaleColor)
    Q_PROPERTY(int space READ getSpace WRITE setSpace)
    Q_PROPERTY(ScaleStyle scaleStyle READ getScaleStyle WRITE setScaleStyle)

public:
    // Besides choosing the right scale's data, the style sets where numbers go: one centred column
    // for Single, a column beside each scale for Double.
    enum ScaleStyle { ScaleStyle_Single = 0, ScaleStyle_Double = 1 };
    // Registers the enum with Qt's meta-object system, so the scaleStyle property can be set by
    // key name as well as by number.
    Q_ENUM(ScaleStyle)

    explicit RulerDouble(QWidget* parent = nullptr);

    double getMinValue() const { return m_left.minValue(); }
    double getMaxValue() const { return m_left.maxValue(); }
    double getValue() const { return m_left.value(); }
    double getAlarmValue() const { return m_alarmValue; }
    double getMinValueRight() const { return m_right.minValue(); }
    double getMaxValueRight() const { return m_right.maxValue(); }
    // Returns the right side's stored value in either style, so in the single style it can differ
    // from what the right pointer shows.
    double getValueRight() const { return m_right.value(); }
    double getAlarmValueRight() const { return m_alarmValueRight; }
    int getLongStep() const { return m_longStep; }
    int getShortStep() const { return m_shortStep; }
    int getLongStepRight() const { return m_longStepRight; }
    int getShortStepRight() const { return m_shortStepRight; }
    QColor getBgColor() const { return m_bgColor; }
    QColor getScaleColor() const { return m_scaleColor; }
    QColor getTextColor() const { return m_textColor; }
    QColor getAlarmScaleColor() const { return m_alarmScaleColor; }
    int getSpace() const { return m_space; }
    ScaleStyle getScaleStyle() const { return m_scaleStyle; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setRange(double minValue, double maxValue);
    void setRange(int minValue, int maxValue);
    void setRangeRight(double minValueRight, double maxValueRight);
    // Separate int overloads keep calls with two ints simple, but one int and one double together
    // are ambiguous and don't compile.
    void setRangeRight(int minValueRight, int maxValueRight);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    // Takes effect only while the new minimum is below the right side's current maximum; otherwise
    // the call is silently dropped.
    void setMinValueRight(double minValueRight);
    void setMaxValueRight(double maxValueRight);
    void setValue(double value);
    void setValue(int value);
    void setValueRight(double valueRight);
    void setValueRight(int valueRight);
    void setAlarmValue(double alarmValue);
    void setAlarmValueRight(double alarmValueRight);
    void setLongStep(int longStep);
    void setShortStep(int shortStep);
    void setLongStepRight(int longStepRight);
    void setShortStepRight(int shortStepRight);
    void setBgColor(const QColor& bgColor);
    void setScaleColor(const QColor& scaleColor);
    void setTextColor(const QColor& textColor);
    void setAlarmScaleColor(const QColor& alarmScaleColor);
    void setSpace(int space);
    void setScaleStyle(const ScaleStyle& scaleStyle);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // The range, value and steps one side shows.
    struct Side {
        // A reference, not a copy: a Side must not outlive the widget whose GaugeValue it points
        // into. The paint code passes it on as a temporary, which lives until the drawing call
        // returns.
        const GaugeValue& value;
        int longStep;
        int shortStep;
    };
    // Built anew on each call, so the copied steps are the current ones.
    Side leftSide() const { return {m_left, m_longStep, m_shortStep}; }
    Side rightSide() const;
    // side: -1 the left scale, +1 the right one.
    void drawScale(QPainter& painter, const Side& values, int side);
    // Takes the same side convention as drawScale and has to be given the same Side, or the
    // pointer would be placed by another range than the one drawn beside it.
    void drawPointer(QPainter& painter, const Side& values, int side);

    // Feeds both scales in the single style, and the left one alone in the double style.
    GaugeValue m_left{0, 100};
    double m_alarmValue = 90;
    GaugeValue m_right{0, 100};
    double m_alarmValueRight = 90;
    // Each pair of steps is kept valid by its two setters, which check a new step against its
    // partner. Assigning a member directly would bypass that check.
    int m_longStep = 10;
    int m_shortStep = 2;
    int m_longStepRight = 10;
    int m_shortStepRight = 2;
    QColor m_bgColor{2, 16, 34};
    QColor m_scaleColor{255, 255, 255};
    QColor m_textColor{200, 200, 200};
    // Colours the outline and the fill of both pointers.
    QColor m_alarmScaleColor{255, 107, 107};
    // Margin in pixels on all four sides: it places both scale lines horizontally and both of
    // their ends vertically.
    int m_space = 20;
    ScaleStyle m_scaleStyle = ScaleStyle_Single;
};
