/*
 * Passes the window's own item and notice pointers by address to O_OUiShowScene, which builds and
 * clears the scene.
 */
#include "O_OQmlShow.h"

#include "O_OUiShowScene.h"

O_OQmlShow::O_OQmlShow(QWindow* parent)
    : QQuickWindow(parent)
{
}

void O_OQmlShow::createItem(const QByteArray& qml)
{
    O_OUiShowScene::show(this, &item, &notice, qml);
}

void O_OQmlShow::clearItem()
{
    O_OUiShowScene::clear(&item);
}
