/*
 * Carries out the QML designer's undoable selections, geometry steps, moves and root changes.
 * Every command holds its nodes in the engine when constructed and unholds the same ones when
 * destroyed, so the node lists must not change in between. Redo and undo run the same helper with
 * the opposite sign, parent or root, and those that touch the selection set it last. The engine
 * must outlive the commands, whose destructors call it.
 */
#include "O_OQmlCommand.h"

#include "O_OQmlData.h"
#include "O_OQmlDragBorder.h"
#include "O_OQmlEngine.h"

#include <QQuickItem>

namespace {

// Clears the selection and selects `list` with its frames marked.
void reselect(O_OQmlEngine* engine, const QList<O_OQmlData*>& list)
{
    engine->clearSelect();
    engine->select(list, true);
}

// Null pointers and objects that are not nodes drop out, so a missing parent or root needs no
// check by the caller.
QList<O_OQmlData*> nodesOf(std::initializer_list<QObject*> objects)
{
    QList<O_OQmlData*> result;
    for (QObject* object : objects) {
        if (auto* node = qobject_cast<O_OQmlData*>(object))
            result.append(node);
    }
    return result;
}

} // namespace

O_OQmlSingleSelectCommand::O_OQmlSingleSelectCommand(O_OQmlEngine* engine, const QList<O_OQmlData*>& datas)
    : engine(engine)
    , datas(datas)
{
    engine->hold(datas);
}

O_OQmlSingleSelectCommand::~O_OQmlSingleSelectCommand()
{
    engine->unhold(datas);
}

void O_OQmlSingleSelectCommand::selectDatas()
{
    reselect(engine, datas);
}

void O_OQmlSingleSelectCommand::redo()
{
    selectDatas();
}

// Selects the same nodes as redo; the selection from before the command is not kept here.
void O_OQmlSingleSelectCommand::undo()
{
    selectDatas();
}

// The single-select base is virtual: when an X, Y, W or H command is built, that class constructs
// it and the arguments given here are ignored.
O_OQmlGeometryCommand::O_OQmlGeometryCommand(O_OQmlEngine* engine, const QList<O_OQmlData*>& datas, short delta,
                                             Property property)
    : O_OQmlSingleSelectCommand(engine, datas)
    , delta(delta)
    , property(property)
{
}

// With a delta of 5, redo moves each frame by 5 and undo by -5. Nodes without a frame are skipped
// but still selected afterwards.
void O_OQmlGeometryCommand::step(int sign)
{
    const double by = sign * delta;
    const QList<O_OQmlData*> nodes = datas;
    for (O_OQmlData* node : nodes) {
        O_OQmlDragBorder* frame = node->dragBorder;
        if (!frame)
            continue;
        // X, Y, W, H stand in the frame's step order.
        frame->stepBy(property, by);
    }
    selectDatas();
}

void O_OQmlGeometryCommand::redo()
{
    // QUndoStack::push() calls redo() at once. For a delta of 5 the push adds nothing, undo takes
    // 5 off and the next redo adds 5 again.
    if (!pushed) {
        pushed = true;
        return;
    }
    step(1);
}

void O_OQmlGeometryCommand::undo()
{
    step(-1);
}

// As the most derived class it must construct the virtual base itself; the other three axes do the
// same.
O_OQmlXCommand::O_OQmlXCommand(O_OQmlEngine* engine, const QList<O_OQmlData*>& datas, short delta)
    : O_OQmlSingleSelectCommand(engine, datas)
    , O_OQmlGeometryCommand(engine, datas, delta, X)
{
}

O_OQmlYCommand::O_OQmlYCommand(O_OQmlEngine* engine, const QList<O_OQmlData*>& datas, short delta)
    : O_OQmlSingleSelectCommand(engine, datas)
    , O_OQmlGeometryCommand(engine, datas, delta, Y)
{
}

O_OQmlWCommand::O_OQmlWCommand(O_OQmlEngine* engine, const QList<O_OQmlData*>& datas, short delta)
    : O_OQmlSingleSelectCommand(engine, datas)
    , O_OQmlGeometryCommand(engine, datas, delta, W)
{
}

O_OQmlHCommand::O_OQmlHCommand(O_OQmlEngine* engine, const QList<O_OQmlData*>& datas, short delta)
    : O_OQmlSingleSelectCommand(engine, datas)
    , O_OQmlGeometryCommand(engine, datas, delta, H)
{
}

