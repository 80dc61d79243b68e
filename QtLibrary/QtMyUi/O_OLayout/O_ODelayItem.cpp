/*
 * Runs init() once; the flag is set first, so setVisible() inside init() cannot recurse.
 */
#include "O_ODelayItem.h"

O_ODelayItem::O_ODelayItem(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void O_ODelayItem::initial()
{
    if (initialized)
        return;
    initialized = true;
    init();
}

void O_ODelayItem::setVisible(bool visible)
{
    initial();
    QQuickItem::setVisible(visible);
}
