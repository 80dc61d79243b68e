#pragma once

#include "O_OTableBaseModel.h"

// The older control monitor's table of the Sval registers (400–424): hundredths, one register a row.
// Registers itself with dataAdmin, which hands it each decoded reply of its
// kind, and leaves dataAdmin's list when destroyed.
class O_OSvalRegisterModel : public O_OTableBaseModel
{
    Q_OBJECT
public:
    O_OSvalRegisterModel();
    ~O_OSvalRegisterModel() override;

    void createModel();
    Q_INVOKABLE void textChanged(int row, int column) override;
    Q_INVOKABLE void refresh(const QStringList& datas);
};
