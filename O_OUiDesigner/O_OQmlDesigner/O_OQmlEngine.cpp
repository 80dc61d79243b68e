/*
 * Holds the design being edited: a tree of nodes with their frames, the selection, the undo
 * history and a pool of released nodes. Structural edits are pushed as commands that hold their
 * nodes; when the last hold on a node goes and no undo or redo can show it, the node returns to
 * the pool. Pressing a frame records its geometry, dragging takes the other selected frames along,
 * and releasing turns the total change into commands. Pasted JSON is read into nodes, which get
 * their ids, are created and placed, and then enter the design through one command.
 */
#include "O_OQmlEngine.h"

#include "O_O.h"
#include "O_OGlobal.h"
#include "O_OQmlCommand.h"
#include "O_OQmlData.h"
#include "O_OQmlDragBorder.h"
#include "O_OQmlDropArea.h"
#include "O_OQmlTree.h"
#include "O_OUiQuickDrag.h"
#include "Ui.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QTimer>
#include <QUndoStack>
#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickmousearea_p.h>

#include <climits>
#include <cmath>

namespace {

// The last engine made; the QML designer's one engine in the program.
O_OQmlEngine* uiEngine = nullptr;

// Whole pixels toward zero, kept to 16 bits as the commands and pastes store them.
short toShort(double value)
{
    // For example, 12.9 gives 12, -12.9 gives -12, and 40000 wraps to -25536.
    return short(qint64(std::trunc(value)));
}

// Pre-order: a parent's item exists before its children's are hung into it.
void createTree(O_OQmlData* node)
{
    node->create();
    for (O_OQmlData* child : node->childDatas())
        createTree(child);
}

// "kv_" + type + "_" + the smallest n >= 1 that no known node but `self`
// has as its id.
QString freeId(const QString& type, const QList<O_OQmlData*>& known, const O_OQmlData* self)
{
    // Gaps are filled: with kv_Button_1 and kv_Button_3 taken, the result is kv_Button_2.
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("kv_%1_%2").arg(type).arg(n);
        bool taken = false;
        for (const O_OQmlData* other : known)
            taken = taken || (other != self && other->id == candidate);
        if (!taken)
            return candidate;
    }
}

// Mouse positions beyond the 32-bit range become its smallest number.
int toInt(double value)
{
    const double whole = std::trunc(value);
    // The test is written in the negative so that NaN, for which both comparisons are false, also
    // ends at INT_MIN.
    if (!(whole >= INT_MIN && whole <= INT_MAX))
        return INT_MIN;
    return int(whole);
}

} // namespace

O_OQmlEngine* O_OQmlEngine::instance()
{
    // The static holds a bare pointer, so no destructor runs for the engine when the program's
    // statics are torn down.
    static O_OQmlEngine* const instance = new O_OQmlEngine;
    return instance;
}

O_OQmlEngine::O_OQmlEngine(QObject* parent)
    : O_OUiEngine(parent)
{
    uiEngine = this;
    qRegisterMetaType<O_OQmlDragBorder*>();
    // Owned by the engine, not by the window that shows them: the engine
    // outlives any designer window.
    dropArea = new O_OQmlDropArea(this);
    dropArea->setParent(this);
    tree = new O_OQmlTree(this);
    tree->setParent(this);
    undoStack = new QUndoStack;
    undoStack->setUndoLimit(historyLimit);
    // getQmlData() makes the root's frame as a child of dropArea, so the canvas has to exist by
    // now.
    root = getQmlData();
    root->toBeAnItem(QStringLiteral("kv_rootItem"));
    root->create();
    uiRoot = root;
    context = new QQmlContext(Ui::instance()->engine);
    tree->refreshTreeView();
}

O_OQmlEngine::~O_OQmlEngine()
{
    // Commands call back into the engine and count their nodes in it.
    delete undoStack;
    undoStack = nullptr;
    delete context;
    // An engine made later may have taken this pointer over; it is then left alone.
    if (uiEngine == this)
        uiEngine = nullptr;
}

