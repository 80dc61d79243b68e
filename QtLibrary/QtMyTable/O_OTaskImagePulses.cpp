// The pulse-output slot: one of the four axes X, Y, Z, W and what it does.
// The unit of a distance is not in the slot: it is the axis's setting in the
// settings menu, which the decoder takes from the value record.

#include "O_OTaskImageSlots.h"
#include "Tr.h"

namespace O_OTaskImageSlots {

namespace {

// The values are the operation codes of ordinary tasks, and the encoder searches the words in this
// order, so reordering changes stored images. Two range tests depend on it too: Waiting as the gap
// in operationCode, and PositionMemory as the first operation the older base lacks.
enum Operation {
    Speed,
    Forward,
    Reverse,
    Braking,
    Waiting,
    SetSoftZero,
    BackSoftZero,
    Duty,
    SlowDown,
    AccelerationTime,
    PositionMemory,
    Breakpoint,
    Location,
    OperationCount
};

// Markers where a value's first digit would be.
enum { LimitlessMarker = 0x000A, LvalMarker = 0x000B, CounterMarker = 0x000C, SvalMarker = 0x0002 };

// The position in this list is the axis number in word 1 and the index into pulseUnits.
QStringList axisWords() { return {word("P-X"), word("P-Y"), word("P-Z"), word("P-W")}; }

// A new operation needs its word here. An empty word is found at position 0 of any string, so
// encodePulse would take an otherwise unmatched text for that operation.
QString operationWord(int operation)
{
    switch (operation) {
    case Speed: return word("Speed");
    case Forward: return word("FWD");
    case Reverse: return word("REV");
    case Braking: return word("Braking");
    case Waiting: return word("Waiting");
    case SetSoftZero: return word("SetSoftZero");
    case BackSoftZero: return word("BACKSoftZero");
    case Duty: return word("Duty");
    case SlowDown: return word("SlowDown");
    case AccelerationTime: return word("AccelerationTime");
    case PositionMemory: return trWords().positionMemoryJY;
    case Breakpoint: return word("Breakpoint Continuation");
    case Location: return trWords().location;
    default: return QString();
    }
}

QString turnsWord() { return word("CircleQ"); }
QString pulsesWord() { return word("Ps"); }
QString limitlessWord() { return word("Limitless"); }

// Outside ordinary tasks Waiting has no code and the later ones move down.
int operationCode(int operation, bool ordinary)
{
    // Braking stays 3 in both cases, while Duty is 7 in an ordinary task and 6 elsewhere.
    // decodePulse reverses the shift. The -1 for Waiting is not written, because encodePulse
    // rejects that case first.
    if (ordinary || operation < Waiting)
        return operation;
    return operation == Waiting ? -1 : operation - 1;
}

// "C" followed by a digit names a counter; "CircleQ" does not.
bool counterReference(const QString& text, QString& nn)
{
    // Only the first 'C' of the text decides: "C05 CircleQ" gives "05". nn is left unchanged when
    // the result is false.
    const int at = text.indexOf(QLatin1Char('C'));
    if (at < 0 || !charAt(text, at + 1).isDigit())
        return false;
    nn = two(text, at + 1);
    return true;
}

// Must agree with the axis's unit setting, since the slot stores only the value and the decoder
// picks the layout by that setting.
bool hasLengthUnit(const QString& text)
{
    return text.contains(QLatin1String("mm")) || text.contains(turnsWord()) || text.contains(QLatin1String("[]"));
}

// dddd.dd: the integer part's four characters, the fraction's first and last.
void addDistance(Row& row, const QString& seven)
{
    // "0012.50" gives 0, 0, 1, 2, 5, 0. The integer part is read from the left, so it must be
    // padded to four digits: "12.50" would give 1, 2, 0, 0, 5, 0.
    const QString integer = part(seven, QStringLiteral("."), 0);
    const QString fraction = part(seven, QStringLiteral("."), 1);
    for (int k = 0; k < 4; ++k)
        add(row, digit(charAt(integer, k)));
    add(row, digit(charAt(fraction, 0)));
    add(row, digit(charAt(fraction, fraction.size() - 1)));
}

void addPulses(Row& row, const QString& nine)
{
    // Nine words are written even for a shorter text; places that are missing or hold no digit
    // become 0.
    for (int k = 0; k < 9; ++k)
        add(row, digit(charAt(nine, k)));
}

// The value after the direction word and its blank.
void addTravel(const QString& text, int valueAt, const Context& context, Row& row)
{
    QString nn;
    // The unit comes first because it fixes the layout: six digit words with a point for lengths,
    // nine for pulses. The markers are above 9 and so cannot be mistaken for a digit.
    if (hasLengthUnit(text)) {
        if (text.contains(QLatin1String("Lval"))) {
            add(row, LvalMarker);
            add(row, number(two(text, text.indexOf(QLatin1String("Lval")) + 4)));
        } else if (text.contains(limitlessWord())) {
            add(row, LimitlessMarker);
        } else if (counterReference(text, nn)) {
            add(row, CounterMarker);
            add(row, number(nn));
        } else {
            addDistance(row, text.mid(valueAt, 7));
        }
    } else if (!context.record.olderBase && text.contains(limitlessWord())) {
        add(row, LimitlessMarker);
    } else if (!context.record.olderBase && counterReference(text, nn)) {
        add(row, LvalMarker);   // in pulses the counter takes the second marker
        add(row, number(nn));
    } else {
        addPulses(row, text.mid(valueAt, 9));
    }
}

void addLocation(const QString& text, int signAt, Row& row)
{
    // A blank or other character at the sign's place counts as plus, and the value starts one
    // place later. "-0012.50 mm" gives 1, 0, 0, 1, 2, 5, 0.
    add(row, charAt(text, signAt) == QLatin1Char('-') ? 1 : 0);
    QString nn;
    if (hasLengthUnit(text)) {
        if (text.contains(QLatin1String("Lval"))) {
            // There is no limitless location, so the markers sit one lower than in addTravel: Lval
            // is 0x000A and a counter 0x000B. In pulses the counter takes 0x000A.
            add(row, 0x000A);
            add(row, number(two(text, text.indexOf(QLatin1String("Lval")) + 4)));
        } else if (counterReference(text, nn)) {
            add(row, 0x000B);
            add(row, number(nn));
        } else {
            addDistance(row, text.mid(signAt + 1, 7));
        }
    } else if (counterReference(text, nn)) {
        add(row, 0x000A);
        add(row, number(nn));
    } else {
        addPulses(row, text.mid(signAt + 1, 9));
    }
}

// Unit 0 is mm, 1 is turns, anything higher is pulses. It has to be tested before the markers,
// because 0x000B means Lval in a length but a counter in pulses.
QString decodedDistance(const Slot& slot, int first, int unit)
{
    const QVector<quint16>& w = slot.value;
    if (unit <= 1) {
        QString value;
        if (w[first] == LimitlessMarker)
            value = limitlessWord();
        else if (w[first] == LvalMarker)
            value = QStringLiteral("=Lval") + shown(w[first + 1]);
        else if (w[first] == CounterMarker)
            value = QLatin1Char('C') + shown(w[first + 1]);
        else
            value = lasts(slot, first, first + 3) + QLatin1Char('.') + lasts(slot, first + 4, first + 5);
        return value + QLatin1Char(' ') + (unit == 0 ? QStringLiteral("mm") : turnsWord());
    }
    if (w[first] == LimitlessMarker)
        return limitlessWord() + pulsesWord();
    // addTravel writes only 0x000B for a counter in pulses; 0x000C is accepted here with the same
    // meaning.
    if (w[first] == LvalMarker || w[first] == CounterMarker)
        return QLatin1Char('C') + shown(w[first + 1]) + pulsesWord();
    return lasts(slot, first, first + 8) + pulsesWord();
}

QString decodedLocation(const Slot& slot, int unit)
{
    const QVector<quint16>& w = slot.value;
    // A blank stands in for plus, so the value starts at the same place with either sign, where
    // addLocation expects it.
    const QString sign = w[3] == 1 ? QStringLiteral("-") : QStringLiteral(" ");
    QString text = QLatin1Char(' ') + operationWord(Location) + QLatin1Char(' ') + sign;
    if (unit <= 1) {
        if (w[4] == 0x000A)
            text += QStringLiteral("=Lval") + shown(w[5]);
        else if (w[4] == 0x000B)
            text += QLatin1Char('C') + shown(w[5]);
        else
            text += lasts(slot, 4, 7) + QLatin1Char('.') + lasts(slot, 8, 9);
        return text + QLatin1Char(' ') + (unit == 0 ? QStringLiteral("mm") : turnsWord());
    }
    if (w[4] == 0x000A || w[4] == 0x000B)
        return text + QLatin1Char('C') + shown(w[5]) + pulsesWord();
    return text + lasts(slot, 4, 12) + pulsesWord();
}

} // namespace

// Word 0 is the command, word 1 the axis, word 2 the operation, and the operation's values follow
// from word 3. The early returns leave the row unfilled, and its short length shows that the text
// was not understood.
void encodePulse(const QString& detail, const Context& context, Row& row)
{
    const bool ordinary = ordinaryCode(context);
    add(row, ordinary ? 0x000E : 0x000A);
    const int axis = [&detail] {
        const QStringList axes = axisWords();
        for (int k = 0; k < axes.size(); ++k) {
            if (detail.contains(axes.at(k)))
                return k;
        }
        return -1;
    }();
    if (axis < 0)
        return;
    add(row, axis);

    int operation = -1;
    int at = -1;
    // The loop ends at the first word found, so at still holds that word's position, from which
    // valueAt is worked out below.
    for (int k = 0; k < OperationCount && operation < 0; ++k) {
        at = detail.indexOf(operationWord(k));
        if (at >= 0)
            operation = k;
    }
    if (operation < 0)
        return;
    // Without a code of its own the controller would run the axis at 000.00 kHz.
    const bool olderAcceleration = context.record.olderBase && operation == AccelerationTime;
    if (!ordinary && (operation == Waiting || olderAcceleration)) {
        // Here the user can be told the reason, so a message goes with the short row; the other
        // early returns set none.
        row.message = O_OTaskImageCodec::taskPrefix(context.record.task) + QLatin1Char(' ')
                      + word("This pulse command runs in ordinary tasks only") + QLatin1Char('<') + detail
                      + QLatin1Char('>');
        return;
    }
    if (context.record.olderBase && operation >= PositionMemory)
        return;   // unknown to the older controllers: the slot stays short
    add(row, operationCode(operation, ordinary));

    const int valueAt = at + operationWord(operation).size();
    switch (operation) {
    case Speed:
        if (detail.contains(QLatin1String("Sval"))) {
            add(row, SvalMarker);
            add(row, number(lastTwo(detail)));
        } else {
            // The digits follow the word without a blank, in the form ddd.dd: "123.45" gives 1, 2,
            // 3, 4, 5. decodePulse prints them in the same place.
            const QString six = detail.mid(valueAt, 6);
            const QString integer = part(six, QStringLiteral("."), 0);
            const QString fraction = part(six, QStringLiteral("."), 1);
            add(row, digit(charAt(integer, 0)));
            add(row, digit(charAt(integer, 1)));
            add(row, digit(charAt(integer, integer.size() - 1)));
            add(row, digit(charAt(fraction, 0)));
            add(row, digit(charAt(fraction, fraction.size() - 1)));
        }
        break;
    case Forward:
    case Reverse:
        // The + 1 steps over the single blank that decodePulse puts between the direction and the
        // value.
        addTravel(detail, valueAt + 1, context, row);
        break;
    case Duty:
        // Only the tens digit is stored: 50% becomes 5, and decoding appends "0%".
        add(row, digit(charAt(detail, valueAt)));
        break;
    case AccelerationTime:
        // Six characters from the end stand the hundreds of a text such as "0500ms", so "05" is
        // stored as 5. decodePulse multiplies by 100 and pads to four digits, which keeps this
        // place fixed.
        add(row, number(two(detail, detail.size() - 6)));
        break;
    case Location:
        addLocation(detail, valueAt + 1, row);
        break;
    // The remaining operations carry no value; the axis and the code are enough.
    default:
        break;
    }
    fill(row);
}

// Reads the places encodePulse wrote. An operation outside the list leaves just the axis word, or
// nothing if the axis is unknown too.
QString decodePulse(const Slot& slot, const Context& context)
{
    const QVector<quint16>& w = slot.value;
    // An axis word above W names no axis and reads no setting.
    const bool known = w[1] < 4;
    const QString axis = known ? axisWords().at(w[1]) : QString();
    const int setting = known ? context.record.pulseUnits[w[1]] : 0;
    int operation = w[2];
    // Puts back the gap that operationCode closed: a stored 4 becomes 5, SetSoftZero, while codes
    // 0 to 3 stay as they are.
    if (context.taskClass != O_OTaskImageCodec::Ordinary && operation > 3)
        ++operation;
    switch (operation) {
    case Speed:
        if (w[3] == SvalMarker)
            return axis + QLatin1Char(' ') + operationWord(Speed) + QStringLiteral("=Sval") + shown(w[4]);
        return axis + QLatin1Char(' ') + operationWord(Speed) + lasts(slot, 3, 5) + QLatin1Char('.')
               + lasts(slot, 6, 7) + QStringLiteral("KHz");
    case Forward:
    case Reverse:
        return axis + QLatin1Char(' ') + operationWord(operation) + QLatin1Char(' ') + decodedDistance(slot, 3, setting);
    case Braking:
    case Waiting:
    case PositionMemory:
    case Breakpoint:
        return axis + QStringLiteral("   ") + operationWord(operation) + QStringLiteral("   ");
    case SetSoftZero:
    case BackSoftZero:
    case SlowDown:
        return axis + QStringLiteral("  ") + operationWord(operation) + QStringLiteral("  ");
    case Duty:
        return axis + operationWord(Duty) + slot.last(3) + QStringLiteral("0%");
    case AccelerationTime:
        return axis + operationWord(AccelerationTime)
               + QString::number(int(w[3]) * 100).rightJustified(4, QLatin1Char('0')) + QStringLiteral("ms");
    case Location:
        return axis + decodedLocation(slot, setting);
    default:
        return axis;
    }
}

} // namespace O_OTaskImageSlots
