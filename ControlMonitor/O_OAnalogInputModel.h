#pragma once

#include "O_OTableGroupModel.h"

// The settings of one analog input (Ai0 or Ai1): the measured quantity, and
// whether, under which name and unit and by which formula in y its chart
// converts the readings. Kept in the settings store under the group name
// plus "-0" … "-4"; announced through the data object's analogChange.
class O_OAnalogInputModel : public O_OTableGroupModel
{
    Q_OBJECT
public:
    enum Row { UnitRow = 0, ConversionRow, NameRow, UnitTextRow, FormulaRow, Rows };

    // The first load waits this long after the rows are built, so that the
    // page has set up its table and the data object its polling. Tests
    // shorten it.
    static constexpr int defaultRefreshDelayMs = 100;
    static int refreshDelayMs;

    O_OAnalogInputModel();

    Q_INVOKABLE void layerChanged(int layer, int status) override;
    Q_INVOKABLE void textChanged(int row, int column) override;

    void createModel() override;
    void refresh();
    void unitChanged(int unit);

    // 0 for the group named …Ai0, else 1.
    int channel() const;
    QString key(int row) const;

private:
    void announce(int conversion);
    // Whether the formula compiles; a rejected one is reported.
    bool checkFormula(const QString& formula);
};
