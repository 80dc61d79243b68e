/*
 * Draws a check mark as two joined black line segments. A size change requests an update, after
 * which the scene graph calls updatePaintNode; the first call builds the node and later ones only
 * rewrite its three points.
 */
#include "O_OTick.h"

#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>

namespace {
constexpr float lineWidth = 2;
}

O_OTick::O_OTick(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    connect(this, &QQuickItem::widthChanged, this, &QQuickItem::update);
    connect(this, &QQuickItem::heightChanged, this, &QQuickItem::update);
}

void O_OTick::setPoint(double w, double h, QSGGeometry::Point2D* p) const
{
    const double n = divisor;
    // For a size of 40 by 40 and a divisor of 4 the points are (5, 25), (20, 35) and (35, 5). The
    // divisor must not be 0.
    p[0].set(float(w / n / 2), float(h / 2 + h / n / 2));
    p[1].set(float(w / 2), float(h - h / n + h / n / 2));
    p[2].set(float(w - w / n + w / n / 2), float(h / n / 2));
}

QSGNode* O_OTick::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto node = static_cast<QSGGeometryNode*>(oldNode);
    if (!node) {
        auto geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 3, 0,
                                        QSGGeometry::UnsignedShortType);
        geometry->setDrawingMode(QSGGeometry::DrawLineStrip);
        geometry->setLineWidth(lineWidth);
        auto material = new QSGFlatColorMaterial;
        material->setColor(Qt::black);
        node = new QSGGeometryNode;
        node->setGeometry(geometry);
        node->setMaterial(material);
        // The node deletes its geometry and material with itself, so the item keeps no pointer to
        // them.
        node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    }
    setPoint(width(), height(), node->geometry()->vertexDataAsPoint2D());
    // The points are written in place, which the renderer does not notice without this mark.
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}
