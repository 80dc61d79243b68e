/*
 * Spans its parent's height and centres itself horizontally through the follower's callbacks.
 */
#include "O_OLineVCenter.h"

O_OLineVCenter::O_OLineVCenter(int thickness, const QColor& color, QQuickItem* parent)
    : QQuickRectangle(parent)
    , follower(
          this,
          [this](QQuickItem* p) { setX((p->width() - width()) / 2); setHeight(p->height()); },
          [this](QQuickItem* p) { setX((p->width() - width()) / 2); },
          [this](QQuickItem* p) { setHeight(p->height()); })
{
    setColor(color);
    QQuickItem::setWidth(thickness);
    // The thickness is set before this, as the callbacks read width(): (41 - 1) / 2 gives x 20.
    follower.start(parent);
}
