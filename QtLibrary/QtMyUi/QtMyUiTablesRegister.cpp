/*
 * Makes the table types creatable from QML by giving each a module of its own name. The entry
 * point first runs the item and view registrations, because the table documents are built from
 * those types, and then registers its own types through one small template. A function-local flag
 * lets the work run once per process.
 */
#include "QtMyUiTablesRegister.h"

#include "O_OTable.h"
#include "O_OTableBase.h"
#include "O_OTableBaseItem.h"
#include "O_OTableBasicItem.h"
#include "O_OTableItem.h"
#include "O_OTableItemBackground.h"
#include "O_OTablePLCItem.h"
#include "O_OTableTextCenterItem.h"
#include "O_OTableTextLeftItem.h"
#include "O_OTableWidget.h"
#include "QtMyUiItemsRegister.h"
#include "QtMyUiViewsRegister.h"

#include <QtQml>

namespace {
// The name serves as both module and element name: "O_OTable" is imported as O_OTable 1.0 and
// written as O_OTable { }.
template <class T>
void registerOwnModule(const char* name)
{
    qmlRegisterType<T>(name, 1, 0, name);
}
}

void registerQtMyUiTableTypes()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the work starts, so a call arriving while the registrations run returns instead
    // of starting them again.
    registered = true;
    // The table documents use the table view, the text items and the lines.
    registerQtMyUiItemTypes();
    registerQtMyUiViewTypes();
    registerOwnModule<O_OTableBasicItem>("O_OTableBasicItem");
    registerOwnModule<O_OTable>("O_OTable");
    registerOwnModule<O_OTableItem>("O_OTableItem");
    registerOwnModule<O_OTableItemBackground>("O_OTableItemBackground");
    registerOwnModule<O_OTableBase>("O_OTableBase");
    registerOwnModule<O_OTableBaseItem>("O_OTableBaseItem");
    registerOwnModule<O_OTableTextLeftItem>("O_OTableTextLeftItem");
    registerOwnModule<O_OTableTextCenterItem>("O_OTableTextCenterItem");
    registerOwnModule<O_OTablePLCItem>("O_OTablePLCItem");
    registerOwnModule<O_OTableWidget>("O_OTableWidget");
}
