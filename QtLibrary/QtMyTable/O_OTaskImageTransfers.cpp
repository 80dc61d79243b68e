// The transfer slots: TX writes a value into a register of an external
// device, TW switches one of its channels, over RS-485 port 1 or 2.

#include "O_O.h"
#include "O_OTaskImageSlots.h"
#include "Tr.h"

namespace O_OTaskImageSlots {

namespace {

// The leading blank belongs to the suffix: cutting at it leaves the value's last character at the
// end of the text, where encodeTX reads it.
const QString port1 = QStringLiteral(" 485-1");
const QString port2 = QStringLiteral(" 485-2");

// The value kinds lie above the digits, so word 7 tells a kind from the
// first digit of a constant.
enum ValueKind {
    // The numbers are stored in the slot and run on from 10, so inserting or reordering names
    // changes what existing slots mean. AllTimers (17) to AllRegisters (24) must also keep the
    // order of groupTexts.
    CvalValue = 0x000A,
    RegisterValue,
    CounterValue,
    InputValue,
    OutputValue,
    AnalogValue,
    NtcValue,
    AllTimers,
    RunStopStates,
    AllAval,
    AllCval,
    AllSval,
    AllLval,
    AllCounters,
    AllRegisters,
};

// The port word and the text without its port suffix. The older device
// base knows no port: its texts stay whole and the word is a zero word.
QString cutPort(const QString& detail, const Context& context, int& port)
{
    port = 0;
    if (context.record.olderBase)
        return detail;
    // Port 2 is stored as 1; port 1 and a text without a suffix both give 0.
    port = detail.contains(port2) ? 1 : 0;
    QString text = detail;
    for (const QString& suffix : {port1, port2}) {
        const int at = text.indexOf(suffix);
        if (at >= 0)
            text.truncate(at);
    }
    return text;
}

// The position in this list is the offset from AllTimers, for both writing and reading: the Sval
// group is at index 4, hence 17 + 4 = 21, AllSval. The slot keeps only that number, so the wording
// may follow the language.
QStringList groupTexts()
{
    const Tr& tr = trWords();
    const QString all = QLatin1Char('(') + tr.all + QLatin1Char(')');
    return {QStringLiteral("T0-T24"), tr.runStop,        QStringLiteral("Aval") + all, QStringLiteral("Cval") + all,
            QStringLiteral("Sval") + all, QStringLiteral("Lval") + all, QStringLiteral("C0-C99"), QStringLiteral("R0-R49")};
}

QString bounded(quint16 value, int max, int digits)
{
    return O_O::doubleLimitToQString(max, 0, digits, 0, value);
}

QString portSuffix(quint16 value)
{
    return value == 1 ? port2 : port1;
}

} // namespace

// Reads by position: in TX=05R00012VR07 485-2 the station is at 3 and 4, the register digits at 6
// to 10 and the value after the V. The words are the code, 5, then 0 0 0 1 2, then RegisterValue,
// 7 and port 1. The order of the tests below matters, since several values share letters.
void encodeTX(const QString& detail, const Context& context, Row& row)
{
    // The code must suit the task: 0x000A, right for an ordinary task, would be read as a pulse in
    // a scan task.
    add(row, ordinaryCode(context) ? 0x000A : 0x0006);
    add(row, number(two(detail, 3)));
    for (int k = 6; k <= 10; ++k)
        add(row, digit(charAt(detail, k)));
    int port = 0;
    const QString text = cutPort(detail, context, port);
    const QString all = trWords().all;
    const QString lastThree = text.right(3);
    // A dash marks ranges such as C0-C99 and R0-R49, which would otherwise pass as a single
    // counter or register.
    const bool dash = text.contains(QLatin1Char('-'));

    if (text.contains(QLatin1String("Cval")) && !text.contains(all)) {
        // Older controllers would take the register for a counter.
        if (context.record.firmware < O_OFirmwareGate::registerReferences()) {
            row.message = firmwareTooOld(context, O_OFirmwareGate::registerReferences().toString(), detail);
            return;
        }
        add(row, CvalValue);
        add(row, number(lastTwo(text)));
    } else if (lastThree.contains(QLatin1Char('R')) && !dash) {
        // Only the last three characters are searched for R, because the target register puts an R
        // into every TX text.
        add(row, RegisterValue);
        add(row, number(lastTwo(text)));
    } else if (text.contains(QLatin1Char('C')) && !text.contains(QLatin1String("NTC")) && !text.contains(all)
               && !dash) {
        add(row, CounterValue);
        add(row, number(lastTwo(text)));
    } else if (text.right(5).contains(QLatin1Char('X')) || text.contains(QLatin1Char('Y'))) {
        // X is looked for in the last five characters, enough for X.All, because the TX at the
        // start holds an X too.
        add(row, text.right(5).contains(QLatin1Char('X')) ? InputValue : OutputValue);
        // The l of .All stands for the whole set, stored as 32.
        add(row, lastTwo(text).contains(QLatin1Char('l')) ? 32 : number(lastTwo(text)));
    } else if (text.contains(QLatin1String("Ai"))) {
        add(row, AnalogValue);
        add(row, digit(charAt(text, text.size() - 1)));
    } else if (text.contains(QLatin1String("NTC"))) {
        add(row, NtcValue);
        add(row, digit(charAt(text, text.size() - 1)));
    } else {
        const QStringList groups = groupTexts();
        int group = -1;
        for (int k = 0; k < groups.size() && group < 0; ++k) {
            if (text.contains(groups.at(k)))
                group = k;
        }
        if (group >= 0) {
            add(row, AllTimers + group);
        } else {
            // A constant is taken from the right end and needs five digits: 00123 gives the words
            // 0 0 1 2 3. A shorter one would pull in characters from before the V.
            for (int k = 5; k >= 1; --k)
                add(row, digit(charAt(text, text.size() - k)));
        }
    }
    // The port follows the value directly, so its place varies: word 9 after a kind with an index,
    // word 8 after a group, word 12 after a constant. decodeTX relies on these places.
    add(row, port);
    fill(row);
}

QString decodeTX(const Slot& slot, const Context&)
{
    const QVector<quint16>& w = slot.value;
    QString text = QStringLiteral("TX=") + shown(w[1]) + QLatin1Char('R') + lasts(slot, 2, 6) + QLatin1Char('V');
    switch (w[7]) {
    case CvalValue:
        return text + QStringLiteral("Cval") + bounded(w[8], 49, 2) + portSuffix(w[9]);
    case RegisterValue:
        return text + QLatin1Char('R') + bounded(w[8], 99, 2) + portSuffix(w[9]);
    case CounterValue:
        return text + QLatin1Char('C') + bounded(w[8], 99, 2) + portSuffix(w[9]);
    case InputValue:
    case OutputValue:
        return text + (w[7] == InputValue ? QLatin1Char('X') : QLatin1Char('Y'))
               + (w[8] == 32 ? QStringLiteral(".All") : bounded(w[8], 49, 2)) + portSuffix(w[9]);
    // One digit is enough here, as encodeTX stores only the last character of an Ai or NTC value.
    case AnalogValue:
        return text + QStringLiteral("Ai") + bounded(w[8], 49, 1) + portSuffix(w[9]);
    case NtcValue:
        return text + QStringLiteral("NTC") + bounded(w[8], 49, 1) + portSuffix(w[9]);
    default:
        break;
    }
    // Groups have no index word, so the port is already in word 8.
    if (w[7] >= AllTimers && w[7] <= AllRegisters)
        return text + groupTexts().at(w[7] - AllTimers) + portSuffix(w[8]);
    return text + lasts(slot, 7, 11) + portSuffix(w[12]);
}

// Unlike TX, the station goes in as two digit words. TW=05    CH012 ON 485-2 becomes the code, 0
// 5, 0 1 2, 0 for ON and 1 for the second port.
void encodeTW(const QString& detail, const Context& context, Row& row)
{
    add(row, ordinaryCode(context) ? 0x0010 : 0x000B);
    int port = 0;
    const QString text = cutPort(detail, context, port);
    const QString station = part(text, QStringLiteral("="), 1);
    add(row, digit(charAt(station, 0)));
    add(row, digit(charAt(station, 1)));
    const QString channel = part(text, word("CH"), 1);
    for (int k = 0; k < 3; ++k)
        add(row, digit(charAt(channel, k)));
    if (detail.contains(word("ON")))
        add(row, 0);
    else if (detail.contains(word("OFF")))
        add(row, 1);
    else
        return;   // no state: the frame reports the short slot
    add(row, port);
    fill(row);
}

// Any state word other than 0 reads as OFF. The layout has to stay one that encodeTW can split
// again at the equals sign and the CH word.
QString decodeTW(const Slot& slot, const Context&)
{
    return QStringLiteral("TW=") + lasts(slot, 1, 2) + QStringLiteral("    ") + word("CH") + lasts(slot, 3, 5)
           + QLatin1Char(' ') + (slot.value[6] == 0 ? word("ON") : word("OFF")) + portSuffix(slot.value[7]);
}

} // namespace O_OTaskImageSlots
