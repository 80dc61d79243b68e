#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <QWidget>

class QFontMetrics;

// A ruler whose scale is a circular arc: ticks and numbers on the arc, a
// needle from the arc's centre to the value, a hub over the centre, a border
// strip on the centre's side and the value as text. Lies horizontally (arc
// bulging up) or vertically (bulging right) and chooses its steps from the
// room a number needs. Whole values, no animation; draws in widget pixels.
class RulerScale : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int minValue READ getMinValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ getMaxValue WRITE setMaxValue)
    Q_PROPERTY(int value READ getValue WRITE setValue)
    Q_PROPERTY(int borderWidth READ getBorderWidth WRITE setBorderWidth)
    Q_PROPERTY(int scaleMajor READ getScaleMajor WRITE setScaleMajor)
    Q_PROPERTY(int scaleMinor READ getScaleMinor WRITE setScaleMinor)
    Q_PROPERTY(QColor scaleColor READ getScaleColor WRITE setScaleColor)
    Q_PROPERTY(QColor scaleNumColor READ getScaleNumColor WRITE setScaleNumColor)
    Q_PROPERTY(QColor pointerColor READ getPointerColor WRITE setPointerColor)
    Q_PROPERTY(QColor borderColor READ getBorderColor WRITE setBorderColor)
    Q_PROPERTY(QColor coverColor READ getCoverColor WRITE setCoverColor)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)

public:
    explicit RulerScale(QWidget* parent = nullptr);

    int getMinValue() const { return m_minValue; }
    int getMaxValue() const { return m_maxValue; }
    int getValue() const { return m_value; }
    int getBorderWidth() const { return m_borderWidth; }
    int getScaleMajor() const { return m_scaleMajor; }
    int getScaleMinor() const { return m_scaleMinor; }
    QColor getScaleColor() const { return m_scaleColor; }
    QColor getScaleNumColor() const { return m_scaleNumColor; }
    QColor getPointerColor() const { return m_pointerColor; }
    QColor getBorderColor() const { return m_borderColor; }
    QColor getCoverColor() const { return m_coverColor; }
    QColor getTextColor() const { return m_textColor; }
    Qt::Orientations getOrientation() const { return m_orientation; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Everything one paint derives from the size, font and members.
    struct Layout {
        bool vertical = false;
        QString sample;     // the widest number the range can show
        double a = 0;       // its extent along the scale
        double c = 0;       // and across it
        double th = 0;      // its height
        bool valid = false; // false: the widget is too small for an arc
        QPointF centre;     // in the scale's frame
        double radius = 0;
        double span = 0;    // degrees
        double major = 0;   // value units between numbered ticks
        int minor = 0;      // tick intervals per major step
    };
    Layout layout(int width, int height, const QFontMetrics& metrics) const;

signals:
    void valueChanged(int value);

public slots:
    void setRange(int minValue, int maxValue);
    void setMinValue(int minValue);
    void setMaxValue(int maxValue);
    void setValue(int value);
    void setBorderWidth(int borderWidth);
    void setScaleMajor(int scaleMajor);
    void setScaleMinor(int scaleMinor);
    void setScaleColor(const QColor& scaleColor);
    void setScaleNumColor(const QColor& scaleNumColor);
    void setPointerColor(const QColor& pointerColor);
    void setBorderColor(const QColor& borderColor);
    void setCoverColor(const QColor& coverColor);
    void setTextColor(const QColor& textColor);
    void setOrientation(const Qt::Orientations& orientation);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void scaleFrame(QPainter& painter, const Layout& layout) const;
    void drawTicks(QPainter& painter, const Layout& layout, int crossSide);
    void drawNumbers(QPainter& painter, const Layout& layout);
    void drawNeedle(QPainter& painter, const Layout& layout);
    void drawCover(QPainter& painter, const Layout& layout, int crossSide);
    void drawValue(QPainter& painter, bool vertical);

    int m_minValue = 0;
    int m_maxValue = 100;
    int m_value = 0;
    int m_borderWidth = 6;
    int m_scaleMajor = 0;
    int m_scaleMinor = 0;
    QColor m_scaleColor{20, 20, 20};
    QColor m_scaleNumColor{0, 0, 0};
    QColor m_pointerColor{80, 80, 80};
    QColor m_borderColor{120, 120, 120};
    QColor m_coverColor{120, 120, 120};
    QColor m_textColor{250, 250, 250};
    Qt::Orientations m_orientation = Qt::Horizontal | Qt::Vertical;
};
