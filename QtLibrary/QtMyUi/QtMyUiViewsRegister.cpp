/*
 * Makes the view, editor and button types creatable from QML and their resource documents
 * reachable. The entry point loads the resource bundle first and then registers the types one by
 * one through a template, behind a flag that turns repeated calls into no-ops.
 */
#include "QtMyUiViewsRegister.h"

#include "O_OButtonCenterText.h"
#include "O_OButtonImage2.h"
#include "O_OButtonUnderText.h"
#include "O_OListButtonUnderText.h"
#include "O_OListViewDelegateItem.h"
#include "O_OListViewSection.h"
#include "O_OListViewSectionButton.h"
#include "O_OListViewSectionItem.h"
#include "O_OMenu.h"
#include "O_OTableBasic.h"
#include "O_OTableView.h"
#include "O_OTextField.h"
#include "O_OTextInput.h"
#include "O_OTreeViewItem.h"

#include <QtQml>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's global
// initialiser in the enclosing one.
static void initQtMyUiViewsResources()
{
    // The argument must match the base name of the .qrc file. The explicit call matters when the
    // resources sit in a static library, where the linker may otherwise drop their initialiser and
    // the qrc:/ paths would not resolve.
    Q_INIT_RESOURCE(QtMyUiViews);
}

namespace {
// One string fills both the module and the element position, so a type is imported under the same
// name it is written with.
template <class T>
void registerOwnModule(const char* name)
{
    qmlRegisterType<T>(name, 1, 0, name);
}
}

void registerQtMyUiViewTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // Comes before the registrations so that the documents can already be found when a registered
    // type is first created.
    initQtMyUiViewsResources();
    registerOwnModule<O_OTextField>("O_OTextField");
    registerOwnModule<O_OTextInput>("O_OTextInput");
    registerOwnModule<O_OMenu>("O_OMenu");
    registerOwnModule<O_OListViewDelegateItem>("O_OListViewDelegateItem");
    registerOwnModule<O_OTreeViewItem>("O_OTreeViewItem");
    registerOwnModule<O_OTableView>("O_OTableView");
    registerOwnModule<O_OTableBasic>("O_OTableBasic");
    registerOwnModule<O_OListViewSection>("O_OListViewSection");
    registerOwnModule<O_OListViewSectionButton>("O_OListViewSectionButton");
    registerOwnModule<O_OListViewSectionItem>("O_OListViewSectionItem");
    registerOwnModule<O_OButtonUnderText>("O_OButtonUnderText");
    registerOwnModule<O_OListButtonUnderText>("O_OListButtonUnderText");
    registerOwnModule<O_OButtonCenterText>("O_OButtonCenterText");
    registerOwnModule<O_OButtonImage2>("O_OButtonImage2");
}
