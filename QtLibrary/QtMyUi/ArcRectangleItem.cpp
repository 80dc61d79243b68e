/*
 * Draws a filled rectangle with an optional border through Qt Quick's private scene-graph node.
 * Setters change the private data and call update(), and updatePaintNode later copies that data
 * into the node.
 */
#include "ArcRectangleItem.h"

#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qsgadaptationlayer_p.h>
#include <QtQuick/private/qsgcontext_p.h>

class ArcRectangleItemPrivate : public QQuickItemPrivate
{
public:
    QColor color = QColor(Qt::white);
    QQuickPen* pen = nullptr;
    qreal radius = 0;
};

ArcRectangleItem::ArcRectangleItem(QQuickItem* parent)
    : QQuickItem(*new ArcRectangleItemPrivate, parent)
{
    // Without this flag the scene graph never calls updatePaintNode.
    setFlag(ItemHasContents, true);
    setAcceptTouchEvents(false);
}

QColor ArcRectangleItem::color() const
{
    Q_D(const ArcRectangleItem);
    return d->color;
}

void ArcRectangleItem::setColor(const QColor& color)
{
    Q_D(ArcRectangleItem);
    if (d->color == color)
        return;
    d->color = color;
    update();
    emit colorChanged();
}

QSGNode* ArcRectangleItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    Q_D(ArcRectangleItem);
    const bool penShows = d->pen && d->pen->width() != 0 && d->pen->color().alpha() != 0;
    // Nothing would be visible, so the node goes. Returning null after the delete keeps the scene
    // graph from holding a dead pointer.
    if (width() <= 0 || height() <= 0 || (d->color.alpha() == 0 && !penShows)) {
        delete oldNode;
        return nullptr;
    }
    // The cast holds because this method is the only source of the item's paint node.
    auto node = static_cast<QSGInternalRectangleNode*>(oldNode);
    if (!node)
        node = d->sceneGraphContext()->createInternalRectangleNode();
    node->setRect(QRectF(0, 0, width(), height()));
    node->setColor(d->color);
    if (d->pen && d->pen->isValid()) {
        node->setPenColor(d->pen->color());
        node->setPenWidth(d->pen->width());
        node->setAligned(d->pen->pixelAligned());
    } else {
        // A reused node may still carry the width of an earlier pen.
        node->setPenWidth(0);
    }
    node->setRadius(d->radius);
    node->setAntialiasing(antialiasing());
    node->update();
    return node;
}
