/*
 * Declares a gauge made of two layers, a painted widget and a line edit on top of it. Range, value
 * and animation settings are kept in m_value, where the getters read them, while unit, angles and
 * colours are plain fields of the widget. Keys pressed in the field go to the field first, and
 * eventFilter() is the hook through which the gauge can see them. Changes of the value are
 * reported through valueChanged(); the properties themselves name no NOTIFY signal.
 */
#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QWidget>

// A pointer is enough for this header, so code that calls methods on field() must include
// QLineEdit itself.
class QLineEdit;

// A round gauge whose value is shown and edited as text in its middle: a
// borderless field over the whole widget takes typed numbers, the arrow and
// page keys and the wheel; a ring fills with the value's share of the range.
class GaugeEdit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double minValue READ getMinValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ getMaxValue WRITE setMaxValue)
    Q_PROPERTY(double value READ getValue WRITE setValue)
    Q_PROPERTY(QString unit READ getUnit WRITE setUnit)
    Q_PROPERTY(int startAngle READ getStartAngle WRITE setStartAngle)
    Q_PROPERTY(int endAngle READ getEndAngle WRITE setEndAngle)
    Q_PROPERTY(bool animation READ getAnimation WRITE setAnimation)
    Q_PROPERTY(double animationStep READ getAnimationStep WRITE setAnimationStep)
    Q_PROPERTY(QColor outerCircleColor READ getOuterCircleColor WRITE setOuterCircleColor)
    Q_PROPERTY(QColor innerCircleColor READ getInnerCircleColor WRITE setInnerCircleColor)
    Q_PROPERTY(QColor centerCircleColor READ getCenterCircleColor WRITE setCenterCircleColor)
    Q_PROPERTY(QColor usedColor READ getUsedColor WRITE setUsedColor)
    Q_PROPERTY(QColor freeColor READ getFreeColor WRITE setFreeColor)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)

public:
    explicit GaugeEdit(QWidget* parent = nullptr);

    double getMinValue() const { return m_value.minValue(); }
    double getMaxValue() const { return m_value.maxValue(); }
    double getValue() const { return m_value.value(); }
    QString getUnit() const { return m_unit; }
    int getStartAngle() const { return m_startAngle; }
    int getEndAngle() const { return m_endAngle; }
    bool getAnimation() const { return m_value.animation(); }
    double getAnimationStep() const { return m_value.animationStep(); }
    QColor getOuterCircleColor() const { return m_outerCircleColor; }
    QColor getInnerCircleColor() const { return m_innerCircleColor; }
    QColor getCenterCircleColor() const { return m_centerCircleColor; }
    QColor getUsedColor() const { return m_usedColor; }
    QColor getFreeColor() const { return m_freeColor; }
    QColor getTextColor() const { return m_textColor; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Qt calls this before the watched object handles the event, once the gauge is installed as
    // its filter. Returning true ends the event here, so the watched object never gets it.
    bool eventFilter(QObject* watched, QEvent* event) override;

    QLineEdit* field() const { return m_field; }

public slots:
    // An int and a double in one call, such as setRange(0, 1.5), are ambiguous between the two
    // overloads and do not compile; pass both bounds in the same type.
    void setRange(double minValue, double maxValue);
    void setRange(int minValue, int maxValue);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    void setValue(double value);
    void setValue(int value);
    void setUnit(const QString& unit);
    void setStartAngle(int startAngle);
    void setEndAngle(int endAngle);
    void setAnimation(bool animation);
    void setAnimationStep(double animationStep);
    void setOuterCircleColor(const QColor& outerCircleColor);
    void setInnerCircleColor(const QColor& innerCircleColor);
    void setCenterCircleColor(const QColor& centerCircleColor);
    void setUsedColor(const QColor& usedColor);
    void setFreeColor(const QColor& freeColor);
    void setTextColor(const QColor& textColor);

signals:
    // The two signals share a name, so a connection by member pointer must pick one, for example
    // with qOverload.
    void valueChanged(double value);
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private slots:
    void initStyle();
    void changeFont();
    void updateValue();
    void textChanged(const QString& value);

private:
    // Qt allows one active painter on a widget at a time, so the drawing helpers take the caller's
    // painter instead of opening their own.
    void drawRing(QPainter& painter);
    void drawUnit(QPainter& painter);

    GaugeValue m_value{0, 100, 0.5};
    QString m_unit = QStringLiteral("℃");
    int m_startAngle = 60;
    int m_endAngle = 60;
    QColor m_outerCircleColor{80, 80, 80};
    QColor m_innerCircleColor{60, 60, 60};
    QColor m_centerCircleColor{60, 60, 60};
    QColor m_usedColor{24, 189, 155};
    QColor m_freeColor{250, 250, 250};
    QColor m_textColor{255, 255, 255};
    // The ring grows while the field has the keyboard focus.
    int m_focusGrowth = 0;
    // Has no initial value here, so the constructor must set it before field() is used. No
    // destructor is declared, so freeing it is left to Qt's parent-child ownership.
    QLineEdit* m_field;
};
