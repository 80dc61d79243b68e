/*
 * Draws a stored picture repeatedly along a diagonal in each paint, and nothing while no picture
 * is set.
 */
#include "O_OColorImageTest.h"

#include "O_OGlobal.h"

#include <QPainter>

namespace {
constexpr int drawCount = 100;
constexpr int drawStep = 10;
constexpr int drawSize = 200;
}

O_OColorImageTest::O_OColorImageTest(QQuickItem* parent)
    : O_OPaintedItem(parent)
{
    setFlag(ItemHasContents, true);
    setRenderTarget(QQuickPaintedItem::Image);
    setSmooth(false);
}

void O_OColorImageTest::setImage(const QImage* picture)
{
    if (picture)
        image = *picture;
    else
        image.reset();
}

void O_OColorImageTest::paint(QPainter* painter)
{
    if (!image)
        return;
    painter->save();
    O_ODEBUG << "img=" << static_cast<const void*>(&*image) << static_cast<const void*>(painter);
    for (int i = 0; i < drawCount; ++i) {
        const int k = i * drawStep;
        // Each copy is scaled to a 200 by 200 square, whatever its aspect ratio. Offsets run from
        // 0 to 990, so the last copy ends at 1190.
        painter->drawImage(QRectF(k, k, drawSize, drawSize), *image);
    }
    painter->restore();
}
