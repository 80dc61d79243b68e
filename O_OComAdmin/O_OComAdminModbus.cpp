// The register replies of the older control monitor: the reads it polls for
// its panels and register tables, and the confirmations of its writes.
#include "O_OComAdmin.h"

#include "O_O.h"
#include "O_OAnalogOutputRegisterModel.h"
#include "O_OAuxiliaryCoilRegisterModel.h"
#include "O_OAvalRegisterModel.h"
#include "O_OCounterRegisterModel.h"
#include "O_OCvalRegisterModel.h"
#include "O_ODataAdmin.h"
#include "O_OLvalRegisterModel.h"
#include "O_OMappingRegisterModel.h"
#include "O_OSvalRegisterModel.h"
#include "O_OSwitchControlQmlInterface.h"
#include "O_OSwitchInputQmlInterface.h"
#include "O_OTaskControlQmlInterface.h"
#include "O_OTimerMRegisterModel.h"
#include "O_OTimerTRegisterModel.h"

#include <QPointer>

namespace {

using Kind = O_OComAdminBase::NameType;

// The task switch a register item belongs to: register 19 of the task
// control block is not a task, and item 20 shows task switch 19.
constexpr int skippedTaskItem = 19;
constexpr int movedTaskItem = 20;

QStringList texts16(const QString& data, double scale, double max, int intDigits, int decimals)
{
    QStringList texts;
    for (unsigned short v : O_O::convertToUShorts(QByteArray::fromHex(data.toLatin1())))
        texts.append(O_O::doubleLimitToQString(max, 0, intDigits, decimals, v / scale));
    return texts;
}

// Whole 32-bit values: plain (high word first) or word-swapped (the
// controller's low word first).
QList<unsigned int> values32(const QString& data, bool lowWordFirst)
{
    const QByteArray bytes = QByteArray::fromHex(data.left(data.size() / 8 * 8).toLatin1());
    return lowWordFirst ? O_O::convertToUIntR(bytes) : O_O::convertToUInts(bytes);
}

QStringList texts32(const QString& data, bool lowWordFirst, double scale, double max, int intDigits,
                       int decimals)
{
    QStringList texts;
    for (unsigned int v : values32(data, lowWordFirst))
        texts.append(O_O::doubleLimitToQString(max, 0, intDigits, decimals, v / scale));
    return texts;
}

// Hours, minutes, seconds and hundredths, four registers a timer.
QStringList timerTTexts(const QString& data)
{
    const QList<unsigned short> v = O_O::convertToUShorts(QByteArray::fromHex(data.toLatin1()));
    QStringList texts;
    for (int i = 0; i + 4 <= v.size(); i += 4)
        texts.append(O_O::doubleLimitToQString(23, 0, 2, 0, v.at(i)) + QLatin1Char(':')
                     + O_O::doubleLimitToQString(59, 0, 2, 0, v.at(i + 1)) + QLatin1Char(':')
                     + O_O::doubleLimitToQString(59, 0, 2, 0, v.at(i + 2)) + QLatin1Char('.')
                     + O_O::doubleLimitToQString(99, 0, 2, 0, v.at(i + 3)));
    return texts;
}

// A time of day in units of 10 ms, to the hundredth. A count of a day or
// more keeps counting the hours rather than starting the day again.
QStringList timerMTexts(const QString& data)
{
    QStringList texts;
    for (unsigned int v : values32(data, true)) {
        const quint64 hundredths = v;
        texts.append(QStringLiteral("%1:%2:%3.%4")
                         .arg(hundredths / 360000, 2, 10, QLatin1Char('0'))
                         .arg(hundredths / 6000 % 60, 2, 10, QLatin1Char('0'))
                         .arg(hundredths / 100 % 60, 2, 10, QLatin1Char('0'))
                         .arg(hundredths % 100, 2, 10, QLatin1Char('0')));
    }
    return texts;
}

template <typename Model>
void refreshAll(const QList<Model*>& models, const QStringList& texts)
{
    for (Model* model : models) {
        if (model)
            model->refresh(texts);
    }
}

template <typename Model>
void refreshAll(const QList<Model*>& models, int part, const QStringList& texts)
{
    for (Model* model : models) {
        if (model)
            model->refresh(part, texts);
    }
}

// A panel takes a state only when it differs; an index past the panels
// (more bits than cells, a stale attached index) is ignored.
template <typename Interface>
void setPanel(const QVector<Interface*>& panels, int index, bool on)
{
    if (index < 0 || index >= panels.size() || !panels.at(index))
        return;
    if (panels.at(index)->status != on)
        panels.at(index)->changeStatus(on);
}

template <typename Interface>
void setBits(const QVector<Interface*>& panels, const QString& data, int offset)
{
    const QList<unsigned short> words = O_O::convertToUShorts(QByteArray::fromHex(data.toLatin1()));
    for (int k = 0; k < words.size(); ++k) {
        for (int j = 0; j < 16; ++j)
            setPanel(panels, offset + 16 * k + j, (words.at(k) >> j) & 1);
    }
}

// The state a write confirmation echoes: coil FF00 / 0000, register
// 0001 / 0000. Anything else is no state.
int echoedState(const QString& value)
{
    if (value == QLatin1String("ff00") || value == QLatin1String("0001"))
        return 1;
    if (value == QLatin1String("0000"))
        return 0;
    return -1;
}

} // namespace

