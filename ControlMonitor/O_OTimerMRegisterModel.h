#pragma once

#include "O_OTableBaseModel.h"

// The older control monitor's table of the M timers (10100–10199), shown only.
// Registers itself with dataAdmin, which hands it each decoded reply of its
// kind, and leaves dataAdmin's list when destroyed.
class O_OTimerMRegisterModel : public O_OTableBaseModel
{
    Q_OBJECT
public:
    O_OTimerMRegisterModel();
    ~O_OTimerMRegisterModel() override;

    void createModel();
    Q_INVOKABLE void textChanged(int row, int column) override;
    Q_INVOKABLE void refresh(int twice, const QStringList& datas);
};
