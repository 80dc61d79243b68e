/*
 * Creates a ListView that fills a container, and equips a list view with scroll bars. The objects
 * come from Ui::instance() and are cast before use, so one of an unexpected type is left
 * unattached.
 */
#include "O_OListViewBuild.h"

#include "Ui.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuickTemplates2/private/qquickscrollbar_p.h>

#include <QtQml>

namespace O_OListViewBuild {

QObject* createListView(QQuickItem* container, const QString& delegateType)
{
    QObject* listView = Ui::instance()->create(Ui::ListView, delegateType);
    if (auto item = qobject_cast<QQuickItem*>(listView)) {
        // The visual parent comes before the anchors, which accept only a parent or sibling as
        // target. The QObject parent ties the lifetime to the container.
        item->setParentItem(container);
        item->setParent(container);
        QQuickItemPrivate::get(item)->anchors()->setFill(container);
    }
    return listView;
}

void setScrollBar(QObject* listView, Qt::ScrollBarPolicy vertical, Qt::ScrollBarPolicy horizontal)
{
    auto attached = qobject_cast<QQuickScrollBarAttached*>(
        qmlAttachedPropertiesObject<QQuickScrollBar>(listView, true));
    if (!attached)
        return;
    auto verticalBar = qobject_cast<QQuickScrollBar*>(Ui::instance()->create(Ui::ScrollBar));
    auto horizontalBar = qobject_cast<QQuickScrollBar*>(Ui::instance()->create(Ui::ScrollBar));
    if (verticalBar) {
        verticalBar->setParent(listView);
        // The cast works because both enums use the same values: 0 as needed, 1 always off, 2
        // always on.
        verticalBar->setPolicy(QQuickScrollBar::Policy(vertical));
        attached->setVertical(verticalBar);
    }
    if (horizontalBar) {
        horizontalBar->setParent(listView);
        horizontalBar->setPolicy(QQuickScrollBar::Policy(horizontal));
        attached->setHorizontal(horizontalBar);
    }
}
}
