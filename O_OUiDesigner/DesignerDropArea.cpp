/*
 * Keeps the edited page as one QML text, uiDatas, and shows it as live items with a selection
 * frame around each named child of the page's root. An edit either changes the text and rebuilds
 * the items from it, or moves the items and patches their geometry into the text. It then starts
 * the designer's save countdown and pushes an undo step holding the text and selection from
 * before. A frame is selected while its rectVisible is set, and currentDragBorder is the one whose
 * element fills the attribute cells. Rebuilding replaces the items, so selections are carried
 * across it as lists of ids.
 */
#include "DesignerDropArea.h"

#include "Designer.h"
#include "DesignerDropAreaPaste.h"
#include "O_ODragBorder1.h"
#include "O_OTableBaseModel.h"
#include "O_OUi.h"
#include "O_OUiQuickDrag.h"
#include "O_OUiRubberBand.h"
#include "QuickWindow.h"
#include "SoftwareElevation.h"
#include "Tr.h"
#include "Ui.h"

#include <O_OGlobal.h>

#include <QDropEvent>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTimer>
#include <QtMath>
#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>

namespace {

// The key of the palette's drag data.
const QString qtItemKey = QStringLiteral("QtItem");
// The band lies above the page and every frame.
constexpr double bandZ = 4294967295.0;
// Rows 0 to 4 hold x, y, z, width and height, and row 5 the script. setTableBaseModel,
// setAttributeFromItem and setAttributeToItem each rely on this order, so a change to it has to be
// made in all three.
constexpr int attributeRows = 6;
constexpr int scriptRow = 5;
// Dynamic properties in which a frame keeps the drag settings it was made with. framePressed
// changes the settings for a copy drag and takes them back from here at the next plain press.
const char* const dragTypeAtStart = "o_oDragTypeAtStart";
const char* const dragActionsAtStart = "o_oDragActionsAtStart";

// A page without elements still carries the boundary marker, so that isDesignerPage accepts it and
// elements can be dropped on it.
QString newPageText()
{
    return Ui::Import + Ui::UiBoundary + QStringLiteral("Item{id:root;}");
}

// What a dropped element starts with in its script: a text without words
// would leave nothing on the canvas to find it by once deselected.
QString startingScript(const QString& typeName)
{
    if (Ui::enumIntQtUi(typeName) == Ui::O_OTextCenterAuto)
        return QStringLiteral("text:'") + Tr::instance()->Text + QStringLiteral("';");
    return QString();
}

} // namespace

DesignerDropArea::DesignerDropArea(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<DesignerDropArea*>();
    // The engine belongs to the canvas and the component to the engine, so neither needs deleting
    // by hand.
    engine = new QQmlEngine(this);
    SoftwareElevation::prepare(engine);
    component = new QQmlComponent(engine, engine);
    uiDatas = newPageText();
    tableBaseModel = new O_OTableBaseModel(this);
    setTableBaseModel();
    // QUndoStack takes a limit only while it is empty, so this has to come before the first step.
    undoStack.setUndoLimit(historyLimit);
    connect(&undoStack, &QUndoStack::canUndoChanged, this, &DesignerDropArea::colourHistoryButtons);
    connect(&undoStack, &QUndoStack::canRedoChanged, this, &DesignerDropArea::colourHistoryButtons);
}

DesignerDropArea::~DesignerDropArea()
{
    // The designer's pending save reads this canvas: a page torn down with
    // its designer may take the canvas first.
    if (designer && designer->designerDropArea == this)
        designer->savePending();
    // The steps hold a guarded pointer back to the canvas; clear them first.
    undoStack.clear();
    delete runWindow;
}

void DesignerDropArea::set_root(QQuickItem* value)
{
    if (root == value)
        return;
    root = value;
    emit rootChanged();
}

void DesignerDropArea::set_quickDropArea(QObject* value)
{
    if (quickDropArea == value)
        return;
    quickDropArea = value;
    // A previous object keeps the filter, which now lets its events pass.
    if (value)
        value->installEventFilter(this);
    emit quickDropAreaChanged();
}

