/*
 * Keeps a gray one-pixel line as tall as its parent; x stays untouched, so parent width needs no
 * callback.
 */
#include "O_OLineLeft.h"

O_OLineLeft::O_OLineLeft(QQuickItem* parent)
    : QQuickRectangle(parent)
    , follower(
          this,
          [this](QQuickItem* p) { setHeight(p->height()); },
          nullptr,
          [this](QQuickItem* p) { setHeight(p->height()); })
{
    setColor(QColor(128, 128, 128));
    QQuickItem::setWidth(1);
    follower.start(parent);
}
