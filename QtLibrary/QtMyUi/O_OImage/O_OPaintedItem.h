#pragma once

#include <QQuickPaintedItem>

// Base of the items that draw themselves with a painter; every resize repaints
// the whole item.
class O_OPaintedItem : public QQuickPaintedItem
{
    Q_OBJECT
public:
    explicit O_OPaintedItem(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override = 0;

    // Repaints the whole item (hides the base's update on purpose).
    void update();
};
