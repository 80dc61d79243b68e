/*
 * Describes each register panel as one constant line of data and holds the conversions that work
 * from it. A panel and its cell fetch the same line through a static accessor, so they agree on
 * registers, text form and limits. Towards the screen, rowName and valueText make a row's title
 * and value; towards the device, scaled and timerFields turn typed text back into register
 * numbers. bindingAt and rowOfRegister lead from a register address back to its block or row.
 */
#include "O_OPLCRegisterKind.h"

#include "O_O.h"

#include <QStringList>
#include <QTime>

namespace {

// 86,400,000 ms, the first count that is no longer a time of day.
constexpr qint64 msPerDay = 24LL * 60 * 60 * 1000;
constexpr int defaultTimeout = 3000;
constexpr int defaultDelay = 30;
constexpr int ntcTimeout = 2000;

using K = O_OPLCRegisterKind;

// One line per panel; the columns follow the struct's member order.
const K avalKind{"O_OPLCAvalRegister", "O_OPLCAvalRegisterItem", {{"Aval", 300, 0}}, 50, false, 50,
                 defaultTimeout, defaultDelay, "Aval", K::TwoDigits, "00.00", "00.00", K::Number, 99.99, 2, 2, 100,
                 K::LoadedRows, K::Single, 2, true, "PLC_"};
const K svalKind{"O_OPLCSvalRegister", "O_OPLCSvalRegisterItem", {{"Sval", 400, 0}}, 25, false, 25,
                 defaultTimeout, defaultDelay, "Sval", K::TwoDigits, "000.00", "000.00", K::Number, 100, 3, 2, 100,
                 K::AllButEdited, K::Single, 2, false, "PLC_"};
// The text has two decimals but the register counts thousandths, so 12.34 is written as 12340 and
// divided by 1000 when read.
const K analogOutputKind{"O_OPLCAnalogOutputRegister", "O_OPLCAnalogOutputRegisterItem", {{"Ao", 4, 0}}, 2, false, 2,
                         defaultTimeout, defaultDelay, "Ao", K::OneDigit, "00.00", "00.00", K::Number, 20, 2, 2, 1000,
                         K::LoadedRows, K::Single, 3, false, ""};
const K auxiliaryCoilKind{"O_OPLCAuxiliaryCoilRegister", "O_OPLCAuxiliaryCoilRegisterItem", {{"Auxiliary", 480, 0}},
                          50, false, 50, defaultTimeout, defaultDelay, "", K::Letters, "00000", "00000", K::Number,
                          65535, 5, 0, 1, K::LoadedRows, K::Single, 0, false, "PLC_AC_"};
const K lvalKind{"O_OPLCLvalRegister", "O_OPLCLvalRegisterItem", {{"Lval", 426, 0}}, 50, true, 25,
                 defaultTimeout, defaultDelay, "Lval", K::TwoDigits, "0000.00", "0000.00", K::Number, 9999.99, 4, 2,
                 100, K::LoadedRows, K::Pair, 2, false, "PLC_"};
const K cvalKind{"O_OPLCCvalRegister", "O_OPLCCvalRegisterItem", {{"Cval", 600, 0}}, 100, true, 50,
                 defaultTimeout, defaultDelay, "Cval", K::TwoDigits, "00000000", "00000000", K::Number, 99999999, 8,
                 0, 1, K::LoadedRows, K::Pair, 0, false, "PLC_"};
const K counterKind{"O_OPLCCounterRegister", "O_OPLCCounterRegisterItem", {{"CounterC", 10000, 0}}, 100, true, 50,
                    defaultTimeout, defaultDelay, "C", K::TwoDigits, "000000000", "000000000", K::Number, 999999999,
                    9, 0, 1, K::AllButEdited, K::Pair, 0, false, "PLC_"};
// Four registers make one row, hours to hundredths, so 100 registers fill 25 rows.
const K timerTKind{"O_OPLCTimerTRegister", "O_OPLCTimerTRegisterItem", {{"TimerT", 200, 0}}, 100, false, 25,
                   defaultTimeout, defaultDelay, "T", K::TwoDigits, "00:00:00.00", "00:00:00.00", K::TimerT, 99, 2, 0,
                   1, K::LoadedRows, K::TimerTFour, 0, false, "PLC_"};
// The number limits are zero because valueText takes its TimerM path before reading them.
const K timerMKind{"O_OPLCTimerMRegister", "O_OPLCTimerMRegisterItem", {{"M", 10100, 0}}, 100, true, 50,
                   defaultTimeout, defaultDelay, "M", K::TwoDigits, "00:00:00.00", "00:00:00.00", K::TimerM, 0, 0, 0,
                   1, K::AllRows, K::ReadOnly, 0, false, "PLC_"};
const K ntcKind{"O_OPLCNTCRegister", "O_OPLCNTCRegisterItem", {{"NTC", 8, 0}}, 2, false, 2, ntcTimeout,
                defaultDelay, "NTC", K::OneDigit, "00.0", "00.0", K::Number, 99.9, 2, 1, 10, K::AllRows, K::ReadOnly,
                0, false, "PLC_"};
// Two blocks of 100 registers, two registers to a value: the first fills rows 0 to 49, the second
// starts at row 50. The limit lies above the largest 32-bit value, 4294967295, so it cuts none
// off.
const K mappingKind{"O_OPLCMappingRegister", "O_OPLCMappingRegisterItem", {{"R_1", 4000, 0}, {"R_2", 4100, 50}}, 100,
                    true, 100, defaultTimeout, defaultDelay, "R", K::TwoDigits, "0000000000", "0000000000", K::Number,
                    9999999999.0, 10, 0, 1, K::AllRows, K::ReadOnly, 0, false, "PLC_"};
// Six registers for two rows: the block spans currents and voltages, and the panel picks two of
// them.
const K analogInputKind{"O_OPLCAnalogInputRegister", "O_OPLCAnalogInputRegisterItem", {{"Ai", 2, 0}}, 6, false, 2,
                        defaultTimeout, 20, "Ai", K::OneDigit, "00.00", "00.00", K::Number, 30, 2, 2, 1000,
                        K::AllRows, K::ReadOnly, 0, false, ""};

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Only 0 to 9 pass, so a sign, a space or another script's digit fails. Empty text passes, and
// callers have to test for it themselves.
bool allDigits(const QString& text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// A field of up to a few digits; anything else counts as 0.
ushort fieldValue(const QString& text)
{
    if (text.isEmpty() || !allDigits(text))
        return 0;
    return ushort(text.toUInt());
}

} // namespace

const K& K::aval() { return avalKind; }
const K& K::sval() { return svalKind; }
const K& K::analogOutput() { return analogOutputKind; }
const K& K::auxiliaryCoil() { return auxiliaryCoilKind; }
const K& K::lval() { return lvalKind; }
const K& K::cval() { return cvalKind; }
const K& K::counter() { return counterKind; }
const K& K::timerT() { return timerTKind; }
const K& K::timerM() { return timerMKind; }
const K& K::ntc() { return ntcKind; }
const K& K::mapping() { return mappingKind; }
const K& K::analogInput() { return analogInputKind; }

QString O_OPLCRegisterKind::rowName(int row) const
{
    switch (names) {
    case OneDigit:
        return rowPrefix + QString::number(row);
    case Letters:
        // Ten rows to a letter: row 37 is D7, and the last of the 50 rows, 49, is E9.
        return QChar(QLatin1Char('A').unicode() + row / 10) + QString::number(row % 10);
    case TwoDigits:
        break;
    }
    return rowPrefix + twoDigits(row);
}

// With a divisor of 100, a register value of 1234 becomes 12.34 before the limits and digit counts
// are applied.
QString O_OPLCRegisterKind::valueText(quint64 value) const
{
    if (shown == TimerM) {
        // A count of 10 ms steps shown as the time of day it reaches.
        const qint64 ms = qint64(value) * 10;
        // QTime holds less than one day, so a longer count shows as empty text.
        if (ms >= msPerDay)
            return QString();
        // A count of 360000 is 3,600,000 ms and reads 01:00:00.00; the cut third decimal is always
        // 0 in 10 ms steps.
        return QTime::fromMSecsSinceStartOfDay(int(ms)).toString(QStringLiteral("hh:mm:ss.zzz")).left(11);
    }
    return O_O::doubleLimitToQString(max, 0, intDigits, decimals, double(value) / divisor);
}

// Only the exact start of a block matches: for mapping, 4100 finds the second block while 4101
// gives null, which callers have to expect. The pointer refers into the kind itself.
const O_OPLCRegisterKind::Binding* O_OPLCRegisterKind::bindingAt(ushort registerAddress) const
{
    for (const Binding& binding : bindings) {
        if (binding.firstRegister == registerAddress)
            return &binding;
    }
    return nullptr;
}

int O_OPLCRegisterKind::rowOfRegister(ushort registerAddress) const
{
    const int first = firstRegister();
    const int offset = int(registerAddress) - first;
    // Has to come before the divisions: an offset of -1 divided by 2 is 0 and would pass for the
    // first row.
    if (offset < 0 || offset >= registers)
        return -1;
    switch (write) {
    case Single:
        return offset;
    case Pair:
        // Both halves of a value lead to one row: Lval registers 428 and 429 have offsets 2 and 3,
        // so both give row 1.
        return offset / 2;
    case TimerTFour:
        return offset / 4;
    case ReadOnly:
        break;
    }
    // A read-only kind has no row to write to, so even its own registers give -1.
    return -1;
}

namespace O_OPLCRegisterValue {

// Shifts the decimal point by joining digits, so no binary rounding can change the last one. With
// two scale digits, "12.5" gives 1250, "12" gives 1200, and "12.345" gives 1234, cut and not
// rounded. Text with a sign or other characters, or without digits, gives 0.
quint64 scaled(const QString& text, int scaleDigits)
{
    const int point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    if (!allDigits(whole) || !allDigits(fraction) || (whole.isEmpty() && fraction.isEmpty()))
        return 0;
    // The masks admit at most ten digits, far inside 64 bits.
    fraction = fraction.left(scaleDigits).leftJustified(scaleDigits, QLatin1Char('0'));
    const QString digits = whole + fraction;
    return digits.isEmpty() ? 0 : digits.toULongLong();
}

// "01:02:03.04" gives 1, 2, 3 and 4. The third part is sliced from both ends, which relies on two
// digits on each side of the point; a missing part reads as empty and counts as 0.
QList<ushort> timerFields(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    const QString third = parts.value(2);
    return {fieldValue(parts.value(0)), fieldValue(parts.value(1)), fieldValue(third.left(2)),
            fieldValue(third.right(2))};
}

} // namespace O_OPLCRegisterValue