// Holds are counted per mention: a node named by two commands needs two unhold() calls before it
// can be freed.
void O_OQmlEngine::hold(const QList<O_OQmlData*>& nodes)
{
    for (O_OQmlData* node : nodes)
        ++held[node];
}

void O_OQmlEngine::unhold(const QList<O_OQmlData*>& nodes)
{
    for (O_OQmlData* node : nodes) {
        auto it = held.find(node);
        // Either the node was not held at all, or another hold remains after this one is taken
        // off.
        if (it == held.end() || --it.value() > 0)
            continue;
        // The entry goes before canComeBack() is asked, which would otherwise find the node itself
        // still held and keep it for good.
        held.erase(it);
        if (!canComeBack(node))
            freeSubtree(node);
    }
}

// On the design, held by a command, or inside a node that is held: an
// undo or redo can still show it.
bool O_OQmlEngine::canComeBack(O_OQmlData* node) const
{
    // A pooled node is already free. The false answer does no harm in unhold(), as freeSubtree()
    // returns at once for such a node.
    if (freeDatas.contains(node))
        return false;
    // The walk starts at the node itself and ends at the top of its tree; a node taken off the
    // design reaches neither root, so only a hold on it or on an ancestor keeps it.
    for (O_OQmlData* at = node; at; at = at->parentData()) {
        if (at == root || at == uiRoot || held.contains(at))
            return true;
    }
    return false;
}

// The node and what it holds, back to the pool: frames and items deleted,
// held descendants left to their commands.
void O_OQmlEngine::freeSubtree(O_OQmlData* node)
{
    if (freeDatas.contains(node))
        return;
    for (O_OQmlData* child : node->childDatas()) {
        if (held.contains(child)) {
            // Detached because this parent may be handed out again by getQmlData(), and a child
            // still inside it would turn up in the new place.
            child->setParent(nullptr);
            child->checkItemParent();
        } else {
            freeSubtree(child);
        }
    }
    const QList<O_OQmlData*> connections = node->connections;
    // Cleared before the walk, so the node does not go on listing connections that are already in
    // the pool.
    node->connections.clear();
    for (O_OQmlData* connection : connections)
        freeSubtree(connection);
    selectedDatas.removeAll(node);
    dragDefaults.remove(node);
    // Read before release(), after which the node no longer has its frame.
    O_OQmlDragBorder* frame = node->dragBorder;
    if (frame == pressedBorder)
        pressedBorder = nullptr;
    node->release();
    // The frame may be the sender of the event that led here.
    if (frame)
        frame->deleteLater();
}

void O_OQmlEngine::clearHistory()
{
    if (undoStack)
        undoStack->clear();
}

// Hands out a node with a wired frame, the most recently pooled first. A pooled node that a
// command still holds is passed over, since the command would otherwise act on a node now used for
// something else.
O_OQmlData* O_OQmlEngine::getQmlData()
{
    O_OQmlData* node = nullptr;
    for (int i = freeDatas.size() - 1; i >= 0; --i) {
        if (!held.contains(freeDatas.at(i))) {
            node = freeDatas.takeAt(i);
            break;
        }
    }
    if (!node) {
        node = new O_OQmlData;
        // Connected only when a node is made, not when it is reused, so that one release does not
        // list it in the pool twice.
        connect(node, &O_OQmlData::released, this, [this, node] {
            freeDatas.append(node);
            usedDatas.removeAll(node);
        });
        connect(node, &O_OQmlData::updateQmlContext, this, &O_OQmlEngine::updateQmlContext);
    }
    // A node back from the pool lost its frame with its release: it gets a
    // new one, wired as a new node's.
    if (!node->dragBorder)
        wireNode(node);
    // checkId() compares new ids against this list, so a node has to be in it for as long as it is
    // in use.
    usedDatas.append(node);
    return node;
}

