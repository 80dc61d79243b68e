#include "O_OUiDesignerRegister.h"

#include "O_OUiAttributeTableItem.h"

#include <QtQml/qqml.h>

void registerO_OUiDesignerTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qmlRegisterType<O_OUiAttributeTableItem>("O_OUiAttributeTableItem", 1, 0, "O_OUiAttributeTableItem");
}
