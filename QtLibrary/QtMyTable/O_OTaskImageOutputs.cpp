// The output slots: one relay or analog output, and the patterns of all 32
// inputs (And, Or) or outputs (CombinedOutputY) at once.

#include "O_OCommandVocabulary.h"
#include "O_OTaskImageSlots.h"
#include "Tr.h"

namespace O_OTaskImageSlots {

namespace {

// Encoding searches for the same word functions that decoding prints, so a changed or translated
// word stays readable in both directions.
QString onWord() { return word("ON"); }
QString offWord() { return word("OFF"); }
QString overturnWord() { return word("Overturn"); }
// A fixed word of the controller's own, the same in every language.
const QString memoryTarget = QStringLiteral("\u8bb0\u5fc6\u76ee\u6807");
// Printed by decodeOutput in front of Ai0 or Ai1 and searched for by encodeAnalogOutput, where it
// turns mode 0 or 1 into 2 or 3.
const QChar inverse(0x2195);   // ↕

// Encoder and decoder both ask here. Firmware equal to the gate already counts as new.
bool newOutputForms(const Context& context)
{
    return context.record.firmware >= O_OFirmwareGate::newOutput();
}

// The same command has a different number in each task class. -1 stands for a class outside these
// four and for a command the caller bars by passing -1; test for it before calling add, which
// would write it as a word.
int codeFor(const Context& context, int ordinary, int scan, int dater, int systemTime)
{
    switch (context.taskClass) {
    case O_OTaskImageCodec::Ordinary:
        return ordinary;
    case O_OTaskImageCodec::ScanTask:
        return scan;
    case O_OTaskImageCodec::DaterTask:
        return dater;
    case O_OTaskImageCodec::SystemTime:
        return systemTime;
    default:
        return -1;
    }
}

// Digits of "dd.dd" from the last five characters: first and last of each side.
void addPointDigits(Row& row, const QString& text)
{
    // With " = 05.25" the last five characters are "05.25" and the words become 0, 5, 2, 5.
    // Without a point the fraction is empty and its two words are 0, so four words are added in
    // either case.
    const QStringList sides = text.right(5).split(QLatin1Char('.'));
    const QString integer = sides.value(0);
    const QString fraction = sides.value(1);
    add(row, digit(charAt(integer, 0)));
    add(row, digit(charAt(integer, integer.size() - 1)));
    add(row, digit(charAt(fraction, 0)));
    add(row, digit(charAt(fraction, fraction.size() - 1)));
}

// The factor d.dd of a follows-input text.
void addFactor(Row& row, const QString& text)
{
    // Counts back from the end and steps over the point at size - 3: "*1.25" gives 1, 2, 5. The
    // factor must therefore be the last thing in the text.
    add(row, digit(charAt(text, text.size() - 4)));
    add(row, digit(charAt(text, text.size() - 2)));
    add(row, digit(charAt(text, text.size() - 1)));
}

// Writes word 1 as 1 (analog), word 2 as the output, word 3 as the form (0 value, 1 input, 2
// step), then the form's own fields. False means no form matched, and encodeOutput then leaves the
// row unfilled.
bool encodeAnalogOutput(const QString& text, const Context& context, Row& row)
{
    const bool fresh = newOutputForms(context);
    add(row, 1);
    add(row, text.contains(QLatin1String("Ao0")) ? 0 : 1);
    // On new firmware a " = " together with a point does not yet prove a fixed value: a factor or
    // a step may hold both. Such texts must fall through to the branches below; on older firmware
    // they are taken as fixed values here.
    const bool signedOrScaled = text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('+'))
                         || text.contains(QLatin1Char('-'));
    if (text.contains(QLatin1String(" = ")) && text.contains(QLatin1Char('.')) && !(fresh && signedOrScaled)) {
        add(row, 0);
        // "Ao0 = 05.25" ends up as 1, 0, 0, 0, 5, 2, 5 in words 1 to 7.
        addPointDigits(row, text);
        return true;
    }
    if (text.contains(QLatin1String("Aval"))) {
        add(row, 0);
        // This 3 takes the place of a fixed value's first digit; decodeOutput tests it before it
        // reads digits, and the reference number follows in word 5.
        add(row, 3);
        add(row, number(lastTwo(text)));
        return true;
    }
    if (text.contains(QLatin1String("Ai"))) {
        add(row, 1);
        const bool ai0 = text.contains(QLatin1String("Ai0"));
        if (!fresh) {
            // The older layout has no modes: word 4 is just the input number, and the factor takes
            // words 5 to 7.
            add(row, ai0 ? 0 : 1);
            addFactor(row, text);
        } else if (!text.contains(QLatin1Char('*'))) {
            add(row, ai0 ? 4 : 5);   // limited amplitude
        } else {
            const bool inverted = text.contains(inverse);
            // Word 4 joins mode and input. "↕Ai1*1.25" gives 3, 1, 2, 5, while the same text
            // without the arrow gives 1, 1, 2, 5.
            add(row, inverted ? (ai0 ? 2 : 3) : (ai0 ? 0 : 1));
            addFactor(row, text);
        }
        return true;
    }
    // Reached only when no Aval or Ai was found. If both signs occur, plus wins, because word 4 is
    // 0 as soon as a '+' is there.
    if (text.contains(QLatin1Char('+')) || text.contains(QLatin1Char('-'))) {
        add(row, 2);
        add(row, text.contains(QLatin1Char('+')) ? 0 : 1);
        // Must be tested before the bare 'C' below, which "Cval" would match as well. The 3 or 4
        // in word 5 tells decodeOutput which reference follows in word 6.
        if (fresh && text.contains(QLatin1String("Cval"))) {
            add(row, 3);
            add(row, number(lastTwo(text)));
        } else if (fresh && !context.record.olderBase && text.contains(QLatin1Char('C'))) {
            add(row, 4);
            add(row, number(lastTwo(text)));
        } else {
            const QStringList sides = text.right(5).split(QLatin1Char('.'));
            if (sides.size() >= 2) {
                addPointDigits(row, text);
            } else {
                const QString whole = sides.value(0);
                add(row, digit(charAt(whole, 0)));
                add(row, digit(charAt(whole, whole.size() - 1)));
                // A whole number has no fraction, yet the step must still fill words 5 to 8, so
                // the two fraction words are written as 0.
                add(row, 0);
                add(row, 0);
            }
        }
        return true;
    }
    return false;
}

// The order decides: '-' makes a channel unused (0) whatever else the entry holds, then 'x' gives
// 2, then '^' gives 3 for outputs. Anything left, normally the channel number, is 1.
int channelState(const QString& entry, bool outputs)
{
    if (entry.contains(QLatin1Char('-')))
        return 0;
    if (entry.contains(QLatin1Char('x')))
        return 2;
    if (entry.contains(QLatin1Char('^')) && outputs)
        return 3;
    return 1;
}

// Chooses between 16 words of one state and 16 words of two states. The encoder and decodePattern
// must both use it, or channels would land in the wrong places. Either the firmware or the device
// type is enough.
bool wideForm(const Context& context)
{
    return context.record.firmware >= O_OFirmwareGate::registerReferences()
           || context.record.typeText.contains(O_OFirmwareGate::wideTypeText());
}

// One state per word (16 channels) or per byte (32 channels).
void addStates(Row& row, const QVector<int>& states, bool wide)
{
    if (!wide) {
        // Channels 16 to 31 have no room in this layout, so their states are not written even when
        // the text lists them.
        for (int k = 0; k < 16; ++k)
            add(row, states.value(k));
        return;
    }
    // The even channel goes into the high byte: state 1 for channel 0 and 2 for channel 1 give
    // 0x0102 in word 1. A list of only 16 states reads as 0 beyond its end.
    for (int k = 0; k < 32; k += 2)
        add(row, states.value(k) * 0x100 + states.value(k + 1));
}

// Writes 32 entries in either layout, because encodeInputPattern accepts a slashed list of exactly
// that length. In the wide layout it reads words 1 to 16, so the slot must hold at least 17.
QString decodePattern(const Slot& slot, const Context& context, const QString& prefix, bool outputs)
{
    QStringList entries;
    const bool wide = wideForm(context);
    for (int j = 0; j < 32; ++j) {
        int state = 0;
        // Channel 5 is read from word 1 + 5 / 2 = 3, low byte; channel 4 comes from the high byte
        // of the same word.
        if (wide)
            state = (slot.value[1 + j / 2] >> (j % 2 ? 0 : 8)) & 0xFF;
        else if (j < 16)
            state = slot.value[1 + j];
        switch (state) {
        case 1:
            entries << QString::number(j);
            break;
        case 2:
            entries << QStringLiteral("x");
            break;
        case 3:
            entries << (outputs ? QStringLiteral("^") : QStringLiteral("-"));
            break;
        // State 0, an unknown state and, in the narrow layout, channels 16 to 31 end up here as
        // unused.
        default:
            entries << QStringLiteral("-");
            break;
        }
    }
    return prefix + entries.join(QLatin1Char('/'));
}

} // namespace

