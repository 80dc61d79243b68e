#include "O_OImagePaintedItem.h"

#include <QPainter>
#include <QPixmap>

O_OImagePaintedItem::O_OImagePaintedItem(QQuickItem* parent)
    : O_OPaintedItem(parent)
{
}

void O_OImagePaintedItem::paint(QPainter* painter)
{
    // Nearest-pixel scaling to whole pixels: screen pictures keep their hard
    // pixel edges and fill the item exactly, whatever its aspect ratio.
    const QPixmap pixmap = QPixmap::fromImage(image);
    const QRectF bounds = boundingRect();
    const QSize size(qRound(bounds.width()), qRound(bounds.height()));
    painter->drawPixmap(0, 0, pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}
