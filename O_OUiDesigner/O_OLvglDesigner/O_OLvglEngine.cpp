/*
 * Runs the editing of an LVGL design: selection, clipboard, dragging, deletion, loading and undo.
 * Pasted text becomes nodes, which get items on the current page, are shifted to the drop point
 * and recorded as one command. Pressing a frame stores its geometry and connects the following
 * slots, each change then steps the other selected frames, and the release turns the total change
 * into undo commands. The selection is shared by nearly all of these paths, and its changes are
 * announced through one signal. Nodes must leave the selection before they are released.
 */
#include "O_OLvglEngine.h"

#include "O_O.h"
#include "O_OLvgl.h"
#include "O_OLvglCommand.h"
#include "O_OLvglData.h"
#include "O_OLvglDataRoot.h"
#include "O_OLvglDragBorder.h"
#include "O_OLvglDropArea.h"
#include "O_OUiQuickDrag.h"
#include "Ui.h"

#include <QClipboard>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QUndoStack>

#include <climits>
#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickmousearea_p.h>

namespace {
// The engine the nodes and commands of the LVGL designer work with.
QPointer<O_OLvglEngine> uiEngine;
const QString lvglMime = QStringLiteral("Lvgl");
// The frame's step order.
enum Dimension { DimX = O_OUiDragBorder::StepX, DimY, DimW, DimH };
} // namespace

O_OLvglEngine::O_OLvglEngine(QObject* parent)
    : O_OUiEngine(parent)
{
    qRegisterMetaType<O_OLvglDragBorder*>("O_OLvglDragBorder*");
    undoStack = new QUndoStack;
    root = new O_OLvglDataRoot;
    // value(0) gives null for a design without pages, so users of currentPage have to test it.
    currentPage = root->pages.value(0);
    uiEngine = this;
}

O_OLvglEngine::~O_OLvglEngine()
{
    // The commands ask this engine what is still in the design as they go.
    delete undoStack;
    undoStack = nullptr;
    delete root;
}

O_OLvglEngine* O_OLvglEngine::current()
{
    return uiEngine;
}

QQuickItem* O_OLvglEngine::canvas() const
{
    return canvasArea;
}

O_OLvglDropArea* O_OLvglEngine::dropArea() const
{
    return canvasArea;
}

void O_OLvglEngine::setCanvas(O_OLvglDropArea* area)
{
    canvasArea = area;
}

// Adds the visible widgets of the current page that overlap the rectangle to the selection; it
// does not clear what was selected before. Listeners are told even when nothing was hit.
void O_OLvglEngine::select(QQuickItem* rect)
{
    if (currentPage && rect) {
        for (O_OLvglData* child : currentPage->childDatas()) {
            if (!child->item || !child->item->isVisible() || !Ui::isRectOverlap(child->item, rect))
                continue;
            if (child->dragBorder)
                child->dragBorder->setSelected(true);
            selection.append(child);
        }
    }
    emitDataSelectedChanged();
}

void O_OLvglEngine::select(const QList<O_OLvglData*>& datas, bool mark)
{
    selection += datas;
    if (mark) {
        for (O_OLvglData* data : datas) {
            if (data->dragBorder)
                data->dragBorder->setSelected(true);
        }
    }
    emitDataSelectedChanged();
}

void O_OLvglEngine::deselect(const QList<O_OLvglData*>& datas, bool)
{
    for (O_OLvglData* data : datas) {
        // removeAll() returns how many entries went, so only a widget that was really selected has
        // its frame unmarked.
        if (selection.removeAll(data) && data->dragBorder)
            data->dragBorder->setSelected(false);
    }
    emitDataSelectedChanged();
}

void O_OLvglEngine::clearSelect()
{
    // Every frame on the page is unmarked, not just those in the selection, so a mark set without
    // a selection entry goes too.
    if (currentPage) {
        for (O_OLvglData* child : currentPage->childDatas()) {
            if (child->dragBorder)
                child->dragBorder->setSelected(false);
        }
    }
    // This also ends a drag in progress: follow() drops frames that are not the current one, and
    // frameReleased() returns without recording.
    currentBorder = nullptr;
    selection.clear();
    emitDataSelectedChanged();
}

