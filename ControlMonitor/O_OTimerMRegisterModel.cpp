/*
 * Shows 50 timer rows, M00 to M49, which only refresh updates, since edits send nothing. The
 * values arrive in two parts.
 */
#include "O_OTimerMRegisterModel.h"

#include "O_ODataAdmin.h"
#include "O_ORegisterModelRows.h"

O_OTimerMRegisterModel::O_OTimerMRegisterModel()
    : O_OTableBaseModel(nullptr, true)
{
    if (O_ODataAdmin* admin = O_ODataAdmin::dataAdmin)
        admin->appendTracked(admin->o_oTimerMRegisterModels, this);
    createModel();
}

O_OTimerMRegisterModel::~O_OTimerMRegisterModel() = default;

void O_OTimerMRegisterModel::createModel()
{
    O_ORegisterModelRows::fillNamed(this, 50, QStringLiteral("M"), QStringLiteral("00:00:00.00"),
                                    QStringLiteral("00:00:00.00"));
}

void O_OTimerMRegisterModel::textChanged(int row, int column)
{
    // The controller counts these timers itself; the page is read-only.
    Q_UNUSED(row)
    Q_UNUSED(column)
}

void O_OTimerMRegisterModel::refresh(int twice, const QStringList& datas)
{
    // A twice of 1 fills from row 25, and any other value fills from row 0.
    O_ORegisterModelRows::refresh(this, O_ORegisterModelRows::firstRowOf(twice), datas);
}
