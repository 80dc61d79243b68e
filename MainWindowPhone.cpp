/*
 * Keeps the phone window's swipe view, tab bar and page items as they are handed over, and links
 * the view and the bar through their current index. Each setter returns early on an unchanged
 * value, so its signal is emitted only after a new value has been stored.
 */
#include "MainWindowPhone.h"

#include "ContainerStep.h"
#include "O_OUi.h"

#include <QtQuickTemplates2/private/qquickpage_p.h>
#include <QtQuickTemplates2/private/qquickswipeview_p.h>
#include <QtQuickTemplates2/private/qquicktabbar_p.h>

MainWindowPhone::MainWindowPhone(QObject* parent)
    : QObject(parent)
    , names{QStringLiteral("设备中心"), QStringLiteral("PLC编程")}
{
}

void MainWindowPhone::set_names(const QStringList& value)
{
    if (names == value)
        return;
    names = value;
    emit namesChanged();
}

void MainWindowPhone::set_root(QQuickPage* value)
{
    if (root == value)
        return;
    root = value;
    emit rootChanged();
}

void MainWindowPhone::set_swipeView(QQuickSwipeView* value)
{
    if (swipeView == value)
        return;
    swipeView = value;
    heldSwipeView = value;
    // Without this a replaced view would keep its connection and go on moving the bar. On the
    // first call the connection is still empty and disconnecting it does nothing.
    QObject::disconnect(swipeViewStep);
    if (swipeView) {
        // A view with no parent item has nothing to fill, so its anchors are left alone.
        if (swipeView->parentItem())
            O_OUi::anchorsFill(swipeView, swipeView->parentItem());
        swipeView->setAntialiasing(true);
        // Pages change only through the tab bar.
        swipeView->setInteractive(false);
        // The held bar is read when the page changes, so the order in which
        // the document hands over the view and the bar does not matter.
        swipeViewStep = followCurrentIndex(swipeView, this, [this] { return heldTabBar.data(); });
        // Runs for a non-null view only, once its step is connected and before swipeViewChanged is
        // emitted.
        swipeViewHandedOver();
    }
    emit swipeViewChanged();
}

void MainWindowPhone::set_itemDevice(QQuickItem* value)
{
    if (itemDevice == value)
        return;
    itemDevice = value;
    emit itemDeviceChanged();
}

void MainWindowPhone::set_itemMonitor0(QQuickItem* value)
{
    if (itemMonitor0 == value)
        return;
    itemMonitor0 = value;
    emit itemMonitor0Changed();
}

void MainWindowPhone::set_itemMonitor1(QQuickItem* value)
{
    if (itemMonitor1 == value)
        return;
    itemMonitor1 = value;
    emit itemMonitor1Changed();
}

void MainWindowPhone::set_itemPLC(QQuickItem* value)
{
    if (itemPLC == value)
        return;
    itemPLC = value;
    emit itemPLCChanged();
}

void MainWindowPhone::set_tabBar(QQuickTabBar* value)
{
    if (tabBar == value)
        return;
    tabBar = value;
    heldTabBar = value;
    QObject::disconnect(tabBarStep);
    // The counterpart of the view's step, looking up the held view at each change, so a view
    // replaced later needs no reconnecting here.
    tabBarStep = followCurrentIndex(tabBar, this, [this] { return heldSwipeView.data(); });
    emit tabBarChanged();
}