void O_OQmlEngine::wireNode(O_OQmlData* node)
{
    O_OQmlDragBorder* frame = O_OQmlDragBorder::newDragBorder(dropArea);
    frame->setUiData(node);
    node->dragBorder = frame;
    // The frame's own drag settings are remembered here because a press with Ctrl overwrites them
    // and framePressed() needs them to go back.
    if (QQuickDragAttached* drag = frame->dragAttached)
        dragDefaults.insert(node, qMakePair(O_OUiQuickDrag::dragType(drag), O_OUiQuickDrag::supportedActions(drag)));
    // The lambdas hold node and frame as bare pointers. The frame is the sender, so these
    // connections end when it is deleted.
    connect(frame, &O_OUiDragBorder::allMousePressed, this,
            [this, node, frame](QQuickMouseEvent* mouse) { framePressed(node, frame, mouse); });
    connect(frame, &O_OUiDragBorder::allMouseReleased, this, [this] { frameReleased(); });
    connect(frame, &O_OUiDragBorder::doubleClicked, this, [this, node] { frameDoubleClicked(node); });
}

// The copy's top node gets no parent here: it stays off the design until paste() hangs it in and
// settles its id.
O_OQmlData* O_OQmlEngine::copyFrom(O_OQmlData* node)
{
    O_OQmlData* copy = getQmlData();
    copySubtree(node, copy);
    return copy;
}

// A duplicate carries the original's whole subtree and Connections blocks.
void O_OQmlEngine::copySubtree(O_OQmlData* from, O_OQmlData* to)
{
    to->copyFrom(from);
    for (O_OQmlData* connection : qAsConst(from->connections)) {
        O_OQmlData* copy = getQmlData();
        copySubtree(connection, copy);
        to->connections.append(copy);
    }
    for (O_OQmlData* child : from->childDatas()) {
        O_OQmlData* copy = getQmlData();
        copySubtree(child, copy);
        copy->setParent(to);
    }
}

// Appends the list as given, without looking for duplicates. Pass mark as false when the frames
// have been marked already, as the rubber band's select() does.
void O_OQmlEngine::select(const QList<O_OQmlData*>& list, bool mark)
{
    selectedDatas.append(list);
    if (mark) {
        for (O_OQmlData* node : list) {
            if (node->dragBorder)
                node->dragBorder->setSelected(true);
        }
    }
    emitDataSelectedChanged();
}

void O_OQmlEngine::select(QQuickItem* rect)
{
    if (!uiRoot)
        return;
    QList<O_OQmlData*> collected;
    // Only direct children of uiRoot are candidates: a nested node is not picked by the band, even
    // when its item lies inside it.
    for (O_OQmlData* node : uiRoot->childDatas()) {
        if (node->item && Ui::isRectOverlap(node->item, rect)) {
            if (node->dragBorder)
                node->dragBorder->setSelected(true);
            collected.append(node);
        }
    }
    select(collected, false);
}

void O_OQmlEngine::selectedAll()
{
    if (!uiRoot)
        return;
    QList<O_OQmlData*> collected;
    for (O_OQmlData* node : uiRoot->childDatas()) {
        // Nodes already selected are left out, or they would stand in selectedDatas twice and be
        // moved twice by a drag.
        if (!selectedDatas.contains(node))
            collected.append(node);
    }
    select(collected, true);
}

void O_OQmlEngine::deselect(const QList<O_OQmlData*>& list, bool unmark)
{
    for (O_OQmlData* node : list) {
        // Skips a node that was not selected, so its frame keeps its state.
        if (!selectedDatas.removeOne(node))
            continue;
        if (unmark && node->dragBorder)
            node->dragBorder->setSelected(false);
    }
    emitDataSelectedChanged();
}

