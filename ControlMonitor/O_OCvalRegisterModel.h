#pragma once

#include "O_OTableBaseModel.h"

// The older control monitor's table of the Cval values: 16-bit from 350, or 32-bit pairs from 600 once the
// controller reports firmware above 4.4.
// Registers itself with dataAdmin, which hands it each decoded reply of its
// kind, and leaves dataAdmin's list when destroyed.
class O_OCvalRegisterModel : public O_OTableBaseModel
{
    Q_OBJECT
public:
    O_OCvalRegisterModel();
    ~O_OCvalRegisterModel() override;

    void createModel();
    Q_INVOKABLE void textChanged(int row, int column) override;
    Q_INVOKABLE void refresh(int twice, const QStringList& datas);
};
