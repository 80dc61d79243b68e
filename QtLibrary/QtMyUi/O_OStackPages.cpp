/*
 * Holds the page handling that the stacks share: switching a page on or off in one of three ways,
 * tying its size to the stack, and translating between pages and child positions. A page must be
 * hidden and shown with the same Hiding it was adopted with, because adopt picks the signal that
 * controls its anchors by that mode.
 */
#include "O_OStackPages.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQuick/private/qquickanchors_p.h>

namespace O_OStackPages {

void hide(QQuickItem* page, Hiding hiding)
{
    switch (hiding) {
    case Hiding::Opacity:
        page->setOpacity(0);
        page->setEnabled(false);
        break;
    case Hiding::Visibility:
        page->setVisible(false);
        break;
    case Hiding::EnabledOpacity:
        page->setEnabled(false);
        page->setOpacity(0);
        break;
    }
}

// Writes fixed values rather than restoring earlier ones: a page that had opacity 0.5 comes back
// at 1.
void show(QQuickItem* page, Hiding hiding)
{
    switch (hiding) {
    case Hiding::Opacity:
        page->setOpacity(1);
        page->setEnabled(true);
        break;
    case Hiding::Visibility:
        page->setVisible(true);
        break;
    case Hiding::EnabledOpacity:
        page->setEnabled(true);
        page->setOpacity(1);
        break;
    }
}

void adopt(QQuickItem* stack, QQuickItem* page, bool shown, Hiding hiding)
{
    if (!page)
        return;
    if (page->parentItem() != stack)
        page->setParentItem(stack);
    // A page that already has a QObject parent keeps it, and with it its owner.
    if (!page->parent())
        page->setParent(stack);
    if (!shown)
        hide(page, hiding);

    // Being a child of the page and the context of the connection, the anchors object and its
    // lambda end with the page.
    auto anchors = new QQuickAnchors(page, page);
    anchors->setFill(stack);
    // The page may outlive the stack; the pointer then reads null and the fill is simply cleared.
    QPointer<QQuickItem> target(stack);
    if (hiding == Hiding::Visibility) {
        QObject::connect(page, &QQuickItem::visibleChanged, anchors, [anchors, page, target] {
            // isVisible also reflects the ancestors, so hiding the stack itself releases the fill
            // until it is visible again.
            anchors->setFill(page->isVisible() ? target.data() : nullptr);
        });
    } else {
        QObject::connect(page, &QQuickItem::opacityChanged, anchors, [anchors, page, target] {
            anchors->setFill(page->opacity() > 0 ? target.data() : nullptr);
        });
    }
}

int childIndex(const QQuickItem* stack, const QQuickItem* page)
{
    if (!page)
        return -1;
    return stack->childItems().indexOf(const_cast<QQuickItem*>(page));
}

QQuickItem* childAt(const QQuickItem* stack, int index)
{
    const QList<QQuickItem*> children = stack->childItems();
    return index >= 0 && index < children.size() ? children.at(index) : nullptr;
}

}
