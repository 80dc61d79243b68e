#pragma once
// A left click in the middle of a cell of the older control-monitor page, as
// a user gives it: once the cell is laid out and the page holding it has
// slid into place after a change of tab.

#include "ItemFind.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace TestSupport {

// False when the cell is not found or its page never settles.
inline bool clickMonitorCell(QQuickWindow* window, QObject* monitor, const QString& cell)
{
    auto* item = qobject_cast<QQuickItem*>(findNamed(monitor, cell));
    auto* pages = qobject_cast<QQuickItem*>(findNamed(monitor, QStringLiteral("swipeView")));
    if (!item || !pages)
        return false;
    const bool settled = QTest::qWaitFor([item, pages] {
        auto* shown = qobject_cast<QQuickItem*>(pages->property("currentItem").value<QObject*>());
        return item->width() > 0 && item->isVisible() && shown
            && shown->mapToScene(QPointF(0, 0)).x() == pages->mapToScene(QPointF(0, 0)).x();
    });
    if (!settled)
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

} // namespace TestSupport
