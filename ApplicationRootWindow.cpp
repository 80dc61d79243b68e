/*
 * Creates a document's root through the window's own component and makes it both visual and
 * QObject child of the content item, so it is drawn there and deleted with it.
 */
#include "ApplicationRootWindow.h"

#include "O_OGlobal.h"
#include "QuickWindow.h"

#include <QUrl>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>

QQuickItem* loadRootItem(QuickWindow* window, const QString& title, const QString& url)
{
    window->resize(1280, 720);
    window->setTitle(title);
    window->component->loadUrl(QUrl(url));
    QObject* made = window->component->create();
    auto* item = qobject_cast<QQuickItem*>(made);
    // Also reached when the root object is not a QQuickItem; after a failed load made is null and
    // the delete does nothing.
    if (!item) {
        O_ODEBUG << url << "did not load:" << window->component->errorString();
        delete made;
        window->show();
        return nullptr;
    }
    item->setParentItem(window->contentItem());
    item->setParent(window->contentItem());
    QQuickItemPrivate::get(item)->anchors()->setFill(window->contentItem());
    window->show();
    return item;
}