void O_OComAdmin::dealWithPLCModbus()
{
    O_ODataAdmin* data = O_ODataAdmin::dataAdmin;
    const Sender* head = sendersList.isEmpty() ? nullptr : sendersList.first();
    if (!data || !head)
        return;
    bool ok = false;
    const int function = frame.mid(2, 2).toInt(&ok, 16);
    if (!ok)
        return;
    QString registers = frame.mid(4);
    if (function & 0x80) {
        dealWithModbusException(function & 0x7F, registers.left(2).toInt(nullptr, 16));
        return;
    }
    const int kind = head->name;
    const bool hasValue = head->variant != nullptr;
    const int value = hasValue ? head->variant->toInt() : 0;

    if (function != 0x03) {
        // The confirmation echoes register and value; the panel takes the
        // echoed value, so a lost or repeated reply cannot invert it.
        const int state = echoedState(registers.mid(4, 4).toLower());
        if (function == 0x05 && kind == SetSwitchOutput && hasValue) {
            if (state >= 0)
                setPanel(data->switchOutputInterfaces, value, state == 1);
            popAndWrite();
        } else if (function == 0x06 && (kind == SetSwitchOutput || kind == SetTaskControl)) {
            const bool output = kind == SetSwitchOutput;
            const int index = !output && value == movedTaskItem ? skippedTaskItem : value;
            if (state >= 0) {
                QPointer<O_ODataAdmin> target(data);
                QMetaObject::invokeMethod(
                    data,
                    [target, output, index, state] {
                        if (!target)
                            return;
                        if (output)
                            setPanel(target->switchOutputInterfaces, index, state == 1);
                        else
                            setPanel(target->taskControlInterfaces, index, state == 1);
                    },
                    Qt::QueuedConnection);
            }
            popAndWrite();
        } else if (function == 0x10 && kind == SetSwitchOutputAll) {
            emit allOpen(value);
            popAndWrite();
        } else if (kind >= SetTimerTRegister && kind <= SetAnalogOutput) {
            // A register table's write: the echo is the whole answer; the
            // table reads the value back at its next poll.
            popAndWrite();
        }
        return;
    }

    registers.remove(0, 2); // the byte count
    const int words = registers.size() / 4;
    switch (kind) {
    case GetSwitchOutput:
        setBits(data->switchOutputInterfaces, registers, value != 0 ? 16 : 0);
        break;
    case GetSwitchInput:
        setBits(data->switchInputInterfaces, registers, value != 0 ? 16 : 0);
        break;
    case GetAnalog:
        if (hasValue || words != 2) {
            if (hasValue)
                emit data->chartViewAppendDataOne(value, O_O::strToInt(registers) / 1000.0);
        } else {
            emit data->chartViewAppendData(O_O::strToInt(registers.left(4)) / 1000.0,
                                           O_O::strToInt(registers.right(4)) / 1000.0);
        }
        break;
    case GetTaskControl:
        for (int k = 0; k < words; ++k) {
            if (k == skippedTaskItem)
                continue;
            const bool on = registers.mid(4 * k, 4) != QLatin1String("0000");
            setPanel(data->taskControlInterfaces, k == movedTaskItem ? skippedTaskItem : k, on);
        }
        break;
    case GetTimerTRegister:
        refreshAll(data->o_oTimerTRegisterModels, timerTTexts(registers));
        break;
    case GetAvalRegister:
        refreshAll(data->o_oAvalRegisterModels, texts16(registers, 100, 29.99, 2, 2));
        break;
    case GetCvalRegister:
        if (hasValue)
            refreshAll(data->o_oCvalRegisterModels, value, texts32(registers, false, 1, 99999999, 8, 0));
        else
            refreshAll(data->o_oCvalRegisterModels, -1, texts16(registers, 1, 65535, 5, 0));
        break;
    case GetSvalRegister:
        refreshAll(data->o_oSvalRegisterModels, texts16(registers, 100, 150, 3, 2));
        break;
    case GetLvalRegister:
        refreshAll(data->o_oLvalRegisterModels, texts32(registers, true, 100, 9999.99, 4, 2));
        break;
    case GetAuxiliaryCoilRegister:
        refreshAll(data->o_oAuxiliaryCoilRegisterModels, texts16(registers, 1, 65535, 5, 0));
        break;
    case GetMappingRegister:
        refreshAll(data->o_oMappingRegisterModels, texts32(registers, false, 1, 9999999999.0, 10, 0));
        break;
    case GetCounterRegister:
        refreshAll(data->o_oCounterRegisterModels, value, texts32(registers, false, 1, 99999999, 8, 0));
        break;
    case GetTimerMRegister:
        refreshAll(data->o_oTimerMRegisterModels, value, timerMTexts(registers));
        break;
    case GetAnalogOutput:
        refreshAll(data->o_oAnalogOutputRegisterModels, texts16(registers, 1000, 20, 2, 2));
        break;
    default:
        return; // the request's time-out ends it
    }
    moveToLastAndWrite();
}
