/*
 * Shows fifty registers as table rows, with refresh bringing replies in and textChanged sending a
 * single edited cell out.
 */
#include "O_OAvalRegisterModel.h"

#include "O_OComAdminBase.h"
#include "O_ODataAdmin.h"
#include "O_ORegisterModelRows.h"

O_OAvalRegisterModel::O_OAvalRegisterModel()
    : O_OTableBaseModel(nullptr, true)
{
    if (O_ODataAdmin* admin = O_ODataAdmin::dataAdmin)
        admin->appendTracked(admin->o_oAvalRegisterModels, this);
    createModel();
}

O_OAvalRegisterModel::~O_OAvalRegisterModel() = default;

void O_OAvalRegisterModel::createModel()
{
    O_ORegisterModelRows::fillNamed(this, 50, QStringLiteral("Aval"), QStringLiteral("00.00"), QStringLiteral("00.00"));
}

void O_OAvalRegisterModel::textChanged(int row, int column)
{
    // The register is 300 plus the row, so row 49 is 349; the 2 stands for the decimals of a value
    // in hundredths.
    O_ORegisterModelRows::writeSingle(this, row, column, O_OComAdminBase::SetAvalRegister, 300, 2);
}

void O_OAvalRegisterModel::refresh(const QStringList& datas)
{
    O_ORegisterModelRows::refresh(this, 0, datas);
}
