#pragma once

#include "O_OTableBaseModel.h"

// The older control monitor's table of the Aval registers (300–349): hundredths, one register a row.
// Registers itself with dataAdmin, which hands it each decoded reply of its
// kind, and leaves dataAdmin's list when destroyed.
class O_OAvalRegisterModel : public O_OTableBaseModel
{
    Q_OBJECT
public:
    O_OAvalRegisterModel();
    ~O_OAvalRegisterModel() override;

    void createModel();
    Q_INVOKABLE void textChanged(int row, int column) override;
    Q_INVOKABLE void refresh(const QStringList& datas);
};
