#pragma once

#include "O_OPaintedItem.h"

#include <QColor>
#include <QPixmap>

// A colour field, hue across and from the pure colour at the top to white at
// the bottom, on which the user places a "+" cursor.
class O_OColorPanelHSB : public O_OPaintedItem
{
    Q_OBJECT
public:
    explicit O_OColorPanelHSB(QQuickItem* parent = nullptr);

    int getPercent() const { return percent; }
    QColor getBorderColor() const { return borderColor; }
    QColor getCursorColor() const { return cursorColor; }
    QColor getColor() const { return color; }
    double getHue() const { return hue; }
    double getSat() const { return sat; }
    QPoint cursorPosition() const { return cursor; }
    int cursorPixelSize() const { return int(percent * 35.0 / 100 + 20); }

    QSize sizeHint() const { return QSize(500, 350); }
    QSize minimumSizeHint() const { return QSize(100, 60); }

    // The field never moves its cursor to a colour given from outside.
    void setColor(const QColor&) {}

    void paint(QPainter* painter) override;
    void showEvent();

signals:
    void colorChanged(QColor color);
    void colorChangedAll(QColor color, double hue, double sat);

public slots:
    void setPercent(int percent);
    void setBorderColor(QColor borderColor);
    void setCursorColor(QColor cursorColor);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void pointerAt(const QPointF& at);

    static constexpr int border = 10;
    int percent = 100;
    QColor borderColor = QColor(0, 0, 0, 50);
    QColor cursorColor = QColor(0, 0, 0);
    QColor color = QColor(255, 0, 0);
    double hue = 0;
    double sat = 100;
    QPoint cursor = QPoint(10, 10);
    QPixmap image;
};
