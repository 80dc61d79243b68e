/*
 * Shows 20 mapping rows, R00 to R19, which change only through refresh; an edit sends nothing.
 */
#include "O_OMappingRegisterModel.h"

#include "O_ODataAdmin.h"
#include "O_ORegisterModelRows.h"

O_OMappingRegisterModel::O_OMappingRegisterModel()
    : O_OTableBaseModel(nullptr, true)
{
    if (O_ODataAdmin* admin = O_ODataAdmin::dataAdmin)
        admin->appendTracked(admin->o_oMappingRegisterModels, this);
    createModel();
}

O_OMappingRegisterModel::~O_OMappingRegisterModel() = default;

void O_OMappingRegisterModel::createModel()
{
    O_ORegisterModelRows::fillNamed(this, 20, QStringLiteral("R"), QStringLiteral("0000000000"), QStringLiteral("0000000000"));
}

void O_OMappingRegisterModel::textChanged(int row, int column)
{
    // The controller writes these registers itself; the page is read-only.
    Q_UNUSED(row)
    Q_UNUSED(column)
}

void O_OMappingRegisterModel::refresh(const QStringList& datas)
{
    // The list always starts at row 0, and one shorter than the table leaves the remaining rows
    // with their earlier text.
    O_ORegisterModelRows::refresh(this, 0, datas);
}
