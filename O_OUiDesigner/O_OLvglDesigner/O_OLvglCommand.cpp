/*
 * Plays geometry steps and show/hide changes back and forth on a fixed list of widgets.
 * Construction adds a hold on the widgets and destruction drops it, freeing those that nothing
 * else needs. Geometry commands act on the selection frames, while show and hide edit the page's
 * child lists, the selection and the items' visibility. Both paths end by telling the engine that
 * the selection data changed.
 */
#include "O_OLvglCommand.h"

#include "O_OLvglData.h"
#include "O_OLvglDragBorder.h"
#include "O_OLvglEngine.h"

#include <QQuickItem>

O_OLvglCommand::O_OLvglCommand(const QList<O_OLvglData*>& datas)
    : datas(datas)
{
    for (O_OLvglData* data : datas)
        data->increase();
}

O_OLvglCommand::~O_OLvglCommand()
{
    O_OLvglEngine* engine = O_OLvglEngine::current();
    for (O_OLvglData* data : qAsConst(datas)) {
        // Read before decrease() changes the count. With two commands holding a widget, the first
        // to go sees 2 and just lets go; the second sees 1 and may free it.
        const bool lastHold = data->holders == 1;
        data->decrease();
        // A widget only this command kept (hidden by a delete, or a paste
        // undone) is in no design: nothing else would ever free it.
        if (lastHold && !(engine && engine->inDesign(data)))
            O_OLvglData::releaseRecursive(data);
    }
}

O_OLvglGeometryCommand::O_OLvglGeometryCommand(const QList<O_OLvglData*>& datas, short delta, Property property)
    : O_OLvglCommand(datas)
    , delta(delta)
    , property(property)
{
}

void O_OLvglGeometryCommand::redo()
{
    if (!pushed) {
        pushed = true;
        return;
    }
    step(1);
}

void O_OLvglGeometryCommand::undo()
{
    step(-1);
}

// A delta of 5 moves the frames by -5 on undo and by 5 on redo. Widgets that have no frame are
// passed over, and the engine is told once, after the whole list has moved.
void O_OLvglGeometryCommand::step(int sign)
{
    const double by = sign * delta;
    for (O_OLvglData* data : QList<O_OLvglData*>(datas)) {
        O_OLvglDragBorder* frame = data->dragBorder;
        if (!frame)
            continue;
        // X, Y, W, H stand in the frame's step order.
        frame->stepBy(property, by);
    }
    if (O_OLvglEngine* engine = O_OLvglEngine::current())
        engine->emitDataSelectedChanged();
}

// O_OLvglCommand is a virtual base, so this most derived class must construct it itself; the
// geometry class's own call is skipped. The widgets are therefore held once, not twice. The Y, W
// and H commands work the same way.
O_OLvglXCommand::O_OLvglXCommand(const QList<O_OLvglData*>& datas, short delta)
    : O_OLvglCommand(datas)
    , O_OLvglGeometryCommand(datas, delta, X)
{
}

O_OLvglYCommand::O_OLvglYCommand(const QList<O_OLvglData*>& datas, short delta)
    : O_OLvglCommand(datas)
    , O_OLvglGeometryCommand(datas, delta, Y)
{
}

O_OLvglWCommand::O_OLvglWCommand(const QList<O_OLvglData*>& datas, short delta)
    : O_OLvglCommand(datas)
    , O_OLvglGeometryCommand(datas, delta, W)
{
}

O_OLvglHCommand::O_OLvglHCommand(const QList<O_OLvglData*>& datas, short delta)
    : O_OLvglCommand(datas)
    , O_OLvglGeometryCommand(datas, delta, H)
{
}

O_OShowHideCommand::O_OShowHideCommand(const QList<O_OLvglData*>& datas)
    : O_OLvglCommand(datas)
{
}

void O_OShowHideCommand::hide()
{
    O_OLvglEngine* engine = O_OLvglEngine::current();
    O_OLvglData* page = engine ? engine->currentPage : nullptr;
    places.clear();
    for (O_OLvglData* data : QList<O_OLvglData*>(datas)) {
        if (engine)
            engine->selection.removeAll(data);
        if (data->dragBorder)
            data->dragBorder->setSelected(false);
        if (data->item)
            data->item->setVisible(false);
        // The place is taken just before the removal, so it refers to the list as already
        // shortened. Hiding A and B out of A, B, C records 0 for A and then 0 for B. Without a
        // page, or for a widget not in its list, it is -1.
        places.append(page ? page->children.value(data->type).indexOf(data) : -1);
        if (page)
            page->removeChild(data);
    }
    if (engine)
        engine->emitDataSelectedChanged();
}

void O_OShowHideCommand::show()
{
    O_OLvglEngine* engine = O_OLvglEngine::current();
    if (!engine)
        return;
    // The old selection goes first, because the shown widgets are added below without a check for
    // duplicates.
    engine->clearSelect();
    O_OLvglData* page = engine->currentPage;
    for (O_OLvglData* data : QList<O_OLvglData*>(datas)) {
        if (data->item)
            data->item->setVisible(true);
        if (data->dragBorder)
            data->dragBorder->setSelected(true);
    }
    if (places.size() != datas.size()) {
        // Never hidden (a paste): the widgets append in list order.
        for (O_OLvglData* data : qAsConst(datas)) {
            QList<O_OLvglData*>& list = page->children[data->type];
            if (!list.contains(data))
                list.append(data);
        }
    } else {
        // Back in the reverse order of their removal, each at the place it
        // had: the design text and the script keep their order.
        for (int i = datas.size() - 1; i >= 0; --i) {
            O_OLvglData* data = datas.at(i);
            QList<O_OLvglData*>& list = page->children[data->type];
            if (list.contains(data))
                continue;
            // With A and B both recorded at 0 and only C left, B goes in at 0 and then A at 0,
            // giving A, B, C again. A place of -1, or one past the end of a list that has since
            // shrunk, appends instead.
            const int place = places.at(i);
            if (place >= 0 && place <= list.size())
                list.insert(place, data);
            else
                list.append(data);
        }
    }
    engine->selection += datas;
    engine->emitDataSelectedChanged();
}

O_OShowCommand::O_OShowCommand(const QList<O_OLvglData*>& datas)
    : O_OShowHideCommand(datas)
{
}

// There is no first-redo exception as in the geometry commands: pushing the command already shows
// the widgets, and pushing a hide command already hides them.
void O_OShowCommand::redo()
{
    show();
}

void O_OShowCommand::undo()
{
    hide();
}

O_OHideCommand::O_OHideCommand(const QList<O_OLvglData*>& datas)
    : O_OShowHideCommand(datas)
{
}

void O_OHideCommand::redo()
{
    hide();
}

void O_OHideCommand::undo()
{
    show();
}
