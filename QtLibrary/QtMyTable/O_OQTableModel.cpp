/*
 * Adds access by row and column to QTableModel, together with writers that announce a change
 * themselves. The overloads turn their numbers into an index and call the virtual index versions,
 * so a subclass that overrides those also changes the overloads.
 */
#include "O_OQTableModel.h"

O_OQTableModel::O_OQTableModel(QObject *parent)
    : QTableModel(0, 0, parent)
{
}

O_OQTableModel::O_OQTableModel(int rows, int columns, QObject *parent)
    : QTableModel(rows, columns, parent)
{
}

QVariant O_OQTableModel::data(const QModelIndex &index, int role) const
{
    return QTableModel::data(index, role);
}

bool O_OQTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    return QTableModel::setData(index, value, role);
}

QVariant O_OQTableModel::data(int row, int column, int role) const
{
    return data(index(row, column), role);
}

// Without a role this writes role 0, Qt::DisplayRole, whereas the index version defaults to
// Qt::EditRole.
bool O_OQTableModel::setData(int row, int column, QVariant value, int role)
{
    return setData(index(row, column), value, role);
}

// Does not look at the result of setData, so a valid index is announced even when the stored value
// stayed the same.
void O_OQTableModel::setDataAndEmit(const QModelIndex &index, const QVariant &value, int role)
{
    setData(index, value, role);
    // An index outside the table names no cell a view could refresh.
    if (index.isValid())
        emit dataChanged(index, index, {role});
}

void O_OQTableModel::setDataAndEmit(int row, int column, const QVariant &value, int role)
{
    setDataAndEmit(index(row, column), value, role);
}

void O_OQTableModel::setDataChanged(int firstRow, int firstColumn, int lastRow, int lastColumn,
                                    const QVector<int> &roles)
{
    const QModelIndex first = index(firstRow, firstColumn);
    const QModelIndex last = index(lastRow, lastColumn);
    // Both corners must exist, otherwise nothing is announced. An empty role list tells views that
    // any role may have changed.
    if (first.isValid() && last.isValid())
        emit dataChanged(first, last, roles);
}
