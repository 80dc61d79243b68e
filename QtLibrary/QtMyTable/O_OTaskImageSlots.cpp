/*
 * Converts the text of a command row into the words of one slot and back, for delays, jumps,
 * loops, timers, the coder, dates, task control, history, hardware reads and shortcut variables,
 * and supplies the bounded text readers and word writers this work rests on. An encoder appends
 * the command code, then its fields in slot order, and calls fill last. If it cannot read the text
 * it returns before fill, so a row shorter than a slot means failure; history also leaves a
 * message. Decoders read the same word places and print text in the layout the encoders search, so
 * widths, blanks and separators must change on both sides together.
 */
#include "O_OTaskImageSlots.h"

#include "O_O.h"
#include "O_OCommandVocabulary.h"
#include "Tr.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace O_OTaskImageSlots {

QString word(const char* source)
{
    return O_OCommandVocabulary::lineWord(source);
}

// The reference holds until the next call on the same thread replaces held, so use it within one
// encode or decode and do not store it.
const O_OCommandVocabulary& vocabulary()
{
    // Held for the call's duration by the frame; a copy here keeps it alive.
    thread_local QSharedPointer<const O_OCommandVocabulary> held;
    held = O_OCommandVocabulary::current();
    return *held;
}

const Tr& trWords()
{
    return *Tr::instance();
}

// Texts come from files and the clipboard too: every fixed-place read is
// bounded, and a character that is not there counts as a non-digit.
QChar charAt(const QString& text, int index)
{
    // Negative indexes are normal here: callers pass size() - 1 or size() - 3 of texts that may be
    // empty or too short.
    return index >= 0 && index < text.size() ? text.at(index) : QChar();
}

int digit(QChar c)
{
    // isDigit also accepts the decimal digits of other scripts, and digitValue brings those to 0
    // to 9 as well.
    return c.isDigit() && c.digitValue() >= 0 ? c.digitValue() : 0;
}

// A decimal number of the text; 0 when it is not one. Blanks around the
// digits do not count; more digits than a word holds are no number here.
int number(const QString& raw)
{
    const QString text = raw.trimmed();
    // Nine digits give at most 999999999, which fits an int; a tenth could overflow the sum below.
    if (text.isEmpty() || text.size() > 9)
        return 0;
    int value = 0;
    for (QChar c : text) {
        // One wrong character voids the whole number: " 5" gives 5, but "5=" gives 0 and not 5.
        if (!c.isDigit() || c.digitValue() < 0)
            return 0;
        value = value * 10 + c.digitValue();
    }
    return value;
}

// The cast turns a negative value into a very large one, so callers have to sort out a -1 before
// they call add.
QString hex(int value)
{
    return O_O::LongtoHex(static_cast<unsigned long>(value));
}

// The position in the slot is simply the number of earlier calls, so the order of the add calls in
// an encoder is the slot's layout.
void add(Row& row, int value)
{
    row.words << hex(value);
}

// Writes one word per character, so the text's length shifts whatever follows. Callers pass texts
// of fixed width, mostly from two or lastTwo.
void addDigits(Row& row, const QString& text)
{
    for (QChar c : text)
        add(row, digit(c));
}

// Call it last and only after a complete read: padding a half-read row would hide the failure that
// its short length shows.
void fill(Row& row)
{
    while (row.words.size() < O_OTaskImageCodec::SlotWords)
        row.words << QStringLiteral("0000");
}

// Two characters from a fixed place, bounded.
QString two(const QString& text, int index)
{
    // The result is two characters long even past the end of the text. A missing one is a null
    // character, which digit reads as 0 and which makes number return 0.
    return QString(charAt(text, index)) + charAt(text, index + 1);
}

QString lastTwo(const QString& text)
{
    return two(text, text.size() - 2);
}

QString part(const QString& text, const QString& separator, int index)
{
    // Without the separator, index 0 gives the whole text and a higher index an empty string, so a
    // malformed row leads to zeros and not to a bad access.
    return text.split(separator).value(index);
}

