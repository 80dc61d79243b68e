/*
 * Ties one cell to its table. set_root looks up the attached object, the view and the table base,
 * picks a width rule and connects the recycling signals. From then on reused reads the selection
 * and the error and search marks from the model, swaps the row colours when a mark changes and
 * paints, while pooled takes the marks off again. The normal colours keep the unmarked set that
 * the cell returns to. Widths follow an equal share of the table, or the table base's fraction
 * once it has one for the column.
 */
#include "O_OTableBaseItem.h"

#include "O_OColors.h"
#include "O_OTableBase.h"
#include "O_OTableBaseModel.h"
#include "O_OTableView.h"

#include <QItemSelectionModel>
#include <QTimer>
#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>

namespace {
constexpr int firstPaintDelayMs = 10;
}

// The timer fires after construction, so the call reaches a subclass's reused(). It is bound to
// this object and dropped if the cell is destroyed first.
O_OTableBaseItem::O_OTableBaseItem(QObject* parent)
    : QObject(parent)
    , darkRow(Qt::white)
    , lightRow(Qt::white)
    , selectedRow(selectedColor)
    , normalDarkRow(Qt::white)
    , normalLightRow(Qt::white)
    , normalSelectedRow(selectedColor)
{
    // Paints a newly created cell, whatever order QML set its properties in.
    QTimer::singleShot(firstPaintDelayMs, this, [this] { reused(); });
}

// Read from the model object on each call and not cached, so a recycled cell reports its new row.
int O_OTableBaseItem::row() const
{
    return modelItem ? modelItem->property("row").toInt() : -1;
}

int O_OTableBaseItem::column() const
{
    return modelItem ? modelItem->property("column").toInt() : -1;
}

O_OTableView* O_OTableBaseItem::view() const
{
    return tableViewAttached ? qobject_cast<O_OTableView*>(tableViewAttached->view()) : nullptr;
}

O_OTableBaseModel* O_OTableBaseItem::tableModel() const
{
    return tableBase ? tableBase->model : nullptr;
}

// Sets the normal colour as well, so that putNormalColors does not bring back the old one after a
// mark. Nothing is repainted here; the next refreshColor shows it.
void O_OTableBaseItem::setDarkRow(const QColor& color)
{
    if (color == darkRow)
        return;
    darkRow = color;
    normalDarkRow = color;
    emit darkRowChanged();
}

void O_OTableBaseItem::setLightRow(const QColor& color)
{
    if (color == lightRow)
        return;
    lightRow = color;
    normalLightRow = color;
    emit lightRowChanged();
}

void O_OTableBaseItem::set_root(QQuickItem* value)
{
    if (root == value)
        return;
    root = value;
    if (root) {
        // A starting size, used until a width rule can work out the column's share.
        root->setImplicitWidth(100);
        root->setImplicitHeight(30);
        // Without an attached object among root's children, view() stays null, no table base is
        // found and the recycling signals are not connected.
        tableViewAttached = root->findChild<QQuickTableViewAttached*>();
        if (O_OTableView* tableView = view())
            tableBase = tableView->findChild<O_OTableBase*>();
        // Comes after the lookups because the width rules need both tableBase and
        // tableViewAttached.
        connectTableBase();
        if (tableViewAttached) {
            connect(tableViewAttached, &QQuickTableViewAttached::reused, this,
                    &O_OTableBaseItem::reused);
            connect(tableViewAttached, &QQuickTableViewAttached::pooled, this,
                    &O_OTableBaseItem::pooled);
        }
    }
    emit rootChanged();
}

void O_OTableBaseItem::set_modelItem(QObject* value)
{
    if (modelItem == value)
        return;
    modelItem = value;
    // Also drives the layout: the width rules listen to this signal, since the column is known
    // only through the model item.
    emit modelItemChanged();
}

void O_OTableBaseItem::set_background(QQuickRectangle* value)
{
    if (background == value)
        return;
    background = value;
    if (background && background->parentItem())
        QQuickItemPrivate::get(background)->anchors()->setFill(background->parentItem());
    emit backgroundChanged();
}

// Changes only the stored colours; the background keeps its old one until refreshColor runs.
void O_OTableBaseItem::putNormalColors()
{
    darkRow = normalDarkRow;
    lightRow = normalLightRow;
    selectedRow = normalSelectedRow;
}

void O_OTableBaseItem::reused()
{
    O_OTableBaseModel* model = tableModel();
    QItemSelectionModel* selection = model ? model->itemSelectionModel : nullptr;
    // With no selection model the marks are not read either; the cell is just painted with the
    // colours it has.
    if (!selection) {
        refreshColor();
        return;
    }
    const int r = row();
    const int c = column();
    // True only when the whole row is selected, so a single selected cell does not highlight its
    // row here.
    selected = selection->isRowSelected(r, QModelIndex());
    const bool error = model->data(r, c, O_OQTableModel::IsError).toBool();
    // Colours are swapped only when the mark changes, so an unmarked cell that stays unmarked
    // keeps its colours.
    if (error != isError) {
        isError = error;
        if (error) {
            // Both parities get the same colour, so a marked cell looks alike on odd and even
            // rows.
            darkRow = lightRow = errorLightColor;
            selectedRow = errorDarkColor;
        } else {
            putNormalColors();
        }
        emit isErrorChanged();
    }
    // Comes after the error step, so when both marks appear in the same call the search colours
    // win.
    const bool searched = model->data(r, c, O_OQTableModel::IsSearch).toBool();
    if (searched != isSearched) {
        isSearched = searched;
        if (searched) {
            darkRow = lightRow = searchLightColor;
            selectedRow = searchDarkColor;
        } else {
            putNormalColors();
        }
        emit isSearchedChanged();
    }
    refreshColor();
}

