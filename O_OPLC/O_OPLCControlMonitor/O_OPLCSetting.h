#pragma once
// The settings view of the analog input panel: per input (Ai0, Ai1) a
// five-row table of the unit of the reading, whether a converted value is
// plotted, and the name, unit and formula of the conversion. Every change goes
// at once to the panel or the input's chart and into the settings store under
// serial number + the row's label + "_" + the table's index.

#include <QPointer>
#include <QQuickItem>
#include <QString>

class O_OLayout;
class O_OPLCAnalogInputRegister;
class O_OQTableModel;
class O_OTableBasic;

class O_OPLCSetting : public QQuickItem
{
    Q_OBJECT
public:
    // Roles of the value cell of the two choice rows.
    static constexpr int choicesRole = 166;
    static constexpr int chosenRole = 1004;

    explicit O_OPLCSetting(QQuickItem* parent = nullptr);

    // The panel and the device's serial number: the stored settings of that
    // device are read again and applied, and cells already made store under
    // the new key.
    Q_INVOKABLE void setAnalogInput(QObject* obj, QString serialNumber);
    void setConversion();

    // The store key of a row of table index (0 or 1).
    QString keyOf(int index, int row) const;

    QString serialNumber;
    O_OQTableModel* models[2] = {nullptr, nullptr};
    O_OTableBasic* tables[2] = {nullptr, nullptr};
    QPointer<O_OPLCAnalogInputRegister> panel;
    O_OLayout* column = nullptr;

private:
    void buildWhenFactoryFree();
    void build();
    void buildTable(int index);
    void fillDefaults(int index);
    void readStored(int index);
};
