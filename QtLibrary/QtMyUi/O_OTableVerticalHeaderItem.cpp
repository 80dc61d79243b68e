/*
 * Keeps the position and the visual items of one row-header cell and paints its background in
 * alternating colours. A row change repaints through the connection made when a background is set,
 * unless the cell is selected.
 */
#include "O_OTableVerticalHeaderItem.h"

#include "O_OColors.h"

#include <QtQuick/private/qquickrectangle_p.h>

O_OTableVerticalHeaderItem::O_OTableVerticalHeaderItem(QObject* parent)
    : QObject(parent)
    , darkRow(darkColor)
    , lightRow(lightColor)
{
}

void O_OTableVerticalHeaderItem::set_column(int value)
{
    if (column == value)
        return;
    column = value;
    emit columnChanged();
}

void O_OTableVerticalHeaderItem::set_row(int value)
{
    if (row == value)
        return;
    row = value;
    emit rowChanged();
}

void O_OTableVerticalHeaderItem::set_textText(QQuickText* value)
{
    if (textText == value)
        return;
    textText = value;
    emit textTextChanged();
}

void O_OTableVerticalHeaderItem::set_root(QQuickItem* value)
{
    if (root == value)
        return;
    root = value;
    if (root) {
        root->setImplicitHeight(30);
        root->setImplicitWidth(30);
    }
    emit rootChanged();
}

void O_OTableVerticalHeaderItem::paintRow()
{
    // Row 0 is light and row 1 dark; the initial row -1 leaves the remainder -1 and is painted
    // dark too.
    if (backgroundRectangle)
        backgroundRectangle->setColor(row % 2 ? darkRow : lightRow);
}

void O_OTableVerticalHeaderItem::repaintUnlessSelected()
{
    if (!selected)
        paintRow();
}

void O_OTableVerticalHeaderItem::set_backgroundRectangle(QQuickRectangle* value)
{
    if (backgroundRectangle == value)
        return;
    backgroundRectangle = value;
    paintRow();
    // The unique connection keeps a second background from causing two repaints for each row
    // change.
    connect(this, &O_OTableVerticalHeaderItem::rowChanged, this,
            &O_OTableVerticalHeaderItem::repaintUnlessSelected, Qt::UniqueConnection);
    emit backgroundRectangleChanged();
}
