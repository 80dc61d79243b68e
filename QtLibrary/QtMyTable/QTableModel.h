/*
 * Gives Qt's item views a table model built on QTableWidgetItem pointers, which callers reach by
 * row and column or by QModelIndex. The cells sit in one flat vector and the two headers in
 * vectors of their own, so inserting or removing rows and columns has to keep these containers in
 * step with one another and with the position hints. The class name is part of the design:
 * renaming it would lose the access to the item's private parts.
 */
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QVector>

class QTableWidgetItem;

// The grid of cell items behind every cell table: one item per cell and one
// header item per row and per column. All data lives in the items; writing a
// value into an item is silent, the writer announces the change.
// QTableWidgetItem opens its private parts to a class of this name.
class QTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    QTableModel(int rows, int columns, QObject *parent = nullptr);
    ~QTableModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    using QAbstractTableModel::index;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex index(const QTableWidgetItem *item) const;

    void setRowCount(int rows);
    void setColumnCount(int columns);

    // By Qt's contract the new rows go in before the given row: inserting 2 at row 3 turns the old
    // row 3 into row 5. Views follow such a change only when the base class's begin and end calls
    // bracket it.
    bool insertRows(int row, int count = 1, const QModelIndex &parent = QModelIndex()) override;
    bool insertColumns(int column, int count = 1, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count = 1, const QModelIndex &parent = QModelIndex()) override;
    bool removeColumns(int column, int count = 1, const QModelIndex &parent = QModelIndex()) override;

    QTableWidgetItem *item(int row, int column) const;
    QTableWidgetItem *item(const QModelIndex &index) const;
    void setItem(int row, int column, QTableWidgetItem *item);
    QTableWidgetItem *takeItem(int row, int column);
    void removeItem(QTableWidgetItem *item);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The default role here is EditRole but DisplayRole in data(); a QTableWidgetItem keeps both
    // as one value, so the defaults still match.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QMap<int, QVariant> itemData(const QModelIndex &index) const override;
    bool setItemData(const QModelIndex &index, const QMap<int, QVariant> &roles) override;
    bool clearItemData(const QModelIndex &index);
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    QTableWidgetItem *horizontalHeaderItem(int section) const;
    QTableWidgetItem *verticalHeaderItem(int section) const;
    void setHorizontalHeaderItem(int section, QTableWidgetItem *item);
    void setVerticalHeaderItem(int section, QTableWidgetItem *item);
    QTableWidgetItem *takeHorizontalHeaderItem(int section);
    QTableWidgetItem *takeVerticalHeaderItem(int section);

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    void ensureSorted(int column, Qt::SortOrder order, int start, int end);

    void clear();
    void clearContents();

    const QTableWidgetItem *itemPrototype() const;
    void setItemPrototype(const QTableWidgetItem *item);
    QTableWidgetItem *createItem() const;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override;

    // An empty role list, when passed on to dataChanged, tells views that any role may have
    // changed.
    void itemChanged(QTableWidgetItem *item, const QVector<int> &roles = QVector<int>());

    static bool itemLessThan(const QPair<QTableWidgetItem *, int> &left,
                             const QPair<QTableWidgetItem *, int> &right);
    // Descending order needs a strict comparison of its own: negating itemLessThan would give true
    // for equal items, which the standard sort algorithms forbid.
    static bool itemGreaterThan(const QPair<QTableWidgetItem *, int> &left,
                                const QPair<QTableWidgetItem *, int> &right);

private:
    int cellPosition(int row, int column) const;
    QTableWidgetItem *freshItem() const;
    // The vector comes in by reference so that one helper can serve both headers. It cannot tell
    // which header it is, hence the orientation.
    void setHeaderItem(QVector<QTableWidgetItem *> &headers, Qt::Orientation orientation,
                       int section, QTableWidgetItem *item);
    QTableWidgetItem *takeHeaderItem(QVector<QTableWidgetItem *> &headers, int section);

    const QTableWidgetItem *m_prototype = nullptr;
    // Raw pointers: clearing or destroying the vector frees no item. A position in it can go stale
    // when rows or columns are inserted or removed.
    QVector<QTableWidgetItem *> m_cells;
    QVector<QTableWidgetItem *> m_verticalHeaders;
    QVector<QTableWidgetItem *> m_horizontalHeaders;
    // Where setItem last placed each item; the item's own hint field lies in
    // Qt's private item data, which this model does not reach.
    mutable QHash<const QTableWidgetItem *, int> m_positionHints;
};
