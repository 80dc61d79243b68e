/*
 * Serves a table of QTableWidgetItem pointers as a Qt item model. The cells lie row after row in
 * one flat vector, and the lengths of the two header vectors are the row and column counts, so
 * inserting and removing must change cells and headers in step. The model owns the items it holds
 * until a take method hands one back. A slot may be null, and the methods that read or write cells
 * allow for that. Positions remembered per item are hints that are checked before use, since
 * moving rows makes them stale.
 */
#include "QTableModel.h"

#include <QTableWidgetItem>
#include <QtWidgets/private/qwidgetitemdata_p.h>

#include <algorithm>

namespace {

// Marks an item placed in a header slot, so itemChanged() looks for it among
// the headers instead of the cells.
constexpr Qt::ItemFlags HeaderItemFlag = Qt::ItemFlags(128);

// Reported by flags() for a null slot, so an empty cell behaves like one that holds a default
// item.
constexpr Qt::ItemFlags FreshItemFlags = Qt::ItemIsSelectable | Qt::ItemIsEditable
        | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemIsUserCheckable
        | Qt::ItemIsEnabled;

using SortEntry = QPair<QTableWidgetItem *, int>;

} // namespace

// The slots start out null, headers included. Items appear only through setItem(), the header
// setters or a later insert, and until then setData() on a cell returns false.
QTableModel::QTableModel(int rows, int columns, QObject *parent)
    : QAbstractTableModel(parent),
      m_cells(rows * columns, nullptr),
      m_verticalHeaders(rows, nullptr),
      m_horizontalHeaders(columns, nullptr)
{
}

QTableModel::~QTableModel()
{
    // Frees the cell and header items; the prototype sits in neither vector and needs its own
    // delete.
    clear();
    delete m_prototype;
}

int QTableModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent has to answer 0.
    return parent.isValid() ? 0 : m_verticalHeaders.count();
}

int QTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_horizontalHeaders.count();
}

QModelIndex QTableModel::index(int row, int column, const QModelIndex &parent) const
{
    return QAbstractTableModel::index(row, column, parent);
}

QModelIndex QTableModel::index(const QTableWidgetItem *item) const
{
    if (!item)
        return QModelIndex();
    // The hint counts only if the item still sits there. With 3 columns an item stored at position
    // 4 moves to 7 when a row is inserted above it; the check at 4 fails, the search finds 7, and
    // the result is row 2, column 1. Items made by the inserts have no hint and are found by the
    // search.
    int position = m_positionHints.value(item, -1);
    if (position < 0 || position >= m_cells.count() || m_cells.at(position) != item) {
        position = m_cells.indexOf(const_cast<QTableWidgetItem *>(item));
        if (position < 0)
            return QModelIndex();
    }
    const int columns = columnCount();
    return QAbstractTableModel::index(position / columns, position % columns);
}

// Grows and shrinks at the bottom of the table; shrinking deletes the items of the rows cut off. A
// negative count is ignored.
void QTableModel::setRowCount(int rows)
{
    const int count = rowCount();
    if (rows < 0 || rows == count)
        return;
    if (rows > count)
        insertRows(count, rows - count);
    else
        removeRows(rows, count - rows);
}

void QTableModel::setColumnCount(int columns)
{
    const int count = columnCount();
    if (columns < 0 || columns == count)
        return;
    if (columns > count)
        insertColumns(count, columns - count);
    else
        removeColumns(columns, count - columns);
}

QTableWidgetItem *QTableModel::freshItem() const
{
    return new QTableWidgetItem(QString(), QTableWidgetItem::Type);
}

bool QTableModel::insertRows(int row, int count, const QModelIndex &)
{
    const int rows = rowCount();
    if (count < 1 || row < 0 || row > rows)
        return false;
    // Views are told before the vectors change, and the last row named is inclusive: 2 rows
    // inserted at row 1 are announced as 1 to 2.
    beginInsertRows(QModelIndex(), row, row + count - 1);
    const int columns = columnCount();
    m_verticalHeaders.insert(row, count, nullptr);
    for (int r = row; r < row + count; ++r)
        m_verticalHeaders[r] = freshItem();
    // With no rows there are no cells to keep, so the vector is simply rebuilt at its new size.
    if (rows == 0) {
        m_cells.fill(nullptr, count * columns);
        for (auto &cell : m_cells)
            cell = freshItem();
    } else {
        // With 3 columns, 2 rows inserted at row 1 open positions 3 to 8, and the old row 1 then
        // starts at 9.
        const int first = row * columns;
        m_cells.insert(first, count * columns, nullptr);
        for (int i = first; i < first + count * columns; ++i)
            m_cells[i] = freshItem();
    }
    endInsertRows();
    return true;
}

