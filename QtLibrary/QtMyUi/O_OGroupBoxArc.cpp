/*
 * Puts one-pixel centre lines into the four edge cells, which the base constructor has already
 * created by then.
 */
#include "O_OGroupBoxArc.h"

#include "O_OLineHCenter.h"
#include "O_OLineVCenter.h"

O_OGroupBoxArc::O_OGroupBoxArc(const La& corner, const La&, QQuickItem* parent)
    : O_OGroupBoxCornerBase(corner, parent)
{
    new O_OLineVCenter(1, Qt::white, left);
    new O_OLineVCenter(1, Qt::white, right);
    new O_OLineHCenter(1, Qt::white, top);
    new O_OLineHCenter(1, Qt::white, bottom);
}
