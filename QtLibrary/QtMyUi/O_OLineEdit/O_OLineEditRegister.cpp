/*
 * Makes the line-edit classes known to QML, each in a module of its own. A template helper passes
 * one string as both module URI and element name, so the two always match, and a static flag turns
 * repeated calls into no-ops.
 */
#include "O_OLineEditRegister.h"

#include "O_OLineEdit.h"
#include "O_OLineEdit2.h"
#include "O_OLineEdit3.h"
#include "O_OLineEditAuto.h"
#include "O_OLineEditFixed.h"
#include "O_OLineEditFrame.h"
#include "O_OLineEditFrameAuto.h"

#include <QtQml>

namespace {
template <class T>
void registerOwnModule(const char* name)
{
    qmlRegisterType<T>(name, 1, 0, name);
}
}

void registerLineEditItemTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    registerOwnModule<O_OLineEdit>("O_OLineEdit");
    registerOwnModule<O_OLineEdit2>("O_OLineEdit2");
    registerOwnModule<O_OLineEdit3>("O_OLineEdit3");
    registerOwnModule<O_OLineEditAuto>("O_OLineEditAuto");
    registerOwnModule<O_OLineEditFixed>("O_OLineEditFixed");
    registerOwnModule<O_OLineEditFrame>("O_OLineEditFrame");
    registerOwnModule<O_OLineEditFrameAuto>("O_OLineEditFrameAuto");
}
