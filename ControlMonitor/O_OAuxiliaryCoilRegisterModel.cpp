/*
 * Shows fifty registers as lettered table rows, filled by refresh from decoded replies and written
 * one at a time by textChanged.
 */
#include "O_OAuxiliaryCoilRegisterModel.h"

#include "O_OComAdminBase.h"
#include "O_ODataAdmin.h"
#include "O_ORegisterModelRows.h"

O_OAuxiliaryCoilRegisterModel::O_OAuxiliaryCoilRegisterModel()
    : O_OTableBaseModel(nullptr, true)
{
    // Without a dataAdmin the table still gets its rows, but it joins no list to be refreshed
    // from.
    if (O_ODataAdmin* admin = O_ODataAdmin::dataAdmin)
        admin->appendTracked(admin->o_oAuxiliaryCoilRegisterModels, this);
    createModel();
}

O_OAuxiliaryCoilRegisterModel::~O_OAuxiliaryCoilRegisterModel() = default;

void O_OAuxiliaryCoilRegisterModel::createModel()
{
    // Ten rows a letter: A0 to A9 are rows 0 to 9, E9 is row 49.
    O_ORegisterModelRows::fill(
        this, 50, [](int row) { return QString(QChar(QLatin1Char('A').unicode() + row / 10)) + QString::number(row % 10); },
        QStringLiteral("00000"), QStringLiteral("00000"));
}

void O_OAuxiliaryCoilRegisterModel::textChanged(int row, int column)
{
    // The register is 480 plus the row, so D7, row 37, is 517; the values are whole numbers, hence
    // 0 decimals.
    O_ORegisterModelRows::writeSingle(this, row, column, O_OComAdminBase::SetAuxiliaryCoilRegister, 480, 0);
}

void O_OAuxiliaryCoilRegisterModel::refresh(const QStringList& datas)
{
    O_ORegisterModelRows::refresh(this, 0, datas);
}