bool QTableModel::insertColumns(int column, int count, const QModelIndex &)
{
    const int columns = columnCount();
    if (count < 1 || column < 0 || column > columns)
        return false;
    beginInsertColumns(QModelIndex(), column, column + count - 1);
    const int rows = rowCount();
    m_horizontalHeaders.insert(column, count, nullptr);
    for (int c = column; c < column + count; ++c)
        m_horizontalHeaders[c] = freshItem();
    if (columns == 0) {
        m_cells.fill(nullptr, rows * count);
        for (auto &cell : m_cells)
            cell = freshItem();
    } else {
        // Rows above the current one are already widened, so the new width is the stride. Adding
        // one column at column 1 of a 2 x 2 table inserts at position 1 and then at 4.
        const int newColumns = columns + count;
        for (int r = 0; r < rows; ++r) {
            const int first = column + r * newColumns;
            m_cells.insert(first, count, nullptr);
            for (int i = first; i < first + count; ++i)
                m_cells[i] = freshItem();
        }
    }
    endInsertColumns();
    return true;
}

bool QTableModel::removeRows(int row, int count, const QModelIndex &)
{
    if (count < 1 || row < 0 || row + count > rowCount())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    const int columns = columnCount();
    const int first = row * columns;
    // The hint goes before the item does, so the table of hints keeps no pointer to a deleted
    // item. Null slots need no test, as delete ignores null.
    for (int i = first; i < first + count * columns; ++i) {
        m_positionHints.remove(m_cells.at(i));
        delete m_cells.at(i);
    }
    m_cells.remove(first, count * columns);
    for (int r = row; r < row + count; ++r)
        delete m_verticalHeaders.at(r);
    m_verticalHeaders.remove(row, count);
    endRemoveRows();
    return true;
}

bool QTableModel::removeColumns(int column, int count, const QModelIndex &)
{
    const int columns = columnCount();
    if (count < 1 || column < 0 || column + count > columns)
        return false;
    beginRemoveColumns(QModelIndex(), column, column + count - 1);
    // Works from the last row upwards so that the old width stays the right stride. Removing
    // column 1 of a 3 x 3 table takes positions 7, 4 and 1; starting at 1 would shift the other
    // two.
    for (int r = rowCount() - 1; r >= 0; --r) {
        const int first = column + r * columns;
        for (int i = first; i < first + count; ++i) {
            m_positionHints.remove(m_cells.at(i));
            delete m_cells.at(i);
        }
        m_cells.remove(first, count);
    }
    for (int c = column; c < column + count; ++c)
        delete m_horizontalHeaders.at(c);
    m_horizontalHeaders.remove(column, count);
    endRemoveColumns();
    return true;
}

int QTableModel::cellPosition(int row, int column) const
{
    // Both coordinates are checked: a flat position alone lets (0, 5) of a
    // 3 x 3 table land on cell (1, 2).
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return -1;
    return row * columnCount() + column;
}

QTableWidgetItem *QTableModel::item(int row, int column) const
{
    // Coordinates outside the table give an invalid index and so a null item, the same answer as
    // for an empty slot.
    return item(index(row, column));
}

QTableWidgetItem *QTableModel::item(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    const int position = index.row() * columnCount() + index.column();
    if (position < 0 || position >= m_cells.count())
        return nullptr;
    return m_cells.at(position);
}

