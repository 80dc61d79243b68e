#include "O_OTableView.h"

#include "O_OGlobal.h"
#include "O_OTableViewPrivate.h"

#include <algorithm>

namespace {
// Searches one axis of the loaded cells; returns the section under `pos`,
// -1 past the last one, or -2 for a gap that does not count.
template <class Extent>
int sectionAt(const QMap<int, int>& loaded, double start, double spacing, double pos,
              bool includeSpacing, Extent extent)
{
    double edge = start;
    for (auto it = loaded.cbegin(); it != loaded.cend(); ++it) {
        const double size = extent(it.key());
        if (edge + size > pos)
            return it.key();
        edge += size + spacing;
        if (includeSpacing) {
            if (pos < edge - spacing / 2)
                return it.key();
        } else if (pos < edge) {
            return -2;
        }
    }
    return -1;
}
}

O_OTableView::O_OTableView(QQuickItem* parent)
    : QQuickTableView(*(new O_OTableViewPrivate), parent)
{
}

O_OTableViewPrivate* O_OTableView::tableViewPrivate() const
{
    return static_cast<O_OTableViewPrivate*>(QObjectPrivate::get(const_cast<O_OTableView*>(this)));
}

QPoint O_OTableView::cellAtPos(const QPointF& position, bool includeSpacing) const
{
    const QPoint none(-1, -1);
    if (!boundingRect().contains(position))
        return none;
    const O_OTableViewPrivate* d = tableViewPrivate();
    const int column = sectionAt(
        d->loadedColumns, d->loadedTableOuterRect.x() - contentX(), d->cellSpacing.width(),
        position.x(), includeSpacing, [d](int c) { return d->getEffectiveColumnWidth(c); });
    if (column == -2)
        return none;
    const int row = sectionAt(
        d->loadedRows, d->loadedTableOuterRect.y() - contentY(), d->cellSpacing.height(),
        position.y(), includeSpacing, [d](int r) { return d->getEffectiveRowHeight(r); });
    if (row == -2)
        return none;
    return QPoint(column, row);
}

QPoint O_OTableView::cellAtPos(double x, double y, bool includeSpacing) const
{
    return cellAtPos(QPointF(x, y), includeSpacing);
}

QQuickItem* O_OTableView::itemAtCell(const QPoint& cell) const
{
    return itemAtCell(cell.x(), cell.y());
}

QQuickItem* O_OTableView::itemAtCell(int row, int column) const
{
    const O_OTableViewPrivate* d = tableViewPrivate();
    FxTableItem* fxItem = d->loadedItems.value(d->modelIndexAtCell(QPoint(column, row)));
    return fxItem ? fxItem->item.data() : nullptr;
}

void O_OTableView::positionViewAtCell(int, int)
{
}

void O_OTableView::positionViewAtRow(int row)
{
    O_ODEBUG << "positionViewAtRow====" << row << contentHeight() << height() << contentY();
    if (row <= 1 || contentHeight() <= height()) {
        setContentY(0);
        return;
    }
    const double end = contentHeight() - height();
    if (row >= rows() - 2) {
        setContentY(end);
        return;
    }
    // Rows are loaded as the content moves, but not always at once (a rebuild
    // may be pending, delegates may incubate later): never walk past the
    // content's bounds waiting for them.
    while (bottomRow() - 1 <= row && contentY() < end)
        setContentY(std::min(contentY() + 2, end));
    while (topRow() >= 0 && topRow() + 1 >= row && contentY() > 0)
        setContentY(std::max(contentY() - 2, 0.0));
}

bool O_OTableView::layingOut() const
{
    return QQuickTableViewPrivate::get(tableViewPrivate()->rootSyncView())->polishing;
}

