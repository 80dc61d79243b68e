/*
 * Carries the two directions of a register table: poll texts into the value column, and edited
 * text out to Modbus frames. An edit passes isRow, then enteredValue or enteredTime, then a frame
 * builder, and send() queues the result. A refused text produces a message and an empty optional,
 * so callers simply return without reporting again.
 */
#include "O_ORegisterModelRows.h"

#include "O_O.h"
#include "O_ODataAdmin.h"
#include "O_OPLCRegisterKind.h"
#include "O_OTableBaseModel.h"
#include "Sender.h"

#include <QRegularExpression>

namespace {

const QString notANumberText = QStringLiteral("输入值不是数字,未写入");
const QString outOfRangeText = QStringLiteral("输入值超出寄存器范围,未写入");
const QString notATimeText = QStringLiteral("输入的时间无效,未写入");

// Blanks are what an input mask shows for a digit not typed.
const QRegularExpression numberPattern(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
// Hours may run to 99, while minutes and seconds stop at 59; every field needs both digits.
const QRegularExpression timePattern(QStringLiteral("^(\\d\\d):([0-5]\\d):([0-5]\\d)\\.(\\d\\d)$"));

void refuse(const QString& reason, const QString& cellName, const QString& text)
{
    const QString line = reason + QStringLiteral(" (") + cellName + QStringLiteral(")[") + text + QStringLiteral("]");
    if (O_ODataAdmin::dataAdmin)
        O_ODataAdmin::dataAdmin->popUpMsg(line);
}

QString hex4(quint16 value)
{
    return O_O::LongtoHex(value);
}

} // namespace

QString O_ORegisterModelRows::twoDigitName(const QString& prefix, int row)
{
    return prefix + O_O::doubleLimitToQString(100, 0, 2, 0, row);
}

void O_ORegisterModelRows::setRowCount(O_OTableBaseModel* model, int rows)
{
    model->setColumnCount(2);
    model->setRowCount(rows);
}

void O_ORegisterModelRows::fillNamed(O_OTableBaseModel* model, int rows, const QString& prefix, const QString& text,
                                     const QString& mask)
{
    // Capturing the prefix by reference is sound because fill() makes all its calls to the lambda
    // before it returns.
    fill(model, rows, [&prefix](int row) { return twoDigitName(prefix, row); }, text, mask);
}

void O_ORegisterModelRows::fillRow(O_OTableBaseModel* model, int row, const QString& name, const QString& text,
                                   const QString& mask)
{
    model->setItemText(row, nameColumn, name);
    model->setItemText(row, valueColumn, text);
    model->setItemInputMask(row, valueColumn, mask);
}

void O_ORegisterModelRows::refresh(O_OTableBaseModel* model, int firstRow, const QStringList& datas)
{
    // With 50 rows, a first row of 25 and 30 texts, the end is min(50, 55) = 50, so the last five
    // texts are unused. A short list ends the loop early and leaves later rows alone.
    const int lastRow = qMin(model->rowCount(), firstRow + datas.size());
    for (int row = qMax(0, firstRow); row < lastRow; ++row) {
        // The user's half-typed value wins until the edit is confirmed.
        if (model->data(row, valueColumn, O_OTableBaseModel::EditStatus).toUInt() == O_OTableBaseModel::Editing)
            continue;
        // The index is relative to firstRow, so a skipped row does not shift the texts of the rows
        // after it.
        model->setItemText(row, valueColumn, datas.at(row - firstRow));
    }
}

int O_ORegisterModelRows::firstRowOf(int twice)
{
    return twice == 1 ? secondHalfRow : 0;
}

std::optional<quint64> O_ORegisterModelRows::enteredValue(const QString& text, int scaleDigits, quint64 max,
                                                          const QString& cellName)
{
    // Only the outer blanks go; the message still quotes the text as it was entered.
    const QString trimmed = text.trimmed();
    // "5", "5." and ".5" pass, while an empty text, a sign or a blank between digits is refused,
    // so the unsigned arithmetic below never meets a negative number.
    if (!numberPattern.match(trimmed).hasMatch()) {
        refuse(notANumberText, cellName, text);
        return std::nullopt;
    }
    // One digit more than the factor keeps, then half up: 0.295 at 2 is 30.
    const quint64 value = (O_OPLCRegisterValue::scaled(trimmed, scaleDigits + 1) + 5) / 10;
    // The check follows the rounding: at two digits and a 16-bit limit, 655.354 gives 65535 and
    // passes, while 655.355 gives 65536 and is refused.
    if (value > max) {
        refuse(outOfRangeText, cellName, text);
        return std::nullopt;
    }
    return value;
}

std::optional<QList<ushort>> O_ORegisterModelRows::enteredTime(const QString& text, const QString& cellName)
{
    // The text is matched untrimmed, so a blank anywhere, even at the ends, refuses it.
    if (!timePattern.match(text).hasMatch()) {
        refuse(notATimeText, cellName, text);
        return std::nullopt;
    }
    return O_OPLCRegisterValue::timerFields(text);
}

QString O_ORegisterModelRows::cellText(const O_OTableBaseModel* model, int row, int column)
{
    return model->data(row, column, Qt::DisplayRole).toString();
}

QString O_ORegisterModelRows::rowName(const O_OTableBaseModel* model, int row)
{
    return cellText(model, row, nameColumn);
}

bool O_ORegisterModelRows::isRow(const O_OTableBaseModel* model, int row)
{
    return row >= 0 && row < model->rowCount();
}

void O_ORegisterModelRows::writeSingle(const O_OTableBaseModel* model, int row, int column, int kind,
                                       int firstRegister, int scaleDigits)
{
    if (!isRow(model, row))
        return;
    const std::optional<quint64> value =
        enteredValue(cellText(model, row, column), scaleDigits, max16, rowName(model, row));
    // The cast loses nothing, since enteredValue has already limited the value to max16.
    if (value)
        send(kind, {singleFrame(firstRegister + row, quint16(*value))});
}

QString O_ORegisterModelRows::singleFrame(int registerAddress, quint16 value)
{
    return QStringLiteral("0106") + hex4(quint16(registerAddress)) + hex4(value);
}

QString O_ORegisterModelRows::pairFrame(int registerAddress, quint16 firstWord, quint16 secondWord)
{
    // The fixed part announces two registers and four data bytes, so this frame fits exactly two
    // words.
    return QStringLiteral("0110") + hex4(quint16(registerAddress)) + QStringLiteral("0002 04") + hex4(firstWord)
        + hex4(secondWord);
}

void O_ORegisterModelRows::send(int kind, const QStringList& frames)
{
    if (!O_ODataAdmin::dataAdmin)
        return;
    // All frames go over in one list and one call, which keeps the order that multi-register
    // writes are built in.
    QList<Sender*> senders;
    for (const QString& frame : frames)
        senders.append(new Sender(kind, frame, 1, 1, 1));
    O_ODataAdmin::dataAdmin->emitCurrentSender(senders);
}
