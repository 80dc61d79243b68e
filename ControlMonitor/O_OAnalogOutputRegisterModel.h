#pragma once

#include "O_OTableBaseModel.h"

// The older control monitor's table of the two analog outputs (registers 4 and 5): thousandths.
// Registers itself with dataAdmin, which hands it each decoded reply of its
// kind, and leaves dataAdmin's list when destroyed.
class O_OAnalogOutputRegisterModel : public O_OTableBaseModel
{
    Q_OBJECT
public:
    O_OAnalogOutputRegisterModel();
    ~O_OAnalogOutputRegisterModel() override;

    void createModel();
    Q_INVOKABLE void textChanged(int row, int column) override;
    Q_INVOKABLE void refresh(const QStringList& datas);
};
