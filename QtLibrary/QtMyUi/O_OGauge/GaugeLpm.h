#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QPoint>
#include <QWidget>

// Flow-rate display drawn as a round push button: a ring around the button
// fills clockwise from the top with the value's share of the range; value,
// title and unit are printed on it. Any press emits clicked(); a press on the
// button draws it pressed until the release. The value is not animated.
class GaugeLpm : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double minValue READ getMinValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ getMaxValue WRITE setMaxValue)
    Q_PROPERTY(double value READ getValue WRITE setValue)
    Q_PROPERTY(QString title READ getTitle WRITE setTitle)
    Q_PROPERTY(QString unit READ getUnit WRITE setUnit)
    Q_PROPERTY(QColor bgColor READ getBgColor WRITE setBgColor)
    Q_PROPERTY(QColor percentColor READ getPercentColor WRITE setPercentColor)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)

public:
    explicit GaugeLpm(QWidget* parent = nullptr);

    double getMinValue() const { return m_value.minValue(); }
    double getMaxValue() const { return m_value.maxValue(); }
    double getValue() const { return m_value.value(); }
    QString getTitle() const { return m_title; }
    QString getUnit() const { return m_unit; }
    QColor getBgColor() const { return m_bgColor; }
    QColor getPercentColor() const { return m_percentColor; }
    QColor getTextColor() const { return m_textColor; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static double twoPtDistance(const QPointF& a, const QPointF& b);

public slots:
    void setRange(double minValue, double maxValue);
    void setRange(int minValue, int maxValue);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    void setValue(double value);
    void setValue(int value);
    void setTitle(const QString& title);
    void setUnit(const QString& unit);
    void setBgColor(const QColor& bgColor);
    void setPercentColor(const QColor& percentColor);
    void setTextColor(const QColor& textColor);

signals:
    void valueChanged(int value);
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawMarks(QPainter& painter, bool pressed);
    void drawTexts(QPainter& painter);

    GaugeValue m_value{0, 100};
    QString m_title = QStringLiteral("FLOW RATE");
    QString m_unit = QStringLiteral("LPM");
    QColor m_bgColor{61, 60, 65, 0};
    QColor m_percentColor{80, 140, 241};
    QColor m_textColor{250, 250, 250};
    QPoint m_lastPress;
    bool m_pressed = false;
    bool m_inside = false;
};