// Word 1 names the kind: 0 for Y, 1 for Ao, 2 for M-Ai. Only a text read to its end is filled up
// to the slot length; otherwise the row stays short, which marks it as unreadable.
void encodeOutput(const QString& detail, const Context& context, Row& row)
{
    const int code = codeFor(context, 0x0003, 0x0002, 0x0003, 0x0003);
    if (code < 0)
        return;
    add(row, code);
    bool complete = false;
    if (detail.contains(QLatin1Char('Y'))) {
        add(row, 0);
        // Takes the two characters after the first Y, so the channel needs two digits: "Y05" gives
        // 5, but in "Y5=" the '=' makes number return 0.
        add(row, number(two(part(detail, QStringLiteral("Y"), 1), 0)));
        // A text with neither the ON nor the OFF word is stored as 2, the value decodeOutput shows
        // as Overturn.
        add(row, detail.contains(onWord()) ? 0 : detail.contains(offWord()) ? 1 : 2);
        complete = true;
    } else if (detail.contains(QLatin1String("Ao"))) {
        complete = encodeAnalogOutput(detail, context, row);
    } else if (detail.contains(QLatin1String("M-Ai"))) {
        add(row, 2);
        add(row, detail.contains(QLatin1String("M-Ai0")) ? 0 : 1);
        complete = true;
    }
    if (complete)
        fill(row);
}

