/*
 * Gives ten different model types one common shape, so that a data-driven test can pick a table by
 * a string. The helper template builds each record of callables from a pointer to one of the data
 * object's list members, and the hash files the records under their names. The records hold no
 * data object; the caller passes one in at each query.
 */
#pragma once
// The ten register tables of the older control monitor by a short name, for
// data-driven tests: how to make one, and whether the data object lists it.

#include "O_OAnalogOutputRegisterModel.h"
#include "O_OAuxiliaryCoilRegisterModel.h"
#include "O_OAvalRegisterModel.h"
#include "O_OCounterRegisterModel.h"
#include "O_OCvalRegisterModel.h"
#include "O_ODataAdmin.h"
#include "O_OLvalRegisterModel.h"
#include "O_OMappingRegisterModel.h"
#include "O_OSvalRegisterModel.h"
#include "O_OTimerMRegisterModel.h"
#include "O_OTimerTRegisterModel.h"

#include <QHash>

#include <functional>
#include <memory>

namespace RegisterTables {

struct Table {
    std::function<O_OTableBaseModel*()> make;
    std::function<bool(const O_ODataAdmin*, const QObject*)> listed;
    std::function<int(const O_ODataAdmin*)> listSize;
};

// T comes from the list member, so the model made and the list searched cannot be of different
// types.
template <typename T>
Table tableOf(QList<T*> O_ODataAdmin::*list)
{
    return {[] { return new T; },
            [list](const O_ODataAdmin* admin, const QObject* model) {
                // The list holds non-const pointers, hence the const_cast. A model of another type
                // casts to null.
                return (admin->*list).contains(qobject_cast<T*>(const_cast<QObject*>(model)));
            },
            [list](const O_ODataAdmin* admin) { return (admin->*list).size(); }};
}

inline const QHash<QString, Table>& all()
{
    static const QHash<QString, Table> tables{
        {"Aval", tableOf(&O_ODataAdmin::o_oAvalRegisterModels)},
        {"Sval", tableOf(&O_ODataAdmin::o_oSvalRegisterModels)},
        {"AnalogOutput", tableOf(&O_ODataAdmin::o_oAnalogOutputRegisterModels)},
        {"AuxiliaryCoil", tableOf(&O_ODataAdmin::o_oAuxiliaryCoilRegisterModels)},
        {"Mapping", tableOf(&O_ODataAdmin::o_oMappingRegisterModels)},
        {"TimerM", tableOf(&O_ODataAdmin::o_oTimerMRegisterModels)},
        {"Lval", tableOf(&O_ODataAdmin::o_oLvalRegisterModels)},
        {"Counter", tableOf(&O_ODataAdmin::o_oCounterRegisterModels)},
        {"Cval", tableOf(&O_ODataAdmin::o_oCvalRegisterModels)},
        {"TimerT", tableOf(&O_ODataAdmin::o_oTimerTRegisterModels)},
    };
    return tables;
}

inline std::unique_ptr<O_OTableBaseModel> make(const QString& name)
{
    // The caller owns the model. The name must be a key: an unknown one yields an empty record,
    // whose call throws std::bad_function_call.
    return std::unique_ptr<O_OTableBaseModel>(all().value(name).make());
}

} // namespace RegisterTables
