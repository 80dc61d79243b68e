/*
 * Joins a main table, its headers, a scroll bar and mouse areas into one widget, and turns mouse
 * input into row selection. The setters receive the parts one at a time and connect their signals
 * to the handlers. A press in the table anchors a range and a drag extends it, while the row
 * header toggles single rows; the corner button selects in bulk and the column header clears. They
 * share the main model's selection model and skip the last row when selecting. pressPending and
 * dragAnchorRow carry a table drag between events.
 */
#include "O_OTableWidget.h"

#include "O_OTableBase.h"
#include "O_OTableBaseModel.h"
#include "O_OTableView.h"

#include <QItemSelectionModel>
#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QtQuickTemplates2/private/qquickscrollbar_p.h>

namespace {

constexpr qreal mainFlickDeceleration = 3000;
constexpr int commandColumn = 1;

QItemSelectionModel::SelectionFlags flags(int command)
{
    return QItemSelectionModel::SelectionFlags(command);
}

void fillParent(QQuickItem* item)
{
    if (item && item->parentItem())
        QQuickItemPrivate::get(item)->anchors()->setFill(item->parentItem());
}

// The event's point is taken as view coordinates, so the mouse area must share the view's top left
// corner. A gap between rows counts for the nearer row, and a point right of the last column still
// gives its row; -1 means no row.
int rowAt(const O_OTableView* view, const QQuickMouseEvent* event)
{
    return view ? view->cellAtPos(QPointF(event->x(), event->y()), true).y() : -1;
}

} // namespace

O_OTableWidget::O_OTableWidget(QObject* parent)
    : QObject(parent)
{
}

O_OTableView* O_OTableWidget::mainView() const
{
    return tableBase ? tableBase->root : nullptr;
}

O_OTableBaseModel* O_OTableWidget::mainModel() const
{
    return tableBase ? tableBase->model : nullptr;
}

// Null until a table with a model is set. A non-null result also proves mainModel() non-null,
// which the callers rely on.
QItemSelectionModel* O_OTableWidget::selection() const
{
    O_OTableBaseModel* model = mainModel();
    return model ? model->itemSelectionModel : nullptr;
}

bool O_OTableWidget::isLastRow(int row) const
{
    O_OTableBaseModel* model = mainModel();
    return model && row == model->rowCount() - 1;
}

void O_OTableWidget::set_root(QQuickItem* value)
{
    if (root == value)
        return;
    root = value;
    emit rootChanged();
}

void O_OTableWidget::set_leftTopBackground(QQuickRectangle* value)
{
    if (leftTopBackground == value)
        return;
    leftTopBackground = value;
    emit leftTopBackgroundChanged();
}

void O_OTableWidget::set_leftTopButton(QQuickItemDelegate* value)
{
    if (leftTopButton == value)
        return;
    leftTopButton = value;
    if (leftTopButton) {
        fillParent(leftTopButton);
        connect(leftTopButton, &QQuickAbstractButton::clicked, this,
                &O_OTableWidget::selectAllRows);
    }
    emit leftTopButtonChanged();
}

void O_OTableWidget::set_tableBase(O_OTableBase* value)
{
    if (tableBase == value)
        return;
    tableBase = value;
    if (O_OTableView* view = mainView())
        view->setFlickDeceleration(mainFlickDeceleration);
    emit tableBaseChanged();
}

void O_OTableWidget::set_columnHeader(O_OTableBase* value)
{
    if (columnHeader == value)
        return;
    columnHeader = value;
    emit columnHeaderChanged();
}

void O_OTableWidget::set_rowHeader(O_OTableBase* value)
{
    if (rowHeader == value)
        return;
    rowHeader = value;
    if (tableBase)
        syncRowHeader();
    else
        connect(this, &O_OTableWidget::tableBaseChanged, this, &O_OTableWidget::syncRowHeader,
                Qt::UniqueConnection);
    emit rowHeaderChanged();
}

void O_OTableWidget::syncRowHeader()
{
    // A return here keeps the connection, if there is one, so the next table change tries again.
    if (!rowHeader || !rowHeader->root || !mainView())
        return;
    disconnect(this, &O_OTableWidget::tableBaseChanged, this, &O_OTableWidget::syncRowHeader);
    // The direction comes first: a view follows both ways by default, and the header would
    // otherwise be tied horizontally too for a moment.
    rowHeader->root->setSyncDirection(Qt::Vertical);
    rowHeader->root->setSyncView(mainView());
}

