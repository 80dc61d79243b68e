/*
 * Makes the item types available to QML, each under a module of its own. The application must call
 * the function before loading QML that imports one of them.
 */
#include "QtMyUiItemsRegister.h"

#include "ArcRectangleItem.h"
#include "O_OColorImage.h"
#include "O_OImage.h"
#include "O_OImagePaintedItem.h"
#include "O_OLineBottom.h"
#include "O_OLineLeft.h"
#include "O_OLineRight.h"
#include "O_OLineTop.h"
#include "O_OMouseAreaSelect.h"
#include "O_OStackLayoutView.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextGroup.h"
#include "O_OTextLeftAuto.h"
#include "O_OZoomItem.h"

#include <QtQml>

namespace {
template <class T>
void registerOwnModule(const char* name)
{
    // The module and the type share one name, so QML writes "import O_OImage 1.0" and then uses
    // O_OImage. T must be a QObject type that can be built without arguments.
    qmlRegisterType<T>(name, 1, 0, name);
}
}

void registerQtMyUiItemTypes()
{
    // Repeated calls do nothing, so several users may each ask for the registration. The flag is a
    // plain bool without locking, so the calls belong on one thread.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    registerOwnModule<O_OTextCenterAuto>("O_OTextCenterAuto");
    registerOwnModule<O_OTextGroup>("O_OTextGroup");
    registerOwnModule<O_OTextLeftAuto>("O_OTextLeftAuto");
    registerOwnModule<O_OStackLayoutView>("O_OStackLayoutView");
    registerOwnModule<O_OLineTop>("O_OLineTop");
    registerOwnModule<O_OLineLeft>("O_OLineLeft");
    registerOwnModule<O_OLineRight>("O_OLineRight");
    registerOwnModule<O_OLineBottom>("O_OLineBottom");
    registerOwnModule<O_OColorImage>("O_OColorImage");
    registerOwnModule<O_OImage>("O_OImage");
    registerOwnModule<O_OImagePaintedItem>("O_OImagePaintedItem");
    registerOwnModule<O_OMouseAreaSelect>("O_OMouseAreaSelect");
    registerOwnModule<ArcRectangleItem>("ArcRectangleItem");
    registerOwnModule<O_OZoomItem>("O_OZoomItem");
}