// The table takes ownership of the new item and deletes the one it replaces; passing null just
// empties the cell.
void QTableModel::setItem(int row, int column, QTableWidgetItem *item)
{
    const int position = cellPosition(row, column);
    // Setting the item a cell already holds must stop here, or the code below would delete it and
    // store the dead pointer.
    if (position < 0 || m_cells.at(position) == item)
        return;
    if (QTableWidgetItem *old = m_cells.at(position)) {
        m_positionHints.remove(old);
        delete old;
    }
    if (item)
        m_positionHints.insert(item, position);
    m_cells[position] = item;
    const QModelIndex cell = QAbstractTableModel::index(row, column);
    emit dataChanged(cell, cell);
}

// Leaves the slot null and passes ownership to the caller, who has to delete the item or place it
// again.
QTableWidgetItem *QTableModel::takeItem(int row, int column)
{
    const int position = cellPosition(row, column);
    if (position < 0)
        return nullptr;
    QTableWidgetItem *taken = m_cells.at(position);
    if (!taken)
        return nullptr;
    m_positionHints.remove(taken);
    m_cells[position] = nullptr;
    const QModelIndex cell = QAbstractTableModel::index(row, column);
    emit dataChanged(cell, cell);
    return taken;
}

// Empties the slot that holds the item, be it a cell or a header, but does not delete the item
// itself.
void QTableModel::removeItem(QTableWidgetItem *item)
{
    int position = m_cells.indexOf(item);
    if (position >= 0) {
        m_positionHints.remove(item);
        m_cells[position] = nullptr;
        const int columns = columnCount();
        const QModelIndex cell = QAbstractTableModel::index(position / columns, position % columns);
        emit dataChanged(cell, cell);
        return;
    }
    position = m_verticalHeaders.indexOf(item);
    if (position >= 0) {
        m_verticalHeaders[position] = nullptr;
        emit headerDataChanged(Qt::Vertical, position, position);
        return;
    }
    position = m_horizontalHeaders.indexOf(item);
    if (position >= 0) {
        m_horizontalHeaders[position] = nullptr;
        emit headerDataChanged(Qt::Horizontal, position, position);
    }
}

QVariant QTableModel::data(const QModelIndex &index, int role) const
{
    if (const QTableWidgetItem *cell = item(index))
        return cell->data(role);
    return QVariant();
}

bool QTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    QTableWidgetItem *cell = item(index);
    if (!cell)
        return false;
    // No dataChanged is emitted by this method, unlike setItemData().
    cell->setData(role, value);
    return true;
}

QMap<int, QVariant> QTableModel::itemData(const QModelIndex &index) const
{
    QMap<int, QVariant> roles;
    if (const QTableWidgetItem *cell = item(index)) {
        // Reads the item's own list, so roles from Qt::UserRole upwards are included, which the
        // base class version would not ask for. The list is private to QTableWidgetItem; access
        // rests on its friend declaration for a class named QTableModel, so renaming this class
        // would lose it.
        for (const QWidgetItemData &stored : cell->values)
            roles.insert(stored.role, stored.value);
    }
    return roles;
}

bool QTableModel::setItemData(const QModelIndex &index, const QMap<int, QVariant> &roles)
{
    QTableWidgetItem *cell = item(index);
    if (!cell)
        return false;
    QVector<int> changed;
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        // A table item keeps one value for both the edit and the display role. If a map holds
        // both, the edit value comes later in key order and wins.
        const int role = it.key() == Qt::EditRole ? Qt::DisplayRole : it.key();
        if (cell->data(role) == it.value())
            continue;
        cell->setData(role, it.value());
        changed.append(role);
        if (role == Qt::DisplayRole)
            changed.append(Qt::EditRole);
    }
    // One signal covers all changed roles, and none is sent when every value was already there.
    if (!changed.isEmpty())
        itemChanged(cell, changed);
    return true;
}

bool QTableModel::clearItemData(const QModelIndex &index)
{
    if (!index.isValid() || index.model() != this)
        return false;
    QTableWidgetItem *cell = item(index);
    if (!cell)
        return false;
    // This is also true for an item with no stored values, so clearing twice sends only one
    // signal.
    const bool allInvalid = std::all_of(cell->values.cbegin(), cell->values.cend(),
                                        [](const QWidgetItemData &d) { return !d.value.isValid(); });
    if (allInvalid)
        return true;
    // Only the values go; the item stays in its slot with its flags. The empty role list below
    // tells views that any role may have changed.
    cell->values.clear();
    emit dataChanged(index, index, QVector<int>());
    return true;
}

