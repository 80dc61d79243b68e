/*
 * Owns the view and the model of the geometry table and builds both once the delegate's QML type
 * is registered.
 */
#include "O_OUiAttributeTable.h"

#include "O_OQTableModel.h"
#include "O_OUiAttributeCells.h"
#include "O_OUiDesignerRegister.h"

O_OUiAttributeTable::O_OUiAttributeTable(QQuickItem* parent)
    : QQuickItem(parent)
{
    registerO_OUiDesignerTypes();
    tableView = O_OUiAttributeCells::buildTable(this, QStringLiteral("O_OUiAttributeTableItem"), &model);
}

O_OUiAttributeTable::~O_OUiAttributeTable()
{
    // The view goes first, as it still refers to the model.
    delete tableView;
    tableView = nullptr;
    delete model;
}

// The base table follows no selection: its values stay empty.
void O_OUiAttributeTable::qmlDataSelectedChanged(O_ODragBorder*) {}
