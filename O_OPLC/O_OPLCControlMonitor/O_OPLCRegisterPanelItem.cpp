/*
 * Shows one cell of a register panel, the row's name in column 0 or its value in column 1, and
 * turns typed text into register writes. Each keystroke stores row and text and restarts a timer;
 * when it fires, write() looks up the device through the panel's registry and posts the write to
 * the device's thread. The table reuses cells for other rows, so a pending write relies on its
 * stored row and text, not on what the cell shows by then. `editing` tells the panel to hold back
 * polled values while someone types.
 */
#include "O_OPLCRegisterPanelItem.h"

#include "La.h"
#include "O_O.h"
#include "O_OColors.h"
#include "O_ODeviceCreator.h"
#include "O_ODeviceModbusPlus.h"
#include "O_OLineEdit.h"
#include "O_OPLCRegisterKind.h"
#include "O_OPLCRegisterPanel.h"
#include "O_OQTableModel.h"
#include "O_OTextCenterAuto.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktableview_p.h>

namespace {

const QString registerRangeText = QStringLiteral("输入值超出寄存器范围,未写入");
const QColor registerCellOddRow(0xFF, 0xDA, 0xB9); // peachpuff
constexpr int registerCellHeight = 30;
constexpr double nameColumnPart = 3.0;
constexpr double valueColumnPart = 1.5;
// The largest values that one register and a register pair can hold; larger input is refused
// before the casts below could cut it.
constexpr quint64 max16 = 0xFFFF;
constexpr quint64 max32 = 0xFFFFFFFFULL;

// Calls posted from one thread to the same device run in the order posted, which keeps the four
// writes of a timer in sequence.
template<typename Call>
void postWrite(O_ODeviceModbusPlus* target, Call call)
{
    QMetaObject::invokeMethod(target, [target, call] { call(target); }, Qt::QueuedConnection);
}

void refuseOutOfRange(const QString& note, const QString& text)
{
    // For the note "Aval3" and the input "70000" the message ends in " (Aval3)[70000]".
    emit O_ODeviceCreator::instance()->message(registerRangeText + QStringLiteral(" (") + note
                                               + QStringLiteral(")[") + text + QStringLiteral("]"));
}

} // namespace

O_OPLCRegisterPanelItem::O_OPLCRegisterPanelItem(const O_OPLCRegisterKind& kind, QQuickItem* parent)
    : O_OTableBasicItemBackground(parent)
    , kind(kind)
{
    const QColor evenRow = registerCellOddRow.lighter(115);
    darkRowNormal = registerCellOddRow;
    lightRowNormal = evenRow;
    // The signal goes out only on a real change of colour, as bindings expect of a notify signal.
    if (darkRow != registerCellOddRow) {
        darkRow = registerCellOddRow;
        emit darkRowChanged();
    }
    if (lightRow != evenRow) {
        lightRow = evenRow;
        emit lightRowChanged();
    }
    *theH = La(La::Fixed, registerCellHeight);
    writeTimer.setInterval(O_OPLCRegisterPanel::writeDelayMs());
    connect(&writeTimer, &QTimer::timeout, this, &O_OPLCRegisterPanelItem::write);
}

QString O_OPLCRegisterPanelItem::modelText(int column) const
{
    // Reads the row the cell has now. A cell without a view, or with a model of another type,
    // gives an empty text.
    auto* model = view ? qobject_cast<O_OQTableModel*>(view->model().value<QObject*>()) : nullptr;
    return model ? model->data(row, column, 0).toString() : QString();
}

void O_OPLCRegisterPanelItem::reused()
{
    O_OTableBasicItemBackground::reused();
    if (column == 1) {
        // The field is made on first use in this column and kept for later rows, so reuse only has
        // to replace the text.
        if (!valueField)
            makeValueField();
        // Setting the text from code does not emit textEdited, so filling a cell starts no write.
        valueField->setText(modelText(1));
    } else if (column == 0) {
        if (!nameText)
            makeNameText();
        nameText->setText(modelText(0));
    }
}

void O_OPLCRegisterPanelItem::pooled()
{
    O_OTableBasicItemBackground::pooled();
    // A cell put away mid-edit never sees its editingFinished; the row it
    // comes back for must not stay shielded from polls. A pending write
    // keeps its own row and text.
    editing = false;
}

void O_OPLCRegisterPanelItem::showModelText()
{
    // The panel calls this after a write timed out, and the write methods after refusing a value.
    // It does nothing in a name cell.
    if (valueField && column == 1)
        valueField->setText(modelText(1));
}

void O_OPLCRegisterPanelItem::makeValueField()
{
    *theW = La(La::WidthPart, valueColumnPart);
    // The width part has just changed, so the size is worked out again before the field is
    // anchored to it.
    setTheSize();
    valueField = new O_OLineEdit(this);
    QQuickItemPrivate::get(valueField)->anchors()->setFill(this);
    valueField->setInputMask(kind.inputMask);
    valueField->setBackground(nullptr);
    if (kind.readOnly()) {
        valueField->setReadOnly(true);
    }
    // textEdited reports only input by the user. With textChanged, each polled value would be
    // written back to the controller.
    connect(valueField, &QQuickTextInput::textEdited, this, &O_OPLCRegisterPanelItem::typed);
    // Ends the shield against polls but leaves the timer running: a value confirmed with Enter is
    // still written from the stored text, even if a poll has replaced it in the field.
    connect(valueField, &QQuickTextInput::editingFinished, this, [this] { editing = false; });
    refreshColor();
}

