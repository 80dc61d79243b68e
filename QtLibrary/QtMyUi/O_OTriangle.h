#pragma once

#include <QColor>
#include <QQuickItem>
#include <QSGGeometry>

// Filled triangle drawn through the scene graph, with a margin of half the
// item's size divided by `divisor` on every side.
class O_OTriangle : public QQuickItem
{
    Q_OBJECT
public:
    enum Direction : qint32 {
        BottomLeft = 0, // right triangle, third vertex in the middle of the left edge
        Down = 1,
        TopRight = 2,   // right triangle in the top right corner
        Right = 3,
    };

    O_OTriangle(Direction direction, int divisor, const QColor& color, QQuickItem* parent = nullptr);

    void setDirection(Direction direction);
    void setPoint(double width, double height, QSGGeometry::Point2D* points);

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    Direction direction;
    int divisor;
    QColor color;
};
