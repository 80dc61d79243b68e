#pragma once

#include <QHash>
#include <QList>
#include <QQuickItem>
#include <QString>
#include <QVariant>

class O_OZoomObject;
class QQuickAnchors;

// Zooms into one item of a tree of nested items so that it fills the
// navigator, and back out, with animated moves. A zoom completes stepDelay
// after it starts; requests that arrive before the running zoom completes
// are ignored, so the path always describes what is shown.
class O_OZoomItem : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OZoomItem(QQuickItem* parent = nullptr);
    ~O_OZoomItem() override;

    // Called once, before any node is added.
    O_OZoomObject* setRootItem(QQuickItem* item, const QString& name);
    // Without a container the item gets a new holder that the caller places;
    // without anchors the item is anchored to fill its container.
    O_OZoomObject* createZoomObject(O_OZoomObject* parentNode, QQuickItem* item,
                                    QQuickItem* container = nullptr, QQuickAnchors* anchors = nullptr);
    void addZoomObject(O_OZoomObject* node, O_OZoomObject* parentNode, QQuickItem* item,
                       QQuickItem* container = nullptr, QQuickAnchors* anchors = nullptr);

    void zoom(O_OZoomObject* node);
    void zoom(QQuickItem* item);
    // Zooms out, one level after the other, to position `level` of the path.
    void zoom(int level);
    void zoomIn(O_OZoomObject* node);
    void zoomOut(O_OZoomObject* node);

    // True from the start of a zoom until its last step has completed.
    bool isZooming() const { return pendingSteps > 0; }

    QQuickItem* rootItem = nullptr;
    O_OZoomObject* root = nullptr;
    QHash<QQuickItem*, O_OZoomObject*> nodes;
    // Root first, the zoomed node last.
    QList<O_OZoomObject*> deepItems;
    O_OZoomObject* currentItemObj = nullptr;
    int stepDelay = 1200;
    int duration = 1000;

signals:
    void currentItemObjChanged();

private:
    bool zoomInStep(O_OZoomObject* node);
    bool zoomOutStep(O_OZoomObject* node);
    void finishZoomIn(O_OZoomObject* node);
    void finishZoomOut(O_OZoomObject* node);
    void endMove(O_OZoomObject* node);
    void stepDone();
    void setCurrent(O_OZoomObject* node);
    void startAnimations(O_OZoomObject* node, const QList<QVariant>& from, const QList<QVariant>& to);
    void tracePath(const char* what) const;

    int pendingSteps = 0;
};
