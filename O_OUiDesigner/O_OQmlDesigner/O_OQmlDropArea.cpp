/*
 * Connects the canvas to the engine: a newly edited item is taken over and fitted to the canvas,
 * while drops and selections go the other way.
 */
#include "O_OQmlDropArea.h"

#include "O_OQmlEngine.h"
#include "O_OUi.h"

#include <QtQuick/private/qquickrectangle_p.h>

#include <cmath>

O_OQmlDropArea::O_OQmlDropArea(O_OQmlEngine* engine, QQuickItem* parent)
    : O_OUiDropArea(parent)
    , engine(engine)
{
    mimeKey = "QtItem";
    connect(engine, &O_OQmlEngine::uiItemChanged, this, [this] {
        QQuickItem* shown = this->engine->uiItem;
        if (!shown)
            return;
        // This sets the QObject owner, not the visual parent.
        shown->setParent(this);
        O_OUi::setParentAnchorsFill(shown, this);
    });
}

void O_OQmlDropArea::pasteWithJson(const QPointF& position, const QByteArray& data)
{
    // Toward zero, then the low 16 bits, as the engine takes coordinates.
    const short x = short(qint64(std::trunc(position.x())));
    // For example, -3.7 becomes -3, and 70000 wraps to 4464.
    const short y = short(qint64(std::trunc(position.y())));
    engine->pasteWithJson(x, y, data);
}

void O_OQmlDropArea::select()
{
    engine->select(selectRect);
}

void O_OQmlDropArea::clearSelect()
{
    engine->clearSelect();
}