Qt::ItemFlags QTableModel::flags(const QModelIndex &index) const
{
    // An invalid index stands for the area outside the cells. A drop there still has no effect,
    // because dropMimeData() refuses everything.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    if (const QTableWidgetItem *cell = item(index))
        return cell->flags();
    return FreshItemFlags;
}

QVariant QTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const QVector<QTableWidgetItem *> &headers =
            orientation == Qt::Horizontal ? m_horizontalHeaders : m_verticalHeaders;
    if (section < 0 || section >= headers.count())
        return QVariant();
    // An item answers for itself even when its text is empty. Only a null slot falls back to the
    // number, so section 0 then shows 1.
    if (const QTableWidgetItem *header = headers.at(section))
        return header->data(role);
    if (role == Qt::DisplayRole)
        return section + 1;
    return QVariant();
}

bool QTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                                int role)
{
    const QVector<QTableWidgetItem *> &headers =
            orientation == Qt::Horizontal ? m_horizontalHeaders : m_verticalHeaders;
    // A null header slot is refused too: no item is created to hold the value.
    if (section < 0 || section >= headers.count() || !headers.at(section))
        return false;
    headers.at(section)->setData(role, value);
    return true;
}

QTableWidgetItem *QTableModel::horizontalHeaderItem(int section) const
{
    return m_horizontalHeaders.value(section, nullptr);
}

QTableWidgetItem *QTableModel::verticalHeaderItem(int section) const
{
    return m_verticalHeaders.value(section, nullptr);
}

void QTableModel::setHeaderItem(QVector<QTableWidgetItem *> &headers, Qt::Orientation orientation,
                                int section, QTableWidgetItem *item)
{
    if (section < 0 || section >= headers.count() || headers.at(section) == item)
        return;
    // The old header item is owned here and is deleted; a null replacement leaves the slot empty,
    // and headerData() then numbers it.
    delete headers.at(section);
    if (item)
        item->itemFlags |= HeaderItemFlag;
    headers[section] = item;
    emit headerDataChanged(orientation, section, section);
}

void QTableModel::setHorizontalHeaderItem(int section, QTableWidgetItem *item)
{
    setHeaderItem(m_horizontalHeaders, Qt::Horizontal, section, item);
}

void QTableModel::setVerticalHeaderItem(int section, QTableWidgetItem *item)
{
    setHeaderItem(m_verticalHeaders, Qt::Vertical, section, item);
}

QTableWidgetItem *QTableModel::takeHeaderItem(QVector<QTableWidgetItem *> &headers, int section)
{
    if (section < 0 || section >= headers.count())
        return nullptr;
    QTableWidgetItem *taken = headers.at(section);
    if (!taken)
        return nullptr;
    // Without its header mark the item can later be placed in a cell and itemChanged() will look
    // for it there. No header signal is sent on this path.
    taken->itemFlags &= ~HeaderItemFlag;
    headers[section] = nullptr;
    return taken;
}

QTableWidgetItem *QTableModel::takeHorizontalHeaderItem(int section)
{
    return takeHeaderItem(m_horizontalHeaders, section);
}

QTableWidgetItem *QTableModel::takeVerticalHeaderItem(int section)
{
    return takeHeaderItem(m_verticalHeaders, section);
}

