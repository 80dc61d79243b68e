/*
 * Shows 25 Lval rows and writes an edited one back as a 32-bit count of hundredths. The edited
 * text is scaled and checked first, and both words then travel in one frame, so a single request
 * carries the whole value.
 */
#include "O_OLvalRegisterModel.h"

#include "O_OComAdminBase.h"
#include "O_ODataAdmin.h"
#include "O_ORegisterModelRows.h"

O_OLvalRegisterModel::O_OLvalRegisterModel()
    : O_OTableBaseModel(nullptr, true)
{
    if (O_ODataAdmin* admin = O_ODataAdmin::dataAdmin)
        admin->appendTracked(admin->o_oLvalRegisterModels, this);
    createModel();
}

O_OLvalRegisterModel::~O_OLvalRegisterModel() = default;

void O_OLvalRegisterModel::createModel()
{
    O_ORegisterModelRows::fillNamed(this, 25, QStringLiteral("Lval"), QStringLiteral("0000.00"),
                                    QStringLiteral("0000.00"));
}

void O_OLvalRegisterModel::textChanged(int row, int column)
{
    using namespace O_ORegisterModelRows;
    if (!isRow(this, row))
        return;
    // For row 2, "1234.56" becomes 123456, or 0x0001E240, so 429 gets 0xE240 and 430 gets 0x0001.
    const std::optional<quint64> value = enteredValue(cellText(this, row, column), 2, max32, rowName(this, row));
    if (!value)
        return;
    // The controller keeps Lval low word first.
    send(O_OComAdminBase::SetLvalRegister,
         {pairFrame(425 + 2 * row, quint16(*value & 0xFFFF), quint16(*value >> 16))});
}

void O_OLvalRegisterModel::refresh(const QStringList& datas)
{
    O_ORegisterModelRows::refresh(this, 0, datas);
}