void O_OQmlEngine::clearSelect()
{
    // With no pressed frame, propagate() ignores a frame that still reports changes and
    // disconnects it, and frameReleased() records nothing.
    pressedBorder = nullptr;
    for (O_OQmlData* node : qAsConst(selectedDatas)) {
        if (node->dragBorder)
            node->dragBorder->setSelected(false);
    }
    selectedDatas.clear();
    emitDataSelectedChanged();
}

void O_OQmlEngine::emitDataSelectedChanged()
{
    // Listeners get a frame only when exactly one node is selected; an empty or a multiple
    // selection sends null.
    emit qmlDataSelectedChanged(selectedDatas.size() == 1 ? selectedDatas.first()->dragBorder : nullptr);
}

// A plain press on a selected frame keeps the selection, so that the group can be dragged; on an
// unselected frame it makes that frame the whole selection. With Ctrl, an unselected frame joins
// the selection, and a selected one starts a copy drag.
void O_OQmlEngine::framePressed(O_OQmlData* node, O_OQmlDragBorder* frame, QQuickMouseEvent* mouse)
{
    if (mouse && (mouse->modifiers() & Qt::ControlModifier)) {
        if (frame->selected) {
            if (QQuickDragAttached* drag = frame->dragAttached) {
                O_OUiQuickDrag::setDragType(drag, O_OUiQuickDrag::Automatic);
                O_OUiQuickDrag::setSupportedActions(drag, Qt::CopyAction);
                O_OUiQuickDrag::startAfterPress(drag, frame->mouseArea);
            }
        } else {
            select({node}, true);
        }
    } else if (!frame->selected) {
        // Puts back the drag settings saved by wireNode(), in case an earlier Ctrl press switched
        // this frame to copying.
        const QPair<int, int> defaults = dragDefaults.value(node);
        if (QQuickDragAttached* drag = frame->dragAttached) {
            O_OUiQuickDrag::setDragType(drag, defaults.first);
            O_OUiQuickDrag::setSupportedActions(drag, defaults.second);
        }
        clearSelect();
        select({node}, true);
    }
    // Set after clearSelect(), which resets it to null.
    pressedBorder = frame;
    // The start values stay fixed until the release, which needs the total change; the last values
    // follow each step, because the other frames are moved step by step.
    startX = lastX = frame->x();
    startY = lastY = frame->y();
    startW = lastW = frame->width();
    startH = lastH = frame->height();
    // UniqueConnection keeps a repeated press from running the slots several times per change.
    connect(frame, &QQuickItem::xChanged, this, &O_OQmlEngine::setTheX, Qt::UniqueConnection);
    connect(frame, &QQuickItem::yChanged, this, &O_OQmlEngine::setTheY, Qt::UniqueConnection);
    connect(frame, &QQuickItem::widthChanged, this, &O_OQmlEngine::setTheW, Qt::UniqueConnection);
    connect(frame, &QQuickItem::heightChanged, this, &O_OQmlEngine::setTheH, Qt::UniqueConnection);
}

// Carries one step of the pressed frame over to the other selected frames. It relies on sender(),
// so it works only inside a slot called by a frame's signal. For example, with last at 10 and a
// new x of 13, the others step by 3 and last becomes 13.
void O_OQmlEngine::propagate(double value, double& last, double& delta, int property)
{
    auto* frame = qobject_cast<O_OQmlDragBorder*>(sender());
    if (!frame)
        return;
    // A frame stepped by the loop below may still be connected from an earlier press. Its report
    // ends here; otherwise the frames would go on moving one another.
    if (frame != pressedBorder) {
        disconnectDrag(frame);
        return;
    }
    delta = value - last;
    for (O_OQmlData* node : qAsConst(selectedDatas)) {
        O_OQmlDragBorder* other = node->dragBorder;
        if (!other || other == frame)
            continue;
        other->stepBy(property, delta);
    }
    last = value;
    // The selection is unchanged, but sending it again lets listeners read the new geometry.
    emitDataSelectedChanged();
}

