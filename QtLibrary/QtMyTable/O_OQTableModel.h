#pragma once

#include "QTableModel.h"

#include <QVector>

class QItemSelectionModel;

// Common base of the cell tables: the numbers shared as item-data roles and
// cell-kind values, the selection model cell delegates consult, access by
// (row, column, role), and the writers that announce a change.
class O_OQTableModel : public QTableModel
{
    Q_OBJECT
public:
    enum AttributeValueType {
        QuickType = 1001,
        Text = 1002,
        InputMask = 1003,
        ComboBox = 1004,
        ComboBoxCurrentIndex = 1005,
        EditStatus = 1006,
        Editing = 1007,
        Static = 1008,
        Online = 1011,
        SignalIntensity = 1012,
        Item = 1013,
        o_oPtr = 1014,
        IsError = 1015,
        IsSearch = 1016,
        PLCShortcutVarClew = 1017,
        Last = 1018,
    };
    Q_ENUM(AttributeValueType)

    explicit O_OQTableModel(QObject *parent = nullptr);
    O_OQTableModel(int rows, int columns, QObject *parent = nullptr);

    using QTableModel::data;
    using QTableModel::setData;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Q_INVOKABLE QVariant data(int row, int column, int role = 0) const;
    Q_INVOKABLE bool setData(int row, int column, QVariant value, int role = 0);

    void setDataAndEmit(const QModelIndex &index, const QVariant &value, int role);
    void setDataAndEmit(int row, int column, const QVariant &value, int role);
    void setDataChanged(int firstRow, int firstColumn, int lastRow, int lastColumn,
                        const QVector<int> &roles = QVector<int>());

    // Read directly by cell delegates and table views; test for null first.
    QItemSelectionModel *itemSelectionModel = nullptr;
};
