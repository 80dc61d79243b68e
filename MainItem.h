#pragma once

#include "MainPage.h"

#include <QList>
#include <QMap>
#include <QQuickItem>
#include <QVector>

class O_OLayout;
class O_OStackLayoutView;

// The whole content of the main window: a page stack above a tab bar. Page 0
// is the device centre (the device list on the left third, the device's own
// page on the rest); pages 1 to 3 hold the PLC, Lua and WiFi pages. A tab
// exists for the device centre and for each page that the program has; the
// device registry's page flags follow the page shown. GUI thread only.
class MainItem : public QQuickItem
{
    Q_OBJECT
public:
    explicit MainItem(QQuickItem* parent = nullptr);
    // With the given pages instead of the program's.
    MainItem(const QList<MainPage>& pages, QQuickItem* parent = nullptr);
    ~MainItem() override;

    // The tab bar's height at the bottom of the main window.
    static constexpr int tabBarHeight = 50;

    // Builds the pages that are not built on first showing, in slot order.
    // Called once, after the owner has stored the main item.
    void buildPages();
    // Runs every page's save step, in slot order.
    void saveOnClose();
    // The holder of a slot (page 1 to 3), null for any other number.
    QQuickItem* holder(int slot) const;
    // The built page of a slot, null while it is not built.
    QQuickItem* page(int slot) const;
    // The item that takes focus for the page at `index` of the stack; null
    // for the device centre until it has its page, and outside 1 to 3.
    QQuickItem* focusItem(int index) const;
    // The stack page each tab shows, by tab index.
    QVector<int> tabPages;

    QQuickItem* deviceListHolder = nullptr;
    QQuickItem* deviceUiArea = nullptr;
    QQuickItem* plcHolder = nullptr;
    QQuickItem* air724Holder = nullptr;
    QQuickItem* wifiHolder = nullptr;
    QQuickItem* tabBar = nullptr;
    O_OStackLayoutView* stack = nullptr;
    O_OStackLayoutView* phoneStack = nullptr;

private:
    QQuickItem* makeHolder();
    void watch(QQuickItem* page, void (*setFlag)(bool), int slot);
    void buildPage(const MainPage& entry);
    const MainPage* entry(int slot) const;
    void addTab(int page);
    void fitTabsToBar();

    O_OLayout* outer = nullptr;
    O_OLayout* row = nullptr;
    QList<MainPage> pages;
    QMap<int, QQuickItem*> builtPages;
    QList<QMetaObject::Connection> watches;
};
