/*
 * Builds the LVGL designer window and routes its keys. The constructor swaps the base's work item
 * for its own, creates the engine first because the tool bar, canvas and attribute panel all
 * depend on it, then nests them in layouts. Selection changes flow from the engine to the
 * attribute panel, while key presses caught by the event filter flow back to the engine as
 * commands. Closing the window ends the program only when it is the root.
 */
#include "O_OLvglDesigner.h"

#include "La.h"
#include "O_OLayout.h"
#include "O_OLvgl.h"
#include "O_OLvglAttribute.h"
#include "O_OLvglDragList.h"
#include "O_OLvglDropArea.h"
#include "O_OLvglEngine.h"
#include "O_OLvglToolBar.h"
#include "O_OUi.h"

#include <QCoreApplication>
#include <QKeyEvent>

O_OLvglDesigner* O_OLvglDesigner::instance()
{
    // A function-local static: its first construction is thread-safe.
    static O_OLvglDesigner* window = new O_OLvglDesigner;
    return window;
}

O_OLvglDesigner::O_OLvglDesigner(QWindow* parent)
    : O_OUiDesigner(parent)
{
    // Both designers run side by side: the title tells them apart in a task bar.
    setTitle(QStringLiteral("触摸屏组态软件 (LVGL)"));
    O_OLvgl::instance();
    // The base's work item is replaced: this window's is the keys' target.
    item->removeEventFilter(this);
    item->setParentItem(nullptr);
    item->deleteLater();
    item = new QQuickItem;
    item->installEventFilter(this);
    auto* column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, item);
    O_OUi::anchorsFill(column, item);
    // The engine must exist before the canvas: handed over in the constructor, it is bound at once
    // instead of through a queued call.
    engine = new O_OLvglEngine;
    toolBar = new O_OLvglToolBar(this, column);
    column->push_back(toolBar, La(La::Fill), La(La::Fixed, 60));
    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    dragList = new O_OLvglDragList;
    dropArea = new O_OLvglDropArea(nullptr, engine);
    row->push_back(dragList, La(La::WidthPart, 8), La(La::Fill));
    row->push_back(dropArea, La(La::Fill), La(La::Fill));
    auto* side = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    attribute = new O_OLvglAttribute;
    side->push_back(new QQuickItem, La(La::Fill), La(La::Fill));
    side->push_back(attribute, La(La::Fill), La(La::Fill));
    row->push_back(side, La(La::WidthPart, 4), La(La::Fill));
    // The panel gets the frame of a single selected widget, and null when none or several are
    // selected.
    connect(engine, &O_OLvglEngine::dataSelectedChanged, attribute, &O_OLvglAttribute::dataSelectedChanged);
    column->push_back(row, La(La::Fill), La(La::Fill));
    column->refresh();
    // The QObject parent settles ownership, so the item dies with the content item; it is separate
    // from the visual parent.
    item->setParent(contentItem());
    O_OUi::setParentAnchorsFill(item, contentItem());
    O_OLvgl::instance()->startTimer();
    // Key presses reach the filter only while the item has active focus, so it is taken back each
    // time the window becomes active.
    connect(this, &QWindow::activeChanged, this, [this] {
        if (isActive())
            item->forceActiveFocus();
    });
    item->setFocus(true);
    canvas = dropArea;
    keyTarget = item;
}

bool O_OLvglDesigner::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false lets the event go on to its target; true from shortcut() stops it here.
    if (watched != item || event->type() != QEvent::KeyPress)
        return false;
    return shortcut(static_cast<QKeyEvent*>(event));
}

bool O_OLvglDesigner::shortcut(QKeyEvent* key)
{
    // Control is tested first, so Ctrl with an arrow or Delete never reaches the plain keys below.
    if (key->modifiers() & Qt::ControlModifier)
        return controlShortcut(key->key(), key->modifiers(), engine);
    switch (key->key()) {
    case Qt::Key_Backspace:
    // The key counts as handled even with an empty selection, when deleted() does nothing.
    case Qt::Key_Delete: engine->deleted(); return true;
    case Qt::Key_Up: engine->redo(); return true;
    case Qt::Key_Down: engine->undo(); return true;
    default: return false;
    }
}

bool O_OLvglDesigner::event(QEvent* event)
{
    const bool handled = O_OUiDesigner::event(event);
    if (event->type() != QEvent::Close)
        return handled;
    // Only as the program's root does closing end it: beside the main window,
    // quitting here would skip that window's own save on exit.
    if (isRoot)
        QCoreApplication::quit();
    return handled;
}