// Should be set before a page is opened: the page is built into this item and new frames take it
// as their parent. Neither is moved over when the item changes, and the mouse area stays in the
// first one.
void DesignerDropArea::set_uiItem(QQuickItem* value)
{
    if (uiItem == value)
        return;
    uiItem = value;
    initMouse();
    emit uiItemChanged();
}

// Reads the type name, for example Button, from the palette's drag data. It returns false even for
// a drop it has used, so the event still reaches the drop area itself.
bool DesignerDropArea::eventFilter(QObject* watched, QEvent* event)
{
    if (!quickDropArea || watched != quickDropArea || event->type() != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* mime = drop->mimeData();
    O_ODEBUG << "QEvent::Drop==source==" << drop->source() << (mime ? mime->html() : QString());
    if (!mime || !mime->formats().contains(qtItemKey))
        return false;
    const QString typeName = QString::fromUtf8(mime->data(qtItemKey));
    if (!typeName.isEmpty())
        dropType(typeName, drop->posF());
    return false;
}

// The marker is the one newPageText puts between the imports and the root item. openPage shows a
// page without it and only warns, while dropType refuses to work on it.
bool DesignerDropArea::isDesignerPage() const
{
    return uiDatas.contains(Ui::UiBoundary);
}

QString DesignerDropArea::notDesignerPageText()
{
    return tr("This page cannot be edited here: it has no designer markers (it was not made in the page designer). "
              "It is shown and runs, but nothing in it can be selected and nothing can be placed on it.",
              "此页面无法在此编辑: 它没有设计器标记(不是用页面设计器制作的)。它可以显示和运行, 但不能选择其中的元素, 也不能放置新元素。");
}

// Makes the element's block at the drop point, adds it and its import to the page text and
// rebuilds the page. If any of these steps fails, no undo step is pushed and the page text stays
// as it was.
void DesignerDropArea::dropType(const QString& typeName, const QPointF& position)
{
    // Ui::addToUiDatas finds no place in such a page: the drop would vanish.
    if (!isDesignerPage()) {
        emit message(notDesignerPageText());
        return;
    }
    QString id;
    QString block = Ui::createBody(typeName, uiDatas, position.x(), position.y(), 0, 100, 50, &id);
    const QString script = startingScript(typeName);
    if (!script.isEmpty()) {
        // An element's script stands between an opening and a closing marker that both carry its
        // id. In a block without a script the two touch, and that touching pair is searched for,
        // so that the starting script can be put between them.
        const QString emptyScript = QStringLiteral("/*(") + id + QStringLiteral("*//*") + id + QStringLiteral(")*/");
        block.replace(emptyScript, QStringLiteral("/*(") + id + QStringLiteral("*/") + script + QStringLiteral("/*")
                                       + id + QStringLiteral(")*/"));
    }
    const QString import = QString::fromUtf8(Ui::getImport(Ui::enumIntQtUi(typeName)));
    const QString text = Ui::addToUiDatas(import, block, uiDatas, Ui::root);
    if (block.isEmpty() || text.isEmpty())
        return;
    // Both are taken before showText, which replaces the text and clears the selection.
    const QList<QString> idsBefore = getSelectList();
    const QString textBefore = uiDatas;
    if (!showText(text, idsBefore, textBefore))
        return;
    // The rebuild left nothing selected, so the new element is found again by the id that
    // createBody gave it.
    selected(id);
    pushStep(idsBefore, textBefore, false);
}

// Replaces the page text and rebuilds the page. On success the save countdown starts and nothing
// is selected, so the caller chooses the selection. On failure the text and selection from before
// are put back and no save is started.
bool DesignerDropArea::showText(const QString& text, const QList<QString>& idsBefore, const QString& textBefore)
{
    uiDatas = text;
    if (refresh()) {
        uiChanged();
        return true;
    }
    // A page that does not build is never kept: the next save would write it.
    uiDatas = textBefore;
    // The failed build had already taken the old page off the canvas, so it has to be built again
    // from the restored text.
    refresh();
    selected(idsBefore);
    return false;
}

// Shows a text that comes from outside as a new page; blank text gives an empty designer page. It
// does not call uiChanged, since opening a page is no edit to be saved. If the text does not
// build, the page shown before returns with its selection and its undo steps.
bool DesignerDropArea::openPage(const QString& text)
{
    const QString textBefore = uiDatas;
    const QList<QString> idsBefore = getSelectList();
    uiDatas = text.trimmed().isEmpty() ? newPageText() : text;
    if (!refresh()) {
        uiDatas = textBefore;
        refresh();
        selected(idsBefore);
        return false;
    }
    // Steps of the page shown before must never be applied to this one.
    undoStack.clear();
    if (!isDesignerPage())
        emit message(notDesignerPageText());
    return true;
}

// Takes the old page down before it builds the new one, so after a failure the canvas is empty and
// the caller has to restore a text that builds. showEditedText works the other way round.
bool DesignerDropArea::refresh()
{
    O_ODEBUG << "总界面====" << uiDatas;
    // The frames must let go of their elements before dropRoot gives those up for deletion.
    clearSelected();
    dropRoot();
    QQuickItem* built = Ui::createItemFill(&component, uiItem, uiDatas);
    if (!built) {
        O_ODEBUG << "创建失败====" << uiDatas;
        return false;
    }
    takeRoot(built);
    return true;
}

// Builds first and swaps only on success, so a half-typed value does not blank the canvas. On
// failure the old items and the selection stay, while uiDatas still holds the text that did not
// build; what becomes of that text is up to the caller.
bool DesignerDropArea::showEditedText()
{
    QQuickItem* built = Ui::createItemFill(&component, uiItem, uiDatas);
    if (!built)
        return false;
    const QList<QString> ids = getSelectList();
    // The cell being typed in keeps its text: the selection comes back with
    // the values it shows.
    keepCells = true;
    // With keepCells set, setScriptCell returns at once, so clearing the selection does not empty
    // the script cell. The ids had to be read before this call, which takes the frames off their
    // elements.
    clearSelected();
    dropRoot();
    takeRoot(built);
    selected(ids);
    keepCells = false;
    return true;
}

// The old page disappears at once, but its deletion waits for the event loop, so that a handler of
// one of its items that is still running can finish.
void DesignerDropArea::dropRoot()
{
    if (!uiRoot)
        return;
    uiRoot->setVisible(false);
    uiRoot->setParentItem(nullptr);
    uiRoot->deleteLater();
    uiRoot = nullptr;
}

void DesignerDropArea::takeRoot(QQuickItem* built)
{
    uiRoot = built;
    // Without a canvas item the page has no parent item, so the canvas object becomes its owner.
    if (!uiItem)
        uiRoot->setParent(this);
    // Only direct children of the root get a frame, and only those with an objectName: that name
    // is the id by which an element's text is found in uiDatas.
    for (QQuickItem* child : uiRoot->childItems()) {
        if (child->objectName().isEmpty())
            continue;
        O_ODragBorder1* frame = takeFrame();
        frame->setAttached(child);
        dragBorders.append(frame);
    }
}

// Frames are reused from page to page. If a page with five elements is followed by one with three,
// three frames are taken from the spare list and two stay in it.
O_ODragBorder1* DesignerDropArea::takeFrame()
{
    if (!dragBordersSpare.isEmpty())
        return dragBordersSpare.takeFirst();
    return newFrame();
}

// A plain press goes from the frame's mouse area to framePressed, which emits allMousePressed.
// That leads to frameAllPressed, which selects the frame and starts following its geometry. The
// release leads to dragMovedSave, which writes the result into the page text.
O_ODragBorder1* DesignerDropArea::newFrame()
{
    auto* frame = new O_ODragBorder1;
    frame->setParentItem(uiItem);
    // The canvas keeps its frames for its whole life; the item tree does not
    // own them.
    frame->setParent(this);
    // Above siblings that have the default z of 0; the rubber band lies higher still.
    frame->setZ(1);
    if (QQuickDragAttached* drag = frame->dragAttached) {
        frame->setProperty(dragTypeAtStart, O_OUiQuickDrag::dragType(drag));
        frame->setProperty(dragActionsAtStart, O_OUiQuickDrag::supportedActions(drag));
        // A Control drag of a selected frame copies the selection when it
        // starts and pastes it where it ends.
        connect(reinterpret_cast<QObject*>(drag), SIGNAL(activeChanged()), this, SLOT(copyDragActiveChanged()));
    }
    connect(frame->mouseArea, QOverload<QQuickMouseEvent*>::of(&QQuickMouseArea::pressed), this,
            [this, frame](QQuickMouseEvent* mouse) { framePressed(frame, mouse); });
    connect(frame, &O_OUiDragBorder::allMousePressed, this, [this, frame] { frameAllPressed(frame); });
    connect(frame, &O_OUiDragBorder::allMouseReleased, this, &DesignerDropArea::dragMovedSave);
    return frame;
}

// Called when a drag starts and again when it ends: the start copies, the end pastes after a
// delay. The canvas is the timer's context object, so no paste comes if it is destroyed in
// between.
void DesignerDropArea::copyDragActiveChanged()
{
    // Only frames' Drag objects are connected here.
    auto* drag = reinterpret_cast<QQuickDragAttached*>(sender());
    if (!drag)
        return;
    if (O_OUiQuickDrag::isActive(drag))
        copy();
    else
        QTimer::singleShot(pasteDelay, this, &DesignerDropArea::paste);
}

// Control on an unselected frame adds it to the selection; on a selected one it prepares a copy
// drag. Both return without emitting allMousePressed, so the other frames stay selected and no
// move is followed. A plain press first restores the drag settings that a copy drag may have
// changed.
void DesignerDropArea::framePressed(O_ODragBorder1* frame, QQuickMouseEvent* mouse)
{
    QQuickDragAttached* drag = frame->dragAttached;
    if (mouse->modifiers() & Qt::ControlModifier) {
        if (!frame->rectVisible) {
            selected(frame);
        } else if (drag) {
            O_OUiQuickDrag::setDragType(drag, O_OUiQuickDrag::Automatic);
            O_OUiQuickDrag::setSupportedActions(drag, Qt::CopyAction);
            O_OUiQuickDrag::startAfterPress(drag, frame->mouseArea);
        }
        return;
    }
    if (drag) {
        O_OUiQuickDrag::setDragType(drag, frame->property(dragTypeAtStart).toInt());
        O_OUiQuickDrag::setSupportedActions(drag, frame->property(dragActionsAtStart).toInt());
    }
    emit frame->allMousePressed(mouse);
}

void DesignerDropArea::frameAllPressed(O_ODragBorder1* frame)
{
    // Pressing an unselected frame drops the earlier selection. Pressing a selected one keeps it,
    // so that the whole group can be moved.
    if (!frame->rectVisible)
        dragHide();
    selected(frame);
    // The call to selected has just stored the frame's geometry, from which dragMovedOther
    // measures. The connections are unique because every further press on the frame comes through
    // here again.
    connect(frame, &QQuickItem::xChanged, this, &DesignerDropArea::dragMovedOther, Qt::UniqueConnection);
    connect(frame, &QQuickItem::yChanged, this, &DesignerDropArea::dragMovedOther, Qt::UniqueConnection);
    connect(frame, &QQuickItem::widthChanged, this, &DesignerDropArea::dragMovedOther, Qt::UniqueConnection);
    connect(frame, &QQuickItem::heightChanged, this, &DesignerDropArea::dragMovedOther, Qt::UniqueConnection);
}

void DesignerDropArea::setCurrentDragBorder(O_ODragBorder1* frame)
{
    if (frame == currentDragBorder)
        return;
    currentDragBorder = frame;
    emit currentDragBorderChanged();
}

// Does more than deselect: it also takes every frame off its element and puts it in the spare
// list. It therefore belongs before the removal of a page; dragHide is the one that only
// deselects.
void DesignerDropArea::clearSelected()
{
    setCurrentDragBorder(nullptr);
    dragBordersSpare.append(dragBorders);
    dragBorders.clear();
    for (O_ODragBorder1* frame : qAsConst(dragBordersSpare)) {
        frame->set_rectVisible(false);
        frame->setAttached(nullptr);
    }
    setScriptCell(QString(), true);
}

// Empties the script cell but leaves the old numbers in the geometry cells. They do no harm, since
// setAttributeToItem does nothing without a current frame.
void DesignerDropArea::dragHide()
{
    setCurrentDragBorder(nullptr);
    for (O_ODragBorder1* frame : qAsConst(dragBorders))
        frame->set_rectVisible(false);
    setScriptCell(QString(), true);
}

// Adds the frame to the selection and makes it the current one; frames selected before stay so,
// and a caller who wants this one alone calls dragHide first.
void DesignerDropArea::selected(O_ODragBorder1* frame)
{
    if (!frame)
        return;
    frame->set_rectVisible(true);
    setCurrentDragBorder(frame);
    // The starting point for the next move: dragMovedOther works out its deltas from these values.
    // The current frame must already be set here, because setAttributeFromItem reads it.
    lastX = toShort(frame->x());
    lastY = toShort(frame->y());
    lastWidth = toShort(frame->width());
    lastHeight = toShort(frame->height());
    setAttributeFromItem();
    setScriptCell(getScript(frame->attached), true);
}

void DesignerDropArea::selected(QQuickItem* item)
{
    if (!item)
        return;
    for (O_ODragBorder1* frame : qAsConst(dragBorders)) {
        if (frame->attached == item)
            return selected(frame);
    }
}

void DesignerDropArea::selected(const QString& id)
{
    if (id.isEmpty())
        return;
    for (O_ODragBorder1* frame : qAsConst(dragBorders)) {
        if (frame->attached && frame->attached->objectName() == id)
            return selected(frame);
    }
}

// One id gives a full selection, with a current frame and filled attribute cells. Several ids only
// show their frames, because the cells can describe just one element. Ids that are no longer on
// the page are passed over.
void DesignerDropArea::selected(const QList<QString>& ids)
{
    if (ids.size() == 1)
        return selected(ids.first());
    for (const QString& id : ids) {
        for (O_ODragBorder1* frame : qAsConst(dragBorders)) {
            if (frame->attached && frame->attached->objectName() == id) {
                frame->set_rectVisible(true);
                break;
            }
        }
    }
}

void DesignerDropArea::selectedAll()
{
    for (O_ODragBorder1* frame : qAsConst(dragBorders))
        frame->set_rectVisible(true);
}

// The order is that of the elements in the page, not the order in which they were selected.
QList<O_ODragBorder1*> DesignerDropArea::selectedFrames() const
{
    QList<O_ODragBorder1*> frames;
    for (O_ODragBorder1* frame : dragBorders) {
        if (frame->rectVisible)
            frames.append(frame);
    }
    return frames;
}

QList<QString> DesignerDropArea::getSelectList() const
{
    QList<QString> ids;
    // A frame without an element gives an empty id, which keeps the list as long as that of the
    // selected frames.
    for (O_ODragBorder1* frame : selectedFrames())
        ids.append(frame->attached ? frame->attached->objectName() : QString());
    return ids;
}

// Runs once for the canvas. A press beside the frames deselects everything, and dragging from
// there stretches a band that selects on release.
void DesignerDropArea::initMouse()
{
    if (!uiItem || mouseArea)
        return;
    mouseArea = new QQuickMouseArea(uiItem);
    mouseArea->setParent(uiItem);
    O_OUi::anchorsFill(mouseArea, uiItem);
    mouseArea->setHoverEnabled(true);
    mouseArea->setPropagateComposedEvents(true);
    selectRect = O_OUiRubberBand::create(uiItem, bandZ);
    connect(mouseArea, QOverload<QQuickMouseEvent*>::of(&QQuickMouseArea::pressed), this,
            [this](QQuickMouseEvent* mouse) {
                dragHide();
                oldX = qFloor(mouse->x());
                oldY = qFloor(mouse->y());
                pressed = true;
            });
    connect(mouseArea, &QQuickMouseArea::positionChanged, this, [this](QQuickMouseEvent* mouse) {
        // Hover is enabled, so the position changes without a button held too; the flag keeps the
        // band from following such moves.
        if (pressed)
            O_OUiRubberBand::stretch(selectRect, oldX, oldY, mouse->x(), mouse->y());
    });
    connect(mouseArea, &QQuickMouseArea::released, this, [this] {
        pressed = false;
        // The selection reads the band's geometry, so it has to come before the band is hidden. A
        // band that is not visible selects nothing.
        if (selectRect->isVisible())
            selectRectUi();
        selectRect->setVisible(false);
    });
}

// Sets each frame both ways: an element the band overlaps is selected and any other is deselected.
// The press that began the band cleared the current frame, so the attribute cells do not follow
// this selection.
void DesignerDropArea::selectRectUi()
{
    if (!uiRoot || !selectRect || selectRect->width() == 0 || selectRect->height() == 0)
        return;
    for (O_ODragBorder1* frame : qAsConst(dragBorders)) {
        if (frame->attached)
            frame->set_rectVisible(Ui::isRectOverlap(frame->attached, selectRect));
    }
}

// Moves and resizes the other selected frames by the same step as the one being dragged.
void DesignerDropArea::dragMovedOther()
{
    moved = true;
    auto* frame = qobject_cast<O_ODragBorder1*>(sender());
    if (!frame)
        return;
    // The loop below changes the geometry of other frames, and one pressed earlier may still be
    // connected. Its signal is not a drag by the user, so the connection is cut instead of moving
    // the group again; the next press on that frame restores it.
    if (frame != currentDragBorder) {
        disconnect(frame, nullptr, this, SLOT(dragMovedOther()));
        return;
    }
    const qint16 x = toShort(frame->x());
    const qint16 y = toShort(frame->y());
    const qint16 w = toShort(frame->width());
    const qint16 h = toShort(frame->height());
    // Each step counts from the step before. A frame going from x 10 to 14 and then to 15 gives 4
    // and then 1, so the others move by 5 in all. If the last values were not brought forward, the
    // second step would add 5 again.
    deltaX = qint16(x - lastX);
    deltaY = qint16(y - lastY);
    deltaWidth = qint16(w - lastWidth);
    deltaHeight = qint16(h - lastHeight);
    lastX = x;
    lastY = y;
    lastWidth = w;
    lastHeight = h;
    for (O_ODragBorder1* other : selectedFrames()) {
        if (other == frame)
            continue;
        other->setX(other->x() + deltaX);
        other->setY(other->y() + deltaY);
        other->setWidth(other->width() + deltaWidth);
        other->setHeight(other->height() + deltaHeight);
    }
}

// The items already stand where the user put them, so the text is patched to match and no rebuild
// is needed. A group move becomes one undo step.
void DesignerDropArea::dragMovedSave()
{
    if (!moved)
        return;
    const QList<QString> idsBefore = getSelectList();
    // Kept before the loop, because dragMovedSaveItem changes uiDatas in place.
    const QString textBefore = uiDatas;
    for (O_ODragBorder1* frame : selectedFrames())
        dragMovedSaveItem(frame->attached);
    uiChanged();
    setAttributeFromItem();
    pushStep(idsBefore, textBefore, false);
}

void DesignerDropArea::dragMovedSaveItem(QQuickItem* item)
{
    if (!item || item->objectName().isEmpty())
        return;
    replaceIdGeometry(item->objectName(), setGeometry(item), uiDatas);
}

// Does the same for one element, as an undo step of its own. It reads the geometry the item has
// now, so new values must be set on the item first.
void DesignerDropArea::dragMovedSaveItemRefresh(QQuickItem* item)
{
    if (!item)
        return;
    const QList<QString> idsBefore = getSelectList();
    const QString textBefore = uiDatas;
    dragMovedSaveItem(item);
    uiChanged();
    setAttributeFromItem();
    pushStep(idsBefore, textBefore, false);
}

// The stack calls redo as soon as a step is pushed. The drop and the drag saves pass false for
// redoOnPush, since their change is already in uiDatas.
void DesignerDropArea::pushStep(const QList<QString>& idsBefore, const QString& textBefore, bool redoOnPush,
                                quint64 cellEdit)
{
    auto* step = new DesignerDropAreaPaste(this, idsBefore, textBefore, redoOnPush);
    // Set before the push: the stack then owns the step and may merge it into the one before and
    // delete it, so it must not be touched afterwards.
    step->cellEdit = cellEdit;
    undoStack.push(step);
}

void DesignerDropArea::uiChanged()
{
    // A canvas without a designer has nobody to save its page, so its changes stay in memory.
    if (designer)
        designer->uiChanged();
}

void DesignerDropArea::setTableBaseModel()
{
    tableBaseModel->setRowCount(attributeRows);
    tableBaseModel->setColumnCount(2);
    const QStringList labels = {QStringLiteral("x:"),     QStringLiteral("y:"),      QStringLiteral("z:"),
                                QStringLiteral("width:"), QStringLiteral("height:"), QStringLiteral("script:")};
    for (int row = 0; row < attributeRows; ++row)
        tableBaseModel->setData(row, 0, labels.at(row));
}

// Fills the cells from the current element, geometry as whole numbers, and announces all rows
// together once every value is in place.
void DesignerDropArea::setAttributeFromItem()
{
    if (!currentDragBorder || !currentDragBorder->attached)
        return;
    QQuickItem* item = currentDragBorder->attached;
    const double values[] = {item->x(), item->y(), item->z(), item->width(), item->height()};
    for (int row = 0; row < 5; ++row)
        tableBaseModel->setData(row, 1, QString::number(toShort(values[row])));
    // The announcement below shows the script cell too: it must hold this
    // element's script, or the cell would write the one shown before into it.
    tableBaseModel->setData(scriptRow, 1, getScript(item));
    tableBaseModel->setDataChanged(0, 0, attributeRows - 1, 1, {Qt::DisplayRole});
}

// Moves the item only; the page text does not change here. A cell that is not a whole number in
// the 16-bit range counts as 0: 120 is taken as it is, while 12.5, 40000 and an empty cell all
// give 0.
void DesignerDropArea::setAttributeToItem()
{
    if (!currentDragBorder || !currentDragBorder->attached)
        return;
    QQuickItem* item = currentDragBorder->attached;
    auto value = [this](int row) { return double(qint16(tableBaseModel->data(row, 1).toString().toShort())); };
    item->setX(value(0));
    item->setY(value(1));
    item->setZ(value(2));
    item->setWidth(value(3));
    item->setHeight(value(4));
}

// With announce false the model takes the script without telling its views, which is how setScript
// stores it.
void DesignerDropArea::setScriptCell(const QString& script, bool announce)
{
    if (keepCells)
        return;
    tableBaseModel->setData(scriptRow, 1, script);
    if (announce)
        tableBaseModel->setDataChanged(scriptRow, 1, scriptRow, 1, {Qt::DisplayRole});
}

// Writes the script into the page text and starts the save countdown, but neither rebuilds the
// page nor pushes an undo step. False means that there was no item or its text could not be
// replaced; the cell then stays as it was.
bool DesignerDropArea::setScript(QQuickItem* item, const QString& script)
{
    if (!item || !setScript(item->objectName(), script, uiDatas))
        return false;
    uiChanged();
    setScriptCell(script, false);
    return true;
}

QString DesignerDropArea::getScript(QQuickItem* item) const
{
    if (!item)
        return QString();
    return getScript(item->objectName(), uiDatas);
}

// Runs the page from the current text, so edits not yet saved are included. The window has an
// engine of its own and is kept between runs; only the page in it is replaced.
void DesignerDropArea::runScript()
{
    if (runItem) {
        runItem->deleteLater();
        runItem = nullptr;
    }
    if (!runWindow) {
        runWindow = new QuickWindow;
        // Set before the page is built, so that TR can be resolved when its bindings are first
        // evaluated.
        runWindow->engine->rootContext()->setContextProperty(QStringLiteral("TR"), Tr::instance());
    }
    if (uiItem) {
        runWindow->setWidth(int(uiItem->width()));
        runWindow->setHeight(int(uiItem->height()));
    }
    runItem = Ui::createItemFill(&runWindow->component, runWindow->contentItem(), uiDatas);
    runWindow->show();
}

void DesignerDropArea::undo()
{
    if (undoStack.canUndo())
        undoStack.undo();
}

void DesignerDropArea::redo()
{
    if (undoStack.canRedo())
        undoStack.redo();
}

// Called when undo or redo becomes possible or impossible. Gray marks a button with no step to
// take, and an image that is not set is skipped.
void DesignerDropArea::colourHistoryButtons()
{
    const QColor gray(0x80, 0x80, 0x80);
    if (undoImage)
        undoImage->setProperty("color", undoStack.canUndo() ? QColor(Qt::transparent) : gray);
    if (redoImage)
        redoImage->setProperty("color", undoStack.canRedo() ? QColor(Qt::transparent) : gray);
}
