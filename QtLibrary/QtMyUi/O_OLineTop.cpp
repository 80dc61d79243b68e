/*
 * Stretches a gray one-pixel line over its parent's width; y stays untouched, so parent height
 * needs no callback.
 */
#include "O_OLineTop.h"

O_OLineTop::O_OLineTop(QQuickItem* parent)
    : QQuickRectangle(parent)
    , follower(
          this,
          [this](QQuickItem* p) { QQuickItem::setWidth(p->width()); },
          [this](QQuickItem* p) { QQuickItem::setWidth(p->width()); },
          nullptr)
{
    setColor(QColor(128, 128, 128));
    setHeight(1);
    follower.start(parent);
}
