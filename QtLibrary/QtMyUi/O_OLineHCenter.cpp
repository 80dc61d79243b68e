/*
 * Spans its parent's width and centres itself vertically through the follower's callbacks.
 */
#include "O_OLineHCenter.h"

O_OLineHCenter::O_OLineHCenter(int thickness, const QColor& color, QQuickItem* parent)
    : QQuickRectangle(parent)
    , follower(
          this,
          [this](QQuickItem* p) { setY((p->height() - height()) / 2); QQuickItem::setWidth(p->width()); },
          [this](QQuickItem* p) { QQuickItem::setWidth(p->width()); },
          [this](QQuickItem* p) { setY((p->height() - height()) / 2); })
{
    setColor(color);
    setHeight(thickness);
    // The thickness is set before this, as the callbacks read height(): (41 - 1) / 2 gives y 20.
    follower.start(parent);
}
