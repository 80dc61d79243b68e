/*
 * Holds a flat list of strings and serves it to Qt views, with editing, inserting, removing,
 * moving and sorting of rows. The display and edit roles share one string, so a write through
 * either shows in both. Changes to the row structure run between matching begin and end calls, and
 * a sort between the two layout signals, so that views and persistent indexes stay in step with
 * the list. setRowCount goes through insertRows and removeRows and so inherits their
 * notifications.
 */
#include "O_OListModel.h"

#include <algorithm>

namespace {

using Entry = QPair<QString, int>;

// Compares by text alone in QString's case-sensitive order, so "B" comes before "a". Equal texts
// must give false, because std::sort needs a strict ordering.
bool ascendingLessThan(const Entry &left, const Entry &right)
{
    return left.first < right.first;
}

// Uses its own greater-than test: negating ascendingLessThan would make two equal entries each
// less than the other, which std::sort does not allow.
bool decendingLessThan(const Entry &left, const Entry &right)
{
    return left.first > right.first;
}

bool isTextRole(int role)
{
    return role == Qt::DisplayRole || role == Qt::EditRole;
}

} // namespace

O_OListModel::O_OListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

O_OListModel::O_OListModel(const QStringList &strings, QObject *parent)
    : QAbstractListModel(parent), m_strings(strings)
{
}

int O_OListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a list item, and items have no children.
    return parent.isValid() ? 0 : m_strings.count();
}

QModelIndex O_OListModel::sibling(int row, int column, const QModelIndex &index) const
{
    if (!index.isValid() || column != 0 || row < 0 || row >= m_strings.count())
        return QModelIndex();
    return createIndex(row, 0);
}

QVariant O_OListModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1, so the range test below covers it too.
    const int row = index.row();
    if (row < 0 || row >= m_strings.count() || !isTextRole(role))
        return QVariant();
    return m_strings.at(row);
}

QMap<int, QVariant> O_OListModel::itemData(const QModelIndex &index) const
{
    if (!index.isValid() || index.parent().isValid() || index.row() >= m_strings.count())
        return {};
    const QString text = m_strings.at(index.row());
    return {{Qt::DisplayRole, text}, {Qt::EditRole, text}};
}

bool O_OListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int row = index.row();
    if (row < 0 || row >= m_strings.count() || !isTextRole(role))
        return false;
    const QString text = value.toString();
    // Writing the same text counts as success but sends no signal, which spares the views a
    // repaint.
    if (m_strings.at(row) == text)
        return true;
    m_strings[row] = text;
    // Both roles read the same string, so both are announced whichever one was written.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

bool O_OListModel::setItemData(const QModelIndex &index, const QMap<int, QVariant> &roles)
{
    if (roles.isEmpty())
        return false;
    // The roles are checked before anything is written, so one foreign role rejects the whole map
    // and leaves the row as it was.
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        if (!isTextRole(it.key()))
            return false;
    }
    // With both roles present the edit value wins and the display value is ignored.
    if (roles.contains(Qt::EditRole))
        return setData(index, roles.value(Qt::EditRole), Qt::EditRole);
    return setData(index, roles.value(Qt::DisplayRole), Qt::DisplayRole);
}

Qt::ItemFlags O_OListModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the area outside the items; allowing drops there lets a drag
    // land between or below rows.
    if (!index.isValid())
        return QAbstractListModel::flags(index) | Qt::ItemIsDropEnabled;
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable | Qt::ItemIsDragEnabled
            | Qt::ItemIsDropEnabled;
}

Qt::DropActions O_OListModel::supportedDropActions() const
{
    return QAbstractListModel::supportedDropActions() | Qt::MoveAction;
}

bool O_OListModel::insertRows(int row, int count, const QModelIndex &parent)
{
    // A row equal to the count is accepted and appends.
    if (count < 1 || row < 0 || row > rowCount(parent))
        return false;
    beginInsertRows(QModelIndex(), row, row + count - 1);
    for (int i = 0; i < count; ++i)
        m_strings.insert(row, QString());
    endInsertRows();
    return true;
}

bool O_OListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // The whole range has to exist; a removal reaching past the end is refused, not shortened.
    if (count < 1 || row < 0 || row + count > rowCount(parent))
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_strings.erase(m_strings.begin() + row, m_strings.begin() + row + count);
    endRemoveRows();
    return true;
}

bool O_OListModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                            const QModelIndex &destinationParent, int destinationChild)
{
    // destinationChild names the row the block goes in front of, counted before the move, so
    // sourceRow and sourceRow + 1 are turned down as moving nothing for a single row.
    if (sourceRow < 0 || sourceRow + count > rowCount(sourceParent) || destinationChild < 0
            || destinationChild > rowCount(destinationParent) || destinationChild == sourceRow
            || destinationChild == sourceRow + 1 || count < 1 || sourceParent.isValid()
            || destinationParent.isValid())
        return false;
    if (!beginMoveRows(QModelIndex(), sourceRow, sourceRow + count - 1, QModelIndex(),
                       destinationChild))
        return false;
    // Each pass moves one string while the others close up, so from and to stay fixed. Rows 0 and
    // 1 of A B C D moved to 4 use from 0 and to 3: B C D A, then C D A B. Rows 2 and 3 moved to 0
    // use from 3 and to 0: D A B C, then C D A B.
    const bool upwards = destinationChild < sourceRow;
    const int from = upwards ? sourceRow + count - 1 : sourceRow;
    const int to = upwards ? destinationChild : destinationChild - 1;
    for (int i = 0; i < count; ++i)
        m_strings.move(from, to);
    endMoveRows();
    return true;
}

// Sorts by text and ignores the column, as there is just one. Each string travels with its old row
// number, which later tells persistent indexes where their row went. Equal strings may change
// places, since std::sort is not stable.
void O_OListModel::sort(int, Qt::SortOrder order)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QVector<Entry> entries;
    entries.reserve(m_strings.count());
    for (int row = 0; row < m_strings.count(); ++row)
        entries.append({m_strings.at(row), row});
    std::sort(entries.begin(), entries.end(),
              order == Qt::AscendingOrder ? &ascendingLessThan : &decendingLessThan);

    // Maps old row to new row. Sorting "b", "a" upwards gives the entries (a, 1), (b, 0), so
    // newRows[1] is 0 and newRows[0] is 1.
    QVector<int> newRows(entries.count());
    for (int row = 0; row < entries.count(); ++row) {
        m_strings[row] = entries.at(row).first;
        newRows[entries.at(row).second] = row;
    }
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.count());
    for (const QModelIndex &index : from)
        to.append(index.row() < newRows.count() ? createIndex(newRows.at(index.row()), 0)
                                                : QModelIndex());
    // This has to come before layoutChanged, because views look up their selection and current
    // item through persistent indexes once that signal arrives.
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Grows the list with empty strings at the end or cuts rows off the end; a negative or unchanged
// count does nothing.
void O_OListModel::setRowCount(int rows)
{
    const int count = rowCount();
    if (rows < 0 || rows == count)
        return;
    if (rows > count)
        insertRows(count, rows - count);
    else
        removeRows(rows, count - rows);
}

QStringList O_OListModel::stringList() const
{
    return m_strings;
}

// Replaces all rows by a model reset, so persistent indexes become invalid and views drop their
// selection.
void O_OListModel::setStringList(const QStringList &strings)
{
    beginResetModel();
    m_strings = strings;
    endResetModel();
}
