#pragma once

#include "O_OTableBaseModel.h"

// The older control monitor's table of the auxiliary coils (registers 480–529), rows named A0 to E9.
// Registers itself with dataAdmin, which hands it each decoded reply of its
// kind, and leaves dataAdmin's list when destroyed.
class O_OAuxiliaryCoilRegisterModel : public O_OTableBaseModel
{
    Q_OBJECT
public:
    O_OAuxiliaryCoilRegisterModel();
    ~O_OAuxiliaryCoilRegisterModel() override;

    void createModel();
    Q_INVOKABLE void textChanged(int row, int column) override;
    Q_INVOKABLE void refresh(const QStringList& datas);
};
