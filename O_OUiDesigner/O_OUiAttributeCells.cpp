/*
 * Builds the six-row geometry table and styles and fills its cells for the table and cell classes
 * that call it. Values travel through the model: showValues writes column 1 and signals the
 * change, and cellReused reads a cell's own entry back into its text. A cell needs initCell once
 * at construction and cellBound at each binding, because its width depends on its column.
 */
#include "O_OUiAttributeCells.h"

#include "La.h"
#include "O_OQTableModel.h"
#include "O_OTableBasicItemBackground.h"
#include "O_OTextLeftAuto.h"
#include "O_OUi.h"
#include "Ui.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktableview_p.h>

namespace O_OUiAttributeCells {

QQuickItem* buildTable(QQuickItem* table, const QString& delegateType, O_OQTableModel** model)
{
    auto* view = qobject_cast<QQuickItem*>(Ui::instance()->create(Ui::O_OTableBasic, delegateType));
    *model = new O_OQTableModel;
    (*model)->setRowCount(rows);
    (*model)->setColumnCount(2);
    const char* const labels[rows] = {"id:", "x:", "y:", "z:", "width:", "height:"};
    for (int row = 0; row < rows; ++row)
        (*model)->setData(row, 0, QString::fromLatin1(labels[row]), 0);
    // The model is already handed out here, so the caller has it to release even when no view
    // could be made.
    if (!view)
        return nullptr;
    view->setProperty("model", QVariant::fromValue<QObject*>(*model));
    view->setParent(table);
    O_OUi::setParentAnchorsFill(view, table);
    return view;
}

void showValues(O_OQTableModel* model, const QString values[rows])
{
    for (int row = 0; row < rows; ++row)
        model->setData(row, 1, values[row], 0);
    model->setDataChanged(0, 1, rows - 1, 1);
}

void showNothing(O_OQTableModel* model)
{
    const QString empty[rows];
    showValues(model, empty);
}

void initCell(O_OTableBasicItemBackground* cell, O_OTextLeftAuto** text)
{
    *text = new O_OTextLeftAuto(cell);
    QQuickAnchors* anchors = QQuickItemPrivate::get(*text)->anchors();
    anchors->setFill(cell);
    anchors->setLeftMargin(3);
    anchors->setRightMargin(3);
    delete cell->theH;
    cell->theH = new La(La::Fixed, 30);
    const QColor dark(0x89, 0xB3, 0xFF);
    const QColor light(0xD0, 0xE1, 0xFF);
    cell->darkRowNormal = dark;
    cell->darkRow = dark;
    emit cell->darkRowChanged();
    cell->lightRowNormal = light;
    cell->lightRow = light;
    emit cell->lightRowChanged();
}

void cellBound(O_OTableBasicItemBackground* cell)
{
    delete cell->theW;
    // The number divides the table's width: at 300 px the label column takes 100 and the value
    // column 200.
    cell->theW = new La(La::WidthPart, cell->column == 0 ? 3.0 : 1.5);
    cell->setTheSize();
}

void cellReused(O_OTableBasicItemBackground* cell, O_OTextLeftAuto* text)
{
    // Without a view, or with another kind of model, the text becomes empty instead of keeping
    // what the cell showed before.
    auto* model = cell->view ? qobject_cast<O_OQTableModel*>(cell->view->model().value<QObject*>()) : nullptr;
    const QVariant value = model ? model->data(model->index(cell->row, cell->column), 0) : QVariant();
    text->setText(value.isValid() ? value.toString() : QString());
}

}
