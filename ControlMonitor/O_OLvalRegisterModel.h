#pragma once

#include "O_OTableBaseModel.h"

// The older control monitor's table of the Lval values: 32-bit hundredths in 425 + 2r, low word first.
// Registers itself with dataAdmin, which hands it each decoded reply of its
// kind, and leaves dataAdmin's list when destroyed.
class O_OLvalRegisterModel : public O_OTableBaseModel
{
    Q_OBJECT
public:
    O_OLvalRegisterModel();
    ~O_OLvalRegisterModel() override;

    void createModel();
    Q_INVOKABLE void textChanged(int row, int column) override;
    Q_INVOKABLE void refresh(const QStringList& datas);
};
