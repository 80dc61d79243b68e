/*
 * Paints a cell's background from three states of its row or cell: selected, error and search hit.
 * When a cell is taken into use, reused reads these from the model behind the view, and a changed
 * error or search state picks a new set of three colours. refreshColor then chooses one of the set
 * by selection and row parity. pooled resets the states, so the next use starts from the normal
 * colours.
 */
#include "O_OPLCTableItemBackground.h"

#include "O_OColors.h"
#include "O_OQTableModel.h"

#include <QItemSelectionModel>
#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktableview_p.h>

namespace {
const QColor cellGold(0xff, 0xd7, 0x00);
const QColor cellGoldenrod(0xda, 0xa5, 0x20);
constexpr int roleIsError = 1015;
constexpr int roleIsSearch = 1016;
} // namespace

O_OPLCTableItemBackground::O_OPLCTableItemBackground(QQuickItem* parent)
    : O_OTableBasicItem(parent)
    , darkRow(Qt::white)
    , lightRow(Qt::white)
    , selectedRow(selectedColor)
    , darkRowNormal(Qt::white)
    , lightRowNormal(Qt::white)
    , selectedRowNormal(selectedColor)
    , backgroundRectangle(new QQuickRectangle(this))
{
    // Below the cell's own content, so the texts stay readable on top.
    backgroundRectangle->setZ(-1);
    QQuickItemPrivate::get(backgroundRectangle)->anchors()->setFill(this);
    backgroundRectangle->setColor(Qt::white);
}

O_OQTableModel* O_OPLCTableItemBackground::cellModel() const
{
    // Gives null without a view or with another kind of model, so callers must check.
    return view ? qobject_cast<O_OQTableModel*>(view->model().value<QObject*>()) : nullptr;
}

void O_OPLCTableItemBackground::chooseColours()
{
    // A search hit wins over an error. When the search ends, a cell still in error gets its error
    // colours back. Each set has its own selected colour, so a selected hit still stands out from
    // the other hits.
    if (isSearched) {
        darkRow = cellGold;
        lightRow = cellGold;
        selectedRow = cellGoldenrod;
    } else if (isError) {
        darkRow = errorLightColor;
        lightRow = errorLightColor;
        selectedRow = errorDarkColor;
    } else {
        darkRow = darkRowNormal;
        lightRow = lightRowNormal;
        selectedRow = selectedRowNormal;
    }
}

void O_OPLCTableItemBackground::initIsError()
{
    chooseColours();
}

void O_OPLCTableItemBackground::initIsSearched()
{
    chooseColours();
}

void O_OPLCTableItemBackground::setRowColours(const QColor& dark, const QColor& light)
{
    darkRowNormal = dark;
    lightRowNormal = light;
    // Picks the colours but does not repaint; the rectangle takes them at the next refreshColor.
    // During a search or an error the new normal colours are just stored.
    chooseColours();
    emit darkRowChanged();
    emit lightRowChanged();
}

void O_OPLCTableItemBackground::reused()
{
    O_OTableBasicItem::reused();
    O_OQTableModel* model = cellModel();
    // Without a model the cell keeps its last states and colour.
    if (!model)
        return;
    selected = model->itemSelectionModel && row >= 0
               && model->itemSelectionModel->isRowSelected(row, QModelIndex());
    const bool error = model->data(row, column, roleIsError).toBool();
    if (error != isError) {
        // The flag must be set before initIsError, because chooseColours reads it.
        isError = error;
        initIsError();
        emit isErrorChanged();
    }
    const bool searched = model->data(row, column, roleIsSearch).toBool();
    if (searched != isSearched) {
        isSearched = searched;
        initIsSearched();
        emit isSearchedChanged();
    }
    // Runs even if no flag changed, as the selection or the row's parity may differ from the last
    // use.
    refreshColor();
}

void O_OPLCTableItemBackground::pooled()
{
    // No repaint here: reused does that when the cell is used again with a model.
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

void O_OPLCTableItemBackground::refreshColor()
{
    // Selection comes before striping. Odd rows take the dark colour and even rows the light one,
    // so row 3 is dark and row 4 light.
    if (selected)
        backgroundRectangle->setColor(selectedRow);
    else
        backgroundRectangle->setColor(row % 2 ? darkRow : lightRow);
}