void O_OLvglEngine::emitDataSelectedChanged()
{
    // The frame is sent only for exactly one selected widget; with none or several the listeners
    // get null.
    emit dataSelectedChanged(selection.size() == 1 ? selection.first()->dragBorder : nullptr);
}

bool O_OLvglEngine::copy()
{
    if (selection.isEmpty())
        return false;
    return copyText(QString::fromUtf8(O_OLvglData::toJsonPage(selection)));
}

void O_OLvglEngine::cut()
{
    // Without a copy on the clipboard the widgets would simply be lost.
    if (copy())
        deleted();
}

void O_OLvglEngine::paste()
{
    // The paste lands at the mouse position on the canvas, or at (0, 0) when there is no canvas or
    // mouse area.
    QQuickMouseArea* area = canvasArea ? canvasArea->mouseArea : nullptr;
    pasteWithClipboard(area ? lvglShort(area->mouseX()) : short(0), area ? lvglShort(area->mouseY()) : short(0));
}

void O_OLvglEngine::pasteWithClipboard(short x, short y)
{
    pasteWithJson(x, y, QGuiApplication::clipboard()->text().toUtf8());
}

void O_OLvglEngine::pasteWithClipboard(const QPoint& point)
{
    pasteWithClipboard(short(point.x()), short(point.y()));
}

// Accepts only a text whose top node is a page and pastes that page's widgets. Anything else
// leaves the list empty and ends in the refusal below.
void O_OLvglEngine::pasteWithJson(short x, short y, const QByteArray& json)
{
    O_OLvglData* node = O_OLvglData::fromJson(json);
    QList<O_OLvglData*> datas;
    if (node && node->type == O_OLvgl::Page) {
        // The widgets are taken out before the page's child lists are cleared, and only the page
        // itself is then released, so they live on.
        datas = node->childDatas();
        // The read page only grouped the widgets; they move onto the current page.
        node->children.clear();
        O_OLvglData::release(node);
    } else {
        O_OLvglData::releaseRecursive(node);
    }
    // A palette entry whose kind a design cannot keep (the Slider) drops a
    // page without widgets: the user hears why nothing appeared.
    if (datas.isEmpty()) {
        refuse(tr("Nothing placed: a design keeps only buttons and image buttons", "未放置:设计只保存按钮和图片按钮"));
        return;
    }
    paste(x, y, datas);
}

void O_OLvglEngine::pasteWithJson(const QPoint& point, const QByteArray& json)
{
    pasteWithJson(short(point.x()), short(point.y()), json);
}

void O_OLvglEngine::paste(short x, short y, const QList<O_OLvglData*>& datas)
{
    if (datas.isEmpty() || !currentPage)
        return;
    // The items have to exist first, because the shift below reads and sets their positions.
    for (O_OLvglData* data : datas)
        data->create(currentPage);
    root->checkId(currentPage, datas);
    bool cornerSeen = false;
    int minX = 0;
    int minY = 0;
    for (O_OLvglData* data : datas) {
        if (!data->item)
            continue;
        const qreal itemX = data->item->x();
        const qreal itemY = data->item->y();
        // The first item seeds the corner; starting from 0 alone, widgets at positive positions
        // would never raise it. The two minima may come from different widgets.
        if (!cornerSeen || minX > itemX)
            minX = int(std::trunc(itemX));
        if (!cornerSeen || minY > itemY)
            minY = int(std::trunc(itemY));
        cornerSeen = true;
    }
    for (O_OLvglData* data : datas) {
        if (!data->item)
            continue;
        // The group keeps its arrangement while its upper left corner moves to the paste point.
        // Widgets at (30, 50) and (80, 20) have the corner (30, 20); pasted at (100, 100) they
        // land at (100, 130) and (150, 100).
        data->item->setX(x + data->item->x() - minX);
        data->item->setY(y + data->item->y() - minY);
    }
    // push() runs the command's redo() at once, so the widgets must be created and placed by now.
    undoStack->push(new O_OShowCommand(datas));
    succeeded();
}

void O_OLvglEngine::paste(const QPoint& point, const QList<O_OLvglData*>& datas)
{
    paste(short(point.x()), short(point.y()), datas);
}

// Only gives the nodes their items on the current page: no id check, no shift and no undo step.
// load() uses it for widgets that already have their places.
void O_OLvglEngine::paste(const QList<O_OLvglData*>& datas)
{
    for (O_OLvglData* data : datas)
        data->create(currentPage);
}