void O_OQmlEngine::setTheX()
{
    auto* frame = qobject_cast<QQuickItem*>(sender());
    // The last argument tells stepBy() which property to change: 0 is x, 1 is y, 2 is width and 3
    // is height.
    propagate(frame ? frame->x() : 0, lastX, dx, 0);
}

void O_OQmlEngine::setTheY()
{
    auto* frame = qobject_cast<QQuickItem*>(sender());
    propagate(frame ? frame->y() : 0, lastY, dy, 1);
}

void O_OQmlEngine::setTheW()
{
    auto* frame = qobject_cast<QQuickItem*>(sender());
    propagate(frame ? frame->width() : 0, lastW, dw, 2);
}

void O_OQmlEngine::setTheH()
{
    auto* frame = qobject_cast<QQuickItem*>(sender());
    propagate(frame ? frame->height() : 0, lastH, dh, 3);
}

void O_OQmlEngine::setTheZ()
{
    // Unlike position and size, z is not carried over to the other selected frames.
    emitDataSelectedChanged();
}

void O_OQmlEngine::move() {}

// Has to match the four connections made in framePressed(); one left out here would outlive the
// drag.
void O_OQmlEngine::disconnectDrag(O_OQmlDragBorder* border)
{
    disconnect(border, &QQuickItem::xChanged, this, &O_OQmlEngine::setTheX);
    disconnect(border, &QQuickItem::yChanged, this, &O_OQmlEngine::setTheY);
    disconnect(border, &QQuickItem::widthChanged, this, &O_OQmlEngine::setTheW);
    disconnect(border, &QQuickItem::heightChanged, this, &O_OQmlEngine::setTheH);
}

void O_OQmlEngine::frameReleased()
{
    // When the selection was cleared during the press, no frame is pressed any more and no undo
    // step is made.
    if (!pressedBorder)
        return;
    O_OQmlDragBorder* frame = pressedBorder;
    const double values[4] = {frame->x(), frame->y(), frame->width(), frame->height()};
    const double starts[4] = {startX, startY, startW, startH};
    bool changed = false;
    for (int i = 0; i < 4; ++i)
        changed = changed || values[i] != starts[i];
    if (changed) {
        // A drag at a corner can change all four values; the macro makes them one undo step. A
        // click without movement does not get here and leaves the history alone.
        undoStack->beginMacro(QStringLiteral("allMouseReleased"));
        // A copy, because push() runs a command at once, and all four commands should get the
        // selection as it was at the release.
        const QList<O_OQmlData*> selection = selectedDatas;
        // Each command takes the change, not the new value: from 10 to 25.6 is 15.6, stored as 15.
        if (values[0] != starts[0])
            undoStack->push(new O_OQmlXCommand(this, selection, toShort(values[0] - starts[0])));
        if (values[1] != starts[1])
            undoStack->push(new O_OQmlYCommand(this, selection, toShort(values[1] - starts[1])));
        if (values[2] != starts[2])
            undoStack->push(new O_OQmlWCommand(this, selection, toShort(values[2] - starts[2])));
        if (values[3] != starts[3])
            undoStack->push(new O_OQmlHCommand(this, selection, toShort(values[3] - starts[3])));
        undoStack->endMacro();
    }
    disconnectDrag(frame);
    pressedBorder = nullptr;
}

void O_OQmlEngine::frameDoubleClicked(O_OQmlData* node)
{
    // The command gets both the present uiRoot and the double-clicked node, so the change of the
    // edited root is part of the undo history.
    undoStack->push(new O_OQmlUiRootCommand(this, selectedDatas, {}, uiRoot, node));
}

