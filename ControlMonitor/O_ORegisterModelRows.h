#pragma once
// What the ten register tables of the older control monitor share: their two
// columns, the refresh that spares the cell being edited, the checks an
// entered value passes before it becomes a Modbus write, and the write frames.
// Each table class keeps only its own registers, rows and value rule.

#include <QString>
#include <QStringList>

#include <optional>

class O_OTableBaseModel;

namespace O_ORegisterModelRows {

constexpr quint64 max16 = 0xFFFF;
constexpr quint64 max32 = 0xFFFFFFFF;
constexpr int nameColumn = 0;
constexpr int valueColumn = 1;
// Rows of the second half of a kind polled in two requests of 25 values.
constexpr int secondHalfRow = 25;

// "Aval" + "07": the prefix and the row with two digits.
QString twoDigitName(const QString& prefix, int row);
// Sets the table to two columns and its rows, and the value column's default
// text and input mask; name(row) gives column 0.
template <typename Name>
void fill(O_OTableBaseModel* model, int rows, Name name, const QString& text, const QString& mask);
// Rows named prefix + two digits.
void fillNamed(O_OTableBaseModel* model, int rows, const QString& prefix, const QString& text, const QString& mask);
void fillRow(O_OTableBaseModel* model, int row, const QString& name, const QString& text, const QString& mask);
void setRowCount(O_OTableBaseModel* model, int rows);

// Writes datas[i] into the value cell of row firstRow + i, skipping a cell
// the user is editing; texts beyond the last row are dropped.
void refresh(O_OTableBaseModel* model, int firstRow, const QStringList& datas);
// The first row a two-part refresh fills: 25 for the second part (twice 1).
int firstRowOf(int twice);

// The entered text times 10^scaleDigits, rounded; nothing, after a message
// naming the cell, when the text is no number or the value exceeds max.
std::optional<quint64> enteredValue(const QString& text, int scaleDigits, quint64 max, const QString& cellName);
// A T timer's "hh:mm:ss.zz" as its four registers; nothing, after a
// message, for a text that is not a time (minutes or seconds above 59).
std::optional<QList<ushort>> enteredTime(const QString& text, const QString& cellName);

// The cell's text and the name of its row, for the write rules.
QString cellText(const O_OTableBaseModel* model, int row, int column);
QString rowName(const O_OTableBaseModel* model, int row);
// Whether a confirmed edit names a row of the table.
bool isRow(const O_OTableBaseModel* model, int row);
// The edited cell, scaled and checked to 16 bits, written to
// firstRegister + row.
void writeSingle(const O_OTableBaseModel* model, int row, int column, int kind, int firstRegister, int scaleDigits);

// "0106" + register + value: write one holding register.
QString singleFrame(int registerAddress, quint16 value);
// "0110" + register + "0002 04" + the two words in the order given.
QString pairFrame(int registerAddress, quint16 firstWord, quint16 secondWord);
// Queues the frames, in order, as writes of the given kind on the data
// object's current link (which says so when there is none).
void send(int kind, const QStringList& frames);

} // namespace O_ORegisterModelRows

template <typename Name>
void O_ORegisterModelRows::fill(O_OTableBaseModel* model, int rows, Name name, const QString& text,
                                const QString& mask)
{
    setRowCount(model, rows);
    for (int row = 0; row < rows; ++row)
        fillRow(model, row, name(row), text, mask);
}
