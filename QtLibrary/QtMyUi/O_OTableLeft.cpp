/*
 * Places a fixed-width row header beside a table that takes the remaining room, then ties their
 * vertical scrolling together.
 */
#include "O_OTableLeft.h"

#include "La.h"
#include "O_OLayout.h"
#include "O_OTableCombination.h"

#include <QtQuick/private/qquicktableview_p.h>

O_OTableLeft::O_OTableLeft(const QString& tableDelegate, const QString& rowHeaderDelegate,
                           int rowHeaderWidth, QQuickItem* parent)
    : QQuickItem(parent)
{
    O_OLayout* layout = O_OTableCombination::fillingLayout(O_OLayout::Row, this);
    rowHeader = O_OTableCombination::basicTable(rowHeaderDelegate, layout);
    table = O_OTableCombination::basicTable(tableDelegate, layout);
    if (rowHeader)
        layout->push_back(rowHeader, La(La::Fixed, rowHeaderWidth), La(La::Fill));
    if (table)
        layout->push_back(table, La(La::Fill), La(La::Fill));
    // Either table may be null here, in which case follow leaves both unlinked.
    O_OTableCombination::follow(rowHeader, table, Qt::Vertical);
}
