#include "O_OUiDesignerRegister.h"

#include "Designer.h"
#include "DesignerDropArea.h"
#include "DesignerUiItem.h"
#include "LayoutT.h"
#include "O_OTableAttributeItem.h"
#include "O_OUiAttributeTableItem.h"
#include "QtMyUiItemsRegister.h"
#include "QtMyUiTablesRegister.h"
#include "QtMyUiViewsRegister.h"

#include <QtQml/qqml.h>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's global
// initialiser.
static void initO_OUiDesignerResources()
{
    Q_INIT_RESOURCE(O_OUiDesigner);
}

void registerO_OUiDesignerTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // The geometry tables are the kit's O_OTableBasic.
    registerQtMyUiTableTypes();
    qmlRegisterType<O_OUiAttributeTableItem>("O_OUiAttributeTableItem", 1, 0, "O_OUiAttributeTableItem");
    qmlRegisterType<DesignerDropArea>("DesignerDropArea", 1, 0, "DesignerDropArea");
    qmlRegisterUncreatableType<LayoutT>("LayoutT", 1, 0, "LayoutT", QStringLiteral("LayoutT has attached properties only"));
    // The page designer's screen: its palette list and entry texts.
    registerQtMyUiItemTypes();
    registerQtMyUiViewTypes();
    qmlRegisterType<Designer>("Designer", 1, 0, "Designer");
    qmlRegisterType<DesignerUiItem>("DesignerUiItem", 1, 0, "DesignerUiItem");
    qmlRegisterType<O_OTableAttributeItem>("O_OTableAttributeItem", 1, 0, "O_OTableAttributeItem");
    initO_OUiDesignerResources();
}
