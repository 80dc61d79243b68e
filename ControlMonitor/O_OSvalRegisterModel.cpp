/*
 * Shows 25 Sval rows and writes an edited one as hundredths in a single 16-bit register. With
 * "012.34" in row 3, writeSingle sends 1234 to register 403; anything that rounds above 655.35 is
 * refused.
 */
#include "O_OSvalRegisterModel.h"

#include "O_OComAdminBase.h"
#include "O_ODataAdmin.h"
#include "O_ORegisterModelRows.h"

O_OSvalRegisterModel::O_OSvalRegisterModel()
    : O_OTableBaseModel(nullptr, true)
{
    if (O_ODataAdmin* admin = O_ODataAdmin::dataAdmin)
        admin->appendTracked(admin->o_oSvalRegisterModels, this);
    createModel();
}

O_OSvalRegisterModel::~O_OSvalRegisterModel() = default;

void O_OSvalRegisterModel::createModel()
{
    O_ORegisterModelRows::fillNamed(this, 25, QStringLiteral("Sval"), QStringLiteral("000.00"), QStringLiteral("000.00"));
}

void O_OSvalRegisterModel::textChanged(int row, int column)
{
    O_ORegisterModelRows::writeSingle(this, row, column, O_OComAdminBase::SetSvalRegister, 400, 2);
}

void O_OSvalRegisterModel::refresh(const QStringList& datas)
{
    O_ORegisterModelRows::refresh(this, 0, datas);
}
