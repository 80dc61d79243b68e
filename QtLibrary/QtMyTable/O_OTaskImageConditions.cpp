// The condition slots of Wait, Scan and If: one grammar, one layout. The
// three commands differ only in their code word and in Scan's numbering of
// the kinds after task state.

#include "O_OCommandVocabulary.h"
#include "O_OTaskImageSlots.h"
#include "Tr.h"

namespace O_OTaskImageSlots {

namespace {

// Indexes the codes table in encodeCondition, so the order here has to follow 0x0005 for Wait,
// 0x0001 for Scan and 0x0012 for If. A new command needs an entry there and a branch in
// commandWord, which takes whatever is neither Wait nor Scan for If.
enum Command { WaitCommand, ScanCommand, IfCommand };

// The kinds, in the Wait and If numbering; Scan inserts task state as 7.
enum ConditionKind {
    // The values 0 to 13 go into the slot as they stand for Wait and If, so renumbering them
    // changes both what is encoded and how stored slots read back. TaskState sits outside that
    // range and reaches a slot only through the translation in kindWord.
    SwitchInput = 0,
    AnalogComparison = 1,
    AnalogRange = 2,
    SwitchOutput = 3,
    ExternalRegister = 4,
    CounterValue = 5,
    TimerMValue = 6,
    Temperature = 7,
    RegisterBit = 8,
    Angle = 9,
    RotationSpeed = 10,
    Length = 11,
    UnitDistance = 12,
    EndMark = 13,
    TaskState = 100,   // Scan only
    NoKind = -1,
};

// Markers standing where a constant's leading digit would be.
enum Marker { AvalMarker = 3, SavedAi0 = 4, SavedAi1 = 5, CounterMarker = 6, RegisterMarker = 10, CounterOperand = 11 };

// Gives the word that follows the command code, or -1 when the command has no such kind; addWord
// then refuses it and the slot ends after the code. Scan writes 7 for TaskState and moves the
// later kinds up by one, so Temperature (7) becomes 8 and UnitDistance (12) becomes 13.
int kindWord(ConditionKind kind, Command command)
{
    if (command != ScanCommand)
        return kind == TaskState ? -1 : int(kind);
    if (kind == TaskState)
        return 7;
    // EndMark is 13 and would become 14 through the shift below, a value that kindOfWord does not
    // know.
    if (kind == EndMark)
        return -1;
    return kind >= Temperature ? int(kind) + 1 : int(kind);
}

// The inverse of kindWord. Scan turns 7 into TaskState and 8 to 13 back into 7 to 12, so a stored
// 13 means UnitDistance for Scan but EndMark for Wait and If. Values 0 to 6 mean the same in all
// three, and a value above 13 gives NoKind, which shows nothing after the command word.
ConditionKind kindOfWord(int value, Command command)
{
    if (command == ScanCommand) {
        if (value == 7)
            return TaskState;
        if (value >= 8 && value <= 13)
            return ConditionKind(value - 1);
    }
    if (value >= 0 && value <= 13)
        return ConditionKind(value);
    return NoKind;
}

QString commandWord(Command command)
{
    const O_OCommandVocabulary& words = vocabulary();
    return command == WaitCommand ? words.wait : command == ScanCommand ? words.scan : words.ifWord;
}

QString degWord() { return word("Deg"); }
QString lengthWord() { return word("Length"); }
QString unitDisWord() { return word("Unit Dis"); }
QString endWord() { return vocabulary().endUpper; }
QString hyphens() { return QStringLiteral("------------"); }

// The position in the list is the stored word, from 0 for ON to 3 for Falling. The encoders search
// the list and decodeKind indexes it, so moving an entry changes the meaning of slots already
// stored.
QStringList edgeWords() { return {word("ON"), word("OFF"), word("Rising"), word("Falling")}; }
QStringList stateWords() { return {word("Pause"), word("Stop"), trWords().run, word("Hold")}; }
// Indexed by the result of comparison(), which is also the stored word: 0 for >, 1 for <, 2 for =,
// 3 for >= and 4 for <=. The order here and the return values there must stay the same.
const QStringList signs{QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("="), QStringLiteral(">="),
                        QStringLiteral("<=")};

// The first of the words that the text holds; -1 for none.
int firstWord(const QString& text, const QStringList& words)
{
    // The order of the list decides, not the position in the text, so where one word contains
    // another the longer one has to come first.
    for (int k = 0; k < words.size(); ++k) {
        if (text.contains(words.at(k)))
            return k;
    }
    return -1;
}

// The n characters after the first occurrence of a mark (bounded).
QString after(const QString& text, const QString& mark, int n = 2)
{
    const int at = text.indexOf(mark);
    if (at < 0)
        return QString();
    QString piece;
    for (int k = 0; k < n; ++k)
        piece += charAt(text, at + mark.size() + k);
    return piece;
}

// The n-th character from the end, the last one counting as the first.
QChar fromEnd(const QString& text, int n)
{
    return charAt(text, text.size() - n);
}

// Looks at which single signs occur before it looks for the pairs, because >= contains both > and
// =. A plain > needs the = to be absent, so Ai0>=12.50 falls through to the >= test and gives 3.
// Without a sign the result is -1, which addWord turns into a short slot.
int comparison(const QString& text, bool rangeExcluded)
{
    const bool greater = text.contains(QLatin1Char('>'));
    const bool less = text.contains(QLatin1Char('<'));
    const bool equal = text.contains(QLatin1Char('='));
    if (greater && !equal)
        return 0;
    if (less && !equal)
        return 1;
    // With rangeExcluded set, an = beside a ~ opens a range and does not count as an equality.
    if (equal && !greater && !less && !(rangeExcluded && text.contains(QLatin1Char('~'))))
        return 2;
    if (text.contains(QLatin1String(">=")))
        return 3;
    if (text.contains(QLatin1String("<=")))
        return 4;
    return -1;
}

// Appends a word when there is one; false (the slot stays short) otherwise.
bool addWord(Row& row, int value)
{
    if (value < 0)
        return false;
    add(row, value);
    return true;
}

// The channel digit after a kind's word: 0 for "0", 1 for anything else.
int channelAfter(const QString& text, const QString& mark)
{
    const int at = text.indexOf(mark);
    // A missing mark also gives 1, so unlike the Ai and NTC channels this one cannot make the
    // encoding fail.
    return at >= 0 && charAt(text, at + mark.size()) == QLatin1Char('0') ? 0 : 1;
}

QString shownChannel(quint16 value)
{
    return value == 0 ? QStringLiteral("0") : value == 1 ? QStringLiteral("1") : QString();
}

// The value comes straight from a slot, so it is checked against the list: a word of 5 or more
// shows no sign instead of reading past the end.
QString shownSign(quint16 value)
{
    return value < signs.size() ? signs.at(value) : QString();
}

QString shownWord(const QStringList& words, quint16 value)
{
    return value < words.size() ? words.at(value) : QString();
}

// The first match wins and several tests look for a single letter, so the order is part of the
// grammar. X and Y come before R because the English edge word Rising has an R in it, and Ai comes
// before M because Ai0>M-Ai1 holds both. A new kind needs a place where no earlier test catches
// its text.
ConditionKind recognise(const QString& text)
{
    const Tr& tr = trWords();
    if (text.contains(QLatin1Char('X')))
        return SwitchInput;
    // Both characters are needed for a range: Ai0=12.50~20.00 is one, while Ai0=12.50 is a
    // comparison.
    if (text.contains(QLatin1String("Ai")))
        return text.contains(QLatin1Char('=')) && text.contains(QLatin1Char('~')) ? AnalogRange : AnalogComparison;
    if (text.contains(QLatin1Char('Y')))
        return SwitchOutput;
    if (text.contains(tr.task))
        return TaskState;
    // Tested before the letter R, so that a speed word with a capital R in it is not taken for a
    // register.
    if (text.contains(tr.revSpeed) || text.contains(tr.revolveSpeed))
        return RotationSpeed;
    if (text.contains(QLatin1Char('R'))) {
        // R05:03=== ON asks for one bit, :R05>0000000010 compares the whole register. The place of
        // the colon tells them apart, behind the register number for a bit and in front of the R
        // for a comparison.
        return text.contains(QLatin1String("===")) && !text.contains(QLatin1String(":R")) ? RegisterBit
                                                                                          : ExternalRegister;
    }
    // A length compared with a Cval register holds " C" too.
    if (text.contains(QLatin1String(" C")) && !text.contains(lengthWord()))
        return CounterValue;
    if (text.contains(QLatin1Char('M')))
        return TimerMValue;
    if (text.contains(QLatin1String("NTC")))
        return Temperature;
    if (text.contains(degWord()))
        return Angle;
    if (text.contains(lengthWord()))
        return Length;
    if (text.contains(unitDisWord()))
        return UnitDistance;
    if (text.contains(endWord()))
        return EndMark;
    return NoKind;
}

// Tells whether the firmware on record has reached the gate for register operands. Only
// ExternalRegister and Temperature ask; the other kinds write their register operands without this
// check.
bool registerReferences(const Context& context)
{
    return context.record.firmware >= O_OFirmwareGate::registerReferences();
}

// ---- Encoding, one function per kind; false when the slot stays short ----

bool encodeSwitchInput(const QString& text, Row& row)
{
    add(row, number(after(text, QStringLiteral("X"))));
    if (!addWord(row, firstWord(text, edgeWords())))
        return false;
    if (text.contains(QLatin1String("Cval"))) {
        // 100 cannot be a two-digit value, so it marks the next word as a register number;
        // decodeKind shows Cval for anything above 99.
        add(row, 100);
    } else {
        // X05 ON 0310 ends in two pairs: the fourth and third characters from the end give 3 here,
        // and the last two give 10 below.
        add(row, number(QString(fromEnd(text, 4)) + fromEnd(text, 3)));
    }
    add(row, number(lastTwo(text)));
    return true;
}

bool encodeSwitchOutput(const QString& text, Row& row)
{
    add(row, number(after(text, QStringLiteral("Y"))));
    return addWord(row, firstWord(text, edgeWords()));
}

bool encodeTaskState(const QString& text, Row& row)
{
    add(row, number(after(text, trWords().task)));
    // Paus is accepted beside Pause, which puts this list one ahead of stateWords. The values
    // table maps it back: Stop is found at 2 and stored as 1, Hold is found at 4 and stored as 3.
    const QStringList states{word("Pause"), word("Paus"), word("Stop"), trWords().run, word("Hold")};
    static const int values[] = {0, 0, 1, 2, 3};
    const int found = firstWord(text, states);
    return addWord(row, found < 0 ? -1 : values[found]);
}

bool encodeRegisterBit(const QString& text, Row& row)
{
    add(row, number(after(text, QStringLiteral("R"))));
    add(row, number(after(text, QStringLiteral(":"))));
    // R05:03=== OFF gives the words 5, 3 and 1. With neither word in the text the slot stays short
    // after the two numbers.
    return addWord(row, text.contains(word("ON")) ? 0 : text.contains(word("OFF")) ? 1 : -1);
}

// dd.dd from five characters: the digits around the point.
void addAnalogConstant(Row& row, const QString& five)
{
    // Index 2 holds the point and is skipped without a check, so the caller must pass exactly
    // dd.dd: 12.50 gives 1, 2, 5, 0.
    add(row, digit(charAt(five, 0)));
    add(row, digit(charAt(five, 1)));
    add(row, digit(charAt(five, 3)));
    add(row, digit(charAt(five, 4)));
}

bool encodeAnalogComparison(const QString& text, const Context& context, Row& row)
{
    const QChar channel = charAt(after(text, QStringLiteral("Ai"), 1), 0);
    if (!addWord(row, channel == QLatin1Char('0') ? 0 : channel == QLatin1Char('1') ? 1 : -1))
        return false;
    if (!addWord(row, comparison(text, true)))
        return false;
    // Ai0>M-Ai1 has Ai in it twice. The channel above comes from the first one, and the saved
    // value on the right becomes a marker with no number behind it.
    if (text.contains(QLatin1String("M-Ai"))) {
        add(row, text.contains(QLatin1String("M-Ai0")) ? SavedAi0 : SavedAi1);
    } else if (text.contains(QLatin1String("Aval"))) {
        add(row, AvalMarker);
        add(row, number(after(text, QStringLiteral("Aval"))));
        if (context.record.olderBase) {
            // The older controllers read three more digits behind the register.
            add(row, digit(fromEnd(text, 3)));
            add(row, digit(fromEnd(text, 2)));
            add(row, digit(fromEnd(text, 1)));
        }
    } else if (!text.contains(QLatin1Char('C')) || context.record.olderBase) {
        // Reached without a C in the text, and for the older base even with one, since
        // CounterMarker is not written for it. The constant has to fill the last five characters.
        addAnalogConstant(row, text.right(5));
    } else {
        add(row, CounterMarker);
        add(row, number(after(text, QStringLiteral("C"))));
    }
    return true;
}

// Takes four words in either form, padding a register reference with two zeros, so that the upper
// bound begins at word 7 whatever the lower one is. decodeKind relies on these fixed places.
void addBound(Row& row, bool aval, const QString& number2, const QString& constant)
{
    if (aval) {
        add(row, AvalMarker);
        add(row, number(number2));
        add(row, 0);
        add(row, 0);
    } else {
        addAnalogConstant(row, constant);
    }
}

// "12.50" or "2.5": the two digits before the point and the two after it.
QString boundDigits(const QString& bound)
{
    const QString integer = part(bound, QStringLiteral("."), 0);
    const QString fraction = part(bound, QStringLiteral("."), 1);
    return lastTwo(integer) + QLatin1Char('.') + two(fraction, 0);
}

bool encodeAnalogRange(const QString& text, Row& row)
{
    const QChar channel = charAt(after(text, QStringLiteral("Ai"), 1), 0);
    if (!addWord(row, channel == QLatin1Char('0') ? 0 : channel == QLatin1Char('1') ? 1 : -1))
        return false;
    const int equal = text.indexOf(QLatin1Char('='));
    const int tilde = text.indexOf(QLatin1Char('~'), equal);
    const int firstTilde = text.indexOf(QLatin1Char('~'));
    const bool lowerAval = text.contains(QLatin1String("=Aval"));
    const bool upperAval = text.contains(QLatin1String("~Aval"));
    // In Ai0=Aval05~20.00 the two characters before the first ~ are the number of the lower
    // register, 05.
    const QString beforeTilde = two(text, firstTilde - 2);
    if (!text.contains(QLatin1String("Aval"))) {
        // Only this branch cuts the bounds at their separators and passes them through
        // boundDigits. The mixed forms below take five characters as they stand, so their constant
        // must be written dd.dd.
        const QString lower = tilde < 0 ? QString() : text.mid(equal + 1, tilde - equal - 1);
        const QString upper = tilde < 0 ? QString() : text.mid(tilde + 1);
        addBound(row, false, QString(), boundDigits(lower));
        addBound(row, false, QString(), boundDigits(upper));
    } else if (lowerAval && !upperAval) {
        addBound(row, true, beforeTilde, QString());
        addBound(row, false, QString(), text.right(5));
    } else if (upperAval && !lowerAval) {
        // Ai0=12.50~Aval07 gives 1, 2, 5, 0 for the lower bound and 3, 7, 0, 0 for the upper.
        addBound(row, false, QString(), text.mid(equal + 1, 5));
        addBound(row, true, lastTwo(text), QString());
    } else {
        addBound(row, true, beforeTilde, QString());
        addBound(row, true, lastTwo(text), QString());
    }
    return true;
}

bool encodeExternalRegister(const QString& text, const Context& context, Row& row)
{
    const QString registerNumber = after(text, QStringLiteral("R"));
    // The register number goes into two digit words here instead of one, so the sign lands in word
    // 4 and the operand starts at word 5, where decodeKind looks for it.
    add(row, digit(charAt(registerNumber, 0)));
    add(row, digit(charAt(registerNumber, 1)));
    if (!addWord(row, comparison(text, false)))
        return false;
    if (text.contains(QLatin1String("Cval")) && registerReferences(context)) {
        add(row, RegisterMarker);
        add(row, number(lastTwo(text)));
    } else {
        // The last ten characters are taken whatever they are, so the constant has to be written
        // with all ten digits, as decodeKind writes it.
        addDigits(row, text.right(10).rightJustified(10, QLatin1Char('0')));
    }
    return true;
}

bool encodeCounterValue(const QString& text, Row& row)
{
    const QString counter = after(text, QStringLiteral(" C"));
    add(row, counter.contains(QLatin1String("Ls")) ? 99 : number(counter));
    if (!addWord(row, comparison(text, false)))
        return false;
    const QString lastThree = text.right(3);
    // Cval has to be tested first: the last three characters of Cval05 are l05, which hold no
    // capital C and would pass on as a constant. A text ending in C07 does show its C and gives 11
    // and 7.
    if (text.contains(QLatin1String("Cval"))) {
        add(row, RegisterMarker);
        add(row, number(lastTwo(text)));
    } else if (lastThree.contains(QLatin1Char('C'))) {
        add(row, CounterOperand);
        add(row, lastThree.contains(QLatin1String("Ls")) ? 99 : number(lastTwo(text)));
    } else {
        addDigits(row, text.right(8).rightJustified(8, QLatin1Char('0')));
    }
    return true;
}

bool encodeTimerMValue(const QString& text, Row& row)
{
    add(row, number(after(text, QStringLiteral("M"))));
    if (!addWord(row, comparison(text, false)))
        return false;
    const int at = text.indexOf(QLatin1Char('M'));
    // A text such as M05>12 30 45 10 splits into 05>12, 30, 45 and 10. The first piece still
    // carries the number and the sign, so only its last two characters are used.
    // QStringList::value gives an empty string for a piece that is not there.
    const QStringList pieces = text.mid(at + 1).split(QLatin1Char(' '));
    add(row, number(lastTwo(pieces.value(0))));
    for (int k = 1; k <= 3; ++k)
        add(row, number(pieces.value(k)));
    return true;
}

bool encodeTemperature(const QString& text, const Context& context, Row& row)
{
    const int probe = text.contains(QLatin1String("NTC0")) ? 0 : text.contains(QLatin1String("NTC1")) ? 1 : -1;
    if (!addWord(row, probe) || !addWord(row, comparison(text, false)))
        return false;
    // The minus gets a flag word of its own; the digits are found from the point and from the end
    // of the text, so the sign does not shift them.
    add(row, text.contains(QLatin1Char('-')) ? 1 : 0);
    if (text.contains(QLatin1String("Aval"))) {
        // Below the gate a register reads as the constant 00.0: refused.
        if (!registerReferences(context)) {
            row.message = firmwareTooOld(context, O_OFirmwareGate::registerReferences().toString(), text);
            return false;
        }
        add(row, RegisterMarker);
        add(row, number(lastTwo(text)));
        return true;
    }
    const int point = text.indexOf(QLatin1Char('.'));
    // NTC0>25.3 gives 2 and 5 from before the point and 3 from the last character, so there must
    // be one decimal and no unit behind it. Without a point the two integer digits are 0.
    add(row, point < 0 ? 0 : digit(charAt(text, point - 2)));
    add(row, point < 0 ? 0 : digit(charAt(text, point - 1)));
    add(row, digit(fromEnd(text, 1)));
    return true;
}

// Digit words of the characters from..to places from the end (from > to).
void addFromEnd(Row& row, const QString& text, int from, int to)
{
    for (int n = from; n >= to; --n)
        add(row, digit(fromEnd(text, n)));
}

bool isRange(const QString& text)
{
    return text.contains(QLatin1Char('=')) && !text.contains(QLatin1Char('>')) && !text.contains(QLatin1Char('<'));
}

// The last character is the unit, so the digits are read from place digits + 1 down to place 2.
// With three digits, Deg0  =  010°-090° gives channel 0, the word 2, then 0, 1, 0 and 0, 9, 0; the
// lower bound is read from the end of the part before the hyphen.
bool encodeAngleOrSpeed(const QString& text, const QString& word, int digits, Row& row)
{
    add(row, channelAfter(text, word));
    if (isRange(text)) {
        add(row, 2);
        addFromEnd(row, part(text, QStringLiteral("-"), 0), digits + 1, 2);
        addFromEnd(row, text, digits + 1, 2);
        return true;
    }
    // The word 2 stands for a range in these two kinds, so an equality must never be written with
    // it.
    const int sign = comparison(text, false);
    if (!addWord(row, sign == 2 ? -1 : sign))
        return false;
    addFromEnd(row, text, digits + 1, 2);
    return true;
}

bool encodeLength(const QString& text, Row& row)
{
    add(row, channelAfter(text, lengthWord()));
    if (!addWord(row, comparison(text, false)))
        return false;
    add(row, text.contains(QLatin1Char('-')) ? 1 : 0);
    if (text.contains(QLatin1String("Cval"))) {
        add(row, RegisterMarker);
        add(row, number(lastTwo(text)));
        return true;
    }
    const int point = text.indexOf(QLatin1Char('.'));
    // Ten integer digits are read backwards from the point, so the number has to be padded as in
    // 0000000012.50mm. The decimals are the fourth and third characters from the end, in front of
    // mm.
    for (int k = 10; k >= 1; --k)
        add(row, point < 0 ? 0 : digit(charAt(text, point - k)));
    addFromEnd(row, text, 4, 3);
    return true;
}

bool encodeUnitDistance(const QString& text, Row& row)
{
    add(row, channelAfter(text, unitDisWord()));
    add(row, 0);   // the "=" is not stored
    const int point = text.indexOf(QLatin1Char('.'));
    // Digits are found as in encodeLength, but there is no minus flag, so they start at word 4
    // instead of 5.
    for (int k = 10; k >= 1; --k)
        add(row, point < 0 ? 0 : digit(charAt(text, point - k)));
    addFromEnd(row, text, 4, 3);
    return true;
}

// Writes the command code and the kind, then hands the rest to the encoder of that kind. Words are
// appended as they are found, so a failure leaves those already written; only a complete slot goes
// through fill(), and a short row is the sign of failure. A message is added only where the
// firmware is too old for a register operand.
void encodeCondition(const QString& detail, const Context& context, Row& row, Command command)
{
    static const int codes[] = {0x0005, 0x0001, 0x0012};
    add(row, codes[command]);
    const ConditionKind kind = recognise(detail);
    if (kind == NoKind || !addWord(row, kindWord(kind, command)))
        return;
    bool complete = false;
    switch (kind) {
    case SwitchInput:
        complete = encodeSwitchInput(detail, row);
        break;
    case AnalogComparison:
        complete = encodeAnalogComparison(detail, context, row);
        break;
    case AnalogRange:
        complete = encodeAnalogRange(detail, row);
        break;
    case SwitchOutput:
        complete = encodeSwitchOutput(detail, row);
        break;
    case ExternalRegister:
        // Checked before any operand is written, so encodeExternalRegister meets Cval only on
        // firmware that takes it.
        if (detail.contains(QLatin1String("Cval")) && !registerReferences(context)) {
            // Below the gate the register would be sent as the digits of its name.
            row.message = firmwareTooOld(context, O_OFirmwareGate::registerReferences().toString(), detail);
            return;
        }
        complete = encodeExternalRegister(detail, context, row);
        break;
    case CounterValue:
        complete = encodeCounterValue(detail, row);
        break;
    case TimerMValue:
        complete = encodeTimerMValue(detail, row);
        break;
    case TaskState:
        complete = encodeTaskState(detail, row);
        break;
    case Temperature:
        complete = encodeTemperature(detail, context, row);
        break;
    case RegisterBit:
        complete = encodeRegisterBit(detail, row);
        break;
    case Angle:
        complete = encodeAngleOrSpeed(detail, degWord(), 3, row);
        break;
    case RotationSpeed: {
        const Tr& tr = trWords();
        complete = encodeAngleOrSpeed(detail, detail.contains(tr.revolveSpeed) ? tr.revolveSpeed : tr.revSpeed, 5, row);
        break;
    }
    case Length:
        complete = encodeLength(detail, row);
        break;
    case UnitDistance:
        complete = encodeUnitDistance(detail, row);
        break;
    case EndMark:
        // The mark has no operands; the code and the kind are the whole condition.
        complete = true;
        break;
    case NoKind:
        break;
    }
    if (complete)
        fill(row);
}

// ---- Decoding ----

QString decodeAnalogBound(const Slot& slot, int first)
{
    // The first word alone separates the two forms, so a constant can be read back only if its
    // leading digit is not 3: 1, 2, 5, 0 gives 12.50, while 3, 7, 0, 0 gives register 7.
    if (slot.value[first] == AvalMarker)
        return QStringLiteral("Aval") + shown(slot.value[first + 1]);
    return lasts(slot, first, first + 1) + QLatin1Char('.') + lasts(slot, first + 2, first + 3);
}

// Reads the words where the encoders put them: the code in 0, the kind in 1, the operands from 2
// on, as far as word 16 for a length. The literals have to keep to what recognise() looks for,
// such as the space before C and the colon before R, or the text would be taken for another kind.
QString decodeKind(const Slot& slot, ConditionKind kind, Command command)
{
    const QVector<quint16>& w = slot.value;
    switch (kind) {
    case SwitchInput: {
        const QString edge = shownWord(edgeWords(), w[3]);
        // Scan shows only the input and its edge; words 4 and 5 appear for Wait and If alone.
        if (command == ScanCommand)
            return QStringLiteral("  X") + shown(w[2]) + QStringLiteral("==   ") + edge;
        return QLatin1Char('X') + shown(w[2]) + QLatin1Char(' ') + edge + QLatin1Char(' ')
               + (w[4] > 99 ? QStringLiteral("Cval") : shown(w[4])) + shown(w[5]);
    }
    case AnalogComparison: {
        QString text = QStringLiteral("Ai") + slot.last(2) + shownSign(w[3]);
        // Word 4 is either a marker or the first digit of dd.dd. The values 3 to 6 belong to the
        // markers, so a constant needs another leading digit.
        switch (w[4]) {
        case AvalMarker:
            return text + QStringLiteral("Aval") + shown(w[5]);
        case SavedAi0:
            return text + QStringLiteral("M-Ai0");
        case SavedAi1:
            return text + QStringLiteral("M-Ai1");
        case CounterMarker:
            return text + QLatin1Char('C') + shown(w[5]);
        default:
            return text + lasts(slot, 4, 5) + QLatin1Char('.') + lasts(slot, 6, 7);
        }
    }
    case AnalogRange:
        return QStringLiteral("Ai") + slot.last(2) + QLatin1Char('=') + decodeAnalogBound(slot, 3) + QLatin1Char('~')
               + decodeAnalogBound(slot, 7);
    case SwitchOutput:
        return QStringLiteral("  Y") + shown(w[2]) + QStringLiteral("=====") + shownWord(edgeWords(), w[3]);
    case ExternalRegister:
        return QStringLiteral(":R") + lasts(slot, 2, 3) + shownSign(w[4])
               + (w[5] == RegisterMarker ? QStringLiteral("Cval") + shown(w[6]) : lasts(slot, 5, 14));
    case CounterValue: {
        QString text = QStringLiteral(" C") + shown(w[2]) + shownSign(w[3]);
        if (w[4] == RegisterMarker)
            return text + QStringLiteral("Cval") + shown(w[5]);
        if (w[4] == CounterOperand)
            return text + QLatin1Char('C') + shown(w[5]);
        return text + lasts(slot, 4, 11);
    }
    case TimerMValue:
        return QStringLiteral(" M") + shown(w[2]) + shownSign(w[3]) + shown(w[4]) + QLatin1Char(' ') + shown(w[5])
               + QLatin1Char(' ') + shown(w[6]) + QLatin1Char(' ') + shown(w[7]) + QLatin1Char(' ');
    case TaskState:
        return QStringLiteral("  ") + trWords().task + shown(w[2]) + QStringLiteral("  ")
               + shownWord(stateWords(), w[3]);
    case Temperature:
        return QStringLiteral("NTC") + slot.last(2) + shownSign(w[3]) + (w[4] == 1 ? QStringLiteral("-") : QString())
               + (w[5] == RegisterMarker ? QStringLiteral("Aval") + shown(w[6])
                                         : lasts(slot, 5, 6) + QLatin1Char('.') + slot.last(7));
    case RegisterBit:
        return QLatin1Char('R') + shown(w[2]) + QLatin1Char(':') + shown(w[3]) + QStringLiteral("=== ")
               + (w[4] == 0 ? word("ON") : w[4] == 1 ? word("OFF") : QString());
    case Angle:
    case RotationSpeed: {
        // The digit count sets the layout: an angle range has its bounds in words 4 to 6 and 7 to
        // 9, a speed range in 4 to 8 and 9 to 13.
        const int digits = kind == Angle ? 3 : 5;
        const QString unit = kind == Angle ? QStringLiteral("\u00b0") : QStringLiteral("r");
        const QString head = (kind == Angle ? degWord() : trWords().revSpeed) + shownChannel(w[2]);
        if (w[3] == 2) {
            return head + QStringLiteral("  =  ") + lasts(slot, 4, 3 + digits) + unit + QLatin1Char('-')
                   + lasts(slot, 4 + digits, 3 + 2 * digits) + unit;
        }
        return head + QStringLiteral("  ") + shownSign(w[3]) + QStringLiteral("  ")
               + lasts(slot, 4, 3 + digits) + unit;
    }
    case Length:
        return lengthWord() + shownChannel(w[2]) + QStringLiteral("  ") + shownSign(w[3]) + QStringLiteral("  ")
               + (w[4] == 1 ? QStringLiteral("-") : QString())
               + (w[5] == RegisterMarker ? QStringLiteral("Cval") + shown(w[6])
                                         : lasts(slot, 5, 14) + QLatin1Char('.') + lasts(slot, 15, 16)
                                                   + QStringLiteral("mm"));
    case UnitDistance:
        return unitDisWord() + shownChannel(w[2]) + QStringLiteral("  =  ") + lasts(slot, 4, 13) + QLatin1Char('.')
               + lasts(slot, 14, 15) + QStringLiteral("mm");
    case EndMark:
        return hyphens() + endWord();
    case NoKind:
        break;
    }
    return QString();
}

QString decodeCondition(const Slot& slot, Command command)
{
    // The command word comes from the caller and not from word 0, while the kind can be read only
    // together with the command, because Scan numbers it differently. An unknown kind leaves the
    // command word alone.
    return commandWord(command) + decodeKind(slot, kindOfWord(slot.value[1], command), command);
}

} // namespace

void encodeWait(const QString& detail, const Context& context, Row& row)
{
    encodeCondition(detail, context, row, WaitCommand);
}

void encodeScan(const QString& detail, const Context& context, Row& row)
{
    encodeCondition(detail, context, row, ScanCommand);
}

void encodeIf(const QString& detail, const Context& context, Row& row)
{
    encodeCondition(detail, context, row, IfCommand);
}

// The context goes unused in all three decoders, since the layout of a condition slot does not
// depend on the firmware.
QString decodeWait(const Slot& slot, const Context&)
{
    return decodeCondition(slot, WaitCommand);
}

QString decodeScan(const Slot& slot, const Context&)
{
    return decodeCondition(slot, ScanCommand);
}

QString decodeIf(const Slot& slot, const Context&)
{
    return decodeCondition(slot, IfCommand);
}

} // namespace O_OTaskImageSlots
