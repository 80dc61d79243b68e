#include "PageControlMonitor.h"

#include "O_OUi.h"
#include "SwitchControl.h"

#include <QtQuickTemplates2/private/qquickstackview_p.h>
#include <QtQuickTemplates2/private/qquickswipeview_p.h>

PageControlMonitor::PageControlMonitor(QObject* parent)
    : QObject(parent)
{
}

SwitchControl* PageControlMonitor::switchControl() const
{
    return found;
}

void PageControlMonitor::set_root(QQuickStackView* value)
{
    if (root == value)
        return;
    root = value;
    emit rootChanged();
}

void PageControlMonitor::set_swipeView(QQuickSwipeView* value)
{
    if (swipeView == value)
        return;
    swipeView = value;
    if (swipeView && swipeView->parentItem())
        O_OUi::anchorsFill(swipeView, swipeView->parentItem());
    emit swipeViewChanged();
}

void PageControlMonitor::set_switchControlQml(QQuickItem* value)
{
    if (switchControlQml == value)
        return;
    switchControlQml = value;
    found = nullptr;
    // A controller declared in the grid document is a QObject child of that
    // document's root item, the item handed here; deeper trees belong to
    // other controls.
    if (value)
        found = value->findChild<SwitchControl*>(QString(), Qt::FindDirectChildrenOnly);
    emit switchControlQmlChanged();
}
