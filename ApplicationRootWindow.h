#pragma once
// What the project roots share: their document loaded into their own
// 1280 × 720 window, its root item filling the window, and the document's
// controller found below it.

#include <QQuickItem>
#include <QString>

class QuickWindow;

// Loads `url` into the window's component and shows the window; the root
// item, or null (the failure said in a debug line) when the document did
// not load.
QQuickItem* loadRootItem(QuickWindow* window, const QString& title, const QString& url);

template <class Controller> Controller* loadRootDocument(QuickWindow* window, const QString& title, const QString& url)
{
    QQuickItem* item = loadRootItem(window, title, url);
    return item ? item->findChild<Controller*>() : nullptr;
}
