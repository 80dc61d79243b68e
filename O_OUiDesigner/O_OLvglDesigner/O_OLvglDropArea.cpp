/*
 * Shows the engine's current page on the canvas and passes drops, rubber bands and presses on
 * empty canvas to the engine. Binding an engine registers the canvas with it, shows its page at
 * once and follows later page changes. Without an engine the editing calls do nothing.
 */
#include "O_OLvglDropArea.h"

#include "O_OLvglData.h"
#include "O_OLvglDataRoot.h"
#include "O_OLvglDesigner.h"
#include "O_OLvglEngine.h"

#include <QMetaObject>
#include <QtQuick/private/qquickrectangle_p.h>

O_OLvglDropArea::O_OLvglDropArea(QQuickItem* parent, O_OLvglEngine* given)
    : O_OUiDropArea(parent)
{
    mimeKey = "Lvgl";
    if (given) {
        setEngine(given);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this] { setEngine(O_OLvglDesigner::instance()->engine); }, Qt::QueuedConnection);
}

void O_OLvglDropArea::setEngine(O_OLvglEngine* given)
{
    if (engine)
        disconnect(engine, nullptr, this, nullptr);
    engine = given;
    if (!engine)
        return;
    // The canvas is shown by a direct call first, because a page set before the connection was
    // made sent no signal here.
    engine->setCanvas(this);
    pageChanged();
    connect(engine, &O_OLvglEngine::pageChanged, this, &O_OLvglDropArea::pageChanged);
}

void O_OLvglDropArea::pageChanged()
{
    if (!engine)
        return;
    O_OLvglData* current = engine->currentPage;
    for (O_OLvglData* page : qAsConst(engine->root->pages)) {
        if (page == current || !page->item)
            continue;
        // The other pages are only taken off the canvas, not destroyed; cutting their followers
        // keeps them from being resized while out of view.
        page->item->setParentItem(nullptr);
        disconnect(this, nullptr, page->item, nullptr);
    }
    QQuickItem* shown = current ? current->item : nullptr;
    if (!shown)
        return;
    shown->setParentItem(this);
    shown->setPosition(QPointF(0, 0));
    // The size is set once by hand, since the followers below react only to later changes of the
    // canvas.
    shown->setSize(size());
    // Showing the page again must not add a second pair of followers.
    disconnect(this, nullptr, shown, nullptr);
    connect(this, &QQuickItem::widthChanged, shown, [this, shown] { shown->setWidth(width()); });
    connect(this, &QQuickItem::heightChanged, shown, [this, shown] { shown->setHeight(height()); });
}

void O_OLvglDropArea::pasteWithJson(const QPointF& position, const QByteArray& data)
{
    if (engine)
        engine->pasteWithJson(lvglShort(position.x()), lvglShort(position.y()), data);
}

void O_OLvglDropArea::select()
{
    if (engine)
        engine->select(selectRect);
}

void O_OLvglDropArea::clearSelect()
{
    if (engine)
        engine->clearSelect();
}
