#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QWidget>

// Sound-level meter: a ring of ticks, one per unit of the range, lit up to
// the shown value; a coloured arc from blue to red carrying a needle; two
// marks at the lowest and highest level the gauge has settled at; the level
// printed large in the centre.
class GaugeDecibel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double minValue READ getMinValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ getMaxValue WRITE setMaxValue)
    Q_PROPERTY(double value READ getValue WRITE setValue)
    Q_PROPERTY(bool animation READ getAnimation WRITE setAnimation)
    // Declared double, held as a whole number of units per tick.
    Q_PROPERTY(double animationStep READ getAnimationStep WRITE setAnimationStep)
    Q_PROPERTY(QColor bgColor READ getBgColor WRITE setBgColor)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)
    Q_PROPERTY(QColor usedColor READ getUsedColor WRITE setUsedColor)
    Q_PROPERTY(QColor triangleColor READ getTriangleColor WRITE setTriangleColor)

public:
    explicit GaugeDecibel(QWidget* parent = nullptr);

    double getMinValue() const { return m_value.minValue(); }
    double getMaxValue() const { return m_value.maxValue(); }
    double getValue() const { return m_value.value(); }
    bool getAnimation() const { return m_value.animation(); }
    int getAnimationStep() const { return int(m_value.animationStep()); }
    QColor getBgColor() const { return m_bgColor; }
    QColor getTextColor() const { return m_textColor; }
    QColor getUsedColor() const { return m_usedColor; }
    QColor getTriangleColor() const { return m_triangleColor; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Brings a settled value into the record of the lowest and highest level.
    void checkMaxAndMin(double value);

public slots:
    void setValue(double value);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    void setRange(double minValue, double maxValue);
    void setAnimation(bool animation);
    void setAnimationStep(int animationStep);
    void setBgColor(const QColor& bgColor);
    void setTextColor(const QColor& textColor);
    void setUsedColor(const QColor& usedColor);
    void setTriangleColor(const QColor& triangleColor);

signals:
    void valueChanged(double value);

protected:
    void paintEvent(QPaintEvent*) override;

private slots:
    void updateValue();

private:
    double angleOf(double x) const;
    void drawTicks(QPainter& painter);
    void drawColourArc(QPainter& painter);
    void drawPeakMarks(QPainter& painter);
    void drawLevel(QPainter& painter);

    // The scale's start and end angles are fixed.
    static constexpr int scaleAngle = 40;
    static constexpr int scaleSweep = 280;

    GaugeValue m_value{0, 150, 1};
    QColor m_bgColor{34, 163, 169};
    QColor m_textColor{0, 0, 0};
    QColor m_usedColor{67, 206, 244};
    QColor m_triangleColor{214, 77, 84};
    double m_lowest = 0;
    double m_highest = 0;
    bool m_recordEmpty = true;
};
