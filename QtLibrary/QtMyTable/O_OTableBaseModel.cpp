#include "O_OTableBaseModel.h"

#include "O_O.h"

#include <QItemSelectionModel>
#include <QTableWidgetItem>

O_OTableBaseModel::O_OTableBaseModel(QObject *parent, bool headers)
    : O_OQTableModel(parent)
{
    connect(this, &O_OTableBaseModel::firstEnter, this, &O_OTableBaseModel::markEditing);
    connect(this, &O_OTableBaseModel::editFinish, this, &O_OTableBaseModel::markStatic);
    if (!headers)
        return;
    itemSelectionModel = new QItemSelectionModel(this, this);
    horizontalHeaderModel = new O_OTableBaseModel(this, false);
    verticalHeaderModel = new O_OTableBaseModel(this, false);
    // The column titles are never selected; the selection model has no model
    // and is parented to its header model so it ends with it.
    horizontalHeaderModel->itemSelectionModel = new QItemSelectionModel(nullptr, horizontalHeaderModel);
    // Row titles and rows share one selection.
    verticalHeaderModel->itemSelectionModel = itemSelectionModel;
    autoChangeHeader();
}

QHash<int, QByteArray> O_OTableBaseModel::roleNames() const
{
    QHash<int, QByteArray> names = O_OQTableModel::roleNames();
    names.insert(QuickType, "quickType");
    names.insert(InputMask, "inputMask");
    names.insert(ComboBox, "comboBox");
    names.insert(ComboBoxCurrentIndex, "comboBoxCurrentIndex");
    names.insert(EditStatus, "editStatus");
    names.insert(Online, "online");
    names.insert(SignalIntensity, "signalIntensity");
    return names;
}

void O_OTableBaseModel::setItemText(int row, int column, QString text)
{
    QTableWidgetItem *cell = item(row, column);
    if (!cell)
        return;
    cell->setData(QuickType, int(Text));
    cell->setData(Qt::DisplayRole, text);
    setDataChanged(row, column, row, column, {QuickType, Qt::DisplayRole});
}

void O_OTableBaseModel::setItemInputMask(int row, int column, const QString &mask)
{
    QTableWidgetItem *cell = item(row, column);
    if (!cell)
        return;
    cell->setData(InputMask, mask);
    setDataChanged(row, column, row, column, {InputMask});
}

void O_OTableBaseModel::setItemComboBox(int row, int column, const QStringList &entries,
                                        int currentIndex)
{
    QTableWidgetItem *cell = item(row, column);
    if (!cell)
        return;
    cell->setData(QuickType, int(ComboBox));
    cell->setData(ComboBoxCurrentIndex, currentIndex);
    cell->setData(ComboBox, entries);
    setDataChanged(row, column, row, column, {QuickType, ComboBoxCurrentIndex, ComboBox});
}

void O_OTableBaseModel::setItemComboBoxCurrentIndex(int row, int index)
{
    QTableWidgetItem *cell = item(row, 1);
    if (!cell)
        return;
    cell->setData(ComboBoxCurrentIndex, index);
    setDataChanged(row, 1, row, 1, {ComboBoxCurrentIndex});
}

void O_OTableBaseModel::setItemComboBoxCurrentString(int row, const QString &text)
{
    const QStringList entries = data(row, 1, ComboBox).toStringList();
    const int found = entries.indexOf(text);
    if (found >= 0)
        setItemComboBoxCurrentIndex(row, found);
}

int O_OTableBaseModel::getItemComboBoxCurrentIndex(int row) const
{
    const QVariant current = data(row, 1, ComboBoxCurrentIndex);
    if (current.isNull() || !current.isValid())
        return -1;
    return current.toInt();
}

QString O_OTableBaseModel::getItemComboBoxCurrentString(int row) const
{
    const QVariant current = data(row, 1, ComboBoxCurrentIndex);
    if (current.isNull() || !current.isValid())
        return QString();
    int index = current.toInt();
    if (index == -1)
        index = 0;
    // Below -1 names no entry; indexing with it would read before the list.
    if (index < 0)
        return QString();
    const QStringList entries = data(row, 1, ComboBox).toStringList();
    if (index >= entries.count())
        return QString();
    return entries.at(index);
}

