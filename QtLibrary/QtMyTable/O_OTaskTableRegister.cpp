#include "O_OTaskTableRegister.h"

#include "O_OTableMenu.h"
#include "O_OTaskMenuModel.h"
#include "O_OTaskTableModel.h"

#include <QtQml/qqml.h>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's global
// initialiser in the enclosing one.
static void initQtMyTableViewsResources()
{
    Q_INIT_RESOURCE(QtMyTableViews);
}

void registerO_OTaskTableTypes()
{
    // Start-up and tests may both call this; one registration per process.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    initQtMyTableViewsResources();
    qmlRegisterType<O_OTaskTableModel>("O_OTaskTableModel", 1, 0, "O_OTaskTableModel");
    qmlRegisterType<O_OTableMenu>("O_OTableMenu", 1, 0, "O_OTableMenu");
    qmlRegisterType<O_OTaskMenuModel>("O_OTaskMenuModel", 1, 0, "O_OTaskMenuModel");
}
