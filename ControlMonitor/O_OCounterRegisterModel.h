#pragma once

#include "O_OTableBaseModel.h"

// The older control monitor's table of the counters: 32-bit in 10000 + 2r, high word first.
// Registers itself with dataAdmin, which hands it each decoded reply of its
// kind, and leaves dataAdmin's list when destroyed.
class O_OCounterRegisterModel : public O_OTableBaseModel
{
    Q_OBJECT
public:
    O_OCounterRegisterModel();
    ~O_OCounterRegisterModel() override;

    void createModel();
    Q_INVOKABLE void textChanged(int row, int column) override;
    Q_INVOKABLE void refresh(int twice, const QStringList& datas);
};