// Returns the cell to the unmarked state before it serves another row. An error cell recycled for
// another error row thus goes from false to true in reused and gets its error colours again. No
// painting is needed, as reused ends with it.
void O_OTableBaseItem::pooled()
{
    selected = false;
    if (isError) {
        isError = false;
        putNormalColors();
        emit isErrorChanged();
    }
    if (isSearched) {
        isSearched = false;
        putNormalColors();
        emit isSearchedChanged();
    }
}

void O_OTableBaseItem::refreshColor()
{
    if (!background)
        return;
    // Selection goes before parity; otherwise row 3 gets darkRow and row 4 lightRow. With no model
    // item the row is -1, and -1 % 2 is -1, which counts as true and gives darkRow.
    background->setColor(selected ? selectedRow : (row() % 2 ? darkRow : lightRow));
}

// The rule depends on the column, so without a model item the choice waits for modelItemChanged.
// The unique connection keeps repeated calls from adding a second one.
void O_OTableBaseItem::connectTableBase()
{
    if (!modelItem)
        connect(this, &O_OTableBaseItem::modelItemChanged, this,
                &O_OTableBaseItem::chooseWidthRule, Qt::UniqueConnection);
    else
        chooseWidthRule();
}

void O_OTableBaseItem::chooseWidthRule()
{
    if (!tableBase)
        return;
    // With widths of 0.3 and 0.7, column 1 takes 0.7 of the table, while column 2 has no entry and
    // falls back to the equal share.
    if (column() >= 0 && column() < tableBase->widths.size()) {
        distributeWidth();
        return;
    }
    averageWidth();
    // Widths may be filled in after the cell was made; this lets the cell change rules then.
    connect(tableBase, &O_OTableBase::widthsChanged, this, &O_OTableBaseItem::switchToDistributed,
            Qt::UniqueConnection);
}

// Applies the width now and again whenever the table's width, the model item or the cell's use
// changes. The unique connections make it harmless to call again.
void O_OTableBaseItem::averageWidth()
{
    applyAverageWidth();
    if (O_OTableView* tableView = view())
        connect(tableView, &QQuickItem::widthChanged, this, &O_OTableBaseItem::applyAverageWidth,
                Qt::UniqueConnection);
    connect(this, &O_OTableBaseItem::modelItemChanged, this, &O_OTableBaseItem::applyAverageWidth,
            Qt::UniqueConnection);
    if (tableViewAttached)
        connect(tableViewAttached, &QQuickTableViewAttached::reused, this,
                &O_OTableBaseItem::applyAverageWidth, Qt::UniqueConnection);
}

void O_OTableBaseItem::distributeWidth()
{
    applyDistributedWidth();
    if (O_OTableView* tableView = view())
        connect(tableView, &QQuickItem::widthChanged, this,
                &O_OTableBaseItem::applyDistributedWidth, Qt::UniqueConnection);
    connect(this, &O_OTableBaseItem::modelItemChanged, this,
            &O_OTableBaseItem::applyDistributedWidth, Qt::UniqueConnection);
    if (tableViewAttached)
        connect(tableViewAttached, &QQuickTableViewAttached::reused, this,
                &O_OTableBaseItem::applyDistributedWidth, Qt::UniqueConnection);
}

void O_OTableBaseItem::applyAverageWidth()
{
    O_OTableView* tableView = view();
    O_OTableBaseModel* model = tableModel();
    // Also keeps the division below from a zero column count.
    if (!root || !modelItem || !tableView || !model || model->columnCount() <= 0)
        return;
    // Four columns ask for a share of 0.25. An empty result leaves the width as it was.
    const std::optional<qreal> width = tableView->shareOfWidth(1.0 / model->columnCount());
    // Compares the actual width but sets the implicit one, which is what a TableView sizes its
    // columns by.
    if (width && root->width() != *width)
        root->setImplicitWidth(*width);
}

void O_OTableBaseItem::applyDistributedWidth()
{
    O_OTableView* tableView = view();
    const int c = column();
    // The column is checked each time, because a recycled cell may come back in a column without
    // an entry in widths.
    if (!root || !modelItem || !tableView || !tableBase || c < 0 || c >= tableBase->widths.size())
        return;
    const std::optional<qreal> width = tableView->shareOfWidth(tableBase->widths.at(c));
    if (width && root->width() != *width)
        root->setImplicitWidth(*width);
}

void O_OTableBaseItem::switchToDistributed()
{
    const int c = column();
    // If the new list still does not reach this column, the cell stays with the equal share and
    // its handlers.
    if (!tableBase || c < 0 || c >= tableBase->widths.size())
        return;
    // The equal-share handlers have to go first; left connected, both rules would set the width on
    // every resize.
    if (O_OTableView* tableView = view())
        disconnect(tableView, &QQuickItem::widthChanged, this,
                   &O_OTableBaseItem::applyAverageWidth);
    disconnect(this, &O_OTableBaseItem::modelItemChanged, this,
               &O_OTableBaseItem::applyAverageWidth);
    if (tableViewAttached)
        disconnect(tableViewAttached, &QQuickTableViewAttached::reused, this,
                   &O_OTableBaseItem::applyAverageWidth);
    distributeWidth();
}
