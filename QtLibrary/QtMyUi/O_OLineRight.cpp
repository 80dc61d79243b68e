/*
 * Keeps a gray one-pixel line at its parent's right edge by deriving x from the width: 200 wide
 * gives x 199.
 */
#include "O_OLineRight.h"

O_OLineRight::O_OLineRight(QQuickItem* parent)
    : QQuickRectangle(parent)
    , follower(
          this,
          [this](QQuickItem* p) { setX(p->width() - 1); setHeight(p->height()); },
          [this](QQuickItem* p) { setX(p->width() - 1); },
          [this](QQuickItem* p) { setHeight(p->height()); })
{
    setColor(QColor(128, 128, 128));
    QQuickItem::setWidth(1);
    follower.start(parent, Qt::QueuedConnection);
}
