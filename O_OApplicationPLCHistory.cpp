/*
 * Supplies a history screen with two models built in the constructor: a grid whose cells hold
 * their own coordinates as text, and an SQL model over the PLCHistory table, filled with
 * timestamps and filtered to a range. addTableWidget hands the grid and its header models to the
 * views of a table widget. The check methods pass their value on to device and do nothing while it
 * is null. Port names are listed when the combo box is set and again when flush is clicked.
 */
#include "O_OApplicationPLCHistory.h"

#include "ApplicationPLCHistory.h"
#include "O_OTableBase.h"
#include "O_OTableBaseModel.h"
#include "O_OTableView.h"
#include "O_OTableWidget.h"
#include "ProjectToolPort.h"

#include <QColor>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableWidgetItem>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>

O_OApplicationPLCHistory::O_OApplicationPLCHistory(QObject* parent)
    : QObject(parent)
{
    tableModel = new O_OTableBaseModel(nullptr, true);
    sqlTableModel = new QSqlTableModel;
    tableModel->setRowCount(tableRows);
    tableModel->setColumnCount(tableColumns);
    for (int row = 0; row < tableRows; ++row) {
        for (int column = 0; column < tableColumns; ++column) {
            // setItemText needs an item in the cell, so one is added where none exists. Row 2,
            // column 3 then reads "(2,3)".
            if (!tableModel->item(row, column))
                tableModel->setItem(row, column, new QTableWidgetItem);
            tableModel->setItemText(row, column, QStringLiteral("(%1,%2)").arg(row).arg(column));
        }
    }
    fillHistoryTable();
}

O_OApplicationPLCHistory::~O_OApplicationPLCHistory()
{
    delete sqlTableModel;
    delete tableModel;
}

// The statements fail quietly when the table or its rows are there already,
// or when no database is open: the screen works without them.
void O_OApplicationPLCHistory::fillHistoryTable()
{
    {
        // The inner scope destroys the query, and its hold on the database, before the model uses
        // the table.
        QSqlQuery query;
        query.exec(QStringLiteral("Create Table PLCHistory (DateTime TIMESTAMP Primary Key Not NULL)"));
    }
    sqlTableModel->setTable(QStringLiteral("PLCHistory"));
    // Manual submit keeps the inserted rows in the model until submitAll writes them together.
    sqlTableModel->setEditStrategy(QSqlTableModel::OnManualSubmit);
    sqlTableModel->select();
    for (int row = 0; row < tableRows; ++row) {
        // Rows already selected are pushed down, so index(row, 0) is the row just inserted. Row 7
        // becomes 04:06:07; more than 60 rows would produce seconds that are no valid time.
        sqlTableModel->insertRow(row);
        sqlTableModel->setData(sqlTableModel->index(row, 0),
                               QStringLiteral("2020-09-05 04:06:%1").arg(row, 2, 10, QLatin1Char('0')), Qt::EditRole);
    }
    sqlTableModel->submitAll();
    // A failed submit leaves the rows pending; the filter's select drops them.
    sqlTableModel->revertAll();
    // Both ends are included: seconds 01 and 18 pass, 00 and 19 do not.
    sqlTableModel->setFilter(QStringLiteral(
        "datetime([DateTime])>='2020-09-05 04:06:01' AND datetime([DateTime])<='2020-09-05 04:06:18'"));
}

void O_OApplicationPLCHistory::addTableWidget(O_OTableWidget* tableWidget)
{
    if (!tableWidget)
        return;
    // A view that already has the model is skipped, so adding the same widget again does not
    // connect it twice. modelChanged comes last, when the view is already connected.
    auto give = [](O_OTableBase* view, O_OTableBaseModel* model) {
        if (!view || view->model == model)
            return;
        view->set_model(model);
        view->connectModel();
        emit view->modelChanged();
    };
    give(tableWidget->tableBase, tableModel);
    // The header models belong to tableModel, so headers and cells describe the same grid.
    give(tableWidget->columnHeader, tableModel->horizontalHeaderModel);
    give(tableWidget->rowHeader, tableModel->verticalHeaderModel);
    for (O_OTableBase* view : {tableWidget->rowHeader, tableWidget->tableBase}) {
        if (view && view->background)
            view->background->setColor(QColor(QStringLiteral("darkblue")));
    }
    // Without clipping, cells reaching past the table's edge would be drawn over its neighbours.
    if (tableWidget->tableBase && tableWidget->tableBase->root)
        tableWidget->tableBase->root->setClip(true);
}

void O_OApplicationPLCHistory::addRect(int index, QQuickRectangle* rect)
{
    // A second rectangle with the same index replaces the first.
    rects.insert(index, rect);
}

void O_OApplicationPLCHistory::checkAmbientData(double x)
{
    if (device)
        device->checkAmbientData(x);
}

void O_OApplicationPLCHistory::checkPressureData(double x)
{
    if (device)
        device->checkPressureData(x);
}

void O_OApplicationPLCHistory::checkInkBoxData(double x)
{
    if (device)
        device->checkInkBoxData(x);
}

void O_OApplicationPLCHistory::checkInkBucketData(double x)
{
    if (device)
        device->checkInkBucketData(x);
}

void O_OApplicationPLCHistory::checkHumidityData(double x)
{
    if (device)
        device->checkHumidityData(x);
}

void O_OApplicationPLCHistory::set_root(QQuickItem* value)
{
    if (root == value)
        return;
    root = value;
    emit rootChanged();
}

void O_OApplicationPLCHistory::set_comboBox(QQuickComboBox* value)
{
    if (comboBox == value)
        return;
    comboBox = value;
    fillPortNames(comboBox);
    emit comboBoxChanged();
}

void O_OApplicationPLCHistory::set_flush(QQuickButton* value)
{
    if (flush == value)
        return;
    flush = value;
    if (flush) {
        // comboBox is read through this at the click, so flush may be set before it. The button is
        // the context object, and the connection ends with it.
        connect(flush, &QQuickAbstractButton::clicked, flush, [this] { rescanPortNames(comboBox); },
                Qt::DirectConnection);
    }
    emit flushChanged();
}

void O_OApplicationPLCHistory::set_open(QQuickButton* value)
{
    if (open == value)
        return;
    open = value;
    emit openChanged();
}

void O_OApplicationPLCHistory::set_text(QQuickText* value)
{
    if (text == value)
        return;
    text = value;
    emit textChanged();
}

void O_OApplicationPLCHistory::set_status(QQuickText* value)
{
    if (status == value)
        return;
    status = value;
    emit statusChanged();
}
