/*
 * Shows two registers as table rows: replies come in through refresh, edits leave through
 * textChanged, and O_ORegisterModelRows does the row work for both.
 */
#include "O_OAnalogOutputRegisterModel.h"

#include "O_OComAdminBase.h"
#include "O_ODataAdmin.h"
#include "O_ORegisterModelRows.h"

O_OAnalogOutputRegisterModel::O_OAnalogOutputRegisterModel()
    : O_OTableBaseModel(nullptr, true)
{
    if (O_ODataAdmin* admin = O_ODataAdmin::dataAdmin)
        admin->appendTracked(admin->o_oAnalogOutputRegisterModels, this);
    createModel();
}

O_OAnalogOutputRegisterModel::~O_OAnalogOutputRegisterModel() = default;

void O_OAnalogOutputRegisterModel::createModel()
{
    O_ORegisterModelRows::fillNamed(this, 2, QStringLiteral("Ao"), QStringLiteral("00.00"), QStringLiteral("00.00"));
}

void O_OAnalogOutputRegisterModel::textChanged(int row, int column)
{
    // Row 0 is register 4 and row 1 register 5; the 3 stands for the decimals of a value in
    // thousandths.
    O_ORegisterModelRows::writeSingle(this, row, column, O_OComAdminBase::SetAnalogOutput, 4, 3);
}

void O_OAnalogOutputRegisterModel::refresh(const QStringList& datas)
{
    O_ORegisterModelRows::refresh(this, 0, datas);
}