void O_OLvglEngine::deleted()
{
    if (selection.isEmpty())
        return;
    // The command gets its own list, because the selection changes later while the command stays
    // on the stack. This overload records a step; the one taking a list removes widgets without
    // recording.
    undoStack->push(new O_OHideCommand(QList<O_OLvglData*>(selection)));
}

void O_OLvglEngine::deleted(const QList<O_OLvglData*>& datas)
{
    // Deselecting comes first, since a node released below must not stay in the selection.
    deselect(datas, true);
    for (O_OLvglData* data : datas) {
        if (currentPage)
            currentPage->removeChild(data);
        // A widget a command still holds stays out of sight until the last
        // command lets it go (O_OLvglCommand); only a free one is pooled.
        if (data->holders > 0) {
            if (data->item)
                data->item->setVisible(false);
        } else {
            O_OLvglData::releaseRecursive(data);
        }
    }
}

void O_OLvglEngine::undo()
{
    if (undoStack->canUndo())
        undoStack->undo();
}

void O_OLvglEngine::redo()
{
    if (undoStack->canRedo())
        undoStack->redo();
}

// Wires a frame's mouse signals to this engine. Lambda connections cannot be made unique, so a
// second call for the same frame would handle each press twice.
void O_OLvglEngine::broadcastDragBorder(O_OLvglData* data)
{
    O_OLvglDragBorder* frame = data ? data->dragBorder : nullptr;
    if (!frame)
        return;
    frame->engine = this;
    connect(frame, &O_OUiDragBorder::allMousePressed, this,
            [this, data, frame](QQuickMouseEvent* mouse) { framePressed(data, frame, mouse); });
    connect(frame, &O_OUiDragBorder::allMouseReleased, this, [this] { frameReleased(); });
    connect(frame, &O_OUiDragBorder::doubleClicked, this, [] {});
}

// Ctrl on a selected frame starts a copy drag of the whole selection, and Ctrl on an unselected
// one adds it. A plain press on an unselected frame selects it alone, while on a selected one it
// leaves the selection as it is, so a group can be dragged.
void O_OLvglEngine::framePressed(O_OLvglData* data, O_OLvglDragBorder* frame, QQuickMouseEvent* mouse)
{
    const bool control = mouse && (mouse->modifiers() & Qt::ControlModifier);
    if (control && frame->selected) {
        if (QQuickDragAttached* drag = frame->dragAttached) {
            O_OUiQuickDrag::setDragType(drag, O_OUiQuickDrag::Automatic);
            O_OUiQuickDrag::setSupportedActions(drag, Qt::CopyAction);
            O_OUiQuickDrag::setMimeData(drag, O_O::setMimeData(lvglMime, QString::fromUtf8(O_OLvglData::toJsonPage(selection))));
            O_OUiQuickDrag::startAfterPress(drag, frame->mouseArea);
        }
    } else if (control) {
        select({data}, true);
    } else if (!frame->selected) {
        clearSelect();
        select({data}, true);
    }
    // This has to follow the selection step, because clearSelect() resets the current frame to
    // null.
    currentBorder = frame;
    // The press values stay fixed until the release, which needs the total change; the current
    // values advance with every step.
    pressX = currentX = frame->x();
    pressY = currentY = frame->y();
    pressW = currentW = frame->width();
    pressH = currentH = frame->height();
    // The unique connection keeps repeated presses from stepping the others twice per change. It
    // needs member function slots, which is also what lets disconnectDrag() name them.
    connect(frame, &QQuickItem::xChanged, this, &O_OLvglEngine::setTheX, Qt::UniqueConnection);
    connect(frame, &QQuickItem::yChanged, this, &O_OLvglEngine::setTheY, Qt::UniqueConnection);
    connect(frame, &QQuickItem::widthChanged, this, &O_OLvglEngine::setTheW, Qt::UniqueConnection);
    connect(frame, &QQuickItem::heightChanged, this, &O_OLvglEngine::setTheH, Qt::UniqueConnection);
}

