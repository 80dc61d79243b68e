#pragma once
// The cell of every register panel: a centred name (or note) in column 0, a
// masked value field in column 1 whose edit is written to the controller a
// while after the last keystroke. The write is bound to the row and the text
// of that keystroke: the cell may meanwhile be pooled and reused for another
// row, or a poll may refresh the field, and neither may change what is
// written.

#include "O_OTableBasicItemBackground.h"

#include <QString>
#include <QTimer>

struct O_OPLCRegisterKind;
class O_ODeviceModbusPlus;
class O_OLineEdit;
class O_OTextCenterAuto;

class O_OPLCRegisterPanelItem : public O_OTableBasicItemBackground
{
    Q_OBJECT
public:
    O_OPLCRegisterPanelItem(const O_OPLCRegisterKind& kind, QQuickItem* parent);

    // Shows the model's value text of the row again (after a failed write).
    void showModelText();

    const O_OPLCRegisterKind& kind;
    O_OLineEdit* valueField = nullptr;
    O_OTextCenterAuto* nameText = nullptr;
    bool editing = false;
    QTimer writeTimer;
    int pendingRow = -1;
    QString pendingText;

public slots:
    void reused() override;
    void pooled() override;
    void refreshColor() override;

private:
    void makeValueField();
    void makeNameText();
    void typed();
    void write();
    void writeSingle(O_ODeviceModbusPlus* device, int row, const QString& text);
    void writePair(O_ODeviceModbusPlus* device, int row, const QString& text);
    void writeTimerT(O_ODeviceModbusPlus* device, int row, const QString& text);
    QString modelText(int column) const;
};
