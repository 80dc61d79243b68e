/*
 * Keeps a cell's background in line with its row's parity and selection and with the model's error
 * and search marks. On reuse the state comes from the table's baseModel, a flipped mark swaps the
 * palette through setMarkColors, and the repaint comes last. Pooling drops selection and marks
 * before the cell serves another row.
 */
#include "O_OTableItemBackground.h"

#include "O_OColors.h"
#include "O_OTable.h"
#include "O_OTableBaseModel.h"

#include <QItemSelectionModel>
#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>

namespace {
const QColor gold(0xff, 0xd7, 0x00);
const QColor goldenrod(0xda, 0xa5, 0x20);
}

O_OTableItemBackground::O_OTableItemBackground(QQuickItem* parent)
    : O_OTableItem(parent)
    , darkRow(attributeDarkColor)
    , lightRow(attributeLightColor)
    , selectedRow(selectedColor)
    , darkRowNormal(attributeDarkColor)
    , lightRowNormal(attributeLightColor)
    , selectedRowNormal(selectedColor)
    , backgroundRectangle(new QQuickRectangle(this))
{
    QQuickItemPrivate::get(backgroundRectangle)->anchors()->setFill(this);
}

void O_OTableItemBackground::refreshColor()
{
    backgroundRectangle->setColor(selected ? selectedRow : (row % 2 ? darkRow : lightRow));
}

// Overwrites the colours in use and leaves the Normal ones alone, since they are what switching a
// mark off restores. With `on` false both colour arguments are ignored, which is why pooled can
// pass invalid ones.
void O_OTableItemBackground::setMarkColors(bool on, const QColor& rowColor,
                                           const QColor& selectedMarkColor)
{
    darkRow = on ? rowColor : darkRowNormal;
    lightRow = on ? rowColor : lightRowNormal;
    selectedRow = on ? selectedMarkColor : selectedRowNormal;
}

void O_OTableItemBackground::reused()
{
    O_OTableItem::reused();
    O_OTableBaseModel* model = view ? view->baseModel : nullptr;
    if (model) {
        // Without a selection model the row counts as unselected, yet the marks are still read.
        selected = model->itemSelectionModel
            && model->itemSelectionModel->isRowSelected(row, QModelIndex());
        const bool error = model->data(row, column, O_OQTableModel::IsError).toBool();
        if (error != isError) {
            isError = error;
            setMarkColors(error, errorLightColor, errorDarkColor);
            emit isErrorChanged();
        }
        const bool searched = model->data(row, column, O_OQTableModel::IsSearch).toBool();
        if (searched != isSearched) {
            isSearched = searched;
            setMarkColors(searched, gold, goldenrod);
            emit isSearchedChanged();
        }
    }
    // Runs without a model too, so the cell still gets its parity colour.
    refreshColor();
}

void O_OTableItemBackground::pooled()
{
    selected = false;
    if (isError) {
        isError = false;
        setMarkColors(false, QColor(), QColor());
        emit isErrorChanged();
    }
    if (isSearched) {
        isSearched = false;
        setMarkColors(false, QColor(), QColor());
        emit isSearchedChanged();
    }
}