// Passes one change of the pressed frame on to the other selected frames. It relies on sender(),
// so it may be called only from a slot that a frame's signal has invoked.
void O_OLvglEngine::follow(qreal value, qreal& last, qreal& delta, int dimension)
{
    auto* frame = qobject_cast<O_OLvglDragBorder*>(sender());
    if (!frame)
        return;
    // A frame left connected from an earlier press removes its own connections the first time it
    // changes.
    if (frame != currentBorder) {
        disconnectDrag(frame);
        return;
    }
    delta = value - last;
    // The loop runs over a copy, so it stays valid if a handler changes the selection while frames
    // are being stepped.
    for (O_OLvglData* data : QList<O_OLvglData*>(selection)) {
        O_OLvglDragBorder* other = data->dragBorder;
        if (!other || other == frame)
            continue;
        other->stepBy(dimension, delta);
    }
    // The next change is measured from here. A frame going from 100 to 107 and then to 110 passes
    // on 7 and then 3, not 7 and then 10.
    last = value;
    emitDataSelectedChanged();
}

void O_OLvglEngine::setTheX()
{
    auto* frame = qobject_cast<QQuickItem*>(sender());
    // The 0 is never used as a position: without a frame as sender, follow() returns before
    // reading it.
    follow(frame ? frame->x() : 0, currentX, deltaX, DimX);
}

void O_OLvglEngine::setTheY()
{
    auto* frame = qobject_cast<QQuickItem*>(sender());
    follow(frame ? frame->y() : 0, currentY, deltaY, DimY);
}

void O_OLvglEngine::setTheW()
{
    auto* frame = qobject_cast<QQuickItem*>(sender());
    follow(frame ? frame->width() : 0, currentW, deltaW, DimW);
}

void O_OLvglEngine::setTheH()
{
    auto* frame = qobject_cast<QQuickItem*>(sender());
    follow(frame ? frame->height() : 0, currentH, deltaH, DimH);
}

void O_OLvglEngine::disconnectDrag(O_OLvglDragBorder* border)
{
    disconnect(border, &QQuickItem::xChanged, this, &O_OLvglEngine::setTheX);
    disconnect(border, &QQuickItem::yChanged, this, &O_OLvglEngine::setTheY);
    disconnect(border, &QQuickItem::widthChanged, this, &O_OLvglEngine::setTheW);
    disconnect(border, &QQuickItem::heightChanged, this, &O_OLvglEngine::setTheH);
}

// Compares the frame with its geometry at the press and records the difference for the whole
// selection. A frame pressed at x 40 and released at x 55 with the rest unchanged gives one X
// command of 15. A click without movement records nothing.
void O_OLvglEngine::frameReleased()
{
    if (!currentBorder)
        return;
    O_OLvglDragBorder* frame = currentBorder;
    const qreal now[4] = {frame->x(), frame->y(), frame->width(), frame->height()};
    const qreal before[4] = {pressX, pressY, pressW, pressH};
    bool changed = false;
    for (int i = 0; i < 4; ++i)
        changed = changed || now[i] != before[i];
    if (changed) {
        const QList<O_OLvglData*> datas = selection;
        // The macro joins up to four commands, so a diagonal move or a corner resize is undone in
        // one step.
        undoStack->beginMacro(QStringLiteral("allMouseReleased"));
        // The frames already stand at their new place here, yet push() calls redo() at once; that
        // first redo has to leave them there.
        if (now[DimX] != before[DimX])
            undoStack->push(new O_OLvglXCommand(datas, lvglShort(now[DimX] - before[DimX])));
        if (now[DimY] != before[DimY])
            undoStack->push(new O_OLvglYCommand(datas, lvglShort(now[DimY] - before[DimY])));
        if (now[DimW] != before[DimW])
            undoStack->push(new O_OLvglWCommand(datas, lvglShort(now[DimW] - before[DimW])));
        if (now[DimH] != before[DimH])
            undoStack->push(new O_OLvglHCommand(datas, lvglShort(now[DimH] - before[DimH])));
        undoStack->endMacro();
    }
    // The slots are cut after recording, so later changes of the frame, such as those from an
    // undo, are not followed as a drag.
    disconnectDrag(frame);
    currentBorder = nullptr;
}

void O_OLvglEngine::setTheZ()
{
    emitDataSelectedChanged();
}

void O_OLvglEngine::move() {}

void O_OLvglEngine::selectedAll() {}

