/*
 * Keeps a table of 50 Cval rows and turns a confirmed edit into register writes whose layout
 * depends on the connected controller. An edit is read back from the cell, checked against the
 * width in force and queued, while poll replies come in through refresh in two halves.
 */
#include "O_OCvalRegisterModel.h"

#include "O_OComAdminBase.h"
#include "O_ODataAdmin.h"
#include "O_ORegisterModelRows.h"

O_OCvalRegisterModel::O_OCvalRegisterModel()
    : O_OTableBaseModel(nullptr, true)
{
    // Registration is tried only here: a model built before dataAdmin exists still gets its
    // default rows but does not join the list.
    if (O_ODataAdmin* admin = O_ODataAdmin::dataAdmin)
        admin->appendTracked(admin->o_oCvalRegisterModels, this);
    createModel();
}

O_OCvalRegisterModel::~O_OCvalRegisterModel() = default;

void O_OCvalRegisterModel::createModel()
{
    O_ORegisterModelRows::fillNamed(this, 50, QStringLiteral("Cval"), QStringLiteral("00000"),
                                    QStringLiteral("00000000"));
}

void O_OCvalRegisterModel::textChanged(int row, int column)
{
    using namespace O_ORegisterModelRows;
    if (!isRow(this, row))
        return;
    // The registers follow the firmware of the controller on the link, as
    // the polling does.
    const bool wide = O_ODataAdmin::dataAdmin && O_ODataAdmin::dataAdmin->cvalIs32Bit();
    // The limit follows the register width: 70000 is refused at 16 bits, but at 32 bits row 3
    // sends 0x0001 to 606 and 0x1170 to 607.
    const std::optional<quint64> value =
        enteredValue(cellText(this, row, column), 0, wide ? max32 : max16, rowName(this, row));
    if (!value)
        return;
    if (!wide) {
        send(O_OComAdminBase::SetCvalRegister, {singleFrame(350 + row, quint16(*value))});
        return;
    }
    // Two single writes, high word first: the firmware takes no function 10
    // on these registers.
    send(O_OComAdminBase::SetCvalRegister, {singleFrame(600 + 2 * row, quint16(*value >> 16)),
                                            singleFrame(601 + 2 * row, quint16(*value & 0xFFFF))});
}

void O_OCvalRegisterModel::refresh(int twice, const QStringList& datas)
{
    O_ORegisterModelRows::refresh(this, O_ORegisterModelRows::firstRowOf(twice), datas);
}
