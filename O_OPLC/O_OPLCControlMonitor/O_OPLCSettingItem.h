#pragma once
// A cell of the analog input settings: the label in column 0; in column 1 a
// combo box for the unit and conversion choices, a line edit for the name,
// unit and formula. The key and panel are read from its table at each
// change, so a cell made before the page named the device stores under it.

#include "O_OTableBasicItemBackground.h"
#include "O_OTableBasicTextCenter.h"
#include "UiMade.h"

class O_OLineEdit;
class O_OPLCAnalogInputRegister;
class O_OQTableModel;
class QQuickComboBox;

class O_OPLCSettingItem : public O_OTableBasicItemBackground, public O_OTableBasicTextCenter
{
    Q_OBJECT
public:
    explicit O_OPLCSettingItem(QQuickItem* parent = nullptr);

    O_OLineEdit* lineEdit = nullptr;
    QQuickComboBox* comboBox = nullptr;

public slots:
    void reused() override;
    void pooled() override;
    void refreshColor() override;

private:
    O_OQTableModel* tableModel() const;
    O_OPLCAnalogInputRegister* tablePanel() const;
    bool tableInput() const;
    QString key() const;
    void showChoice();
    void chosen();
    void typed();
    void giveChartConversion(O_OPLCAnalogInputRegister* panel);

    bool showingChoice = false;
    // The combo box.
    UiMade made;
};
