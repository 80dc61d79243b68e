/*
 * Passes each call with unchanged arguments to the O_OUi method of the same name and keeps no
 * state, so ownership and anchoring follow the rules there.
 */
#include "O_OUiDefine.h"

#include "O_OUi.h"

void O_OUiDefine::anchorsFill(QQuickItem *item, QQuickItem *other)
{
    O_OUi::anchorsFill(item, other);
}

// The item needs its parent item before this call.
void O_OUiDefine::anchorsFillP(QQuickItem *item)
{
    O_OUi::anchorsFillP(item);
}

void O_OUiDefine::anchorsCenterIn(QQuickItem *item, QQuickItem *other)
{
    O_OUi::anchorsCenterIn(item, other);
}

void O_OUiDefine::anchorsCenterInP(QQuickItem *item)
{
    O_OUi::anchorsCenterInP(item);
}

void O_OUiDefine::setParentItem(QQuickItem *item, QQuickItem *parent)
{
    O_OUi::setParentItem(item, parent);
}

void O_OUiDefine::setParentAnchorsFill(QQuickItem *item, QQuickItem *parent)
{
    O_OUi::setParentAnchorsFill(item, parent);
}

// parent must not be null, as O_OUi reads its size.
void O_OUiDefine::setParentAnchorsCenterIn(QQuickItem *item, QQuickItem *parent)
{
    O_OUi::setParentAnchorsCenterIn(item, parent);
}

void O_OUiDefine::setParentAnchorsMargins(QQuickItem *item, QQuickItem *parent, double margin)
{
    O_OUi::setParentAnchorsMargins(item, parent, margin);
}
