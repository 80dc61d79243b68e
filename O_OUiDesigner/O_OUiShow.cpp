/*
 * Runs and clears a design by passing its item and notice pointers to O_OUiShowScene.
 */
#include "O_OUiShow.h"

#include "O_OUiShowScene.h"

O_OUiShow::O_OUiShow(QWindow* parent)
    : QQuickWindow(parent)
{
}

void O_OUiShow::createItem(const QByteArray& text)
{
    O_OUiShowScene::show(this, &item, &notice, text);
}

void O_OUiShow::clearItem()
{
    O_OUiShowScene::clear(&item);
}
