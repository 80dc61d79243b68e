#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QPropertyAnimation;
class QQuickAnchors;
class QQuickItem;

// One zoomable item of the navigator's tree; the QObject parent is the parent
// node, none for the root.
class O_OZoomObject : public QObject
{
    Q_OBJECT
public:
    explicit O_OZoomObject(QObject* parent = nullptr);

    QQuickItem* item = nullptr;
    // The holder in the scene that the item fills when not zoomed.
    QQuickItem* container = nullptr;
    // The item's fill anchoring: to its container, or to the navigator.
    QQuickAnchors* anchors = nullptr;
    // x, y, width, height, in this order; owned by the node.
    QList<QPropertyAnimation*> animations;
    // Set on the root node only.
    QString name;
};
