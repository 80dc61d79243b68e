/*
 * Strokes both diagonals of the item, corner to corner, at its current size cut to whole pixels.
 * The setters store the new value and request a repaint.
 */
#include "O_OCross.h"

#include <QPainter>

O_OCross::O_OCross(const QColor& color, double penWidth, QQuickItem* parent)
    : O_OPaintedItem(parent)
    , color(color)
    , penWidth(penWidth)
{
}

void O_OCross::setColor(const QColor& c)
{
    color = c;
    update();
}

void O_OCross::setPenWidth(double w)
{
    penWidth = w;
    update();
}

void O_OCross::paint(QPainter* painter)
{
    painter->save();
    // Square caps run half a pen width past the end points.
    painter->setPen(QPen(QBrush(color), penWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    const int w = int(width());
    const int h = int(height());
    painter->drawLine(0, 0, w, h);
    painter->drawLine(w, 0, 0, h);
    painter->restore();
}