// Brings the canvas and the tree up to date after a change. Only uiRoot and its direct children
// are checked for a missing item; isCreated set to false is how other code asks for a rebuild.
void O_OQmlEngine::refresh()
{
    if (uiRoot) {
        if (!uiRoot->isCreated)
            uiRoot->create();
        for (O_OQmlData* child : uiRoot->childDatas()) {
            if (!child->isCreated)
                child->create();
        }
        // Announced only for a different item, since the canvas takes the item over anew at each
        // uiItemChanged.
        if (uiRoot->item && uiRoot->item != uiItem) {
            uiItem = uiRoot->item;
            emit uiItemChanged();
        }
    }
    if (tree && tree->timer) {
        // Each call restarts the wait and lengthens it by 10 ms, because start() also stores the
        // interval: 100 becomes 110, then 120. From 3000 on it stays as it is, so a burst of
        // changes puts the timeout off instead of triggering it each time.
        const int interval = tree->timer->interval();
        tree->timer->start(interval >= 3000 ? interval : interval + 10);
    }
}

// Writes each selected node as one string of a JSON array, which is what pasteWithJson() expects
// to read back.
bool O_OQmlEngine::copy()
{
    QJsonArray array;
    for (O_OQmlData* node : qAsConst(selectedDatas))
        array.append(nestedToQml(node));
    return copyText(QString::fromUtf8(QJsonDocument(array).toJson()));
}

void O_OQmlEngine::deleted()
{
    // Deleting is a move from uiRoot to no parent, with an empty selection afterwards. The nodes
    // are handed to the command, so undo can bring them back.
    undoStack->push(new O_OQmlMoveSelectCommand(this, selectedDatas, uiRoot, nullptr, selectedDatas, {}));
}

void O_OQmlEngine::cut()
{
    // Without a copy on the clipboard the elements would simply be lost.
    if (copy())
        deleted();
}

void O_OQmlEngine::paste()
{
    // A position beyond the 32-bit range arrives as INT_MIN, whose low 16 bits are zero, so the
    // paste then goes to 0.
    const int x = toInt(dropArea->mouseArea->mouseX());
    const int y = toInt(dropArea->mouseArea->mouseY());
    pasteWithClipboard(short(x), short(y));
}

void O_OQmlEngine::pasteWithClipboard(short x, short y)
{
    pasteWithJson(x, y, QGuiApplication::clipboard()->text(QClipboard::Clipboard).toUtf8());
}

void O_OQmlEngine::pasteWithClipboard(const QPoint& point)
{
    pasteWithClipboard(short(point.x()), short(point.y()));
}

void O_OQmlEngine::pasteWithSelected(short x, short y)
{
    // Duplicates the nodes directly, leaving the clipboard as it is.
    QList<O_OQmlData*> copies;
    for (O_OQmlData* node : qAsConst(selectedDatas))
        copies.append(copyFrom(node));
    paste(x, y, copies);
}

void O_OQmlEngine::pasteWithSelected(const QPoint& point)
{
    pasteWithSelected(short(point.x()), short(point.y()));
}

void O_OQmlEngine::paste(const QPoint& point, const QList<O_OQmlData*>& nodes)
{
    paste(short(point.x()), short(point.y()), nodes);
}

// Places the group with its top left corner at x, y and keeps the distances inside it. For
// example, items at (10, 20) and (30, 50) pasted at (100, 100) land at (100, 100) and (120, 130).
// An empty list returns without an undo step or a success report.
void O_OQmlEngine::paste(short x, short y, const QList<O_OQmlData*>& nodes)
{
    if (nodes.isEmpty())
        return;
    checkId(nodes);
    for (O_OQmlData* node : nodes)
        node->setTheParent(uiRoot);
    // Nested nodes are made with their root: their text is complete and
    // their ids are settled only now.
    for (O_OQmlData* node : nodes)
        createTree(node);
    // The corner starts from the first node that has an item: a layout
    // node, first in the list, has none.
    bool cornerSet = false;
    int left = 0;
    int top = 0;
    for (O_OQmlData* node : nodes) {
        if (!node->item)
            continue;
        const int itemX = int(std::trunc(node->item->x()));
        const int itemY = int(std::trunc(node->item->y()));
        // The corner is kept in whole pixels, so a fraction survives: if the leftmost item is at
        // 10.5, left is 10 and the item lands at x + 0.5.
        if (!cornerSet || left > node->item->x())
            left = itemX;
        if (!cornerSet || top > node->item->y())
            top = itemY;
        cornerSet = true;
    }
    for (O_OQmlData* node : nodes) {
        if (!node->item)
            continue;
        node->item->setX(x + node->item->x() - left);
        node->item->setY(y + node->item->y() - top);
        // The frame keeps the item's geometry: a later drag moves it from here.
        if (node->dragBorder && node->dragBorder->attached == node->item) {
            node->dragBorder->setX(node->item->x());
            node->dragBorder->setY(node->item->y());
        }
    }
    // Pushed once the items are in place. The command gets the old selection and the pasted nodes
    // as the new one, so that undo can return to the former.
    undoStack->push(new O_OQmlMoveSelectCommand(this, nodes, nullptr, uiRoot, selectedDatas, nodes));
    succeeded();
}

