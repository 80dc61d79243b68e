/*
 * Builds the two-cell face of a tree row and hands its texts back through the two out pointers,
 * which the caller keeps for filling the row and for clear().
 */
#include "O_OUiTreeRow.h"

#include "La.h"
#include "O_OLayout.h"
#include "O_OListViewItem.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "O_OUi.h"

#include <QtQuick/private/qquickrectangle_p.h>

namespace O_OUiTreeRow {

void build(O_OListViewItem* row, O_OTextLeftAuto** left, O_OTextCenterAuto** right)
{
    row->setLayout(new La(La::Fill), new La(La::Fixed, 30));
    auto* layout = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, row);
    // The cells have the same colour, so this gap is what separates them.
    layout->spacing = 1;
    O_OUi::anchorsFill(layout, row);
    const QColor lightBlue(0xAD, 0xD8, 0xE6);
    auto* leftCell = new QQuickRectangle;
    leftCell->setColor(lightBlue);
    *left = new O_OTextLeftAuto(leftCell);
    O_OUi::anchorsFill(*left, leftCell);
    auto* rightCell = new QQuickRectangle;
    rightCell->setColor(lightBlue);
    *right = new O_OTextCenterAuto(rightCell);
    O_OUi::anchorsFill(*right, rightCell);
    layout->push_back(leftCell, La(La::Fill), La(La::Fill));
    // In a row 300 px wide this cell takes about 100, and the first fills the rest.
    layout->push_back(rightCell, La(La::WidthPart, 3.0), La(La::Fill));
}

void clear(O_OTextLeftAuto* left)
{
    // Only the left text is emptied; null is accepted.
    if (left)
        left->setText(QString());
}

}
