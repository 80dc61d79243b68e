/*
 * Declares a gauge that keeps two views of its state: the real one in m_minValue, m_maxValue and
 * m_value, and the animated one in m_shownPercent and m_targetPercent. Value and range slots
 * change the first and derive the second from it, while the timer advances m_shownPercent alone.
 * The slots for colours, unit, angle and precision leave the animation untouched and just repaint.
 */
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QTimer;

// Round fill gauge: a dial of 100 ticks that fill up, one per 10 ms tick,
// from the start to the value's share of the range each time the value
// changes, around a three-layer face with the value in the centre and the
// range below.
class GaugeRound : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double minValue READ getMinValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ getMaxValue WRITE setMaxValue)
    Q_PROPERTY(double value READ getValue WRITE setValue)
    Q_PROPERTY(int precision READ getPrecision WRITE setPrecision)
    // Declared int for scripts while the gauge keeps the gap as a double.
    Q_PROPERTY(int angle READ getAngle WRITE setAngle)
    Q_PROPERTY(QString unit READ getUnit WRITE setUnit)
    Q_PROPERTY(QColor usedColor READ getUsedColor WRITE setUsedColor)
    Q_PROPERTY(QColor freeColor READ getFreeColor WRITE setFreeColor)
    Q_PROPERTY(QColor rangeTextColor READ getRangeTextColor WRITE setRangeTextColor)
    Q_PROPERTY(QColor valueTextColor READ getValueTextColor WRITE setValueTextColor)
    Q_PROPERTY(QColor valueBgColor READ getValueBgColor WRITE setValueBgColor)
    Q_PROPERTY(QColor outBgColor READ getOutBgColor WRITE setOutBgColor)
    Q_PROPERTY(QColor centerBgColorStart READ getCenterBgColorStart WRITE setCenterBgColorStart)
    Q_PROPERTY(QColor centerBgColorEnd READ getCenterBgColorEnd WRITE setCenterBgColorEnd)

public:
    explicit GaugeRound(QWidget* parent = nullptr);
    ~GaugeRound() override;

    double getMinValue() const { return m_minValue; }
    double getMaxValue() const { return m_maxValue; }
    double getValue() const { return m_value; }
    int getPrecision() const { return m_precision; }
    // Returns the double as stored; reading the angle property converts it to int and loses a
    // fraction.
    double getAngle() const { return m_angle; }
    QString getUnit() const { return m_unit; }
    QColor getUsedColor() const { return m_usedColor; }
    QColor getFreeColor() const { return m_freeColor; }
    QColor getRangeTextColor() const { return m_rangeTextColor; }
    QColor getValueTextColor() const { return m_valueTextColor; }
    QColor getValueBgColor() const { return m_valueBgColor; }
    QColor getOutBgColor() const { return m_outBgColor; }
    QColor getCenterBgColorStart() const { return m_centerBgColorStart; }
    QColor getCenterBgColorEnd() const { return m_centerBgColorEnd; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Restarts the fill even when the value stays inside the new bounds.
    void setRange(double minValue, double maxValue);
    void setRange(int minValue, int maxValue);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    // Ignores NaN and the value already held, so setting the same number again does not replay the
    // fill.
    void setValue(double value);
    void setValue(int value);
    void setPrecision(int precision);
    void setAngle(double angle);
    void setUnit(const QString& unit);
    void setUsedColor(const QColor& usedColor);
    void setFreeColor(const QColor& freeColor);
    void setRangeTextColor(const QColor& rangeTextColor);
    void setValueTextColor(const QColor& valueTextColor);
    void setValueBgColor(const QColor& valueBgColor);
    void setOutBgColor(const QColor& outBgColor);
    void setCenterBgColorStart(const QColor& centerBgColorStart);
    void setCenterBgColorEnd(const QColor& centerBgColorEnd);

signals:
    // Sent once when a value is stored, before the fill starts, and not for its single steps.
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent*) override;

private slots:
    // The timer's slot: one step or the stop, followed by a repaint in both cases.
    void updateValue();

private:
    // Expects a number that is not NaN and bounds already checked; setValue and setRange see to
    // that before they call it.
    void store(double value);
    void replay();
    void drawDial(QPainter& painter);
    void drawFaces(QPainter& painter);
    void drawTexts(QPainter& painter);

    // The bounds must differ, because replay divides by their distance.
    double m_minValue = 0;
    double m_maxValue = 100;
    double m_value = 0;
    int m_precision = 0;
    // Degrees left open on each side of the bottom, so the dial covers 360 less twice this.
    double m_angle = 40;
    QString m_unit;
    QColor m_usedColor{100, 184, 255};
    QColor m_freeColor{70, 70, 70};
    QColor m_rangeTextColor{137, 137, 137};
    QColor m_valueTextColor{52, 155, 218};
    QColor m_valueBgColor{239, 239, 239};
    QColor m_outBgColor{233, 233, 233};
    QColor m_centerBgColorStart{45, 204, 112};
    QColor m_centerBgColorEnd{51, 152, 219};
    // Counts up from 0 in whole steps, and is the number of ticks drawn in the used colour.
    double m_shownPercent = 0;
    // Lies between 0 and 100, as the value is clamped to the range, and may be fractional.
    double m_targetPercent = 0;
    // Created with the gauge as parent, so Qt deletes it; the destructor just stops it.
    QTimer* m_timer;
};
