#include "O_OTaskTableCommand.h"

#include "O_OTaskTableModel.h"

#include <QItemSelectionModel>
#include <QPointer>
#include <QSet>
#include <QTimer>

namespace {

void clearSelectionOf(O_OTaskTableModel* table)
{
    if (table->itemSelectionModel)
        table->itemSelectionModel->clear();
}

void selectRow(O_OTaskTableModel* table, int row)
{
    if (!table->itemSelectionModel)
        return;
    table->itemSelectionModel->setCurrentIndex(table->index(row, Explain),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

O_OTaskTableSetDataCommand::O_OTaskTableSetDataCommand(O_OTaskTableModel* table, int row, int column,
                                                       const QVariant& oldValue, const QVariant& newValue,
                                                       int role)
    : table(table)
    , row(row)
    , column(column)
    , oldValue(oldValue)
    , newValue(newValue)
    , role(role)
{
}

void O_OTaskTableSetDataCommand::undo()
{
    write(oldValue);
}

void O_OTaskTableSetDataCommand::redo()
{
    write(newValue);
}

void O_OTaskTableSetDataCommand::write(const QVariant& value)
{
    if (!table->setData(row, column, value, role))
        return;
    table->setDataChanged(row, column, row, column, {});
}

O_OTaskTableInsertRowsCommand::O_OTaskTableInsertRowsCommand(O_OTaskTableModel* table, int row, int count)
    : table(table)
    , row(row)
    , count(count)
{
}

void O_OTaskTableInsertRowsCommand::undo()
{
    table->removeRows(row, count);
    clearSelectionOf(table);
}

void O_OTaskTableInsertRowsCommand::redo()
{
    table->insertRows(row, count);
}

O_OTaskTableRemoveRowsCommand::O_OTaskTableRemoveRowsCommand(O_OTaskTableModel* table)
    : table(table)
{
    if (!table->itemSelectionModel)
        return;
    const int last = table->rowCount() - 1;
    QSet<int> selected;
    for (const QModelIndex& index : table->itemSelectionModel->selectedIndexes()) {
        if (index.model() == table && index.row() != last)
            selected.insert(index.row());
    }
    for (int r : selected) {
        QStringList texts;
        for (int c = 0; c < table->columnCount(); ++c)
            texts << table->data(r, c, Qt::DisplayRole).toString();
        rows.insert(r, texts);
    }
}

bool O_OTaskTableRemoveRowsCommand::isEmpty() const
{
    return rows.isEmpty();
}

void O_OTaskTableRemoveRowsCommand::redo()
{
    clearSelectionOf(table);
    if (rows.isEmpty())
        return;
    for (auto it = rows.constEnd(); it != rows.constBegin();) {
        --it;
        table->removeRows(it.key(), 1);
    }
    const int highest = rows.lastKey();
    if (highest < table->rowCount())
        return;
    // The rows just above the End row went: the new last command row becomes
    // current once the view has taken the removal.
    QPointer<O_OTaskTableModel> guard(table);
    QTimer::singleShot(10, table, [guard] {
        if (!guard || guard->rowCount() < 2)
            return;
        selectRow(guard, guard->rowCount() - 2);
        guard->modifyVerticalHeader();
    });
}

void O_OTaskTableRemoveRowsCommand::undo()
{
    clearSelectionOf(table);
    for (auto it = rows.constBegin(); it != rows.constEnd(); ++it) {
        const int r = qMin(it.key(), table->rowCount());
        table->insertRows(r, 1);
        for (int c = 0; c < it.value().size() && c < table->columnCount(); ++c) {
            table->setData(r, c, int(O_OQTableModel::Text), O_OQTableModel::QuickType);
            table->setData(r, c, it.value().at(c), Qt::DisplayRole);
        }
        table->setDataChanged(r, 0, r, table->columnCount() - 1, {});
        selectRow(table, r);
    }
}

O_OTaskTableRemoveRowCommand::O_OTaskTableRemoveRowCommand(O_OTaskTableModel* table, int row)
    : table(table)
    , row(row)
{
}

void O_OTaskTableRemoveRowCommand::redo()
{
    detail = table->data(row, Explain, Qt::DisplayRole);
    annotation = table->data(row, Annotation, Qt::DisplayRole);
    table->removeRows(row, 1);
    if (table->itemSelectionModel)
        table->itemSelectionModel->setCurrentIndex(QModelIndex(), QItemSelectionModel::Select
                                                                      | QItemSelectionModel::Rows);
}

void O_OTaskTableRemoveRowCommand::undo()
{
    if (!table->insertRows(row, 1))
        return;
    table->setData(row, Explain, detail, Qt::DisplayRole);
    table->setData(row, Annotation, annotation, Qt::DisplayRole);
    table->setDataChanged(row, Explain, row, Annotation, {});
}

O_OTaskTableSetDatasCommand::O_OTaskTableSetDatasCommand(O_OTaskTableModel* table, int row,
                                                         const Pairs& before, const Pairs& after)
    : table(table)
    , row(row)
    , before(before)
    , after(after)
{
}

// Kept for the family; nothing records these steps.
void O_OTaskTableSetDatasCommand::undo()
{
}

void O_OTaskTableSetDatasCommand::redo()
{
}
