/*
 * Declares a ruler widget whose value and range live in one GaugeValue, while everything else is
 * either a setting or geometry derived from it. Derived geometry has two sources: relayout()
 * computes heights and the handle's x when size, value, range or margin change, and the paint
 * functions record the shapes they draw. The mouse handlers read those recorded shapes, so both
 * groups must stay in step with the screen.
 */
#pragma once

#include "GaugeValue.h"

#include <QColor>
#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QWidget>

// A horizontal ruler across the widget's middle with a handle below it that
// the user drags along the ruler; a tip shows the value while the handle is
// held, and the wheel steps the value. Draws in widget pixels.
class RulerSlider : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double minValue READ getMinValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ getMaxValue WRITE setMaxValue)
    Q_PROPERTY(double value READ getValue WRITE setValue)
    Q_PROPERTY(int precision READ getPrecision WRITE setPrecision)
    Q_PROPERTY(int longStep READ getLongStep WRITE setLongStep)
    Q_PROPERTY(int shortStep READ getShortStep WRITE setShortStep)
    Q_PROPERTY(int space READ getSpace WRITE setSpace)
    Q_PROPERTY(QColor bgColorStart READ getBgColorStart WRITE setBgColorStart)
    Q_PROPERTY(QColor bgColorEnd READ getBgColorEnd WRITE setBgColorEnd)
    Q_PROPERTY(QColor lineColor READ getLineColor WRITE setLineColor)
    Q_PROPERTY(QColor sliderColorTop READ getSliderColorTop WRITE setSliderColorTop)
    Q_PROPERTY(QColor sliderColorBottom READ getSliderColorBottom WRITE setSliderColorBottom)
    Q_PROPERTY(QColor tipBgColor READ getTipBgColor WRITE setTipBgColor)
    Q_PROPERTY(QColor tipTextColor READ getTipTextColor WRITE setTipTextColor)

public:
    explicit RulerSlider(QWidget* parent = nullptr);

    double getMinValue() const { return m_value.minValue(); }
    double getMaxValue() const { return m_value.maxValue(); }
    double getValue() const { return m_value.value(); }
    int getPrecision() const { return m_precision; }
    int getLongStep() const { return m_longStep; }
    int getShortStep() const { return m_shortStep; }
    int getSpace() const { return m_space; }
    QColor getBgColorStart() const { return m_bgColorStart; }
    QColor getBgColorEnd() const { return m_bgColorEnd; }
    QColor getLineColor() const { return m_lineColor; }
    QColor getSliderColorTop() const { return m_sliderColorTop; }
    QColor getSliderColorBottom() const { return m_sliderColorBottom; }
    QColor getTipBgColor() const { return m_tipBgColor; }
    QColor getTipTextColor() const { return m_tipTextColor; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    double handleX() const { return m_handleX; }
    // As of the last paint, so after setValue() it still shows the old place until the repaint has
    // run; empty before the first one.
    QRectF bodyRect() const { return m_body; }

signals:
    // Carries the stored value, not the requested one. A drag emits it for each accepted move,
    // even if the value is unchanged, while setValue() stays silent when nothing was stored.
    void valueChanged(double value);

public slots:
    void setRange(double minValue, double maxValue);
    void setRange(int minValue, int maxValue);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    void setValue(double value);
    void setValue(int value);
    // Values above 3 are refused and leave the old precision in force.
    void setPrecision(int precision);
    void setLongStep(int longStep);
    void setShortStep(int shortStep);
    // Pixels left free at each end of the ruler; twice this or less in width leaves no ruler to
    // drag along.
    void setSpace(int space);
    void setBgColorStart(const QColor& bgColorStart);
    void setBgColorEnd(const QColor& bgColorEnd);
    void setLineColor(const QColor& lineColor);
    void setSliderColorTop(const QColor& sliderColorTop);
    void setSliderColorBottom(const QColor& sliderColorBottom);
    void setTipBgColor(const QColor& tipBgColor);
    void setTipTextColor(const QColor& tipTextColor);

protected:
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    // Layout sizes and the handle's x from the current size and value.
    void relayout();
    void drawRule(QPainter& painter);
    // Also records m_arrow, m_body and m_tip, so it must run before drawTip().
    void drawSlider(QPainter& painter);
    void drawTip(QPainter& painter);

    // No animation: the value is drawn as it is set.
    GaugeValue m_value{0, 100};
    // Shared by the ruler's numbers and the tip.
    int m_precision = 0;
    int m_longStep = 10;
    int m_shortStep = 1;
    int m_space = 20;
    QColor m_bgColorStart{100, 100, 100};
    QColor m_bgColorEnd{60, 60, 60};
    QColor m_lineColor{255, 255, 255};
    QColor m_sliderColorTop{100, 184, 255};
    QColor m_sliderColorBottom{235, 235, 235};
    QColor m_tipBgColor{255, 255, 255};
    QColor m_tipTextColor{50, 50, 50};
    // True from a left press on the body until the next release; it lets moves change the value
    // and makes the tip visible.
    bool m_pressed = false;
    // These four heights are whole pixels despite their type, as relayout() divides the integer
    // widget height.
    double m_longLineHeight = 0;
    double m_shortLineHeight = 0;
    double m_arrowHeight = 0;
    double m_bodyHeight = 0;
    // Has two writers: relayout() derives it from the value, and a drag sets it straight to the
    // pointer's x.
    double m_handleX = 20;
    QPolygonF m_arrow;
    QRectF m_body;
    QRectF m_tip;
    // The ruler as last drawn, in widget pixels; a drag outside its ends is ignored.
    QLineF m_line;
};
