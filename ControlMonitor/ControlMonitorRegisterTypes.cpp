#include "ControlMonitorRegisterTypes.h"

#include "O_OAnalogOutputRegisterModel.h"
#include "O_OAuxiliaryCoilRegisterModel.h"
#include "O_OAvalRegisterModel.h"
#include "O_OCounterRegisterModel.h"
#include "O_OCvalRegisterModel.h"
#include "O_OLvalRegisterModel.h"
#include "O_OMappingRegisterModel.h"
#include "O_OSvalRegisterModel.h"
#include "O_OTaskTableRegister.h"
#include "O_OTimerMRegisterModel.h"
#include "O_OTimerTRegisterModel.h"

#include <QQmlEngine>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's global
// initialiser in the enclosing one.
static void initControlMonitorRegisterResources()
{
    Q_INIT_RESOURCE(ControlMonitorRegisterQml);
}

namespace {

template <typename T>
void registerTable(const char* name)
{
    qmlRegisterType<T>(name, 1, 0, name);
}

} // namespace

void ControlMonitorRegisterTypes::registerRegisterTables()
{
    // The older window and tests may both call this; once per process.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    initControlMonitorRegisterResources();
    // The documents are tables of the shared table view.
    registerO_OTaskTableTypes();
    registerTable<O_OAvalRegisterModel>("O_OAvalRegisterModel");
    registerTable<O_OSvalRegisterModel>("O_OSvalRegisterModel");
    registerTable<O_OAnalogOutputRegisterModel>("O_OAnalogOutputRegisterModel");
    registerTable<O_OAuxiliaryCoilRegisterModel>("O_OAuxiliaryCoilRegisterModel");
    registerTable<O_OMappingRegisterModel>("O_OMappingRegisterModel");
    registerTable<O_OTimerMRegisterModel>("O_OTimerMRegisterModel");
    registerTable<O_OLvalRegisterModel>("O_OLvalRegisterModel");
    registerTable<O_OCounterRegisterModel>("O_OCounterRegisterModel");
    registerTable<O_OCvalRegisterModel>("O_OCvalRegisterModel");
    registerTable<O_OTimerTRegisterModel>("O_OTimerTRegisterModel");
}