void O_OTableWidget::set_tableViewMouseArea(QQuickMouseArea* value)
{
    if (tableViewMouseArea == value)
        return;
    tableViewMouseArea = value;
    if (tableViewMouseArea) {
        if (QQuickItem* parent = tableViewMouseArea->parentItem()) {
            tableViewMouseArea->setHeight(parent->height());
            if (tableViewScrollBar)
                sizeTableViewMouseArea();
            connect(parent, &QQuickItem::widthChanged, this,
                    &O_OTableWidget::sizeTableViewMouseArea);
            connect(parent, &QQuickItem::heightChanged, this,
                    &O_OTableWidget::sizeTableViewMouseArea);
        }
        connect(tableViewMouseArea, qOverload<QQuickMouseEvent*>(&QQuickMouseArea::pressed), this,
                &O_OTableWidget::tablePressed);
        connect(tableViewMouseArea, &QQuickMouseArea::positionChanged, this,
                &O_OTableWidget::tablePositionChanged);
        connect(tableViewMouseArea, &QQuickMouseArea::released, this,
                &O_OTableWidget::tableReleased);
    }
    emit tableViewMouseAreaChanged();
}

void O_OTableWidget::sizeTableViewMouseArea()
{
    if (!tableViewMouseArea)
        return;
    QQuickItem* parent = tableViewMouseArea->parentItem();
    if (!parent)
        return;
    const bool barShown = tableViewScrollBar && tableViewScrollBar->isVisible();
    // A visible bar's width is left out of the area: a parent 400 wide with a bar of 12 gives 388,
    // and the full 400 while the bar is hidden.
    tableViewMouseArea->setWidth(parent->width() - (barShown ? tableViewScrollBar->width() : 0));
    tableViewMouseArea->setHeight(parent->height());
}

void O_OTableWidget::set_rowHeaderMouseArea(QQuickMouseArea* value)
{
    if (rowHeaderMouseArea == value)
        return;
    rowHeaderMouseArea = value;
    if (rowHeaderMouseArea) {
        fillParent(rowHeaderMouseArea);
        connect(rowHeaderMouseArea, qOverload<QQuickMouseEvent*>(&QQuickMouseArea::pressed), this,
                &O_OTableWidget::rowHeaderPressed);
        connect(rowHeaderMouseArea, &QQuickMouseArea::positionChanged, this,
                &O_OTableWidget::rowHeaderPositionChanged);
    }
    emit rowHeaderMouseAreaChanged();
}

void O_OTableWidget::set_columnHeaderMouseArea(QQuickMouseArea* value)
{
    if (columnHeaderMouseArea == value)
        return;
    columnHeaderMouseArea = value;
    if (columnHeaderMouseArea) {
        fillParent(columnHeaderMouseArea);
        connect(columnHeaderMouseArea, &QQuickMouseArea::clicked, this,
                &O_OTableWidget::clearAllRows);
    }
    emit columnHeaderMouseAreaChanged();
}

void O_OTableWidget::set_tableViewScrollBar(QQuickScrollBar* value)
{
    if (tableViewScrollBar == value)
        return;
    tableViewScrollBar = value;
    emit tableViewScrollBarChanged();
}

void O_OTableWidget::selectAllRows()
{
    O_OTableBaseModel* model = mainModel();
    QItemSelectionModel* rows = selection();
    // The last row is never selected; with fewer than two rows there is no range.
    if (!rows || model->rowCount() < 2)
        return;
    // With five rows this covers rows 0 to 3.
    rows->select(QItemSelection(model->index(0, 0), model->index(model->rowCount() - 2, 0)),
                 flags(SelectRows));
}

void O_OTableWidget::clearAllRows()
{
    O_OTableBaseModel* model = mainModel();
    QItemSelectionModel* rows = selection();
    if (!rows)
        return;
    // Done before the row count check, so the current index is cleared even when there is no range
    // to deselect.
    rows->clearCurrentIndex();
    if (model->rowCount() < 2)
        return;
    rows->select(QItemSelection(model->index(0, 0), model->index(model->rowCount() - 2, 0)),
                 flags(DeselectRows));
}

