/*
 * Draws two crossing diagonals over the item; the setters and both size signals go through
 * refresh(), which schedules the painting.
 */
#include "O_OQComboBox.h"

#include <QPainter>

O_OQComboBox::O_OQComboBox(const QColor& color, double penWidth, QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , color(color)
    , penWidth(penWidth)
{
    setFlag(ItemHasContents, true);
    connect(this, &QQuickItem::widthChanged, this, &O_OQComboBox::refresh);
    connect(this, &QQuickItem::heightChanged, this, &O_OQComboBox::refresh);
}

void O_OQComboBox::setColor(const QColor& c)
{
    color = c;
    refresh();
}

void O_OQComboBox::setPenWidth(double w)
{
    penWidth = w;
    refresh();
}

void O_OQComboBox::refresh()
{
    // A null rectangle makes QQuickPaintedItem repaint its whole area instead of a part.
    update(QRect());
}

void O_OQComboBox::paint(QPainter* painter)
{
    painter->save();
    painter->setPen(QPen(QBrush(color), penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    // Fractions are cut off, so a 20.7 wide item is crossed up to x = 20.
    const int w = int(width());
    const int h = int(height());
    painter->drawLine(QLine(0, 0, w, h));
    painter->drawLine(QLine(w, 0, 0, h));
    painter->restore();
}
