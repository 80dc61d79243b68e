/*
 * Parses an SVG into a renderer and draws it stretched to the item's bounds; setSvg() must call
 * update(), since load() alone repaints nothing.
 */
#include "O_OSvgImage.h"

#include <QSvgRenderer>

O_OSvgImage::O_OSvgImage(const QByteArray& svg, QQuickItem* parent)
    : O_OPaintedItem(parent)
    , renderer(new QSvgRenderer(this))
{
    setFlag(ItemHasContents, true);
    setRenderTarget(QQuickPaintedItem::Image);
    if (!svg.isEmpty())
        renderer->load(svg);
}

void O_OSvgImage::setSvg(const QByteArray& svg)
{
    renderer->load(svg);
    update();
}

void O_OSvgImage::paint(QPainter* painter)
{
    renderer->render(painter, boundingRect());
}
