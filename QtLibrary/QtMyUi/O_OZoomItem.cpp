/*
 * Moves items between their containers and the full area of the navigator. Zooming in takes the
 * item out of its container, animates it to full size and then anchors it there; zooming out runs
 * the same way back. The node tree lives in the QObject parents, and deepItems holds the path from
 * the root to the current node. Each step starts its animations and a timer, and the timer's
 * finish method settles parent, anchors and current node. pendingSteps counts unfinished steps and
 * locks out new requests. setRootItem must come first, then the nodes, then zooming.
 */
#include "O_OZoomItem.h"

#include "O_OGlobal.h"
#include "O_OZoomObject.h"

#include <QEasingCurve>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QtQuick/private/qquickanchors_p.h>

namespace {
// The order is shared with the from and to lists, which startAnimations pairs with the animations
// by index.
const char* const animatedProperties[] = {"x", "y", "width", "height"};

void hide(QQuickItem* item)
{
    // A transparent item would still take input, so it is disabled too. Opacity leaves its
    // geometry and place in the scene untouched.
    item->setEnabled(false);
    item->setOpacity(0);
}
}

O_OZoomItem::O_OZoomItem(QQuickItem* parent)
    : QQuickItem(parent)
{
}

O_OZoomItem::~O_OZoomItem()
{
    // The other nodes are QObject descendants of the root and are deleted with it.
    if (root)
        root->deleteLater();
}

O_OZoomObject* O_OZoomItem::setRootItem(QQuickItem* item, const QString& name)
{
    // The root node gets no container, anchors or animations; the step methods refuse a node
    // without a container, so the root itself is never moved.
    root = new O_OZoomObject();
    root->item = item;
    root->name = name;
    rootItem = item;

    item->setParentItem(this);
    item->setParent(this);
    (new QQuickAnchors(item, item))->setFill(this);

    if (deepItems.isEmpty())
        deepItems.append(root);
    else
        deepItems[0] = root;
    nodes.insert(item, root);
    setCurrent(root);
    tracePath("setRootItem");
    return root;
}

O_OZoomObject* O_OZoomItem::createZoomObject(O_OZoomObject* parentNode, QQuickItem* item,
                                             QQuickItem* container, QQuickAnchors* anchors)
{
    auto node = new O_OZoomObject(parentNode);
    addZoomObject(node, parentNode, item, container, anchors);
    return node;
}

void O_OZoomItem::addZoomObject(O_OZoomObject* node, O_OZoomObject* parentNode, QQuickItem* item,
                                QQuickItem* container, QQuickAnchors* anchors)
{
    node->setParent(parentNode);
    node->item = item;
    if (container) {
        node->container = container;
        if (item->parentItem() != container)
            item->setParentItem(container);
    } else {
        // The new holder has no parent yet. The item becomes its QObject child too and is deleted
        // with it.
        node->container = new QQuickItem();
        item->setParentItem(node->container);
        item->setParent(node->container);
    }
    if (anchors) {
        // Anchors passed in are taken over as they are: zooming resets and sets their fill, so
        // nothing else should steer them.
        node->anchors = anchors;
    } else {
        node->anchors = new QQuickAnchors(item, item);
        node->anchors->setFill(node->container);
    }
    // Adding the same node again replaces its animations, which may still point at an earlier
    // item.
    qDeleteAll(node->animations);
    node->animations.clear();
    for (const char* property : animatedProperties) {
        auto animation = new QPropertyAnimation(item, property, node);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        animation->setDuration(duration);
        node->animations.append(animation);
    }
    nodes.insert(item, node);
}

void O_OZoomItem::zoom(O_OZoomObject* node)
{
    zoomIn(node);
}

void O_OZoomItem::zoom(QQuickItem* item)
{
    if (O_OZoomObject* node = nodes.value(item))
        zoomIn(node);
}

void O_OZoomItem::zoom(int level)
{
    const int n = deepItems.size();
    // The last position is what is shown already, so only positions before it can be zoomed out
    // to.
    if (level < 0 || level >= n - 1)
        return;
    if (isZooming()) {
        O_ODEBUG << "zoom====" << "busy, level ignored" << level;
        return;
    }
    // With a path of four and level 1 two steps are counted: position 3 leaves at once, position 2
    // after stepDelay, and position 1 ends up as the last.
    pendingSteps = n - 1 - level;
    if (!zoomOutStep(deepItems.last()))
        stepDone();
    // The later steps belong to this zoom: they run although it is still
    // in progress when they start.
    for (int k = 1; k <= n - 2 - level; ++k) {
        QTimer::singleShot(k * stepDelay, this, [this, n, k] {
            const int position = n - 1 - k;
            if (position >= deepItems.size() || !zoomOutStep(deepItems.at(position)))
                stepDone();
        });
    }
}

void O_OZoomItem::zoomIn(O_OZoomObject* node)
{
    if (isZooming()) {
        O_ODEBUG << "zoomIn====" << "busy, ignored";
        return;
    }
    pendingSteps = 1;
    if (!zoomInStep(node))
        pendingSteps = 0;
}

void O_OZoomItem::zoomOut(O_OZoomObject* node)
{
    if (isZooming()) {
        O_ODEBUG << "zoomOut====" << "busy, ignored";
        return;
    }
    pendingSteps = 1;
    if (!zoomOutStep(node))
        pendingSteps = 0;
}

