/*
 * Declares an editable string list model for Qt views, in which the row number is the position in
 * one QStringList.
 */
#pragma once

#include <QAbstractListModel>
#include <QStringList>

// One-column list of strings, the rows of the list view.
class O_OListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit O_OListModel(QObject *parent = nullptr);
    explicit O_OListModel(const QStringList &strings, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // Works for column 0 alone; another column or a row outside the list gives an invalid index.
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QMap<int, QVariant> itemData(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Accepts the display and edit roles alone; an empty map or another role fails without a
    // write.
    bool setItemData(const QModelIndex &index, const QMap<int, QVariant> &roles) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override;

    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    // destinationChild is the row to insert before, in numbering from before the move.
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                  const QModelIndex &destinationParent, int destinationChild) override;
    // The column is ignored.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void setRowCount(int rows);
    QStringList stringList() const;
    void setStringList(const QStringList &strings);

private:
    // Structural changes need the model's begin and end calls around them, or attached views go
    // stale.
    QStringList m_strings;
};
