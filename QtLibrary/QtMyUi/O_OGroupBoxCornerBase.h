#pragma once

#include <QQuickItem>

class La;

// A 3 x 3 grid of empty cells whose corner cells take the corner rule in
// both directions; the edge cells lie between them.
class O_OGroupBoxCornerBase : public QQuickItem
{
    Q_OBJECT
public:
    O_OGroupBoxCornerBase(const La& corner, QQuickItem* parent = nullptr);

    QQuickItem* topLeft = nullptr;
    QQuickItem* top = nullptr;
    QQuickItem* topRight = nullptr;
    QQuickItem* left = nullptr;
    QQuickItem* center = nullptr;
    QQuickItem* right = nullptr;
    QQuickItem* bottomLeft = nullptr;
    QQuickItem* bottom = nullptr;
    QQuickItem* bottomRight = nullptr;
};
