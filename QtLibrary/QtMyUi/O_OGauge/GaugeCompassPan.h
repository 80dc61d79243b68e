/*
 * Declares a widget that holds one heading plus its colours and sizes, and redraws itself from
 * them. Each property writes through a slot that stores the field, and paintEvent passes one
 * painter through the four draw methods, which rely on the frame it has set up.
 */
#pragma once

#include <QColor>
#include <QWidget>

// Compass pan: a flat compass dial with four Chinese direction labels, four
// dots, a ring pointer with a tip that turns at once to the heading, the
// heading in degrees and the name of its direction.
class GaugeCompassPan : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double value READ getValue WRITE setValue)
    Q_PROPERTY(int precision READ getPrecision WRITE setPrecision)
    Q_PROPERTY(QColor bgColor READ getBgColor WRITE setBgColor)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)
    Q_PROPERTY(QColor borderColor READ getBorderColor WRITE setBorderColor)
    Q_PROPERTY(int borderWidth READ getBorderWidth WRITE setBorderWidth)
    Q_PROPERTY(QColor northDotColor READ getNorthDotColor WRITE setNorthDotColor)
    Q_PROPERTY(QColor otherDotColor READ getOtherDotColor WRITE setOtherDotColor)
    Q_PROPERTY(QColor pointerColor READ getPointerColor WRITE setPointerColor)

public:
    explicit GaugeCompassPan(QWidget* parent = nullptr);

    double getValue() const { return m_value; }
    int getPrecision() const { return m_precision; }
    QColor getBgColor() const { return m_bgColor; }
    QColor getTextColor() const { return m_textColor; }
    QColor getBorderColor() const { return m_borderColor; }
    int getBorderWidth() const { return m_borderWidth; }
    QColor getNorthDotColor() const { return m_northDotColor; }
    QColor getOtherDotColor() const { return m_otherDotColor; }
    QColor getPointerColor() const { return m_pointerColor; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setValue(double value);
    void setPrecision(int precision);
    void setBgColor(const QColor& bgColor);
    void setTextColor(const QColor& textColor);
    void setBorderColor(const QColor& borderColor);
    void setBorderWidth(int borderWidth);
    void setNorthDotColor(const QColor& northDotColor);
    void setOtherDotColor(const QColor& otherDotColor);
    void setPointerColor(const QColor& pointerColor);

signals:
    // Declared for the family's interface; the pan reports nothing.
    void valueChanged(double value);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // The diameter is that of the border's centre line. Both methods that take it must get the
    // same one, so that labels and dots keep their distance from the border.
    void drawFace(QPainter& painter, double diameter);
    void drawLabels(QPainter& painter, double diameter);
    void drawPointer(QPainter& painter);
    void drawHeading(QPainter& painter);

    // Degrees clockwise from north. It is not wrapped to one turn, and getValue returns it as
    // stored.
    double m_value = 0;
    // Decimals of the printed degrees, 0 to 2.
    int m_precision = 0;
    // Measured in the painter's frame, not in pixels, so it scales with the dial.
    int m_borderWidth = 5;
    QColor m_bgColor{40, 45, 48};
    // Paints the degrees and three of the labels; the direction word under the degrees has a fixed
    // grey.
    QColor m_textColor{187, 191, 194};
    QColor m_borderColor{34, 163, 169};
    // Paints the north label as well as the north dot.
    QColor m_northDotColor{214, 77, 84};
    QColor m_otherDotColor{37, 40, 49};
    QColor m_pointerColor{214, 77, 84};
};
