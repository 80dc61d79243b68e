/*
 * Sizes the content to the item's shorter side and centres it along the longer one whenever width
 * or height changes: 300 x 100 gives a 100 square at x = 100.
 */
#include "O_OSquare.h"

#include <algorithm>

O_OSquare::O_OSquare(QQuickItem* parent)
    : QQuickItem(parent)
{
    content = new QQuickItem(this);
    // Through a lambda, so a subclass's refresh runs.
    connect(this, &QQuickItem::widthChanged, this, [this] { refresh(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { refresh(); });
}

void O_OSquare::refresh()
{
    const double w = width();
    const double h = height();
    const double side = std::min(w, h);
    content->setSize(QSizeF(side, side));
    content->setX(w > h ? (w - h) / 2 : 0);
    content->setY(h > w ? (h - w) / 2 : 0);
}
