/*
 * Draws one filled triangle pointing or lying in the chosen direction. Changes of size or
 * direction only request an update; updatePaintNode then recomputes the three vertices in the node
 * it keeps between calls. The colour is fixed at construction, since it enters the material only
 * when the node is built.
 */
#include "O_OTriangle.h"

#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>

O_OTriangle::O_OTriangle(Direction direction, int divisor, const QColor& color, QQuickItem* parent)
    : QQuickItem(parent)
    , direction(direction)
    , divisor(divisor)
    , color(color)
{
    setFlag(ItemHasContents, true);
    connect(this, &QQuickItem::widthChanged, this, &QQuickItem::update);
    connect(this, &QQuickItem::heightChanged, this, &QQuickItem::update);
}

void O_OTriangle::setDirection(Direction d)
{
    direction = d;
    update();
}

void O_OTriangle::setPoint(double w, double h, QSGGeometry::Point2D* p)
{
    // Half of mx and my is the margin. At 40 by 20 with a divisor of 4 they are 10 and 5, so Right
    // gives (5, 2.5), (35, 10) and (5, 17.5). The divisor must not be 0.
    const double mx = w / divisor;
    const double my = h / divisor;
    auto set = [p](int i, double x, double y) { p[i].set(float(x), float(y)); };
    // A direction added to the enum needs its own case here, otherwise the vertices are left
    // unwritten.
    switch (direction) {
    case BottomLeft:
        set(0, mx / 2, h - my / 2);
        set(1, w - mx / 2, h - my / 2);
        set(2, mx / 2, h / 2);
        break;
    case Down:
        set(0, mx / 2, my / 2);
        set(1, w - mx / 2, my / 2);
        set(2, w / 2, h - my / 2);
        break;
    case TopRight:
        set(0, w / 2, my / 2);
        set(1, w - mx / 2, my / 2);
        set(2, w - mx / 2, h - my / 2);
        break;
    case Right:
        set(0, mx / 2, my / 2);
        set(1, w - mx / 2, h / 2);
        set(2, mx / 2, h - my / 2);
        break;
    }
}

QSGNode* O_OTriangle::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto node = static_cast<QSGGeometryNode*>(oldNode);
    if (!node) {
        node = new QSGGeometryNode;
        // Without indices the three vertices are drawn in order as one triangle, so the count must
        // match what setPoint writes.
        auto geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 3);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        auto material = new QSGFlatColorMaterial;
        material->setColor(color);
        node->setMaterial(material);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    setPoint(width(), height(), node->geometry()->vertexDataAsPoint2D());
    // Needed on reuse: vertices changed in place are not uploaded again unless the geometry is
    // marked dirty.
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}
