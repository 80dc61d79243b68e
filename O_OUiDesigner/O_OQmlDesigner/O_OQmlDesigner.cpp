#include "O_OQmlDesigner.h"

#include "La.h"
#include "O_OGlobal.h"
#include "O_OLayout.h"
#include "O_OQmlAttributeTable.h"
#include "O_OQmlData.h"
#include "O_OQmlDragList.h"
#include "O_OQmlDropArea.h"
#include "O_OQmlEngine.h"
#include "O_OQmlShow.h"
#include "O_OQmlSignalSlot.h"
#include "O_OQmlToolBar.h"
#include "O_OQmlTree.h"
#include "O_OUi.h"

#include <QKeyEvent>

namespace {

// The engine's canvas and tree outlive every designer window, but a layout
// deletes the items it holds when it goes. Each sits in a holder of this
// window instead, which the layout may delete; the item follows the holder's
// size while the holder has it.
QQuickItem* holderOf(QQuickItem* kept)
{
    auto* holder = new QQuickItem;
    kept->setParentItem(holder);
    kept->setPosition(QPointF(0, 0));
    QObject::connect(holder, &QQuickItem::widthChanged, kept, [holder, kept] {
        if (kept->parentItem() == holder)
            kept->setWidth(holder->width());
    });
    QObject::connect(holder, &QQuickItem::heightChanged, kept, [holder, kept] {
        if (kept->parentItem() == holder)
            kept->setHeight(holder->height());
    });
    return holder;
}

} // namespace

O_OQmlDesigner::O_OQmlDesigner(QWindow* parent)
    : O_OUiDesigner(parent)
{
    // Both designers run side by side: the title tells them apart in a task bar.
    setTitle(QStringLiteral("触摸屏组态软件 (QML)"));
    engine = O_OQmlEngine::instance();
    keyItem = new QQuickItem;
    keyItem->installEventFilter(this);
    keyItem->setParent(this);
    auto* column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, keyItem);
    column->setParent(keyItem);
    O_OUi::anchorsFill(column, keyItem);
    toolBar = new O_OQmlToolBar(this);
    column->push_back(toolBar, La(La::Fill), La(La::Fixed, 60));
    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    row->push_back(new O_OQmlDragList, La(La::WidthPart, 8), La(La::Fill));
    row->push_back(holderOf(engine->dropArea), La(La::Fill), La(La::Fill));
    auto* side = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    attributeTable = new O_OQmlAttributeTable;
    side->push_back(holderOf(engine->tree), La(La::Fill), La(La::Fill));
    side->push_back(attributeTable, La(La::Fill), La(La::Fill));
    row->push_back(side, La(La::WidthPart, 4), La(La::Fill));
    column->push_back(row, La(La::Fill), La(La::Fill));
    connect(engine, &O_OQmlEngine::qmlDataSelectedChanged, attributeTable,
            &O_OQmlAttributeTable::qmlDataSelectedChanged);
    column->refresh();
    column->setParent(contentItem());
    O_OUi::setParentAnchorsFill(column, contentItem());
    // The key item stays outside the scene once the layout has moved: key
    // presses reach the shortcuts through the content item, which holds the
    // focus of the window.
    contentItem()->installEventFilter(this);
    contentItem()->setFocus(true);
    canvas = engine->dropArea;
    keyTarget = contentItem();
    engine->refresh();
}

O_OQmlDesigner::~O_OQmlDesigner()
{
    // The engine outlives the window and keeps its canvas and tree; a later
    // designer that has taken them over keeps them shown.
    for (QQuickItem* kept : {static_cast<QQuickItem*>(engine->dropArea), static_cast<QQuickItem*>(engine->tree)}) {
        if (kept && kept->window() == this)
            kept->setParentItem(nullptr);
    }
    delete qmlShow;
    delete signalSlot;
}

bool O_OQmlDesigner::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched != keyItem && watched != contentItem()) || event->type() != QEvent::KeyPress)
        return false;
    return shortcut(static_cast<QKeyEvent*>(event));
}

bool O_OQmlDesigner::event(QEvent* event)
{
    const bool handled = O_OUiDesigner::event(event);
    if (event->type() != QEvent::Close || !event->isAccepted())
        return handled;
    // After the designer has gone from the screen: the last of these to
    // close is then the program's last window, whose close ends a root.
    for (QWindow* own : {static_cast<QWindow*>(qmlShow), static_cast<QWindow*>(signalSlot)}) {
        if (own)
            own->close();
    }
    return handled;
}

bool O_OQmlDesigner::shortcut(QKeyEvent* key)
{
    if (!(key->modifiers() & Qt::ControlModifier)) {
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
            engine->deleted();
            return true;
        }
        return false;
    }
    return controlShortcut(key->key(), key->modifiers(), engine);
}

void O_OQmlDesigner::runDesign()
{
    if (!qmlShow)
        qmlShow = new O_OQmlShow;
    const QString text = engine->nestedToQml(engine->root);
    O_ODEBUG << "根qml====" << text;
    qmlShow->createItem(text.toUtf8());
}

void O_OQmlDesigner::showSignalSlot()
{
    if (!signalSlot) {
        signalSlot = new O_OQmlSignalSlot;
        connect(engine, &O_OQmlEngine::qmlDataSelectedChanged, signalSlot, &O_OQmlSignalSlot::qmlDataSelectedChanged);
    }
    signalSlot->hide();
    signalSlot->show();
}
