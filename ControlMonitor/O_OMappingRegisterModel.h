#pragma once

#include "O_OTableBaseModel.h"

// The older control monitor's table of the mapping registers from 150, shown only: the controller writes them.
// Registers itself with dataAdmin, which hands it each decoded reply of its
// kind, and leaves dataAdmin's list when destroyed.
class O_OMappingRegisterModel : public O_OTableBaseModel
{
    Q_OBJECT
public:
    O_OMappingRegisterModel();
    ~O_OMappingRegisterModel() override;

    void createModel();
    Q_INVOKABLE void textChanged(int row, int column) override;
    Q_INVOKABLE void refresh(const QStringList& datas);
};
