/*
 * Shows 25 T timers, each held in four consecutive registers. An edited time is checked as a whole
 * before any frame is built, then sent as one single-register write per field.
 */
#include "O_OTimerTRegisterModel.h"

#include "O_OComAdminBase.h"
#include "O_ODataAdmin.h"
#include "O_ORegisterModelRows.h"

namespace {

// The first of the two polls reads timers 0 to 12 (52 registers).
constexpr int firstPollTimers = 13;

} // namespace

O_OTimerTRegisterModel::O_OTimerTRegisterModel()
    : O_OTableBaseModel(nullptr, true)
{
    if (O_ODataAdmin* admin = O_ODataAdmin::dataAdmin)
        admin->appendTracked(admin->o_oTimerTRegisterModels, this);
    createModel();
}

O_OTimerTRegisterModel::~O_OTimerTRegisterModel() = default;

void O_OTimerTRegisterModel::createModel()
{
    O_ORegisterModelRows::fillNamed(this, 25, QStringLiteral("T"), QStringLiteral("00:00:00.00"),
                                    QStringLiteral("00:00:00.00"));
}

void O_OTimerTRegisterModel::textChanged(int row, int column)
{
    using namespace O_ORegisterModelRows;
    if (!isRow(this, row))
        return;
    const std::optional<QList<ushort>> fields = enteredTime(cellText(this, row, column), rowName(this, row));
    if (!fields)
        return;
    QStringList frames;
    // Row 3 starts at 200 + 4 * 3 = 212, so its fields go to 212 through 215.
    for (int i = 0; i < fields->size(); ++i)
        frames << singleFrame(200 + 4 * row + i, fields->at(i));
    send(O_OComAdminBase::SetTimerTRegister, frames);
}

void O_OTimerTRegisterModel::refresh(const QStringList& datas)
{
    // The part is told only by its length: 13 texts fill rows 0 to 12, and any other count starts
    // at row 13, where 12 texts reach the last row.
    O_ORegisterModelRows::refresh(this, datas.size() == firstPollTimers ? 0 : firstPollTimers, datas);
}