// Settles the ids of pasted nodes before their items are created. The node being checked is not
// left out of the comparison: getQmlData() has already listed it in usedDatas, so a root made by
// copyFrom() gets a new id each time.
void O_OQmlEngine::checkId(const QList<O_OQmlData*>& nodes)
{
    QList<O_OQmlData*> known = usedDatas;
    for (O_OQmlData* node : nodes) {
        if (!known.isEmpty()) {
            bool clash = node->id.isEmpty();
            for (O_OQmlData* other : qAsConst(known))
                clash = clash || other->id == node->id;
            if (clash)
                node->setId(freeId(node->typeName, known, nullptr));
        }
        // Added with its final id, so that the next node in the list is compared with it too.
        known.append(node);
        // Nested ids of a paste are published in the one context too: a
        // duplicate would take over the other's name.
        for (O_OQmlData* child : node->childDatas())
            renameNested(child, known);
    }
}

void O_OQmlEngine::renameNested(O_OQmlData* node, QList<O_OQmlData*>& known)
{
    bool clash = false;
    // A nested node is not compared with itself, so it keeps its id unless another node has the
    // same one. An empty id is no clash and stays empty.
    for (O_OQmlData* other : qAsConst(known))
        clash = clash || (other != node && !node->id.isEmpty() && other->id == node->id);
    if (clash)
        node->setId(freeId(node->typeName, known, node));
    if (!known.contains(node))
        known.append(node);
    for (O_OQmlData* child : node->childDatas())
        renameNested(child, known);
}

// The overloads form a chain: text becomes bytes, bytes a document, a document an array, and the
// array nodes. Each stage refuses with a message what it cannot use, and nothing is placed.
void O_OQmlEngine::pasteWithJson(short x, short y, const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Text copied elsewhere and pasted here: the user hears why nothing
    // came, as for a design text that cannot be read.
    if (error.error != QJsonParseError::NoError) {
        refuse(tr("Nothing pasted: the text is no copied design (%1)", "未粘贴:文本不是复制的设计 (%1)")
                       .arg(error.errorString()));
        return;
    }
    pasteWithJson(x, y, document);
}

void O_OQmlEngine::pasteWithJson(short x, short y, const QJsonDocument& document)
{
    if (!document.isArray()) {
        refuse(tr("Nothing pasted: the text is no copied design", "未粘贴:文本不是复制的设计"));
        return;
    }
    pasteWithJson(x, y, document.array());
}

void O_OQmlEngine::pasteWithJson(short x, short y, const QJsonArray& array)
{
    QList<O_OQmlData*> roots;
    // A text that does not read says its own line and reason.
    int said = 0;
    const QMetaObject::Connection counting = connect(this, &O_OUiEngine::message, this, [&said] { ++said; });
    for (const QJsonValue& value : array) {
        // A text that gives no node is left out, and the others are still pasted.
        if (O_OQmlData* node = fromQml(value.toString()))
            roots.append(node);
    }
    // Has to end before the function returns, because the lambda refers to the local counter.
    disconnect(counting);
    // An array of other things, or of nothing, would place nothing without
    // a word.
    if (roots.isEmpty()) {
        if (said == 0)
            refuse(tr("Nothing pasted: the text is no copied design", "未粘贴:文本不是复制的设计"));
        return;
    }
    paste(x, y, roots);
}

