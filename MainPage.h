#pragma once

#include <QList>

#include <functional>

class QQuickItem;

// One page of the main window besides the device centre: the PLC, Lua and
// WiFi pages join the program by appending an entry to pages(). The main
// item reads the list when it is made; it gives every entry a tab and a
// holder in the page stack.
struct MainPage
{
    // The page's place in the stack; the device centre is page 0.
    enum Slot { Plc = 1, Lua = 2, Wifi = 3 };

    Slot slot = Plc;
    // False: built at start-up, right after the main item. True: built when
    // its holder is shown for the first time (the WiFi page, which talks to
    // the module as soon as it exists).
    bool buildOnFirstShowing = false;
    // Builds the page into its holder (parent item and QObject parent,
    // filling it) and returns the page item; null when nothing was built.
    std::function<QQuickItem*(QQuickItem* holder)> build;
    // The item given active focus when the window becomes active on this
    // page; without it, the built page item.
    std::function<QQuickItem*(QQuickItem* holder, QQuickItem* page)> focusItem;
    // Run by the main window's closing handler, in slot order, before the
    // quit is posted. Work it queues to worker thread 0 runs before that
    // thread stops.
    std::function<void()> saveOnClose;

    // The program's pages, read once when the main window is built.
    static QList<MainPage>& pages();
};
