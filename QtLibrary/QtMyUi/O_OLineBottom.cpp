/*
 * Hands a follower the callbacks that keep the line as wide as the parent and at y = height - 1,
 * so 39 for a height of 40.
 */
#include "O_OLineBottom.h"

O_OLineBottom::O_OLineBottom(QQuickItem* parent)
    : QQuickRectangle(parent)
    , follower(
          this,
          [this](QQuickItem* p) { setY(p->height() - 1); QQuickItem::setWidth(p->width()); },
          [this](QQuickItem* p) { QQuickItem::setWidth(p->width()); },
          [this](QQuickItem* p) { setY(p->height() - 1); })
{
    setColor(QColor(128, 128, 128));
    setHeight(1);
    follower.start(parent);
}