void O_OTableBaseModel::setComboBoxData(int row, int currentIndex)
{
    setData(row, 1, currentIndex, ComboBoxCurrentIndex);
}

QString O_OTableBaseModel::doubleLimitToQString(double max, double min, int intDigits, int decimals,
                                                int row)
{
    if (!item(row, 1))
        return QString();
    const double value = data(row, 1, Qt::DisplayRole).toString().toDouble();
    const QString text = O_O::doubleLimitToQString(max, min, intDigits, decimals, value);
    setItemText(row, 1, text);
    return text;
}

void O_OTableBaseModel::autoChangeHeader()
{
    if (horizontalHeaderModel)
        horizontalHeaderModel->setRowCount(1);
    if (verticalHeaderModel)
        verticalHeaderModel->setColumnCount(1);
    connect(this, &QAbstractItemModel::columnsInserted, this, &O_OTableBaseModel::syncColumnTitles);
    connect(this, &QAbstractItemModel::columnsRemoved, this, &O_OTableBaseModel::syncColumnTitles);
    connect(this, &QAbstractItemModel::rowsInserted, this, &O_OTableBaseModel::syncRowTitles);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &O_OTableBaseModel::syncRowTitles);
    connect(this, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                if (orientation == Qt::Horizontal)
                    mirrorColumnTitles(first, last);
                else
                    mirrorRowTitles(first, last);
            });
}

void O_OTableBaseModel::syncColumnTitles()
{
    if (!horizontalHeaderModel)
        return;
    horizontalHeaderModel->setColumnCount(columnCount());
    mirrorColumnTitles(0, columnCount() - 1);
}

void O_OTableBaseModel::syncRowTitles()
{
    if (!verticalHeaderModel)
        return;
    verticalHeaderModel->setRowCount(rowCount());
    mirrorRowTitles(0, rowCount() - 1);
}

void O_OTableBaseModel::mirrorColumnTitles(int first, int last)
{
    if (!horizontalHeaderModel)
        return;
    first = qMax(first, 0);
    last = qMin(last, horizontalHeaderModel->columnCount() - 1);
    if (first > last)
        return;
    for (int c = first; c <= last; ++c)
        horizontalHeaderModel->setData(0, c, headerData(c, Qt::Horizontal, Qt::DisplayRole),
                                       Qt::DisplayRole);
    // Header views read the titles only when told; one announcement covers
    // the whole range.
    horizontalHeaderModel->setDataChanged(0, first, 0, last, {Qt::DisplayRole});
}

void O_OTableBaseModel::mirrorRowTitles(int first, int last)
{
    if (!verticalHeaderModel)
        return;
    first = qMax(first, 0);
    last = qMin(last, verticalHeaderModel->rowCount() - 1);
    for (int r = first; r <= last; ++r) {
        verticalHeaderModel->setDataAndEmit(r, 0, headerData(r, Qt::Vertical, Qt::DisplayRole),
                                            Qt::DisplayRole);
        verticalHeaderModel->setDataAndEmit(r, 0, headerData(r, Qt::Vertical, IsError), IsError);
    }
}

void O_OTableBaseModel::markEditing(int row, int column)
{
    if (!item(row, column))
        return;
    setData(row, column, int(Editing), EditStatus);
    setDataChanged(row, column, row, column, {EditStatus});
}

void O_OTableBaseModel::markStatic(int row, int column)
{
    setData(row, column, int(Static), EditStatus);
}

bool O_OTableBaseModel::getRowChanged() const
{
    return rowChanged;
}

void O_OTableBaseModel::setRowChanged(bool rowChanged)
{
    // Silent on purpose: only a subclass that rebuilds its rows announces.
    this->rowChanged = rowChanged;
}

void O_OTableBaseModel::setItemComboBoxCurrentIndexAndChanged(int, int)
{
}

void O_OTableBaseModel::layerChanged(int, int)
{
}

void O_OTableBaseModel::textChanged(int, int)
{
}
