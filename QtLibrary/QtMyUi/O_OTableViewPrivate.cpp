/*
 * Measures rows and columns by their loaded items. The first loaded column stands for a whole row
 * and the first loaded row for a whole column; without an item the size is 0.
 */
#include "O_OTableViewPrivate.h"

qreal O_OTableViewPrivate::getEffectiveRowHeight(int row) const
{
    if (loadedColumns.isEmpty())
        return 0;
    FxTableItem* fxItem = loadedItems.value(modelIndexAtCell(QPoint(loadedColumns.firstKey(), row)));
    return fxItem && fxItem->item ? fxItem->item->height() : 0;
}

qreal O_OTableViewPrivate::getEffectiveColumnWidth(int column) const
{
    if (loadedRows.isEmpty())
        return 0;
    FxTableItem* fxItem = loadedItems.value(modelIndexAtCell(QPoint(column, loadedRows.firstKey())));
    return fxItem && fxItem->item ? fxItem->item->width() : 0;
}
