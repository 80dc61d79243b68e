#include "RegisterModelQmlTypes.h"

#include "O_OAnalogOutputRegisterModel.h"
#include "O_OAuxiliaryCoilRegisterModel.h"
#include "O_OAvalRegisterModel.h"
#include "O_OCounterRegisterModel.h"
#include "O_OCvalRegisterModel.h"
#include "O_OLvalRegisterModel.h"
#include "O_OMappingRegisterModel.h"
#include "O_OSvalRegisterModel.h"
#include "O_OTimerMRegisterModel.h"
#include "O_OTimerTRegisterModel.h"

#include <QQmlEngine>

namespace {

// The data object lists each kind's tables as a property; QML reads such a
// list as an array of the tables only once the list type is known by name.
template<class Model>
void registerModelModule(const char* name)
{
    qmlRegisterType<Model>(name, 1, 0, name);
    qRegisterMetaType<QList<Model*>>();
}

} // namespace

void ControlMonitorQmlTypes::registerRegisterModels()
{
    registerModelModule<O_OAnalogOutputRegisterModel>("O_OAnalogOutputRegisterModel");
    registerModelModule<O_OAuxiliaryCoilRegisterModel>("O_OAuxiliaryCoilRegisterModel");
    registerModelModule<O_OAvalRegisterModel>("O_OAvalRegisterModel");
    registerModelModule<O_OCounterRegisterModel>("O_OCounterRegisterModel");
    registerModelModule<O_OCvalRegisterModel>("O_OCvalRegisterModel");
    registerModelModule<O_OLvalRegisterModel>("O_OLvalRegisterModel");
    registerModelModule<O_OMappingRegisterModel>("O_OMappingRegisterModel");
    registerModelModule<O_OSvalRegisterModel>("O_OSvalRegisterModel");
    registerModelModule<O_OTimerMRegisterModel>("O_OTimerMRegisterModel");
    registerModelModule<O_OTimerTRegisterModel>("O_OTimerTRegisterModel");
}
