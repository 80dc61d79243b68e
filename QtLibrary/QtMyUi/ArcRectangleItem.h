#pragma once

#include <QColor>
#include <QQuickItem>

class ArcRectangleItemPrivate;

// A rectangle drawn straight as a scene-graph rectangle node.
class ArcRectangleItem : public QQuickItem
{
    Q_OBJECT
public:
    explicit ArcRectangleItem(QQuickItem* parent = nullptr);

    QColor color() const;
    // Same colour: nothing happens.
    void setColor(const QColor& color);

signals:
    void colorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    Q_DECLARE_PRIVATE(ArcRectangleItem)
};
