// The codec's dispatch tables, one entry per line.

#include "O_OCommandTableModel.h"
#include "O_OTaskImageSlots.h"

namespace O_OTaskImageSlots {

namespace {

using Kind = O_OCommandTableModel::AttributeType;

// Ties a command kind to the function that fills its slot. Lookups walk the array from the top and
// stop at the first match, so a kind listed twice would only reach its upper entry. One function
// may serve several kinds, as encodeInputPattern does for And, Huo and CombinedOutputY.
struct EncoderEntry
{
    Kind kind;
    Encoder encoder;
};

// A kind without an entry (End above the last row) writes no slot, and the
// frame reports the row as incomplete.
const EncoderEntry encoders[] = {
    {O_OCommandTableModel::Delay, encodeDelay},
    {O_OCommandTableModel::Output, encodeOutput},
    {O_OCommandTableModel::Wait, encodeWait},
    {O_OCommandTableModel::Jump, encodeJump},
    {O_OCommandTableModel::Loop, encodeLoop},
    {O_OCommandTableModel::Scan, encodeScan},
    {O_OCommandTableModel::If, encodeIf},
    {O_OCommandTableModel::Date, encodeDate},
    {O_OCommandTableModel::Timer_T, encodeTimerT},
    {O_OCommandTableModel::Counter, encodeCounter},
    {O_OCommandTableModel::Timer_M, encodeTimerM},
    {O_OCommandTableModel::Coder, encodeCoder},
    {O_OCommandTableModel::And, encodeInputPattern},
    {O_OCommandTableModel::Huo, encodeInputPattern},
    {O_OCommandTableModel::TX, encodeTX},
    {O_OCommandTableModel::TW, encodeTW},
    {O_OCommandTableModel::CombinedOutputY, encodeInputPattern},
    {O_OCommandTableModel::Pulse, encodePulse},
    {O_OCommandTableModel::TaskControl, encodeTaskControl},
    {O_OCommandTableModel::ReadExternalHardware, encodeReadExternalHardware},
    {O_OCommandTableModel::History, encodeHistory},
};

// Ties a slot's command code to the function that turns the slot back into text. A code has
// meaning only within one task class: 0x0006 is a jump in an ordinary task, a TX transfer in a
// scan task and a combined output in a date task.
struct DecoderEntry
{
    quint16 code;
    Decoder decoder;
};

// These codes have to agree with what the encoders write: encodeTX puts 0x000A and encodeTW 0x0010
// into an ordinary slot, and the rows here lead those back to decodeTX and decodeTW.
const DecoderEntry ordinary[] = {
    {0x0001, decodeTimerT},
    {0x0002, decodeDelay},
    {0x0003, decodeOutput},
    {0x0004, decodeCombinedOutputY},
    {0x0005, decodeWait},
    {0x0006, decodeJump},
    {0x0007, decodeLoop},
    {0x0008, decodeCounter},
    {0x0009, decodeTimerM},
    {0x000a, decodeTX},
    {0x000b, decodeAnd},
    {0x000c, decodeHuo},
    {0x000d, decodeTaskControl},
    {0x000e, decodePulse},
    {0x000f, decodeReadExternalHardware},
    {0x0010, decodeTW},
    {0x0011, decodeCoder},
    {0x0012, decodeIf},
    {0x0013, decodeHistory},
};

// Commands shared with ordinary tasks are numbered differently here, so rows cannot be copied
// between the tables. A command added here also needs its kind in scanKinds, or kindFits refuses
// it on writing.
const DecoderEntry scan[] = {
    {0x0001, decodeScan},
    {0x0002, decodeOutput},
    {0x0003, decodeCombinedOutputY},
    {0x0004, decodeCounter},
    {0x0005, decodeTimerM},
    {0x0006, decodeTX},
    {0x0007, decodeAnd},
    {0x0008, decodeHuo},
    {0x0009, decodeTaskControl},
    {0x000a, decodePulse},
    {0x000b, decodeTW},
    {0x000c, decodeCoder},
    {0x000d, decodeHistory},
};

// Five codes share decodeDate, which is handed no separate code and has to tell the date part from
// the slot itself.
const DecoderEntry dater[] = {
    {0x0001, decodeDate},   // DYear
    {0x0002, decodeDate},   // DMonth
    {0x0003, decodeDate},   // DDay
    {0x0004, decodeDate},   // DWeek
    {0x0005, decodeDate},   // DTime
    {0x0006, decodeCombinedOutputY},
    {0x0007, decodeTaskControl},
};

const DecoderEntry shortcut[] = {
    {0x0001, decodeShortcutVariable},   // "T"
    {0x0002, decodeShortcutVariable},   // "Aval"
    {0x0003, decodeShortcutVariable},   // "Cval"
    {0x0004, decodeShortcutVariable},   // date and time
    {0x0005, decodeShortcutVariable},   // "Sval"
    {0x0006, decodeShortcutVariable},   // "Lval"
    {0x0007, decodeShortcutVariable},   // "M-Ai0"
};

// The kinds each class's decoder table reads back; the other classes are
// not limited here.
const Kind scanKinds[] = {
    O_OCommandTableModel::Scan,    O_OCommandTableModel::Output,  O_OCommandTableModel::CombinedOutputY,
    O_OCommandTableModel::Counter, O_OCommandTableModel::Timer_M, O_OCommandTableModel::TX,
    O_OCommandTableModel::And,     O_OCommandTableModel::Huo,     O_OCommandTableModel::TaskControl,
    O_OCommandTableModel::Pulse,   O_OCommandTableModel::TW,      O_OCommandTableModel::Coder,
    O_OCommandTableModel::History,
};

// Three kinds cover the seven codes of dater, because 0x0001 to 0x0005 all read back through
// decodeDate.
const Kind daterKinds[] = {
    O_OCommandTableModel::Date,
    O_OCommandTableModel::CombinedOutputY,
    O_OCommandTableModel::TaskControl,
};

template <std::size_t N>
bool listed(const Kind (&kinds)[N], int kind)
{
    for (Kind k : kinds) {
        if (k == kind)
            return true;
    }
    return false;
}

// Code 0x0000 is in none of the tables, so a slot of zeros gives nullptr and ends the reading.
template <std::size_t N>
Decoder find(const DecoderEntry (&table)[N], quint16 code)
{
    for (const DecoderEntry& entry : table) {
        if (entry.code == code)
            return entry.decoder;
    }
    return nullptr;
}

} // namespace

// Looks at the kind alone: Scan yields encodeScan whatever the task class, and kindFits is the
// check that takes the class into account.
Encoder encoderFor(int kind)
{
    for (const EncoderEntry& entry : encoders) {
        if (entry.kind == kind)
            return entry.encoder;
    }
    return nullptr;
}

// Ordinary tasks refuse two named kinds, while scan and date tasks accept only listed ones, so a
// newly added kind passes the first at once and fails the others until it is listed. True does not
// promise an encoder: End passes for an ordinary task, yet encoderFor has no entry for it.
bool kindFits(O_OTaskImageCodec::TaskClass taskClass, int kind)
{
    switch (taskClass) {
    case O_OTaskImageCodec::Ordinary:
        // Scan and date rows carry codes an ordinary task reads as timers,
        // delays and outputs.
        return kind != O_OCommandTableModel::Scan && kind != O_OCommandTableModel::Date;
    case O_OTaskImageCodec::ScanTask:
        return listed(scanKinds, kind);
    case O_OTaskImageCodec::DaterTask:
        return listed(daterKinds, kind);
    default:
        return true;
    }
}

Decoder decoderFor(O_OTaskImageCodec::TaskClass taskClass, quint16 code)
{
    switch (taskClass) {
    case O_OTaskImageCodec::Ordinary:
        return find(ordinary, code);
    case O_OTaskImageCodec::ScanTask:
        return find(scan, code);
    case O_OTaskImageCodec::DaterTask:
        return find(dater, code);
    case O_OTaskImageCodec::ShortcutTask:
        return find(shortcut, code);
    // Neither class has a code table, so every code gives nullptr. Naming them instead of using a
    // default lets a compiler that checks enum switches point out a class added later.
    case O_OTaskImageCodec::SystemTime:
    case O_OTaskImageCodec::MenuTask:
        break;
    }
    return nullptr;
}

} // namespace O_OTaskImageSlots