// Word 1 picks the kind, as encodeOutput wrote it. An unknown kind yields the output word alone,
// and an unknown state yields no state word.
QString decodeOutput(const Slot& slot, const Context& context)
{
    const QVector<quint16>& w = slot.value;
    const QString output = vocabulary().output;
    if (w[1] == 0) {
        const QStringList states{onWord(), offWord(), overturnWord()};
        return output + QStringLiteral("  Y") + shown(w[2]) + QStringLiteral("====") + states.value(w[3]);
    }
    if (w[1] == 2) {
        const QString which = w[2] == 0 ? QStringLiteral("M-Ai0") : w[2] == 1 ? QStringLiteral("M-Ai1") : QString();
        return output + QLatin1Char(' ') + memoryTarget + QLatin1Char(' ') + which;
    }
    if (w[1] != 1)
        return output;

    // One threshold both ways: what the encoder reads as the old forms is
    // rendered in the old forms.
    const bool fresh = newOutputForms(context);
    QString text = output + QStringLiteral("  Ao") + slot.last(2);
    const QString sign = w[4] == 0 ? QStringLiteral(" + ") : w[4] == 1 ? QStringLiteral(" - ") : QString();
    switch (w[3]) {
    case 0:
        if (w[4] == 3)
            return text + QStringLiteral(" = Aval") + shown(w[5]);
        return text + QStringLiteral(" = ") + lasts(slot, 4, 5) + QLatin1Char('.') + lasts(slot, 6, 7);
    case 1: {
        // The factor's place is the same in old and new layouts; only word 4 before it changes its
        // meaning, hence the firmware test that follows.
        const QString factor = QLatin1Char('*') + slot.last(5) + QLatin1Char('.') + lasts(slot, 6, 7);
        if (!fresh)
            return text + QStringLiteral("==Ai") + slot.last(4) + factor;
        switch (w[4]) {
        case 0:
            return text + QStringLiteral("=Ai0") + factor;
        case 1:
            return text + QStringLiteral("=Ai1") + factor;
        case 2:
            return text + QLatin1Char('=') + inverse + QStringLiteral("Ai0") + factor;
        case 3:
            return text + QLatin1Char('=') + inverse + QStringLiteral("Ai1") + factor;
        // Modes 4 and 5 print no factor, and the missing '*' is what leads the encoder back to
        // them.
        case 4:
            return text + QStringLiteral("=Ai0") + trWords().limitAmplitude;
        case 5:
            return text + QStringLiteral("=Ai1") + trWords().limitAmplitude;
        default:
            return text;
        }
    }
    case 2: {
        const QString digits = lasts(slot, 5, 6) + QLatin1Char('.') + lasts(slot, 7, 8);
        if (!fresh)
            return text + sign + digits;
        text += QLatin1Char('=') + sign;
        // Word 5 holds either the first digit of the step or a reference mark, so it must be
        // looked at before the digits are printed.
        if (slot.last(5) == QLatin1Char('3'))
            return text + QStringLiteral("Cval") + shown(w[6]);
        if (slot.last(5) == QLatin1Char('4'))
            return text + QLatin1Char('C') + shown(w[6]);
        return text + digits;
    }
    default:
        return text;
    }
}