O_OQmlSelectCommand::O_OQmlSelectCommand(O_OQmlEngine* engine, const QList<O_OQmlData*>& before,
                                         const QList<O_OQmlData*>& after)
    : selectEngine(engine)
    , selectedBefore(before)
    , selectedAfter(after)
{
    // The lists are held separately and unheld separately, so a node in both is counted in and out
    // twice.
    engine->hold(before);
    engine->hold(after);
}

O_OQmlSelectCommand::~O_OQmlSelectCommand()
{
    selectEngine->unhold(selectedBefore);
    selectEngine->unhold(selectedAfter);
}

void O_OQmlSelectCommand::redo()
{
    reselect(selectEngine, selectedAfter);
}

void O_OQmlSelectCommand::undo()
{
    reselect(selectEngine, selectedBefore);
}

O_OQmlMoveCommand::O_OQmlMoveCommand(O_OQmlEngine* engine, const QList<O_OQmlData*>& datas, O_OQmlData* oldParent,
                                     O_OQmlData* newParent, bool flag)
    : moveEngine(engine)
    , datas(datas)
    , oldParent(oldParent)
    , newParent(newParent)
    , flag(flag)
{
    engine->hold(heldNodes());
}

O_OQmlMoveCommand::~O_OQmlMoveCommand()
{
    moveEngine->unhold(heldNodes());
}

// The parents are held too, since undo or redo may hand the nodes back to either of them.
QList<O_OQmlData*> O_OQmlMoveCommand::heldNodes() const
{
    return datas + nodesOf({oldParent, newParent});
}

// One parent serves the whole list, so the nodes must share their old parent for undo to restore
// them. A null parent takes the items out of the scene and hides their frames. The engine
// refreshes once, after the last node.
void O_OQmlMoveCommand::moveTo(QObject* parent)
{
    const QList<O_OQmlData*> nodes = datas;
    for (O_OQmlData* node : nodes)
        node->setTheParent(parent);
    moveEngine->refresh();
}

void O_OQmlMoveCommand::redo()
{
    moveTo(newParent);
}

void O_OQmlMoveCommand::undo()
{
    moveTo(oldParent);
}

O_OQmlMoveSelectCommand::O_OQmlMoveSelectCommand(O_OQmlEngine* engine, const QList<O_OQmlData*>& datas,
                                                 O_OQmlData* oldParent, O_OQmlData* newParent,
                                                 const QList<O_OQmlData*>& before,
                                                 const QList<O_OQmlData*>& after)
    : O_OQmlMoveCommand(engine, datas, oldParent, newParent)
    , O_OQmlSelectCommand(engine, before, after)
{
}

O_OQmlMoveSelectCommand::~O_OQmlMoveSelectCommand() = default;

void O_OQmlMoveSelectCommand::redo()
{
    // The move comes first because a node left without a parent has its frame deselected, which
    // would undo part of a selection made earlier.
    O_OQmlMoveCommand::redo();
    O_OQmlSelectCommand::redo();
}

void O_OQmlMoveSelectCommand::undo()
{
    O_OQmlMoveCommand::undo();
    O_OQmlSelectCommand::undo();
}

O_OQmlUiRootCommand::O_OQmlUiRootCommand(O_OQmlEngine* engine, const QList<O_OQmlData*>& before,
                                         const QList<O_OQmlData*>& after, O_OQmlData* oldRoot,
                                         O_OQmlData* newRoot)
    : O_OQmlSelectCommand(engine, before, after)
    , oldRoot(oldRoot)
    , newRoot(newRoot)
{
    engine->hold(nodesOf({oldRoot, newRoot}));
}

O_OQmlUiRootCommand::~O_OQmlUiRootCommand()
{
    // The base destructor runs after this one and unholds the two selections; only the roots are
    // released here.
    selectEngine->unhold(nodesOf({oldRoot, newRoot}));
}

// Detaches the node's item from its parent item, then sets the root before the refresh, so that
// the refresh works on the new one. A null node just leaves the engine without a UI root.
void O_OQmlUiRootCommand::enter(O_OQmlData* node, const QList<O_OQmlData*>& selection)
{
    if (node && node->item)
        node->item->setParentItem(nullptr);
    selectEngine->uiRoot = node;
    selectEngine->refresh();
    reselect(selectEngine, selection);
}

void O_OQmlUiRootCommand::redo()
{
    enter(newRoot, selectedAfter);
}

void O_OQmlUiRootCommand::undo()
{
    enter(oldRoot, selectedBefore);
}