bool O_OZoomItem::zoomInStep(O_OZoomObject* node)
{
    // Refuses the node already shown and the root, which has no container.
    if (!node || node == currentItemObj || !node->container)
        return false;
    QQuickItem* item = node->item;
    // The fill must go first, as it would hold the geometry against the animations.
    node->anchors->resetFill();
    item->setParentItem(this);
    // The item starts where its container is seen. This is read before the ancestors are resized
    // below, since a container inside them would move along. For a container at (100, 50) of 200
    // by 100 in a navigator of 800 by 600, the move runs from 100, 50, 200, 100 to 0, 0, 800, 600.
    const QPointF origin = node->container->mapToItem(this, QPointF(0, 0));
    item->setX(origin.x());
    item->setY(origin.y());
    const QList<QVariant> from{item->x(), item->y(), item->width(), item->height()};
    const QList<QVariant> to{0.0, 0.0, width(), height()};

    // The ancestors fill the navigator, invisible, so that each container
    // on the path is where the user will see it after zooming out.
    deepItems = {node};
    for (auto ancestor = qobject_cast<O_OZoomObject*>(node->parent()); ancestor;
         ancestor = qobject_cast<O_OZoomObject*>(ancestor->parent())) {
        deepItems.prepend(ancestor);
        hide(ancestor->item);
        // The root is skipped: its anchors field is null, and it has filled the navigator since
        // setRootItem.
        if (ancestor->parent()) {
            ancestor->item->setParentItem(this);
            ancestor->anchors->setFill(this);
        }
    }
    startAnimations(node, from, to);
    tracePath("zoomIn");

    // The node may be deleted while the timer runs; the step is then still counted off.
    const QPointer<O_OZoomObject> target(node);
    QTimer::singleShot(stepDelay, this, [this, target] {
        if (target)
            finishZoomIn(target);
        else
            stepDone();
    });
    return true;
}

void O_OZoomItem::finishZoomIn(O_OZoomObject* node)
{
    endMove(node);
    // From now on the item follows a resize of the navigator.
    node->anchors->setFill(this);
    setCurrent(node);
    stepDone();
}

bool O_OZoomItem::zoomOutStep(O_OZoomObject* node)
{
    if (!node || currentItemObj == root || !node->container)
        return false;
    // The parent's item stays invisible during the move and is shown again in finishZoomOut.
    if (auto parentNode = qobject_cast<O_OZoomObject*>(node->parent()))
        hide(parentNode->item);
    QQuickItem* item = node->item;
    node->anchors->resetFill();
    item->setParentItem(this);
    // The parent's item fills the navigator by now, so its containers already lie where the user
    // will see them.
    const QPointF origin = node->container->mapToItem(this, QPointF(0, 0));
    startAnimations(node, {item->x(), item->y(), item->width(), item->height()},
                    {origin.x(), origin.y(), node->container->width(), node->container->height()});
    tracePath("zoomOut");

    const QPointer<O_OZoomObject> target(node);
    QTimer::singleShot(stepDelay, this, [this, target] {
        if (target)
            finishZoomOut(target);
        else
            stepDone();
    });
    return true;
}

void O_OZoomItem::finishZoomOut(O_OZoomObject* node)
{
    auto parentNode = qobject_cast<O_OZoomObject*>(node->parent());
    if (parentNode) {
        parentNode->item->setOpacity(1);
        parentNode->item->setEnabled(true);
    }
    endMove(node);
    // Parent before fill: an item can only be anchored to its parent or a sibling.
    node->item->setParentItem(node->container);
    node->anchors->setFill(node->container);
    // The path is rebuilt from the parent upwards, so the node just left drops off its end.
    deepItems.clear();
    for (auto n = parentNode; n; n = qobject_cast<O_OZoomObject*>(n->parent()))
        deepItems.prepend(n);
    if (parentNode)
        setCurrent(parentNode);
    tracePath("zoomOut done");
    stepDone();
}

// The step completes on its own timer: on a loaded machine the move's last
// tick can come after it, and its end values are the navigator's
// coordinates, which would push an item just put back into its holder out
// of place. From here on the anchors own the geometry.
void O_OZoomItem::endMove(O_OZoomObject* node)
{
    for (QPropertyAnimation* animation : qAsConst(node->animations))
        animation->stop();
}

void O_OZoomItem::stepDone()
{
    if (pendingSteps > 0)
        --pendingSteps;
}

void O_OZoomItem::setCurrent(O_OZoomObject* node)
{
    // Listeners are told only of real changes.
    if (currentItemObj == node)
        return;
    currentItemObj = node;
    emit currentItemObjChanged();
}

void O_OZoomItem::startAnimations(O_OZoomObject* node, const QList<QVariant>& from, const QList<QVariant>& to)
{
    // The lists must be equally long, since only the length of from is checked.
    for (int i = 0; i < node->animations.size() && i < from.size(); ++i) {
        QPropertyAnimation* animation = node->animations.at(i);
        animation->stop();
        // duration is read anew for each move. It should stay below stepDelay, as the finish step
        // stops a move still running: 1000 against 1200 leaves 200 ms.
        animation->setDuration(duration);
        animation->setStartValue(from.at(i));
        animation->setEndValue(to.at(i));
        animation->start();
    }
}

void O_OZoomItem::tracePath(const char* what) const
{
    QStringList names;
    for (const O_OZoomObject* node : deepItems)
        names << (node->item ? node->item->objectName() : QString());
    O_ODEBUG << what << "====" << names << deepItems.size();
}
