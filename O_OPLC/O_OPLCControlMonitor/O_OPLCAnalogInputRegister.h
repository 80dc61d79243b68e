#pragma once

#include "O_OPLCRegisterPanel.h"

class O_OLayout;
class O_OPLCCustomPlot;

// The register panel of the two analog inputs: each shown as a current (mA,
// registers 2 and 3) or a voltage (V, registers 6 and 7), read only, with a
// live chart per input under the table that gets every reading, raw and,
// when conversion is on, converted by the user's formula.
class O_OPLCAnalogInputRegister : public O_OPLCRegisterPanel
{
    Q_OBJECT
public:
    explicit O_OPLCAnalogInputRegister(QQuickItem* parent = nullptr);
    ~O_OPLCAnalogInputRegister() override;

    // input: false Ai0, true Ai1.
    void setIsV(bool input, bool isV);
    void setIsConversion(bool input, bool on);
    void resetModel(bool input);
    void startSend();
    O_OPLCCustomPlot* chart(bool input) const { return charts[input ? 1 : 0]; }

    bool isV[2] = {false, false};
    bool isConversion[2] = {false, false};
    O_OPLCCustomPlot* charts[2] = {nullptr, nullptr};
    O_OLayout* column = nullptr;

protected:
    void placeView() override;
    void showUShorts(ushort registerAddress, const QList<ushort>& data) override;
    void wasShown() override;
};
