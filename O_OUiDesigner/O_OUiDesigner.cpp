/*
 * Sets up the window with its work item and returns the keyboard focus to keyTarget when a press
 * lands on the canvas.
 */
#include "O_OUiDesigner.h"

#include "O_OUi.h"

#include <QMouseEvent>
#include <QQuickItem>

O_OUiDesigner::O_OUiDesigner(QWindow* parent)
    : QQuickWindow(parent)
{
    resize(1280, 720);
    item = new QQuickItem;
    item->installEventFilter(this);
    item->setParent(contentItem());
    O_OUi::setParentAnchorsFill(item, contentItem());
}

bool O_OUiDesigner::eventFilter(QObject*, QEvent*)
{
    return false;
}

void O_OUiDesigner::mousePressEvent(QMouseEvent* event)
{
    // The canvas may sit in another window, where this press position would mean nothing.
    if (canvas && keyTarget && canvas->window() == this
        && canvas->contains(canvas->mapFromScene(event->localPos())))
        keyTarget->forceActiveFocus(Qt::MouseFocusReason);
    QQuickWindow::mousePressEvent(event);
}
