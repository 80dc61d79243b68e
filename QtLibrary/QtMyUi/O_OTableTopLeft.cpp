/*
 * Builds a two-by-two grid from nested layouts: a left column of fixed width with the corner
 * button and the row header, and a right column with the column header and the table. The corner
 * and the column header get the same fixed height, so the row header and the table start level.
 * The headers are tied to the table at the end, the row header vertically and the column header
 * horizontally.
 */
#include "O_OTableTopLeft.h"

#include "La.h"
#include "O_OLayout.h"
#include "O_OLineBottom.h"
#include "O_OLineRight.h"
#include "O_OTableCombination.h"
#include "Ui.h"

#include <QtQuick/private/qquicktableview_p.h>

O_OTableTopLeft::O_OTableTopLeft(const QString& tableDelegate, const QString& columnHeaderDelegate,
                                 const QString& rowHeaderDelegate, int columnHeaderHeight,
                                 int rowHeaderWidth, QQuickItem* parent)
    : QQuickItem(parent)
{
    O_OLayout* row = O_OTableCombination::fillingLayout(O_OLayout::Row, this);
    auto left = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, row);

    leftTopButton = qobject_cast<QQuickItem*>(Ui::instance()->create(Ui::ItemDelegate));
    // qobject_cast gives null when the created object is not a QQuickItem; the left column then
    // does without a corner.
    if (leftTopButton) {
        leftTopButton->setParent(left);
        new O_OLineBottom(leftTopButton);
        new O_OLineRight(leftTopButton);
        left->push_back(leftTopButton, La(La::Fill), La(La::Fixed, columnHeaderHeight));
    }
    rowHeader = O_OTableCombination::basicTable(rowHeaderDelegate, left);
    if (rowHeader)
        left->push_back(rowHeader, La(La::Fill), La(La::Fill));
    row->push_back(left, La(La::Fixed, rowHeaderWidth), La(La::Fill));

    auto right = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, row);
    columnHeader = O_OTableCombination::basicTable(columnHeaderDelegate, right);
    table = O_OTableCombination::basicTable(tableDelegate, right);
    if (columnHeader)
        right->push_back(columnHeader, La(La::Fill), La(La::Fixed, columnHeaderHeight));
    if (table)
        right->push_back(table, La(La::Fill), La(La::Fill));
    row->push_back(right, La(La::Fill), La(La::Fill));

    O_OTableCombination::follow(rowHeader, table, Qt::Vertical);
    O_OTableCombination::follow(columnHeader, table, Qt::Horizontal);
}
