#include "O_OUiDesignerRegister.h"

#include "O_OUiAttributeTableItem.h"
#include "QtMyUiTablesRegister.h"

#include <QtQml/qqml.h>

void registerO_OUiDesignerTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // The geometry tables are the kit's O_OTableBasic.
    registerQtMyUiTableTypes();
    qmlRegisterType<O_OUiAttributeTableItem>("O_OUiAttributeTableItem", 1, 0, "O_OUiAttributeTableItem");
}
