/*
 * Makes the designer's delegate items available to QML, each under its own module name, and sets
 * up the images they share. A static flag lets the first call do the work and makes later ones
 * return at once, so a constructor can call it without knowing whether start-up already has.
 */
#include "O_OQmlDesignerRegister.h"

#include "O_OQmlAttributeTableItem.h"
#include "O_OQmlDragListItem.h"
#include "O_OQmlSignalSlotItem.h"
#include "O_OQmlToolBarItem.h"
#include "O_OQmlTreeItem.h"
#include "O_OUiDesignerRegister.h"

#include <QtQml/qqml.h>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's global
// initialiser.
static void initDesignerImages()
{
    Q_INIT_RESOURCE(O_OQmlDesigner);
}

void registerO_OQmlDesignerTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    initDesignerImages();
    qmlRegisterType<O_OQmlDragListItem>("O_OQmlDragListItem", 1, 0, "O_OQmlDragListItem");
    qmlRegisterType<O_OQmlToolBarItem>("O_OQmlToolBarItem", 1, 0, "O_OQmlToolBarItem");
    qmlRegisterType<O_OQmlTreeItem>("O_OQmlTreeItem", 1, 0, "O_OQmlTreeItem");
    qmlRegisterType<O_OQmlSignalSlotItem>("O_OQmlSignalSlotItem", 1, 0, "O_OQmlSignalSlotItem");
    qmlRegisterType<O_OQmlAttributeTableItem>("O_OQmlAttributeTableItem", 1, 0, "O_OQmlAttributeTableItem");
    registerO_OUiDesignerTypes();
}