void O_OLvglEngine::layout(int) {}

void O_OLvglEngine::breakLayout() {}

void O_OLvglEngine::showSimulator() {}

void O_OLvglEngine::updateLvglContext(const QString&, QObject*) {}

bool O_OLvglEngine::load(const QByteArray& text, QString* error)
{
    // The callback unmarks frames through the current page, so it has to run while the old page
    // and its widgets still exist.
    const bool loaded = root->fromJson(text, error, [this] {
        clearSelect();
        undoStack->clear();
    });
    if (!loaded)
        return false;
    // After a successful read the old pointer no longer belongs to the design, so it is set anew
    // before anything uses it.
    currentPage = root->pages.value(0);
    if (currentPage) {
        // The page needs its item before the widgets, which are created on the current page.
        currentPage->create(nullptr);
        // The read page already lists its widgets: each list is emptied and
        // refilled, in order, as the widgets get their items.
        for (int kind : {int(O_OLvgl::Button), int(O_OLvgl::ImageButton)}) {
            if (!currentPage->children.contains(kind))
                continue;
            const QList<O_OLvglData*> widgets = currentPage->children.take(kind);
            currentPage->children[kind].clear();
            paste(widgets);
        }
    }
    // The signal comes after the items are made, because the canvas skips a page that has no item.
    emit pageChanged();
    return true;
}

bool O_OLvglEngine::inDesign(const O_OLvglData* data) const
{
    for (const O_OLvglData* page : qAsConst(root->pages)) {
        if (page->hasChild(data))
            return true;
    }
    return false;
}

// Turns the typed value into a difference and records it for this frame's widget alone, whatever
// else is selected. With x at 40, typing 55 steps the frame by 15 and pushes an X command of 15.
bool O_OLvglEngine::setFrameValue(O_OLvglDragBorder* frame, int dimension, int value)
{
    if (!frame || !frame->uiData)
        return false;
    const qreal now[4] = {frame->x(), frame->y(), frame->width(), frame->height()};
    // This check must stay ahead of the array access below, as it also keeps the index within 0 to
    // 3.
    if (dimension < DimX || dimension > DimH || value < SHRT_MIN || value > SHRT_MAX)
        return false;
    if ((dimension == DimW || dimension == DimH) && value < 1)
        return false;
    const short delta = lvglShort(value - now[dimension - DimX]);
    // A value that changes nothing is accepted but leaves no undo step.
    if (delta == 0)
        return true;
    frame->stepBy(dimension, delta);
    const QList<O_OLvglData*> datas{frame->uiData};
    switch (dimension) {
    case DimX: undoStack->push(new O_OLvglXCommand(datas, delta)); break;
    case DimY: undoStack->push(new O_OLvglYCommand(datas, delta)); break;
    case DimW: undoStack->push(new O_OLvglWCommand(datas, delta)); break;
    default: undoStack->push(new O_OLvglHCommand(datas, delta)); break;
    }
    return true;
}

bool O_OLvglEngine::renameWidget(O_OLvglData* data, const QString& id, QString* why)
{
    if (!data)
        return false;
    // An unchanged id is accepted before the pattern is tested, so confirming the field without an
    // edit is never refused.
    if (id == data->id)
        return true;
    // The exported script names each widget "btn" + id.
    static const QRegularExpression scriptName(QStringLiteral("^[A-Za-z0-9_]+$"));
    QString refusal;
    // The pattern asks for at least one character, which also refuses an empty id. An id of 7
    // passes and gives the script name btn7.
    if (!scriptName.match(id).hasMatch()) {
        refusal = tr("An id is made of letters, digits and _ only", "id只能由字母、数字和_组成");
    } else {
        // All pages are searched, not just the current one, so an id stays unique across the
        // design.
        for (const O_OLvglData* page : qAsConst(root->pages)) {
            for (const O_OLvglData* other : page->childDatas()) {
                if (other != data && other->id == id)
                    refusal = tr("The id %1 is another widget's", "id %1 已被其他控件使用").arg(id);
            }
        }
    }
    // On a refusal the old id stays, and the reason is passed on only if the caller gave a place
    // for it.
    if (!refusal.isEmpty()) {
        if (why)
            *why = refusal;
        return false;
    }
    data->id = id;
    return true;
}