void O_OPLCRegisterPanelItem::makeNameText()
{
    *theW = La(La::WidthPart, nameColumnPart);
    setTheSize();
    nameText = new O_OTextCenterAuto(this);
    QQuickItemPrivate::get(nameText)->anchors()->setFill(this);
    refreshColor();
}

void O_OPLCRegisterPanelItem::typed()
{
    if (kind.readOnly())
        return;
    editing = true;
    // Copied now because the cell may show another row when the timer fires.
    pendingRow = row;
    pendingText = valueField->text();
    writeTimer.setInterval(O_OPLCRegisterPanel::writeDelayMs());
    // start() on a running timer begins the wait anew. With a delay of 2000 ms, keys at 0 and 1500
    // ms give one write at 3500 ms.
    writeTimer.start();
}

void O_OPLCRegisterPanelItem::refreshColor()
{
    const QColor textColour = selected ? Qt::white : Qt::black;
    // A cell with a value field colours that one; the name text is reached only without it.
    if (valueField)
        valueField->setColor(textColour);
    else if (nameText)
        nameText->setColor(textColour);
    O_OTableBasicItemBackground::refreshColor();
}

void O_OPLCRegisterPanelItem::write()
{
    // Without this a repeating timer would fire again after each interval.
    writeTimer.stop();
    const int targetRow = pendingRow;
    const QString text = pendingText;
    pendingRow = -1;
    // Looked up at the moment of writing, so a device changed during the wait is respected. If
    // view or device is gone, the input is dropped.
    O_ODeviceModbusPlus* device = O_OPLCRegisterPanel::deviceOfView(kind, view);
    if (!device || targetRow < 0)
        return;
    switch (kind.write) {
    case O_OPLCRegisterKind::Single:
        writeSingle(device, targetRow, text);
        break;
    case O_OPLCRegisterKind::Pair:
        writePair(device, targetRow, text);
        break;
    case O_OPLCRegisterKind::TimerTFour:
        writeTimerT(device, targetRow, text);
        break;
    case O_OPLCRegisterKind::ReadOnly:
        break;
    }
}

void O_OPLCRegisterPanelItem::writeSingle(O_ODeviceModbusPlus* device, int targetRow, const QString& text)
{
    const QString note = kind.noteWithRow ? kind.note() + QString::number(targetRow) : kind.note();
    // With two scale digits "655.35" gives 65535 and still fits, while "655.36" gives 65536 and is
    // refused.
    const quint64 value = O_OPLCRegisterValue::scaled(text, kind.scaleDigits);
    // A 16-bit register cannot hold it; writing it would reach the
    // controller as some other number.
    if (value > max16) {
        refuseOutOfRange(note, text);
        // Only a cell that still shows the refused row, with nobody typing, goes back to the
        // model's text; otherwise another row or newer input would be overwritten.
        if (row == targetRow && !editing)
            showModelText();
        return;
    }
    // One register per row: with a first register of 100, row 3 is written to 103.
    const ushort registerAddress = ushort(kind.firstRegister() + targetRow);
    const int timeout = O_OPLCRegisterPanel::writeTimeout16Ms();
    postWrite(device, [=](O_ODeviceModbusPlus* d) {
        d->set06(note, registerAddress, ushort(value), timeout, O_OPLCRegisterPanel::writeDelayBeforeSending);
    });
}

void O_OPLCRegisterPanelItem::writePair(O_ODeviceModbusPlus* device, int targetRow, const QString& text)
{
    const QString note = kind.note();
    const quint64 value = O_OPLCRegisterValue::scaled(text, kind.scaleDigits);
    if (value > max32) {
        refuseOutOfRange(note, text);
        if (row == targetRow && !editing)
            showModelText();
        return;
    }
    // The cast loses nothing after the check above. The four bytes are handed over as eight hex
    // digits.
    const QString data = QString::fromLatin1(O_O::uintToByte(uint(value)).toHex());
    // Each row takes two registers, so row 3 starts 6 above the first.
    const ushort registerAddress = ushort(kind.firstRegister() + 2 * targetRow);
    const int timeout = O_OPLCRegisterPanel::writeTimeout32Ms();
    postWrite(device, [=](O_ODeviceModbusPlus* d) {
        d->set10(note, registerAddress, data, timeout, O_OPLCRegisterPanel::writeDelayBeforeSending);
    });
}

void O_OPLCRegisterPanelItem::writeTimerT(O_ODeviceModbusPlus* device, int targetRow, const QString& text)
{
    // The four writes of a row share the row's name as their note.
    const QString note = kind.rowName(targetRow);
    const QList<ushort> fields = O_OPLCRegisterValue::timerFields(text);
    const int timeout = O_OPLCRegisterPanel::writeTimeout16Ms();
    for (int i = 0; i < fields.size(); ++i) {
        // Four registers per row, one for each field: the second field of row 2 lies 9 above the
        // first register. Each is a write of its own.
        const ushort registerAddress = ushort(kind.firstRegister() + 4 * targetRow + i);
        const ushort value = fields.at(i);
        postWrite(device, [=](O_ODeviceModbusPlus* d) {
            d->set06(note, registerAddress, value, timeout, O_OPLCRegisterPanel::writeDelayBeforeSending);
        });
    }
}