void O_OQmlEngine::pasteWithJson(short x, short y, const QString& text)
{
    // The text has to be JSON; bare QML fails to parse and is refused.
    pasteWithJson(x, y, text.toUtf8());
}

void O_OQmlEngine::pasteWithJson(const QPoint& point, const QByteArray& bytes)
{
    pasteWithJson(short(point.x()), short(point.y()), bytes);
}

void O_OQmlEngine::pasteWithJson(const QPoint& point, const QJsonDocument& document)
{
    pasteWithJson(short(point.x()), short(point.y()), document);
}

void O_OQmlEngine::pasteWithJson(const QPoint& point, const QJsonArray& array)
{
    pasteWithJson(short(point.x()), short(point.y()), array);
}

void O_OQmlEngine::pasteWithJson(const QPoint& point, const QString& text)
{
    pasteWithJson(short(point.x()), short(point.y()), text);
}

// Wraps the selection in a new layout node with two moves: the selected nodes go from uiRoot into
// the layout node, then that node goes into uiRoot. The macro makes both one undo step, taken back
// in reverse order.
void O_OQmlEngine::layout(int kind)
{
    undoStack->beginMacro(QStringLiteral("layout"));
    O_OQmlData* layoutNode = getQmlData();
    layoutNode->setLayout(kind);
    undoStack->push(new O_OQmlMoveCommand(this, selectedDatas, uiRoot, layoutNode));
    undoStack->push(new O_OQmlMoveCommand(this, {layoutNode}, nullptr, uiRoot));
    undoStack->endMacro();
}

void O_OQmlEngine::breakLayout()
{
    undoStack->beginMacro(QStringLiteral("breakLayout"));
    // A copy, because the commands pushed in the loop run at once and may change selectedDatas
    // while it is being walked.
    const QList<O_OQmlData*> selection = selectedDatas;
    for (O_OQmlData* node : selection) {
        // Other selected nodes stay where they are; only layouts are taken apart.
        if (!node->isLayout())
            continue;
        auto* parentNode = node->parentData();
        QQuickItem* layoutItem = node->item;
        QList<O_OQmlData*> children;
        for (O_OQmlData* child : node->childDatas()) {
            children.append(child);
            if (child->item && layoutItem) {
                // A child's position counts from its layout, so the layout's own position is added
                // to keep it in place: a child at (5, 10) in a layout at (50, 40) goes to (55,
                // 50).
                child->item->setX(child->item->x() + layoutItem->x());
                child->item->setY(child->item->y() + layoutItem->y());
            }
            // Makes refresh() build the child's item anew once it is a direct child of uiRoot.
            child->isCreated = false;
        }
        // The layout leaves its parent first, and then its children move from it to that parent.
        // parentNode was read beforehand, as the layout has no parent after this push.
        undoStack->push(new O_OQmlMoveCommand(this, {node}, parentNode, nullptr));
        undoStack->push(new O_OQmlMoveCommand(this, children, node, parentNode));
    }
    undoStack->endMacro();
}

void O_OQmlEngine::undo()
{
    if (undoStack->canUndo())
        undoStack->undo();
}

void O_OQmlEngine::redo()
{
    if (undoStack->canRedo())
        undoStack->redo();
}

void O_OQmlEngine::updateQmlContext(QString id, QObject* obejct)
{
    // Setting a name that is already present replaces its object, which is why checkId() keeps ids
    // apart. Without a context the call does nothing.
    if (context)
        context->setContextProperty(id, obejct);
}