// Serves the And, Or and output patterns; the letters Y, A and H, tested in this order, select the
// command code.
void encodeInputPattern(const QString& detail, const Context& context, Row& row)
{
    const bool outputs = detail.contains(QLatin1Char('Y'));
    int code = -1;
    if (outputs)
        code = codeFor(context, 0x0004, 0x0003, 0x0006, -1);
    else if (detail.contains(QLatin1Char('A')))
        code = codeFor(context, 0x000B, 0x0007, 0x000B, 0x000B);
    else if (detail.contains(QLatin1Char('H')))
        code = codeFor(context, 0x000C, 0x0008, 0x000C, 0x000C);
    if (code < 0)
        return;   // a CombinedOutputY row in the system-time task, or no prefix
    add(row, code);

    QVector<int> states;
    // A slash separates the two forms. Without one, a single character stands for a channel: "A
    // 0-x" gives states 1, 0, 2 and thirteen unused channels.
    if (!detail.contains(QLatin1Char('/'))) {
        // The compact form of older program files: channels 0 to 15. A
        // character the text lacks leaves its channel unused.
        for (int k = 2; k < 18; ++k)
            states << (k < detail.size() ? channelState(detail.at(k), outputs) : 0);
    } else {
        const int first = detail.indexOf(QLatin1Char(' '));
        const int second = first < 0 ? -1 : detail.indexOf(QLatin1Char(' '), first + 1);
        // The list is what lies between the first and second blank; text after that is ignored.
        // Without a first blank the list is empty, splits into one entry and fails the count
        // below.
        const QString list = first < 0 ? QString() : detail.mid(first + 1, second < 0 ? -1 : second - first - 1);
        const QStringList entries = list.split(QLatin1Char('/'));
        // Anything but 32 entries would shift the channels: the row stays
        // short and the frame reports it.
        if (entries.size() != 32)
            return;
        for (const QString& entry : entries)
            states << channelState(entry, outputs);
    }
    addStates(row, states, wideForm(context));
    fill(row);
}

// The prefix must stay 'A' plus one blank: the letter selects the code when the text is encoded
// again, and the blank marks where the list starts.
QString decodeAnd(const Slot& slot, const Context& context)
{
    return decodePattern(slot, context, QStringLiteral("A "), false);
}

QString decodeHuo(const Slot& slot, const Context& context)
{
    return decodePattern(slot, context, QStringLiteral("H "), false);
}

// Passing true lets state 3 appear as '^', which channelState accepts for outputs only.
QString decodeCombinedOutputY(const Slot& slot, const Context& context)
{
    return decodePattern(slot, context, QStringLiteral("Y "), true);
}

} // namespace O_OTaskImageSlots
