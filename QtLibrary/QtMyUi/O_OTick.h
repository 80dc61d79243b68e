#pragma once

#include <QQuickItem>
#include <QSGGeometry>

// A check mark drawn through the scene graph as an open line strip, keeping
// half of 1/divisor of the size away from the edges it approaches.
class O_OTick : public QQuickItem
{
public:
    explicit O_OTick(QQuickItem* parent = nullptr);

    // Writes the three points of the mark for that size.
    void setPoint(double width, double height, QSGGeometry::Point2D* points) const;

    int divisor = 4;

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
};
