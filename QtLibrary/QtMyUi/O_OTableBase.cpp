/*
 * Runs a table view from a controller object. set_root configures the view and routes its size
 * changes to forceLayout, which lays out at once or leaves the work to one delayed pass. set_model
 * hands the model to the view and connects its data and selection signals, which then reach the
 * loaded cells through their O_OTableBaseItem. The root has to be set before the model, because
 * connectModel gives the model only to a root that is already there.
 */
#include "O_OTableBase.h"

#include "O_OTableBaseItem.h"
#include "O_OTableBaseModel.h"
#include "O_OTableView.h"

#include <QItemSelectionModel>
#include <QTimer>
#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>

namespace {

constexpr int trailingDelayMs = 20;
constexpr qint64 trailingGapMs = 15;
// Scroll step in pixels, equal to the implicit height O_OTableBaseItem gives its cells.
constexpr qreal rowStep = 30;

// Null for a cell the view has not loaded, as well as for a delegate without a controller, so
// callers must check.
O_OTableBaseItem* cellController(O_OTableView* view, int row, int column)
{
    QQuickItem* item = view->itemAtCell(row, column);
    return item ? item->findChild<O_OTableBaseItem*>() : nullptr;
}

} // namespace

O_OTableBase::O_OTableBase(QObject* parent)
    : QObject(parent)
{
}

void O_OTableBase::set_root(O_OTableView* value)
{
    if (root == value)
        return;
    root = value;
    rootInit();
    emit rootChanged();
}

void O_OTableBase::set_background(QQuickRectangle* value)
{
    if (background == value)
        return;
    background = value;
    if (background) {
        // Anchors may only refer to a parent or sibling, so a background without a parent item is
        // left unanchored.
        if (QQuickItem* parent = background->parentItem())
            QQuickItemPrivate::get(background)->anchors()->setFill(parent);
        background->setZ(-1);
    }
    emit backgroundChanged();
}

void O_OTableBase::set_model(O_OTableBaseModel* value)
{
    if (model == value)
        return;
    model = value;
    connectModel();
    emit modelChanged();
}

void O_OTableBase::rootInit()
{
    if (!root)
        return;
    root->setFlickableDirection(QQuickFlickable::VerticalFlick);
    root->setBoundsBehavior(QQuickFlickable::StopAtBounds);
    root->setColumnSpacing(1);
    root->setRowSpacing(1);
    // A Flickable does not clip by default; rows scrolled partly out would be drawn over the
    // neighbours.
    root->setClip(true);
    connect(root, &QQuickItem::widthChanged, this, &O_OTableBase::forceLayout);
    connect(root, &QQuickItem::heightChanged, this, &O_OTableBase::forceLayout);
    // Queued: the first pass runs once the document that made the view is done.
    connect(root, &QQuickItem::visibleChanged, this, &O_OTableBase::firstVisible,
            Qt::QueuedConnection);
}

// Works once: the first delivered visibility change removes the connection, whether or not the
// view is visible by then.
void O_OTableBase::firstVisible()
{
    if (!root)
        return;
    if (root->isVisible())
        root->forceLayout();
    disconnect(root, &QQuickItem::visibleChanged, this, nullptr);
}

// The gap must be exceeded: with ms = 10, exactly 10 ms after the last pass is not yet due.
bool O_OTableBase::layoutDueAfter(qint64 ms) const
{
    return !lastLayout.isValid() || lastLayout.elapsed() > ms;
}

void O_OTableBase::layoutNow()
{
    if (root)
        root->forceLayout();
    // Started after the pass, so gaps count from its end and a slow layout does not use up its own
    // gap.
    lastLayout.start();
}

// Throttles bursts. Take requests at 0 and 12 ms with no earlier pass and quick layouts: both run
// at once, as 12 exceeds 10, and share the timer armed at 0. At 20 ms the last pass is 8 ms old,
// not over 15, so the trailing pass is skipped.
void O_OTableBase::forceLayout()
{
    // Asked from within the view's own layout (a cell whose text took more
    // lines as it loaded), the view cannot lay out again: the trailing pass
    // does.
    if (layoutDueAfter(immediateGapMs) && root && !root->layingOut())
        layoutNow();
    if (layoutPending)
        return;
    layoutPending = true;
    // Bound to this controller: a pass whose controller is gone is dropped.
    QTimer::singleShot(trailingDelayMs, Qt::PreciseTimer, this, [this] {
        // Cleared before the pass, so that a request raised during the layout can arm a new timer.
        layoutPending = false;
        if (layoutDueAfter(trailingGapMs))
            layoutNow();
    });
}

void O_OTableBase::connectModel()
{
    // A null model is handed on too, so the view does not keep the former one.
    if (root)
        root->setModel(QVariant::fromValue<QObject*>(model));
    if (!model)
        return;
    connect(model, &QAbstractItemModel::dataChanged, this, &O_OTableBase::refreshCells);
    // Looked up only here, so the model needs its selection model before it is passed to
    // set_model.
    if (model->itemSelectionModel)
        connect(model->itemSelectionModel, &QItemSelectionModel::selectionChanged, this,
                &O_OTableBase::followSelection);
}

void O_OTableBase::refreshCells(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    if (!root)
        return;
    // Both corners are inclusive: rows 2 to 4 and columns 0 to 1 make six cells. Cells not loaded
    // are skipped.
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        for (int c = topLeft.column(); c <= bottomRight.column(); ++c) {
            if (O_OTableBaseItem* cell = cellController(root, r, c))
                cell->reused();
        }
    }
}

void O_OTableBase::followSelection(const QItemSelection& selected,
                                   const QItemSelection& deselected)
{
    if (!root)
        return;
    const auto mark = [this](const QItemSelection& range, bool on) {
        for (const QModelIndex& index : range.indexes()) {
            O_OTableBaseItem* cell = cellController(root, index.row(), index.column());
            // Skipping cells already in the wanted state keeps selectedChanged to real changes.
            if (!cell || cell->selected == on)
                continue;
            cell->selected = on;
            cell->refreshColor();
            emit cell->selectedChanged();
        }
    };
    mark(selected, true);
    mark(deselected, false);

    const QModelIndex current = model && model->itemSelectionModel
        ? model->itemSelectionModel->currentIndex()
        : QModelIndex();
    const int bottom = root->bottomRow();
    // Scrolls only for a current row next to the bottom one: with bottom row 9, row 10 moves the
    // content on by one step, while row 20 leaves it alone.
    if (!current.isValid() || qAbs(current.row() - bottom) > 1)
        return;
    if (current.row() > bottom)
        root->setContentY(root->contentY() + rowStep);
    else if (current.row() < root->topRow())
        root->setContentY(root->contentY() - rowStep);
}
