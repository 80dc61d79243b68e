/*
 * Colours a cell's background from three current colours that swap between a normal and a mark
 * palette. On reuse the cell reads its row's selection and its own error and search flags from an
 * O_OQTableModel, then repaints; with another model it only repaints. Pooling clears the flags so
 * that they do not follow the cell to its next row.
 */
#include "O_OTableBasicItemBackground.h"

#include "O_OColors.h"
#include "O_OQTableModel.h"

#include <QItemSelectionModel>
#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktableview_p.h>

namespace {
const QColor gold(0xff, 0xd7, 0x00);
const QColor goldenrod(0xda, 0xa5, 0x20);
}

// Both row colours start out white, so stripes appear only once others are assigned. A lasting
// colour belongs in the Normal field too, because clearing a mark copies that one back.
O_OTableBasicItemBackground::O_OTableBasicItemBackground(QQuickItem* parent)
    : O_OTableBasicItem(parent)
    , darkRow(Qt::white)
    , lightRow(Qt::white)
    , selectedRow(selectedColor)
    , darkRowNormal(Qt::white)
    , lightRowNormal(Qt::white)
    , selectedRowNormal(selectedColor)
    , backgroundRectangle(new QQuickRectangle(this))
{
    // A negative z keeps the rectangle beneath the content that subclasses add, whatever the order
    // of creation.
    backgroundRectangle->setZ(-1);
    QQuickItemPrivate::get(backgroundRectangle)->anchors()->setFill(this);
}

void O_OTableBasicItemBackground::initIsError()
{
    if (isError) {
        darkRow = errorLightColor;
        lightRow = errorLightColor;
        selectedRow = errorDarkColor;
    } else {
        darkRow = darkRowNormal;
        lightRow = lightRowNormal;
        selectedRow = selectedRowNormal;
    }
}

void O_OTableBasicItemBackground::initIsSearched()
{
    if (isSearched) {
        darkRow = gold;
        lightRow = gold;
        selectedRow = goldenrod;
    } else {
        darkRow = darkRowNormal;
        lightRow = lightRowNormal;
        selectedRow = selectedRowNormal;
    }
}

void O_OTableBasicItemBackground::reused()
{
    // Comes first because the lookups below use the row and column it updates.
    O_OTableBasicItem::reused();
    auto* model = view ? qobject_cast<O_OQTableModel*>(view->model().value<QObject*>()) : nullptr;
    if (model && model->itemSelectionModel) {
        selected = model->itemSelectionModel->isRowSelected(row, QModelIndex());
        const bool error = model->data(row, column, O_OQTableModel::IsError).toBool();
        // The palette is swapped and the signal sent only when the flag flips, not on every reuse.
        if (error != isError) {
            isError = error;
            initIsError();
            emit isErrorChanged();
        }
        const bool searched = model->data(row, column, O_OQTableModel::IsSearch).toBool();
        if (searched != isSearched) {
            isSearched = searched;
            initIsSearched();
            emit isSearchedChanged();
        }
    }
    refreshColor();
}

void O_OTableBasicItemBackground::pooled()
{
    // Nothing is repainted here; the next reused call does that.
    selected = false;
    if (isError) {
        isError = false;
        initIsError();
        emit isErrorChanged();
    }
    if (isSearched) {
        isSearched = false;
        initIsSearched();
        emit isSearchedChanged();
    }
}

void O_OTableBasicItemBackground::refreshColor()
{
    // Row 0 takes lightRow and row 1 darkRow; selection overrides both.
    backgroundRectangle->setColor(selected ? selectedRow : (row % 2 ? darkRow : lightRow));
}