bool O_OTableView::layOutPendingChanges()
{
    O_OTableViewPrivate* d = tableViewPrivate();
    if (d->polishing)
        return false;
    // A model change is laid out at the next polish: lay it out now, so that
    // the rows' places are known (as forceLayout does, keeping the sizes).
    if (d->scheduledRebuildOptions || d->rebuildState != QQuickTableViewPrivate::RebuildState::Done)
        QQuickTableViewPrivate::get(d->rootSyncView())->updateTableRecursive();
    return true;
}

void O_OTableView::stayWithinRows()
{
    if (!layOutPendingChanges() || contentY() <= 0 || rows() <= 0 || height() <= 0)
        return;
    // The view keeps its place and its top row's position when rows go: the
    // rows then start where the old top row was and may end above the view,
    // which shows no row at all.
    O_OTableViewPrivate* d = tableViewPrivate();
    double pitch = 0;
    if (topRow() >= 0 && leftColumn() >= 0) {
        if (bottomRow() != rows() - 1)
            return;
        const QQuickItem* last = itemAtCell(bottomRow(), leftColumn());
        if (!last || last->y() + last->height() >= contentY() + height())
            return;
        // The view places rows by their average height: so does the end.
        const double average = d->averageEdgeSize.height();
        pitch = (average > 0 ? average : last->height()) + rowSpacing();
    }
    // Lay the rows out again where their number puts them, the last one at
    // the bottom (or the first at the top when they all fit).
    const double end = std::max(0.0, rows() * pitch - rowSpacing() - height());
    d->scheduleRebuildTable(QQuickTableViewPrivate::RebuildOption::ViewportOnly
                            | QQuickTableViewPrivate::RebuildOption::CalculateNewTopLeftRow
                            | QQuickTableViewPrivate::RebuildOption::CalculateNewContentHeight);
    setContentY(end);
    layOutPendingChanges();
}

void O_OTableView::ensureRowVisible(int row)
{
    if (!layOutPendingChanges())
        return;
    if (row < 0 || row >= rows() || height() <= 0)
        return;
    const auto end = [this] { return std::max(0.0, contentHeight() - height()); };
    const double from = contentY();
    // Rows load as the content moves, within a page at a time; a step never
    // passes the content's bounds, so the walk ends even when nothing loads.
    // The walk only loads the row: where the view stops is measured from
    // where it started.
    const double step = std::max(height() / 2, 1.0);
    while (topRow() > row && contentY() > 0)
        setContentY(std::max(contentY() - step, 0.0));
    while (bottomRow() >= 0 && bottomRow() < row && contentY() < end())
        setContentY(std::min(contentY() + step, end()));
    if (row < topRow() || row > bottomRow() || leftColumn() < 0)
        return;
    const QQuickItem* item = itemAtCell(row, leftColumn());
    if (!item)
        return;
    const double top = item->y();
    const double bottom = top + item->height();
    double y = from;
    if (top < y || item->height() > height())
        y = top;
    else if (bottom > y + height())
        y = bottom - height();
    y = std::max(y, 0.0);
    if (!qFuzzyCompare(y + 1, contentY() + 1))
        setContentY(y);
}

int O_OTableView::leftColumn() const
{
    const O_OTableViewPrivate* d = tableViewPrivate();
    return d->loadedItems.isEmpty() || d->loadedColumns.isEmpty() ? -1 : d->loadedColumns.firstKey();
}

int O_OTableView::rightColumn() const
{
    const O_OTableViewPrivate* d = tableViewPrivate();
    return d->loadedItems.isEmpty() || d->loadedColumns.isEmpty() ? -1 : d->loadedColumns.lastKey();
}

int O_OTableView::topRow() const
{
    const O_OTableViewPrivate* d = tableViewPrivate();
    return d->loadedItems.isEmpty() || d->loadedRows.isEmpty() ? -1 : d->loadedRows.firstKey();
}

int O_OTableView::bottomRow() const
{
    const O_OTableViewPrivate* d = tableViewPrivate();
    return d->loadedItems.isEmpty() || d->loadedRows.isEmpty() ? -1 : d->loadedRows.lastKey();
}
