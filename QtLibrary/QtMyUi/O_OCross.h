/*
 * Holds a colour and pen width, both required at construction and replaceable later, from which
 * paint draws the two lines.
 */
#pragma once

#include "O_OPaintedItem.h"

#include <QColor>

// Painted diagonal cross over the whole item.
class O_OCross : public O_OPaintedItem
{
    Q_OBJECT
public:
    O_OCross(const QColor& color, double penWidth, QQuickItem* parent = nullptr);

    void setColor(const QColor& color);
    void setPenWidth(double penWidth);
    void paint(QPainter* painter) override;

private:
    QColor color;
    double penWidth = 1;
};
