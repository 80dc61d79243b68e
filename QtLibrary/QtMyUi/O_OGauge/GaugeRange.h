/*
 * Declares a gauge whose whole state is integers, colours and a unit text, with no timer and no
 * mouse handling. The slots are the way in, whether called directly, through a signal or through a
 * property, and the painting methods read the members without changing them. Changes of one end or
 * one bound are passed on to the setter for the pair, so each rule is checked in one place.
 */
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// Range gauge: an integer scale on which a sub-range (a left and a right
// value) is marked, by coloured ticks or by a coloured arc with two round
// handles; the two ends are labelled and a separate current value inside the
// sub-range is written large in the centre. No animation.
class GaugeRange : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int minValue READ getMinValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ getMaxValue WRITE setMaxValue)
    Q_PROPERTY(int value READ getValue WRITE setValue)
    Q_PROPERTY(int leftValue READ getLeftValue WRITE setLeftValue)
    Q_PROPERTY(int rightValue READ getRightValue WRITE setRightValue)
    Q_PROPERTY(int scaleMajor READ getScaleMajor WRITE setScaleMajor)
    Q_PROPERTY(int startAngle READ getStartAngle WRITE setStartAngle)
    Q_PROPERTY(int endAngle READ getEndAngle WRITE setEndAngle)
    Q_PROPERTY(QString unit READ getUnit WRITE setUnit)
    Q_PROPERTY(QColor usedColor READ getUsedColor WRITE setUsedColor)
    Q_PROPERTY(QColor freeColor READ getFreeColor WRITE setFreeColor)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)
    Q_PROPERTY(QColor rangeTextColor READ getRangeTextColor WRITE setRangeTextColor)
    Q_PROPERTY(RangeStyle rangeStyle READ getRangeStyle WRITE setRangeStyle)

public:
    // Selects drawLine or drawCircle; the labels and the centre value are painted in both styles.
    enum RangeStyle { RangeStyle_Line = 0, RangeStyle_Circle = 1 };
    Q_ENUM(RangeStyle)

    explicit GaugeRange(QWidget* parent = nullptr);

    int getMinValue() const { return m_minValue; }
    int getMaxValue() const { return m_maxValue; }
    int getValue() const { return m_value; }
    int getLeftValue() const { return m_leftValue; }
    int getRightValue() const { return m_rightValue; }
    int getScaleMajor() const { return m_scaleMajor; }
    int getStartAngle() const { return m_startAngle; }
    int getEndAngle() const { return m_endAngle; }
    QString getUnit() const { return m_unit; }
    QColor getUsedColor() const { return m_usedColor; }
    QColor getFreeColor() const { return m_freeColor; }
    QColor getTextColor() const { return m_textColor; }
    QColor getRangeTextColor() const { return m_rangeTextColor; }
    RangeStyle getRangeStyle() const { return m_rangeStyle; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Needs the minimum below the maximum and pulls sub-range and value into the new range.
    void setRange(int minValue, int maxValue);
    void setMinValue(int minValue);
    void setMaxValue(int maxValue);
    // Accepts what lies between the left and right value, both included, so the sub-range has to
    // be moved first when a value beyond it is wanted.
    void setValue(int value);
    void setLeftRightRange(int leftValue, int rightValue);
    void setLeftValue(int leftValue);
    void setRightValue(int rightValue);
    void setScaleMajor(int scaleMajor);
    void setStartAngle(int startAngle);
    void setEndAngle(int endAngle);
    void setUnit(const QString& unit);
    void setUsedColor(const QColor& usedColor);
    void setFreeColor(const QColor& freeColor);
    void setTextColor(const QColor& textColor);
    void setRangeTextColor(const QColor& rangeTextColor);
    void setRangeStyle(const RangeStyle& rangeStyle);

signals:
    // Reports the two ends of the sub-range, not the number in the centre; setValue does not emit
    // it.
    void valueChanged(int leftValue, int rightValue);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // Gives an angle relative to the start of the dial, so callers still have to add or subtract
    // m_startAngle.
    double angleOf(int x) const;
    // Takes the sweep from paintEvent, which computes it once for whichever style is drawn.
    void drawLine(QPainter& painter, double sweep);
    void drawCircle(QPainter& painter, double sweep);
    void drawRangeText(QPainter& painter);
    void drawValue(QPainter& painter);

    // The defaults already keep the order the setters check for: 0, 40, 50, 60, 100.
    int m_minValue = 0;
    int m_maxValue = 100;
    int m_value = 50;
    int m_leftValue = 40;
    int m_rightValue = 60;
    // The number of steps between ticks, used by the line style alone; 100 steps on the default
    // range give one tick per unit.
    int m_scaleMajor = 100;
    // Degrees clockwise from the bottom to the start of the dial.
    int m_startAngle = 30;
    int m_endAngle = 30;
    // Appended directly to both labels and to the centre value; empty by default, which leaves
    // bare numbers.
    QString m_unit;
    QColor m_usedColor{24, 189, 155};
    QColor m_freeColor{70, 70, 70};
    QColor m_textColor{80, 80, 80};
    QColor m_rangeTextColor{90, 90, 90};
    RangeStyle m_rangeStyle = RangeStyle_Line;
};
