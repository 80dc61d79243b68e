/*
 * Stacks a header table of fixed height and a main table that takes the remaining space. A table
 * that could not be created is left out of the layout. The two are linked last, for horizontal
 * movement only.
 */
#include "O_OTableTop.h"

#include "La.h"
#include "O_OLayout.h"
#include "O_OTableCombination.h"

#include <QtQuick/private/qquicktableview_p.h>

O_OTableTop::O_OTableTop(const QString& tableDelegate, const QString& columnHeaderDelegate,
                         int columnHeaderHeight, QQuickItem* parent)
    : QQuickItem(parent)
{
    O_OLayout* layout = O_OTableCombination::fillingLayout(O_OLayout::Column, this);
    columnHeader = O_OTableCombination::basicTable(columnHeaderDelegate, layout);
    table = O_OTableCombination::basicTable(tableDelegate, layout);
    if (columnHeader)
        layout->push_back(columnHeader, La(La::Fill), La(La::Fixed, columnHeaderHeight));
    if (table)
        layout->push_back(table, La(La::Fill), La(La::Fill));
    O_OTableCombination::follow(columnHeader, table, Qt::Horizontal);
}
