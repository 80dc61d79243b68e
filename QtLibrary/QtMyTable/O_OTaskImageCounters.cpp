// The counter slot in its two generations: the old form of controllers
// below 5.1 ("C05 + 00000010") and the new one ("C05=C07+0001.50").

#include "O_O.h"
#include "O_OCommandTableModel.h"
#include "O_OTaskImageSlots.h"
#include "Tr.h"

namespace O_OTaskImageSlots {

namespace {

// Both stand in the word where a constant has its first digit, and lie above 9 so that no digit
// can be taken for them. The number of the register or counter follows in the next word.
enum Operand { CvalOperand = 0x000A, CounterOperand = 0x000B };
// The values run from 0 to 3 and then from 5 to 7. The gap at 4 has to stay: encodeNewForm writes
// 4 into the same word for the ====== form, and decodeCounter tests for it before it looks at the
// source.
enum Source { CounterSource, RegisterSource, CodeSource, PulseSource, SpeedSource = 5, AnalogSource, NtcSource };

// "Ls" names counter 99.
int counterNumber(const QString& piece)
{
    return piece.contains(QLatin1String("Ls")) ? 99 : number(lastTwo(piece));
}

// The diagnostics keep the numbers by which the controller's makers know
// them; the older device base has numbers of its own.
QString diagnostic(const Context& context, int current, int older, const QString& text, const QString& detail)
{
    return O_OTaskImageCodec::taskPrefix(context.record.task) + QStringLiteral(" BUG! ")
           + QString::number(context.record.olderBase ? older : current) + text + QLatin1Char('<') + detail
           + QLatin1Char('>');
}

QString noOperator()
{
    return QStringLiteral("CounterTo\u4e0b\u4f4d\u673a, \u4e0d\u5b58\u5728 + - * / \u5b57\u7b26!");
}

// The piece decides the kind, but the number comes from the last two characters of the whole
// detail, so the reference must end the text. C05=C07+C09 adds 11 and 9.
void addReference(Row& row, const QString& piece, const QString& detail)
{
    if (piece.contains(QLatin1String("Cval"))) {
        add(row, CvalOperand);
        add(row, number(lastTwo(detail)));
    } else {
        add(row, CounterOperand);
        add(row, counterNumber(lastTwo(detail)));
    }
}

// Writes the operator into word 2 and the operand from word 3 on: C05 - C07 gives 1, 11 and 7.
// Without +, - or = it returns with no message and the row stays short.
void encodeOldForm(const QString& detail, Row& row)
{
    if (detail.contains(QLatin1Char('+')))
        add(row, 0);
    else if (detail.contains(QLatin1Char('-')))
        add(row, 1);
    else if (detail.contains(QLatin1Char('=')))
        add(row, 2);
    else
        return;
    if (detail.contains(QLatin1String("Cval"))) {
        add(row, CvalOperand);
        add(row, number(lastTwo(detail)));
    } else if (detail.right(3).contains(QLatin1Char('C'))) {
        add(row, CounterOperand);
        add(row, counterNumber(detail.right(3)));
    } else {
        // The last eight characters are taken as they are, so the constant needs all eight digits,
        // as in C05 + 00000010.
        addDigits(row, detail.right(8).rightJustified(8, QLatin1Char('0')));
    }
    fill(row);
}

// The character right after a word of the text, as a number.
int digitAfter(const QString& detail, const QString& word)
{
    const int at = detail.indexOf(word);
    // Reads a single character, and a word that is not in the text gives 0.
    return at < 0 ? 0 : number(QString(charAt(detail, at + word.size())));
}

// false: no source the controller knows; the slot stays short.
bool addSource(const QString& detail, Row& row)
{
    const Tr& tr = trWords();
    // The source begins at index 4, behind C, a two-character counter number and the =, as in
    // C05=C07+0001.50.
    const QChar first = charAt(detail, 4);
    const bool speed = detail.contains(tr.revSpeed) || detail.contains(tr.revolveSpeed);
    // A code word beginning with C would otherwise pass for a counter; the R test below leaves out
    // the speed words for the same reason.
    if (first == QLatin1Char('C') && !detail.contains(tr.code)) {
        add(row, CounterSource);
        add(row, counterNumber(two(detail, 5)));
    } else if (first == QLatin1Char('R') && !speed) {
        add(row, RegisterSource);
        add(row, counterNumber(two(detail, 5)));
    } else if (detail.contains(tr.code)) {
        add(row, CodeSource);
        add(row, digitAfter(detail, tr.code));
    } else if (detail.contains(tr.pulse)) {
        add(row, PulseSource);
        // The values are the positions in the string XYZW, by which source() turns the axis back
        // into its letter. Without an axis letter the function fails after the source word has
        // been added.
        const int axis = detail.contains(QLatin1Char('X'))   ? 0
                         : detail.contains(QLatin1Char('Y')) ? 1
                         : detail.contains(QLatin1Char('Z')) ? 2
                         : detail.contains(QLatin1Char('W')) ? 3
                                                             : -1;
        if (axis < 0)
            return false;
        add(row, axis);
    } else if (speed) {
        add(row, SpeedSource);
        add(row, digitAfter(detail, detail.contains(tr.revolveSpeed) ? tr.revolveSpeed : tr.revSpeed));
    } else if (detail.contains(QLatin1String("Ai"))) {
        add(row, AnalogSource);
        add(row, digitAfter(detail, QStringLiteral("Ai")));
    } else if (detail.contains(QLatin1String("NTC"))) {
        add(row, NtcSource);
        add(row, digitAfter(detail, QStringLiteral("NTC")));
    } else {
        return false;
    }
    return true;
}

// C05=C07+0001.50 gives source 0 with number 7, operator 0, then 0, 0, 0, 1, 5, 0 in words 5 to
// 10. Each failure returns before fill() and leaves the row short; those found here set a message,
// while a source refused by addSource stays silent.
void encodeNewForm(const QString& detail, const Context& context, Row& row)
{
    const QString six = QStringLiteral("======");
    // Tested first because this form needs no operator and would be refused for that further down.
    if (detail.contains(six)) {
        add(row, 4);
        const QString operand = part(detail, six, 1);
        if (operand.contains(QLatin1String("Cval")) || operand.contains(QLatin1Char('C'))) {
            addReference(row, operand, detail);
        } else if (operand.size() != 8) {
            row.message = diagnostic(context, 1620, 4493, QStringLiteral("CounterTo\u4e0b\u4f4d\u673a, sections[1].size() != 8"),
                                     detail);
            return;
        } else {
            addDigits(row, operand);
        }
        fill(row);
        return;
    }
    if (!addSource(detail, row))
        return;
    // The position is the stored word and must match the operators list in decodeCounter. The
    // first sign of this list found anywhere in the text is used.
    static const char operators[] = {'+', '-', '*', '/'};
    int op = -1;
    for (int k = 0; k < 4 && op < 0; ++k) {
        if (detail.contains(QLatin1Char(operators[k])))
            op = k;
    }
    if (op < 0) {
        row.message = diagnostic(context, 1608, 4481, noOperator(), detail);
        return;
    }
    add(row, op);
    const QStringList sides = detail.split(QLatin1Char(operators[op]));
    // One operator leaves two sides; a second + would give three and is refused.
    if (sides.size() != 2) {
        row.message = diagnostic(context, 1663, 4536,
                                 QStringLiteral("CounterTo\u4e0b\u4f4d\u673a2, \u4e0d\u5b58\u5728 + - * / \u5b57\u7b26!"),
                                 detail);
        return;
    }
    QString operand = sides.at(1);
    if (operand.contains(QLatin1String("Cval")) || operand.contains(QLatin1Char('C'))) {
        addReference(row, operand, detail);
    } else {
        // The point is not stored. 0001.50 becomes 000150, and the length check keeps the four
        // integer digits and two decimals at the places where decodeCounter puts the point back.
        operand.remove(QLatin1Char('.'));
        if (operand.size() != 6) {
            row.message = diagnostic(context, 1656, 4529,
                                     QStringLiteral("CounterTo\u4e0b\u4f4d\u673a, sections[1].size() != 6"), detail);
            return;
        }
        addDigits(row, operand);
    }
    fill(row);
}

// An empty result means that the word is no marker; decodeCounter then shows the words from there
// on as digits.
QString operand(const Slot& slot, int marker)
{
    if (slot.value[marker] == CvalOperand)
        return QStringLiteral("Cval") + shown(slot.value[marker + 1]);
    if (slot.value[marker] == CounterOperand)
        return QLatin1Char('C') + shown(slot.value[marker + 1]);
    return QString();
}

QString source(const Slot& slot)
{
    const Tr& tr = trWords();
    const quint16 value = slot.value[3];
    switch (slot.value[2]) {
    case CounterSource:
        return QLatin1Char('C') + shown(value);
    case RegisterSource:
        return QLatin1Char('R') + shown(value);
    case CodeSource:
        return tr.code + slot.last(3);
    case PulseSource:
        // The check guards the four-letter string; an axis of 4 or more shows the pulse word
        // alone.
        return tr.pulse + (value < 4 ? QString(QLatin1Char("XYZW"[value])) : QString());
    case SpeedSource:
        return tr.revSpeed + slot.last(3);
    case AnalogSource:
        return QStringLiteral("Ai") + slot.last(3);
    case NtcSource:
        return QStringLiteral("NTC") + slot.last(3);
    default:
        return QString();
    }
}

} // namespace

void encodeCounter(const QString& detail, const Context& context, Row& row)
{
    // The version is tested before a word is added, so a refused detail adds nothing but the
    // message.
    const QVersionNumber required = O_OTaskImageCodec::commandVersion(detail);
    if (!O_OTaskImageCodec::versionAccepts(context.record.firmware, required, O_OCommandTableModel::Counter)) {
        row.message = trWords().task + O_O::doubleLimitToQString(65, 0, 2, 0, context.record.task) + QLatin1Char(' ') + trWords().lineNumber
                      + QLatin1Char(':') + QString::number(row.index) + QLatin1Char(' ')
                      + word("Incorrect command version") + QLatin1Char('<') + detail + QLatin1Char('>');
        return;
    }
    add(row, ordinaryCode(context) ? 0x0008 : 0x0004);
    add(row, counterNumber(two(detail, 1)));
    // The form follows the version that the detail asks for, while decodeCounter goes by the
    // firmware on record; the check above has to keep the two in step.
    if (required < O_OFirmwareGate::newCounter())
        encodeOldForm(detail, row);
    else
        encodeNewForm(detail, context, row);
}

QString decodeCounter(const Slot& slot, const Context& context)
{
    const QVector<quint16>& w = slot.value;
    const QString head = QLatin1Char('C') + shown(w[1]);
    // The words alone do not tell the forms apart: a 1 in word 2 is a minus in the old form and a
    // register source in the new one.
    if (context.record.firmware < O_OFirmwareGate::newCounter()) {
        const QString op = w[2] == 0 ? QStringLiteral("+") : w[2] == 1 ? QStringLiteral("-")
                                                       : w[2] == 2 ? QStringLiteral("=") : QString();
        const QString reference = operand(slot, 3);
        return head + QLatin1Char(' ') + op + QLatin1Char(' ') + (reference.isEmpty() ? lasts(slot, 3, 10) : reference);
    }
    if (w[2] == 4) {
        const QString reference = operand(slot, 3);
        return head + QStringLiteral("======") + (reference.isEmpty() ? lasts(slot, 3, 10) : reference);
    }
    static const QStringList operators{QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"),
                                       QStringLiteral("/")};
    const QString reference = operand(slot, 5);
    // QStringList::value gives an empty string for an operator word above 3, so an unknown one is
    // simply left out of the text.
    return head + QLatin1Char('=') + source(slot) + operators.value(w[4])
           + (reference.isEmpty() ? lasts(slot, 5, 8) + QLatin1Char('.') + lasts(slot, 9, 10) : reference);
}

} // namespace O_OTaskImageSlots
