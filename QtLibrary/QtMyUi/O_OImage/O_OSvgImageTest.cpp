/*
 * Renders the loaded document repeatedly along a diagonal, with setSvg() swapping it and asking
 * for a repaint.
 */
#include "O_OSvgImageTest.h"

#include <QSvgRenderer>

namespace {
constexpr int drawCount = 100;
constexpr int drawStep = 10;
constexpr int drawSize = 400;
}

O_OSvgImageTest::O_OSvgImageTest(const QByteArray& svg, QQuickItem* parent)
    : O_OPaintedItem(parent)
    , renderer(new QSvgRenderer(this))
{
    setFlag(ItemHasContents, true);
    setRenderTarget(QQuickPaintedItem::Image);
    setSmooth(false);
    if (!svg.isEmpty())
        renderer->load(svg);
}

void O_OSvgImageTest::setSvg(const QByteArray& svg)
{
    renderer->load(svg);
    update();
}

void O_OSvgImageTest::paint(QPainter* painter)
{
    for (int i = 0; i < drawCount; ++i) {
        // Copy 0 starts at (0, 0) and copy 99 at (990, 990), reaching 1390, whatever the item's
        // size.
        const int k = i * drawStep;
        renderer->render(painter, QRectF(k, k, drawSize, drawSize));
    }
}