// Numbers of one or two digits are shown with two.
QString shown(int value)
{
    // 5 becomes "05" and 12 stays "12". The encoders read references back with two or lastTwo, so
    // a single digit must be padded.
    return value <= 9 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

// Both ends are included: lasts(slot, 2, 3) joins the digits of words 2 and 3.
QString lasts(const Slot& slot, int from, int to)
{
    QString text;
    for (int k = from; k <= to; ++k)
        text += slot.last(k);
    return text;
}

namespace {

QString hnEquals() { return word("Hn ===="); }
QString hn() { return word("Hn"); }
QString ts() { return word("Ts"); }
QString set0() { return word("Set0"); }
QString pause() { return word("Pause"); }
// The encoders accept this word beside pause(); for the plain action the decoders print pause().
QString paus() { return word("Paus"); }
QString stop() { return word("Stop"); }
QString hold() { return word("Hold"); }
QString rst() { return word("Rst"); }
QString waitAndStop() { return word("Wait and Stop"); }
QString runPaus() { return word("Run/Paus"); }
QString runStop() { return word("Run/Stop"); }
QString runHold() { return word("Run/Hold"); }

} // namespace

// Goes by the task's number and not by its class; where the scan tasks begin depends on the
// numbering of the record.
bool ordinaryCode(const Context& context)
{
    return context.record.task < O_OTaskImageCodec::firstScanTask(context.record.numbering);
}

// ---- Delay ----

void encodeDelay(const QString& detail, const Context&, Row& row)
{
    add(row, 0x0002);
    // A colon marks a written time, otherwise the text names an M timer. "01:02:03.45" gives 0 and
    // then 0, 1, 0, 2, 0, 3, 4, 5 in words 1 to 9.
    if (detail.contains(QLatin1Char(':'))) {
        const QStringList parts = detail.split(QLatin1Char(':'));
        const QString part0 = parts.value(0);
        const QString part1 = parts.value(1);
        add(row, 0);
        // The delay word stands in front of the hours, so they are taken from the end of the first
        // piece.
        addDigits(row, lastTwo(part0));
        add(row, digit(charAt(part1, 0)));
        add(row, digit(charAt(part1, part1.size() - 1)));
        addDigits(row, two(parts.value(2), 0));
        // The hundredths are read from the end of the whole text, so nothing may follow them.
        addDigits(row, lastTwo(detail));
    } else {
        add(row, 1);
        add(row, number(lastTwo(detail)));
    }
    fill(row);
}

QString decodeDelay(const Slot& slot, const Context&)
{
    const QString delay = vocabulary().delay;
    if (slot.value[1] == 0) {
        return delay + QStringLiteral("  ") + lasts(slot, 2, 3) + QLatin1Char(':') + lasts(slot, 4, 5)
               + QLatin1Char(':') + lasts(slot, 6, 7) + QLatin1Char('.') + lasts(slot, 8, 9);
    }
    // The M number is printed last, since encodeDelay takes it from the last two characters.
    // Another value in word 1 leaves the delay word alone.
    if (slot.value[1] == 1)
        return delay + QStringLiteral("==M") + shown(slot.value[2]);
    return delay;
}

// ---- Jump ----

void encodeJump(const QString& detail, const Context& context, Row& row)
{
    add(row, 0x0006);
    // The older device base has no counter form.
    if (!context.record.olderBase && detail.contains(QLatin1Char('C'))) {
        // The 2 marks the counter form, and the counter's number follows in word 2.
        add(row, 2);
        add(row, number(lastTwo(detail)));
    } else {
        // The target is the last three characters: a text ending in "015" gives 0, 1, 5 in words 1
        // to 3.
        addDigits(row, QString(charAt(detail, detail.size() - 3)) + lastTwo(detail));
    }
    fill(row);
}

QString decodeJump(const Slot& slot, const Context&)
{
    const QString head = vocabulary().jump + QStringLiteral("  ") + hnEquals();
    if (slot.value[1] == 2)
        return head + QLatin1Char('C') + shown(slot.value[2]);
    return head + lasts(slot, 1, 3);
}

// ---- Loop ----

void encodeLoop(const QString& detail, const Context& context, Row& row)
{
    add(row, 0x0007);
    const QString part0 = part(detail, hn(), 0);
    // Three digits stand directly before the Hn word and four after it: "003Hn0010" fills words 1
    // to 7 with 0, 0, 3, 0, 0, 1, 0.
    addDigits(row, QString(charAt(part0, part0.size() - 3)) + lastTwo(part0));
    // "Cval" has to be tested before the single 'C', which it contains. Both markers lie above 9,
    // so word 4 cannot be taken for the first digit of a count.
    if (detail.contains(QLatin1String("Cval"))) {
        add(row, 0x000A);
        add(row, number(lastTwo(detail)));
    } else if (!context.record.olderBase && detail.contains(QLatin1Char('C'))) {
        add(row, 0x000B);
        add(row, number(lastTwo(detail)));
    } else {
        const QString part1 = part(detail, hn(), 1);
        addDigits(row, two(part1, 0) + two(part1, 2));
    }
    fill(row);
}

QString decodeLoop(const Slot& slot, const Context&)
{
    QString text = vocabulary().loop + QStringLiteral("  ") + lasts(slot, 1, 3) + hn();
    // The two reference forms end with the number and leave out the Ts word, because encodeLoop
    // reads the last two characters of the text.
    if (slot.value[4] == 0x000a)
        return text + QStringLiteral("Cval") + shown(slot.value[5]);
    if (slot.value[4] == 0x000b)
        return text + QLatin1Char('C') + shown(slot.value[5]);
    return text + lasts(slot, 4, 7) + ts();
}

// ---- Timers ----

void encodeTimerT(const QString& detail, const Context&, Row& row)
{
    add(row, 0x0001);
    // Skips the letter T and reads two digits: "T05" gives 5. The time in the text is not stored.
    add(row, number(two(detail, 1)));
    fill(row);
}

QString decodeTimerT(const Slot& slot, const Context&)
{
    // The time is fixed text, as the slot carries no more than the timer's number.
    return QLatin1Char('T') + shown(slot.value[1]) + QStringLiteral("  00:00:00.00");
}

void encodeTimerM(const QString& detail, const Context& context, Row& row)
{
    // Both task kinds use the same fields; only the command code differs.
    add(row, ordinaryCode(context) ? 0x0009 : 0x0005);
    add(row, number(two(detail, 1)));
    if (detail.contains(set0()))
        add(row, 0);
    else if (detail.contains(trWords().run))
        add(row, 1);
    else if (detail.contains(pause()) || detail.contains(paus()))
        add(row, 2);
    else
        return;   // no action word: the frame reports the short slot
    fill(row);
}

QString decodeTimerM(const Slot& slot, const Context&)
{
    const QString text = QLatin1Char('M') + shown(slot.value[1]) + QStringLiteral("     ");
    switch (slot.value[2]) {
    case 0:
        return text + set0();
    case 1:
        return text + trWords().run;
    case 2:
        return text + pause();
    // An unknown action is shown as the timer without an action word.
    default:
        return text;
    }
}

// ---- Coder ----

void encodeCoder(const QString& detail, const Context& context, Row& row)
{
    add(row, ordinaryCode(context) ? 0x0011 : 0x000C);
    const QString coder = vocabulary().coder;
    const int at = detail.indexOf(coder);
    // The digit must follow the coder word directly. If the word is missing, the null character
    // matches neither 0 nor 1 and the row stays short.
    const QChar which = at < 0 ? QChar() : charAt(detail, at + coder.size());
    if (which == QLatin1Char('0'))
        add(row, 0);
    else if (which == QLatin1Char('1'))
        add(row, 1);
    else
        return;
    fill(row);
}

QString decodeCoder(const Slot& slot, const Context&)
{
    // Any value other than 0 is shown as 1. The ten blanks and the Set0 word are fixed text, which
    // the encoder does not look at.
    return vocabulary().coder + (slot.value[1] == 0 ? QStringLiteral("0") : QStringLiteral("1"))
           + QString(10, QLatin1Char(' ')) + set0();
}

// ---- Date commands ----

namespace {

// Each base is one above the highest plain value: 99, 12, 31, 23 and 59. Words from the base
// upward are thus free for the values isABCDE recognises.
enum DateBase { YearBase = 100, MonthBase = 13, DayBase = 32, HourBase = 24, MinuteBase = 60 };

void addDateValue(Row& row, const QString& value, int base)
{
    // ABCDE2stm32 already returns the word as text, so it goes into the row directly; add would
    // expect a number.
    if (O_OTaskImageCodec::isABCDE(value))
        row.words << O_OTaskImageCodec::ABCDE2stm32(value, base);
    else
        add(row, number(value));
}

QString shownDateValue(int value, int base)
{
    // For a month, 12 is shown as "12", while 13 is the first word beyond the plain range and is
    // shown as int2ABCDE(0).
    return value >= base ? O_OTaskImageCodec::int2ABCDE(value - base) : shown(value);
}

} // namespace

void encodeDate(const QString& detail, const Context&, Row& row)
{
    const QStringList& words = vocabulary().dateWords;
    int which = -1;
    // The position of the first word found selects the command, and its code is that position plus
    // one. The order of dateWords is therefore part of the format.
    for (int k = 0; k < words.size() && which < 0; ++k) {
        if (detail.contains(words.at(k)))
            which = k;
    }
    switch (which) {
    case 0: {
        add(row, 0x0001);
        const int dash = detail.indexOf(QLatin1Char('-'));
        // Only the two digits before the dash and the last two of the text are kept: "2024-2025"
        // gives 24 and 25. The decoder puts the "20" back.
        addDateValue(row, dash < 0 ? QString() : two(detail, dash - 2), YearBase);
        addDateValue(row, lastTwo(detail), YearBase);
        break;
    }
    case 1:
    case 2: {
        const int base = which == 1 ? MonthBase : DayBase;
        add(row, which == 1 ? 0x0002 : 0x0003);
        // The separator must match decodeDate exactly, three blanks on both sides of the dash. If
        // it is absent, this reads the end of the whole text and both values come out equal.
        addDateValue(row, lastTwo(part(detail, QStringLiteral("   -   "), 0)), base);
        addDateValue(row, lastTwo(detail), base);
        break;
    }
    case 3: {
        // The last seven characters are seven switches, where '-' is 0 and anything else 1:
        // "-12--5-" gives 0, 1, 1, 0, 0, 1, 0.
        add(row, 0x0004);
        for (QChar c : detail.right(7))
            add(row, c == QLatin1Char('-') ? 0 : 1);
        break;
    }
    case 4: {
        add(row, 0x0005);
        // The date word touches the first time, so that is cut out as the last eight characters
        // before the first blank. "08:30:00 17:45:30" gives 8, 30, 0, 17, 45, 30.
        const QString first = part(detail, QStringLiteral(" "), 0).right(8);
        const QString second = part(detail, QStringLiteral(" "), 1);
        addDateValue(row, two(first, 0), HourBase);
        addDateValue(row, two(first, 3), MinuteBase);
        addDateValue(row, lastTwo(first), MinuteBase);
        addDateValue(row, two(second, 0), HourBase);
        addDateValue(row, two(second, second.size() - 5), MinuteBase);
        addDateValue(row, lastTwo(second), MinuteBase);
        break;
    }
    default:
        return;   // none of the five words: no slot
    }
    fill(row);
}

// Unlike the other decoders here except the shortcut one, it switches on word 0, because several
// command codes share it.
QString decodeDate(const Slot& slot, const Context&)
{
    const QStringList& words = vocabulary().dateWords;
    const QString spaced = QStringLiteral("   ");
    switch (slot.value[0]) {
    case 0x0001:
        return words.value(0) + QStringLiteral(" 20") + shownDateValue(slot.value[1], YearBase)
               + QStringLiteral("-20") + shownDateValue(slot.value[2], YearBase);
    case 0x0002:
    case 0x0003: {
        const int base = slot.value[0] == 0x0002 ? MonthBase : DayBase;
        return words.value(slot.value[0] - 1) + spaced + shownDateValue(slot.value[1], base) + spaced
               + QLatin1Char('-') + spaced + shownDateValue(slot.value[2], base);
    }
    case 0x0004: {
        QString text = words.value(3) + QStringLiteral("    ");
        for (int k = 1; k <= 7; ++k) {
            if (slot.value[k] == 0)
                text += QLatin1Char('-');
            else if (slot.value[k] == 1)
                text += QString::number(k - 1);
        }
        return text;
    }
    case 0x0005:
        // No blank may come between the word and the first time, nor inside the word, since
        // encodeDate cuts the text at its first blank.
        return words.value(4) + shownDateValue(slot.value[1], HourBase) + QLatin1Char(':')
               + shownDateValue(slot.value[2], MinuteBase) + QLatin1Char(':')
               + shownDateValue(slot.value[3], MinuteBase) + QLatin1Char(' ')
               + shownDateValue(slot.value[4], HourBase) + QLatin1Char(':')
               + shownDateValue(slot.value[5], MinuteBase) + QLatin1Char(':')
               + shownDateValue(slot.value[6], MinuteBase);
    default:
        return QString();
    }
}

// ---- Task control ----

namespace {

// Returns the action number for word 2, or -1 if the class has no such action. Longer phrases are
// tested before the single words they can contain, so "Wait and Stop" is not taken for Stop.
int taskControlAction(const QString& detail, O_OTaskImageCodec::TaskClass taskClass)
{
    const bool scanTask = taskClass == O_OTaskImageCodec::ScanTask;
    const bool daterTask = taskClass == O_OTaskImageCodec::DaterTask;
    if (detail.contains(waitAndStop()))
        return scanTask ? 8 : daterTask ? 3 : 5;
    // "Run/Stop" holds both Run and Stop, so the pairs come first. A slash without a known pair
    // fails here and does not fall through to the single words.
    if (scanTask && detail.contains(QLatin1Char('/'))) {
        if (detail.contains(runPaus()))
            return 5;
        if (detail.contains(runStop()))
            return 6;
        if (detail.contains(runHold()))
            return 7;
        return -1;
    }
    if (detail.contains(pause()) || detail.contains(paus()))
        return 0;
    if (detail.contains(stop()))
        return 1;
    if (detail.contains(trWords().run))
        return 2;
    // Date tasks know neither Hold nor Rst, so the search ends here for them.
    if (daterTask)
        return -1;
    if (detail.contains(hold()))
        return 3;
    if (detail.contains(rst()))
        return 4;
    return -1;
}

} // namespace

void encodeTaskControl(const QString& detail, const Context& context, Row& row)
{
    switch (context.taskClass) {
    case O_OTaskImageCodec::Ordinary:
        add(row, 0x000D);
        break;
    case O_OTaskImageCodec::ScanTask:
        add(row, 0x0009);
        break;
    case O_OTaskImageCodec::DaterTask:
        add(row, 0x0007);
        break;
    default:
        return;   // no other task class runs task control
    }
    // The task number is the two digits before the run of five blanks, the same run
    // decodeTaskControl prints: "05     Stop" gives 5 and then 1.
    add(row, number(lastTwo(part(detail, QStringLiteral("     "), 0))));
    const int action = taskControlAction(detail, context.taskClass);
    if (action < 0)
        return;
    add(row, action);
    fill(row);
}

QString decodeTaskControl(const Slot& slot, const Context& context)
{
    const QString pauseWord = pause();
    const QString run = trWords().run;
    // Index: action word 0..8, by class.
    const QStringList scanWords{pauseWord, stop(), run, hold(), rst(), runPaus(), runStop(), runHold(), waitAndStop()};
    // Must agree with taskControlAction, which numbers Wait and Stop 8 in scan tasks, 3 in date
    // tasks and 5 in ordinary ones. Entries 4 to 8 here, and 6 to 8 in the ordinary list, are not
    // written by the encoder for those classes but still give a text.
    const QStringList daterWords{pauseWord, stop(), run, waitAndStop(), rst(), waitAndStop(), runPaus(), runStop(), runHold()};
    const QStringList ordinaryWords{pauseWord, stop(), run, hold(), rst(), waitAndStop(), runPaus(), runStop(), runHold()};
    const QStringList& words = context.taskClass == O_OTaskImageCodec::ScanTask    ? scanWords
                               : context.taskClass == O_OTaskImageCodec::DaterTask ? daterWords
                                                                                   : ordinaryWords;
    // A value above 8 leaves the action empty, as value() returns an empty string there.
    return trWords().task + shown(slot.value[1]) + QStringLiteral("     ") + words.value(slot.value[2]);
}

// ---- History ----

QString firmwareTooOld(const Context& context, const QString& gate, const QString& detail)
{
    return O_OTaskImageCodec::taskPrefix(context.record.task) + QStringLiteral(" PLC ") + trWords().version
           + QLatin1Char(' ') + trWords().lowerThan + QLatin1Char('V') + gate + QLatin1Char(',')
           + word("cannot add") + QStringLiteral(" <") + detail + QLatin1Char('>');
}

void encodeHistory(const QString& detail, const Context& context, Row& row)
{
    const O_OTaskImageContext& record = context.record;
    const QString tail = QStringLiteral(" <") + detail + QLatin1Char('>');
    // Both refusals happen before the first add, so a refused row has a message and gains no
    // words. The numbering is checked first and its message wins.
    if (record.numbering != 67) {
        row.message = O_OTaskImageCodec::taskPrefix(record.task) + QLatin1Char(' ')
                      + word("Task 21 cannot contain a [History] command") + tail;
        return;
    }
    if (record.firmware < O_OFirmwareGate::history()) {
        row.message = firmwareTooOld(context, O_OFirmwareGate::history().toString(), detail);
        return;
    }
    add(row, record.task <= 59 ? 0x0013 : 0x000D);
    const int n = number(lastTwo(part(detail, QStringLiteral("    -"), 0)));
    // Inputs and outputs share one number range: X05 is stored as 5 and Y05 as 37. A text without
    // an X counts as an output.
    add(row, detail.contains(QLatin1Char('X')) ? n : n + 32);
    // Without the open or the close word the state becomes 2, which decodeHistory shows as
    // malfunction.
    add(row, detail.contains(trWords().open) ? 0 : detail.contains(trWords().close) ? 1 : 2);
    fill(row);
}

QString decodeHistory(const Slot& slot, const Context&)
{
    const int v = slot.value[1];
    // 32 to 63 are the outputs, so 37 is shown as Y with number 5.
    const bool output = v > 31;
    const int n = output ? v - 32 : v;
    const QString state = slot.value[2] == 0   ? trWords().open
                          : slot.value[2] == 1 ? trWords().close
                                               : trWords().malfunction;
    return trWords().history + (output ? QLatin1Char('Y') : QLatin1Char('X'))
           + O_O::doubleLimitToQString(31, 0, 2, 0, n) + QStringLiteral("    -") + state;
}

// ---- Reading external hardware ----

void encodeReadExternalHardware(const QString& detail, const Context&, Row& row)
{
    add(row, 0x000F);
    addDigits(row, lastTwo(part(detail, QStringLiteral("-->"), 0)));
    const QString regAdd = word("RegAdd");
    const int at = detail.indexOf(regAdd);
    // Without the RegAdd word the address is empty, and the loop below writes four words of 0.
    const QString address = at < 0 ? QString() : detail.mid(at + regAdd.size(), 4);
    for (int k = 0; k < 4; ++k) {
        const QChar c = charAt(address, k);
        // The panel admits hex digits only; anything else would break the
        // image's hex text, so it is written as 0.
        const bool hexDigit = (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                              || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
        // Written directly and not through add, because digit would turn the letters A to F into
        // 0. 'A' becomes "000A".
        row.words << (hexDigit ? QStringLiteral("000") + c : QStringLiteral("0000"));
    }
    // The digit must follow the Length word at once. Lengths other than 1 to 3 leave the row
    // short.
    const QString length = word("Length");
    if (detail.contains(length + QLatin1Char('1')))
        add(row, 1);
    else if (detail.contains(length + QLatin1Char('2')))
        add(row, 2);
    else if (detail.contains(length + QLatin1Char('3')))
        add(row, 3);
    else
        return;
    // "ValSaveAs:R10~R:12" gives 1, 0, 1, 2 in words 8 to 11. The first number is found by ":R",
    // so a translation of that phrase has to keep those two characters at its end.
    addDigits(row, two(part(detail, QStringLiteral(":R"), 1), 0));
    addDigits(row, lastTwo(detail));
    fill(row);
}

QString decodeReadExternalHardware(const Slot& slot, const Context&)
{
    return vocabulary().readAddHw + lasts(slot, 1, 2) + QStringLiteral("-->") + word("RegAdd")
           + lasts(slot, 3, 6).toUpper() + QStringLiteral("H  ") + word("Length") + slot.last(7)
           + QStringLiteral("  ") + word("ValSaveAs:R") + lasts(slot, 8, 9) + QStringLiteral("~R:")
           + lasts(slot, 10, 11);
}

// ---- Shortcut variables ----

namespace {

// The decoder shows the current-time row as the computer's date and time;
// that text and the composer's word both stand for the current-time row.
bool isCurrentTime(const QString& detail)
{
    // The blank at the end of the pattern expects the weekday to follow. Being static, the
    // expression is built only once.
    static const QRegularExpression dateTime(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} "));
    return detail.contains(word("Current Time")) || dateTime.match(detail).hasMatch();
}

// The list of places steps over the point: {0, 1, 3, 4} turns "05.25" into 0, 5, 2, 5. A place
// beyond the text gives 0.
void addValueDigits(Row& row, const QString& value, std::initializer_list<int> places)
{
    for (int place : places)
        add(row, digit(charAt(value, place)));
}

} // namespace

void encodeShortcutVariable(const QString& detail, const Context&, Row& row)
{
    // Two blanks separate the name with its number from the value, so "Aval05  05.25 V/mA" splits
    // into "Aval05" and "05.25 V/mA".
    const QString before = part(detail, QStringLiteral("  "), 0);
    const QString value = part(detail, QStringLiteral("  "), 1);
    const int index = number(lastTwo(before));
    // The point is needed as well as the T, since the Ts word that ends a Cval row can also hold a
    // T. "T05  01:02:03.45" gives 5, 0, 1, 0, 2, 0, 3, 4, 5 after the code.
    if (detail.contains(QLatin1Char('T')) && detail.contains(QLatin1Char('.'))) {
        add(row, 0x0001);
        add(row, number(two(detail, detail.indexOf(QLatin1Char('T')) + 1)));
        const QStringList pieces = detail.split(QLatin1Char(':'));
        const QString minutes = pieces.value(1);
        addDigits(row, lastTwo(pieces.value(0)));
        add(row, digit(charAt(minutes, 0)));
        add(row, digit(charAt(minutes, minutes.size() - 1)));
        addDigits(row, two(pieces.value(2), 0));
        addDigits(row, lastTwo(detail));
    } else if (detail.contains(QLatin1String("Aval"))) {
        add(row, 0x0002);
        add(row, index);
        addValueDigits(row, value, {0, 1, 3, 4});
    } else if (detail.contains(QLatin1String("Cval"))) {
        add(row, 0x0003);
        add(row, index);
        addValueDigits(row, value, {0, 1, 2, 3, 4, 5, 6, 7});
    } else if (detail.contains(QLatin1String("Sval"))) {
        add(row, 0x0005);
        add(row, index);
        addValueDigits(row, value, {0, 1, 2, 4, 5});
    } else if (detail.contains(QLatin1String("Lval"))) {
        add(row, 0x0006);
        add(row, index);
        // Place 4 is the point of a value such as "0012.50", which gives 0, 0, 1, 2, 5, 0.
        addValueDigits(row, value, {0, 1, 2, 3, 5, 6});
    } else if (detail.contains(QLatin1String("M-Ai"))) {
        add(row, 0x0007);
        // Two digits are compared because the decoder prints the input as "M-Ai00" or "M-Ai01".
        // The value behind it is not stored.
        add(row, detail.contains(QLatin1String("M-Ai00")) ? 0 : 1);
    } else if (isCurrentTime(detail)) {
        // The code is all that is kept; the date and time in the text are dropped.
        add(row, 0x0004);
    } else {
        return;   // no definition: the frame reports the row
    }
    fill(row);
}

QString decodeShortcutVariable(const Slot& slot, const Context&)
{
    const QString nn = shown(slot.value[1]) + QStringLiteral("  ");
    switch (slot.value[0]) {
    case 0x0001:
        return QLatin1Char('T') + nn + lasts(slot, 2, 3) + QLatin1Char(':') + lasts(slot, 4, 5) + QLatin1Char(':')
               + lasts(slot, 6, 7) + QLatin1Char('.') + lasts(slot, 8, 9);
    case 0x0002:
        return QStringLiteral("Aval") + nn + lasts(slot, 2, 3) + QLatin1Char('.') + lasts(slot, 4, 5)
               + QStringLiteral(" V/mA");
    case 0x0003:
        return QStringLiteral("Cval") + nn + lasts(slot, 2, 9) + ts();
    case 0x0004:
        // The time is the computer's at the moment of decoding, not a value from the slot.
        // isCurrentTime recognises this format, so change the two together.
        return QLocale::system().toString(QDateTime::currentDateTime(), QStringLiteral("yyyy-MM-dd hh:mm:ss dddd"));
    case 0x0005:
        return QStringLiteral("Sval") + nn + lasts(slot, 2, 4) + QLatin1Char('.') + lasts(slot, 5, 6)
               + QStringLiteral(" KHz");
    case 0x0006:
        return QStringLiteral("Lval") + nn + lasts(slot, 2, 5) + QLatin1Char('.') + lasts(slot, 6, 7)
               + QLatin1Char(' ') + word("mm/[]");
    case 0x0007:
        return QStringLiteral("M-Ai0") + slot.last(1) + QStringLiteral("  00.00 V/mA ");
    default:
        return QString();
    }
}

} // namespace O_OTaskImageSlots
