#pragma once

#include <QColor>
#include <QQuickPaintedItem>

// A painted cross: the two diagonals of the item in one colour.
class O_OQComboBox : public QQuickPaintedItem
{
    Q_OBJECT
public:
    O_OQComboBox(const QColor& color, double penWidth, QQuickItem* parent = nullptr);

    void setColor(const QColor& color);
    void setPenWidth(double penWidth);
    // Repaints the whole item.
    void refresh();
    void paint(QPainter* painter) override;

    QColor color;
    double penWidth = 1;
};
