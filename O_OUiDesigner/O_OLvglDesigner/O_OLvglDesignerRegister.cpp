#include "O_OLvglDesignerRegister.h"

#include "O_OLvglData.h"
#include "O_OLvglDragListItem.h"
#include "O_OLvglToolBarItem.h"

#include <QtQml/qqml.h>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's global
// initialiser. The layout icons come with the QML designer.
static void initLayoutIcons()
{
    Q_INIT_RESOURCE(O_OQmlDesigner);
}

void registerO_OLvglDesignerTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    initLayoutIcons();
    initLvglDesignerPictures();
    qmlRegisterType<O_OLvglDragListItem>("O_OLvglDragListItem", 1, 0, "O_OLvglDragListItem");
    qmlRegisterType<O_OLvglToolBarItem>("O_OLvglToolBarItem", 1, 0, "O_OLvglToolBarItem");
}
