/*
 * Builds the grid as a column of three rows, which is then anchored to fill the item. The cells
 * are created first because the rows are handed their pointers.
 */
#include "O_OGroupBoxCornerBase.h"

#include "La.h"
#include "O_OLayout.h"
#include "O_OUi.h"

namespace {
// One row of the grid: the outer cells take the corner rule as width.
O_OLayout* gridRow(const La& corner, QQuickItem* first, QQuickItem* middle, QQuickItem* last)
{
    auto row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    row->push_back(first, corner, La(La::Fill));
    row->push_back(middle, La(La::Fill), La(La::Fill));
    row->push_back(last, corner, La(La::Fill));
    return row;
}
}

O_OGroupBoxCornerBase::O_OGroupBoxCornerBase(const La& corner, QQuickItem* parent)
    : QQuickItem(parent)
{
    topLeft = new QQuickItem;
    top = new QQuickItem;
    topRight = new QQuickItem;
    left = new QQuickItem;
    center = new QQuickItem;
    right = new QQuickItem;
    bottomLeft = new QQuickItem;
    bottom = new QQuickItem;
    bottomRight = new QQuickItem;

    auto column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    // The corner rule is the height of the outer rows here and the width of the outer cells in
    // gridRow, so one value sizes both directions. The middle row and middle cells take what is
    // left.
    column->push_back(gridRow(corner, topLeft, top, topRight), La(La::Fill), corner);
    column->push_back(gridRow(corner, left, center, right), La(La::Fill), La(La::Fill));
    column->push_back(gridRow(corner, bottomLeft, bottom, bottomRight), La(La::Fill), corner);
    O_OUi::setParentAnchorsFill(column, this);
}