// Starts a range at this row and makes it current. Callers must have checked selection() first, as
// it is used here without a test. Clearing pressPending makes later moves extend from this row
// instead of anchoring again.
void O_OTableWidget::anchorAt(int row)
{
    dragAnchorRow = row;
    pressPending = false;
    selection()->setCurrentIndex(mainModel()->index(row, commandColumn), flags(SelectRows));
}

void O_OTableWidget::edgeScroll(qreal y)
{
    O_OTableView* view = mainView();
    if (!view)
        return;
    // A positive flick velocity moves toward the top, so a pointer above the view scrolls up and
    // one below it scrolls down; inside the view no flick starts. With the deceleration of 3000
    // from set_tableBase the speed is autoScrollFactor * 1000.
    const qreal velocity = autoScrollFactor * view->flickDeceleration() / 3;
    if (y < 0)
        view->flick(0, velocity);
    else if (y > view->height())
        view->flick(0, -velocity);
}

void O_OTableWidget::tablePressed(QQuickMouseEvent* event)
{
    pressPending = true;
    if (root)
        root->forceActiveFocus();
    O_OTableView* view = mainView();
    if (view)
        view->cancelFlick();
    QItemSelectionModel* rows = selection();
    if (!rows)
        return;
    // Control keeps the rows already selected, so the press adds to them; without it the press
    // starts afresh.
    if (!(event->modifiers() & Qt::ControlModifier))
        rows->clearSelection();
    const int row = rowAt(view, event);
    if (row >= 0) {
        // pressPending stays true here, so a drag that leaves the last row anchors at the first
        // other row it meets.
        if (isLastRow(row))
            return;
        if (pressPending)
            anchorAt(row);
    }
    edgeScroll(event->y());
}

void O_OTableWidget::tablePositionChanged(QQuickMouseEvent* event)
{
    QItemSelectionModel* rows = selection();
    if (!rows)
        return;
    const int row = rowAt(mainView(), event);
    if (row >= 0) {
        if (isLastRow(row))
            return;
        if (pressPending) {
            anchorAt(row);
        } else {
            O_OTableBaseModel* model = mainModel();
            const int anchor = dragAnchorRow;
            // The walk goes from the anchor to the pointer's row inclusive, so rows that a fast
            // drag jumped over are selected too. Anchor 3 and row 6 visit 3, 4, 5, 6; row 1 visits
            // 3, 2, 1 and stops at 0.
            const int step = row > anchor ? 1 : -1;
            // The anchor becomes current again even if it is already selected, a case the loop
            // below would skip.
            if (row == anchor) {
                rows->setCurrentIndex(model->index(row, commandColumn), flags(SelectRows));
            } else {
                // The drag only adds rows: moving back toward the anchor keeps them.
                for (int i = anchor; i != row + step; i += step) {
                    if (!rows->isRowSelected(i, QModelIndex()))
                        rows->setCurrentIndex(model->index(i, commandColumn), flags(SelectRows));
                }
            }
        }
    }
    edgeScroll(event->y());
}

void O_OTableWidget::tableReleased(QQuickMouseEvent*)
{
    pressPending = false;
}

void O_OTableWidget::rowHeaderPressed(QQuickMouseEvent* event)
{
    const int row = rowAt(rowHeader ? rowHeader->root : nullptr, event);
    if (row < 0)
        return;
    rowHeaderDragRow = row;
    toggleRowHeaderRow(row);
}

void O_OTableWidget::rowHeaderPositionChanged(QQuickMouseEvent* event)
{
    const int row = rowAt(rowHeader ? rowHeader->root : nullptr, event);
    if (row < 0 || row == rowHeaderDragRow)
        return;
    // Remembered so that moves within a row do not toggle it again. A drag over rows 2, 3 and 2
    // again toggles row 2 twice and leaves it as it was.
    rowHeaderDragRow = row;
    toggleRowHeaderRow(row);
}

void O_OTableWidget::toggleRowHeaderRow(int row)
{
    QItemSelectionModel* rows = selection();
    if (!rows || isLastRow(row))
        return;
    // The cell in column 0 stands for the whole row when its state is read.
    const QModelIndex cell = mainModel()->index(row, 0);
    rows->select(cell, flags(rows->isSelected(cell) ? DeselectRows : SelectRows));
}
