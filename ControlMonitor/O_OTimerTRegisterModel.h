#pragma once

#include "O_OTableBaseModel.h"

// The older control monitor's table of the T timers: hours, minutes, seconds and hundredths in 200 + 4r on.
// Registers itself with dataAdmin, which hands it each decoded reply of its
// kind, and leaves dataAdmin's list when destroyed.
class O_OTimerTRegisterModel : public O_OTableBaseModel
{
    Q_OBJECT
public:
    O_OTimerTRegisterModel();
    ~O_OTimerTRegisterModel() override;

    void createModel();
    Q_INVOKABLE void textChanged(int row, int column) override;
    Q_INVOKABLE void refresh(const QStringList& datas);
};