void QTableModel::sort(int column, Qt::SortOrder order)
{
    QVector<SortEntry> sortable;
    QVector<int> unsortable;
    const int rows = rowCount();
    sortable.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        // Rows with a null cell in the sort column are kept apart and end up last in either order.
        // A column outside the table gives only such rows, so their order stays as it was.
        if (QTableWidgetItem *cell = item(row, column))
            sortable.append({cell, row});
        else
            unsortable.append(row);
    }
    std::stable_sort(sortable.begin(), sortable.end(),
                     order == Qt::AscendingOrder ? &itemLessThan : &itemGreaterThan);

    const int columns = columnCount();
    QVector<QTableWidgetItem *> sorted(m_cells.count(), nullptr);
    QModelIndexList from;
    QModelIndexList to;
    from.reserve(rows * columns);
    to.reserve(rows * columns);
    for (int i = 0; i < rows; ++i) {
        // With sortable rows 2 and 0 and unsortable row 1, the new rows 0, 1 and 2 come from 2, 0
        // and 1.
        const int source = i < sortable.count() ? sortable.at(i).second
                                                : unsortable.at(i - sortable.count());
        for (int c = 0; c < columns; ++c) {
            sorted[i * columns + c] = m_cells.at(source * columns + c);
            from.append(QAbstractTableModel::index(source, c));
            to.append(QAbstractTableModel::index(i, c));
        }
    }

    // Persistent indexes must be moved between the two layout signals, after the cells are in
    // place, or selections would stay on the old positions. The vertical headers are not moved by
    // this method.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    m_cells = sorted;
    m_positionHints.clear();
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Puts the rows from start to end back in their places in a column whose other rows are already
// sorted. Each is found a place by binary search and moved on working copies, which replace the
// real vectors at the end.
void QTableModel::ensureSorted(int column, Qt::SortOrder order, int start, int end)
{
    const int columns = columnCount();
    if (column < 0 || column >= columns)
        return;
    start = qMax(start, 0);
    end = qMin(end, rowCount() - 1);
    QVector<SortEntry> entries;
    for (int row = start; row <= end; ++row) {
        QTableWidgetItem *cell = item(row, column);
        // sort() puts null cells last, so the first one ends the range worth placing.
        if (!cell)
            break;
        entries.append({cell, row});
    }
    const auto lessThan = order == Qt::AscendingOrder ? &itemLessThan : &itemGreaterThan;
    std::stable_sort(entries.begin(), entries.end(), lessThan);

    // Working copies of the column's items, the cells and the row headers.
    QVector<QTableWidgetItem *> columnItems;
    columnItems.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        columnItems.append(m_cells.at(row * columns + column));
    QVector<QTableWidgetItem *> cells = m_cells;
    QVector<QTableWidgetItem *> headers = m_verticalHeaders;
    QModelIndexList oldPersistent;
    QModelIndexList newPersistent;
    bool changed = false;
    // A null counts as not less than anything, so the binary search stops at or before the first
    // null and no row is placed behind the empty ones.
    const auto compare = [order](QTableWidgetItem *a, QTableWidgetItem *b) {
        if (!a || !b)
            return false;
        return order == Qt::AscendingOrder ? *a < *b : *b < *a;
    };

    auto vit = columnItems.begin();
    for (int i = 0; i < entries.count(); ++i) {
        const int oldRow = entries.at(i).second;
        QTableWidgetItem *current = entries.at(i).first;
        // The entries are in sorted order, so each search can start where the previous row was
        // placed.
        vit = std::lower_bound(vit, columnItems.end(), current, compare);
        int newRow = int(vit - columnItems.begin());
        // An equal item further up is no reason to move: with 3, 3, 3 and row 2 changed, the
        // search gives row 0 and the row stays at 2.
        if (newRow < oldRow && !compare(current, columnItems.at(newRow))
                && !compare(columnItems.at(newRow), current))
            newRow = oldRow;
        if (newRow == oldRow)
            continue;
        // The first real move opens the layout change, so a table already in order sends no
        // signals. The persistent indexes are read after the signal because views may create some
        // while handling it.
        if (!changed) {
            emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
            oldPersistent = persistentIndexList();
            newPersistent = oldPersistent;
            changed = true;
        }
        // Move the whole row, cells and header together.
        QVector<QTableWidgetItem *> rowCells = cells.mid(oldRow * columns, columns);
        cells.remove(oldRow * columns, columns);
        QTableWidgetItem *header = headers.takeAt(oldRow);
        columnItems.remove(oldRow);
        // Taking the row out shifts those below it up by one. In 1, 5, 3, 7 the 5 at row 1 is
        // given place 3, is inserted at 2, and the column reads 1, 3, 5, 7.
        const int insertRow = newRow > oldRow ? newRow - 1 : newRow;
        for (int c = 0; c < columns; ++c)
            cells.insert(insertRow * columns + c, rowCells.at(c));
        headers.insert(insertRow, header);
        // Changing the vector can invalidate iterators, so the search start is taken afresh from
        // the insert.
        vit = columnItems.insert(columnItems.begin() + insertRow, current);

        const int low = qMin(oldRow, insertRow);
        const int high = qMax(oldRow, insertRow);
        // Persistent indexes follow each move: for a move from row 1 to 2, row 1 becomes 2 and row
        // 2 becomes 1, while rows outside that span keep their numbers.
        for (QModelIndex &persistent : newPersistent) {
            const int row = persistent.row();
            int moved = row;
            if (row == oldRow)
                moved = insertRow;
            else if (row >= low && row <= high)
                moved = oldRow < insertRow ? row - 1 : row + 1;
            if (moved != row)
                persistent = QAbstractTableModel::index(moved, persistent.column());
        }
        // Rows still waiting were numbered before this move and need the same shift, or the next
        // pass would move the wrong row.
        for (int j = i + 1; j < entries.count(); ++j) {
            int &row = entries[j].second;
            if (row > oldRow && row <= insertRow)
                --row;
            else if (row >= insertRow && row < oldRow)
                ++row;
        }
    }
    if (!changed)
        return;
    m_cells = cells;
    // The row headers travel with their rows here, which sort() does not do.
    m_verticalHeaders = headers;
    m_positionHints.clear();
    changePersistentIndexList(oldPersistent, newPersistent);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Empties the table but keeps its size, because the header vectors keep their length and only
// their slots become null.
void QTableModel::clear()
{
    for (auto &header : m_verticalHeaders) {
        delete header;
        header = nullptr;
    }
    for (auto &header : m_horizontalHeaders) {
        delete header;
        header = nullptr;
    }
    clearContents();
}

void QTableModel::clearContents()
{
    beginResetModel();
    for (auto &cell : m_cells) {
        delete cell;
        cell = nullptr;
    }
    m_positionHints.clear();
    endResetModel();
}

const QTableWidgetItem *QTableModel::itemPrototype() const
{
    return m_prototype;
}

// The prototype is owned here and the previous one is deleted; setting the same one again must not
// delete it.
void QTableModel::setItemPrototype(const QTableWidgetItem *item)
{
    if (m_prototype == item)
        return;
    delete m_prototype;
    m_prototype = item;
}

QTableWidgetItem *QTableModel::createItem() const
{
    // Cloning keeps the prototype's own item class. The new item is not placed in the table, so it
    // belongs to the caller.
    return m_prototype ? m_prototype->clone() : freshItem();
}

// This and the next three methods switch drag and drop off: no types, no data, no accepted drop
// and no action.
QStringList QTableModel::mimeTypes() const
{
    return {};
}

QMimeData *QTableModel::mimeData(const QModelIndexList &) const
{
    return nullptr;
}

bool QTableModel::dropMimeData(const QMimeData *, Qt::DropAction, int, int, const QModelIndex &)
{
    return false;
}

Qt::DropActions QTableModel::supportedDropActions() const
{
    return Qt::IgnoreAction;
}

void QTableModel::itemChanged(QTableWidgetItem *item, const QVector<int> &roles)
{
    if (!item)
        return;
    // The mark decides where to search. A marked item found in neither header vector sends no
    // signal, and neither does an unmarked one that is in no cell.
    if (item->itemFlags & HeaderItemFlag) {
        int section = m_verticalHeaders.indexOf(item);
        if (section >= 0) {
            emit headerDataChanged(Qt::Vertical, section, section);
            return;
        }
        section = m_horizontalHeaders.indexOf(item);
        if (section >= 0)
            emit headerDataChanged(Qt::Horizontal, section, section);
        return;
    }
    const QModelIndex cell = index(item);
    if (cell.isValid())
        emit dataChanged(cell, cell, roles);
}

bool QTableModel::itemLessThan(const QPair<QTableWidgetItem *, int> &left,
                               const QPair<QTableWidgetItem *, int> &right)
{
    // The row number is not compared, so equal items keep their order through the stable sort.
    // Both pointers must be non-null.
    return *left.first < *right.first;
}

bool QTableModel::itemGreaterThan(const QPair<QTableWidgetItem *, int> &left,
                                  const QPair<QTableWidgetItem *, int> &right)
{
    // Swapping the operands keeps equal items equal; negating the other comparison would rank each
    // before the other, which the sort does not allow.
    return *right.first < *left.first;
}
