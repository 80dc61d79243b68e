/*
 * Shows fifty 32-bit counters as table rows, each held in two consecutive registers, so an edit is
 * sent as a pair instead of through the single-register write.
 */
#include "O_OCounterRegisterModel.h"

#include "O_OComAdminBase.h"
#include "O_ODataAdmin.h"
#include "O_ORegisterModelRows.h"

O_OCounterRegisterModel::O_OCounterRegisterModel()
    : O_OTableBaseModel(nullptr, true)
{
    if (O_ODataAdmin* admin = O_ODataAdmin::dataAdmin)
        admin->appendTracked(admin->o_oCounterRegisterModels, this);
    createModel();
}

O_OCounterRegisterModel::~O_OCounterRegisterModel() = default;

void O_OCounterRegisterModel::createModel()
{
    O_ORegisterModelRows::fillNamed(this, 50, QStringLiteral("C"), QStringLiteral("00000000"),
                                    QStringLiteral("00000000"));
}

void O_OCounterRegisterModel::textChanged(int row, int column)
{
    using namespace O_ORegisterModelRows;
    if (!isRow(this, row))
        return;
    // Text that gives no value from 0 to max32 sends nothing. For 70000 in row 3 the pair starts
    // at register 10006 with high word 1 and low word 4464.
    const std::optional<quint64> value = enteredValue(cellText(this, row, column), 0, max32, rowName(this, row));
    if (!value)
        return;
    // High word first, as the counters are read back.
    send(O_OComAdminBase::SetCounterRegister,
         {pairFrame(10000 + 2 * row, quint16(*value >> 16), quint16(*value & 0xFFFF))});
}

void O_OCounterRegisterModel::refresh(int twice, const QStringList& datas)
{
    // A reply covers the rows from the one that twice selects, not always from row 0.
    O_ORegisterModelRows::refresh(this, O_ORegisterModelRows::firstRowOf(twice), datas);
}
