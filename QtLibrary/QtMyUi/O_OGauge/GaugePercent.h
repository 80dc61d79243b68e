/*
 * Declares a dial widget that keeps its number and range in a GaugeValue and its look in plain
 * members. Property writes and slot calls take the same path: store, then repaint if something was
 * accepted. The colours are separate members, yet setBaseColor fills five of them from one, so the
 * order of colour calls matters. Painting changes no member, so getters give the same answers
 * before and after a paint.
 */
#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QWidget>

// A percentage dial: a thick arc that fills to the value with a dot riding
// on it, faint ticks and numbers inside, the value as a large percentage
// (or a plain number) and a title below it. Not animated.
class GaugePercent : public QWidget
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
    Q_PROPERTY(QColor arcColor READ getArcColor WRITE setArcColor)
    Q_PROPERTY(QColor scaleColor READ getScaleColor WRITE setScaleColor)
    Q_PROPERTY(QColor scaleNumColor READ getScaleNumColor WRITE setScaleNumColor)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)
    Q_PROPERTY(QColor titleColor READ getTitleColor WRITE setTitleColor)
    Q_PROPERTY(QColor baseColor READ getBaseColor WRITE setBaseColor)
    Q_PROPERTY(QColor bgColor READ getBgColor WRITE setBgColor)
    Q_PROPERTY(bool percent READ getPercent WRITE setPercent)
    Q_PROPERTY(QString title READ getTitle WRITE setTitle)

public:
    explicit GaugePercent(QWidget* parent = nullptr);

    double getMinValue() const { return m_value.minValue(); }
    double getMaxValue() const { return m_value.maxValue(); }
    // Also the number being painted; this dial has no separate shown value.
    double getValue() const { return m_value.value(); }
    int getPrecision() const { return m_precision; }
    int getScaleMajor() const { return m_scaleMajor; }
    int getScaleMinor() const { return m_scaleMinor; }
    int getStartAngle() const { return m_startAngle; }
    int getEndAngle() const { return m_endAngle; }
    QColor getArcColor() const { return m_arcColor; }
    QColor getScaleColor() const { return m_scaleColor; }
    QColor getScaleNumColor() const { return m_scaleNumColor; }
    QColor getTextColor() const { return m_textColor; }
    QColor getTitleColor() const { return m_titleColor; }
    // After setBaseColor has taken a new colour this returns it with alpha 200, not with the alpha
    // passed in.
    QColor getBaseColor() const { return m_baseColor; }
    QColor getBgColor() const { return m_bgColor; }
    bool getPercent() const { return m_percent; }
    QString getTitle() const { return m_title; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // The int version converts and calls this one, so the checks live in one place. Arguments of
    // mixed types are ambiguous between the two.
    void setRange(double minValue, double maxValue);
    void setRange(int minValue, int maxValue);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    void setValue(double value);
    void setValue(int value);
    void setPrecision(int precision);
    void setScaleMajor(int scaleMajor);
    void setScaleMinor(int scaleMinor);
    void setStartAngle(int startAngle);
    void setEndAngle(int endAngle);
    void setArcColor(const QColor& arcColor);
    void setScaleColor(const QColor& scaleColor);
    void setScaleNumColor(const QColor& scaleNumColor);
    void setTextColor(const QColor& textColor);
    void setTitleColor(const QColor& titleColor);
    // Replaces the arc, text, title, tick and number colours together. Properties written later
    // win, so a single colour set after this one stays.
    void setBaseColor(const QColor& baseColor);
    void setBgColor(const QColor& bgColor);
    void setPercent(bool percent);
    void setTitle(const QString& title);

signals:
    // An int, even though the value is a double; getValue() has the fraction.
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // Both angles are in degrees and valueAngle is the filled share of sweep. Needs the painter in
    // the centred frame that paintEvent sets up.
    void drawArc(QPainter& painter, double sweep, double valueAngle);
    // Puts the painter back as it found it, though it is the last call in paintEvent.
    void drawTexts(QPainter& painter);

    // No timer is made from it in this class, so nothing moves between calls to setValue.
    GaugeValue m_value{0, 100};
    // Decimals for the number and the scale labels alike.
    int m_precision = 0;
    int m_scaleMajor = 10;
    int m_scaleMinor = 5;
    // Clockwise from six o'clock in degrees: 60 starts the scale at the lower left, which is 210
    // in Qt's arc angles.
    int m_startAngle = 60;
    int m_endAngle = 60;
    QColor m_arcColor{34, 163, 169};
    // Alpha 100 here and 200 below are what setBaseColor would derive from the default base, so
    // the dial starts out as one matching set. The unfilled part of the arc uses this colour too.
    QColor m_scaleColor{34, 163, 169, 100};
    QColor m_scaleNumColor{34, 163, 169, 200};
    QColor m_textColor{34, 163, 169};
    QColor m_titleColor{34, 163, 169};
    // Not read while painting; it only remembers the last base for setBaseColor and its getter.
    QColor m_baseColor{34, 163, 169};
    QColor m_bgColor{Qt::transparent};
    // Picks the text format only; arc and dot are the same either way.
    bool m_percent = true;
    QString m_title = QStringLiteral("销售额任务");
};
