/*
 * Parents items and places them, either once by plain coordinates or lastingly through a
 * QQuickAnchors object owned by the item. The setParent forms parent first and anchor second,
 * because Qt accepts only a parent or sibling as an anchor target.
 */
#include "O_OUi.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>
#include <QtQuick/private/qquickanchors_p.h>

namespace {

// The item is also the QObject parent, so the anchors are deleted with it.
QQuickAnchors *newAnchors(QQuickItem *item)
{
    return new QQuickAnchors(item, item);
}

} // namespace

// Computed once and not kept up to date: an item 50 wide in one 200 wide gets x = 75. The result
// is in the coordinates of other, so it fits an item whose parent is other.
void O_OUi::centerIn(QQuickItem *item, QQuickItem *other)
{
    item->setX((other->width() - item->width()) / 2);
    item->setY((other->height() - item->height()) / 2);
}

void O_OUi::anchorsFill(QQuickItem *item, QQuickItem *other)
{
    newAnchors(item)->setFill(other);
}

// The parent item is read at the time of the call, so parent the item first; a later change of
// parent is not followed.
void O_OUi::anchorsFillP(QQuickItem *item)
{
    anchorsFill(item, item->parentItem());
}

void O_OUi::anchorsCenterIn(QQuickItem *item, QQuickItem *other)
{
    newAnchors(item)->setCenterIn(other);
}

void O_OUi::anchorsCenterInP(QQuickItem *item)
{
    anchorsCenterIn(item, item->parentItem());
}

// The visual parent decides where the item is drawn, the QObject parent who deletes it; setting
// one does not set the other.
void O_OUi::setParentItem(QQuickItem *item, QQuickItem *parent)
{
    item->setParentItem(parent);
    item->setParent(parent);
}

void O_OUi::setParentAnchorsFill(QQuickItem *item, QQuickItem *parent)
{
    setParentItem(item, parent);
    anchorsFill(item, parent);
}

// parent must not be null here, since its size is read.
void O_OUi::setParentAnchorsCenterIn(QQuickItem *item, QQuickItem *parent)
{
    setParentItem(item, parent);
    anchorsCenterIn(item, parent);
    item->setSize(parent->size());
    // Only the item's own size changes are watched: it is held at the
    // parent's size as it is at that moment.
    const QPointer<QQuickItem> target(parent);
    // Setting the width inside the handler emits widthChanged again; the nested call finds the
    // width already equal and ends there. With a parent 200 wide, an item set to 50 returns to
    // 200.
    QObject::connect(item, &QQuickItem::widthChanged, item, [item, target] {
        if (target)
            item->setWidth(target->width());
    });
    QObject::connect(item, &QQuickItem::heightChanged, item, [item, target] {
        if (target)
            item->setHeight(target->height());
    });
}

void O_OUi::setParentAnchorsMargins(QQuickItem *item, QQuickItem *parent, double margin)
{
    setParentAnchorsMargins(item, parent, margin, margin, margin, margin);
}

void O_OUi::setParentAnchorsMargins(QQuickItem *item, QQuickItem *parent, double left,
                                    double right, double top, double bottom)
{
    setParentItem(item, parent);
    QQuickAnchors *anchors = newAnchors(item);
    anchors->setLeftMargin(left);
    anchors->setRightMargin(right);
    anchors->setTopMargin(top);
    anchors->setBottomMargin(bottom);
    // The fill comes last so that the item takes its final geometry in one step; set earlier, each
    // margin would resize it again. A parent 200 wide with left 10 and right 20 gives x = 10 and
    // width 170.
    anchors->setFill(parent);
}
