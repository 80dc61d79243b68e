#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QUndoCommand>
#include <QVariant>

class O_OTaskTableModel;

// The undo steps of a task table. Each keeps a plain pointer to its table:
// the table owns its undo stack and with it every step.

class O_OTaskTableSetDataCommand : public QUndoCommand
{
public:
    O_OTaskTableSetDataCommand(O_OTaskTableModel* table, int row, int column, const QVariant& oldValue,
                               const QVariant& newValue, int role);
    void undo() override;
    void redo() override;

private:
    void write(const QVariant& value);

    O_OTaskTableModel* table;
    int row;
    int column;
    QVariant oldValue;
    QVariant newValue;
    int role;
};

class O_OTaskTableInsertRowsCommand : public QUndoCommand
{
public:
    O_OTaskTableInsertRowsCommand(O_OTaskTableModel* table, int row, int count);
    void undo() override;
    void redo() override;

private:
    O_OTaskTableModel* table;
    int row;
    int count;
};

// Removes the selected rows. It keeps whole rows, read cell by cell from the
// table, whatever cells of a row the selection holds; the End row stays.
class O_OTaskTableRemoveRowsCommand : public QUndoCommand
{
public:
    explicit O_OTaskTableRemoveRowsCommand(O_OTaskTableModel* table);
    bool isEmpty() const;
    void undo() override;
    void redo() override;

private:
    O_OTaskTableModel* table;
    QMap<int, QStringList> rows;
};

class O_OTaskTableRemoveRowCommand : public QUndoCommand
{
public:
    O_OTaskTableRemoveRowCommand(O_OTaskTableModel* table, int row);
    void undo() override;
    void redo() override;

private:
    O_OTaskTableModel* table;
    int row;
    QVariant detail;
    QVariant annotation;
};

class O_OTaskTableSetDatasCommand : public QUndoCommand
{
public:
    using Pairs = QList<QPair<QString, QString>>;
    O_OTaskTableSetDatasCommand(O_OTaskTableModel* table, int row, const Pairs& before, const Pairs& after);
    void undo() override;
    void redo() override;

private:
    O_OTaskTableModel* table;
    int row;
    Pairs before;
    Pairs after;
};
