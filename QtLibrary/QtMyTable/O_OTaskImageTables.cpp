// The codec's dispatch tables, one entry per line.

#include "O_OCommandTableModel.h"
#include "O_OTaskImageSlots.h"

namespace O_OTaskImageSlots {

namespace {

using Kind = O_OCommandTableModel::AttributeType;

struct EncoderEntry
{
    Kind kind;
    Encoder encoder;
};

// Kinds whose slots the later codec share writes (Output, Wait's and If's
// conditions, Scan, Counter, And, Huo, TX, TW, CombinedOutputY, Pulse) have
// no entry yet: their rows are reported as incomplete by the frame.
const EncoderEntry encoders[] = {
    {O_OCommandTableModel::Delay, encodeDelay},
    {O_OCommandTableModel::Jump, encodeJump},
    {O_OCommandTableModel::Loop, encodeLoop},
    {O_OCommandTableModel::Date, encodeDate},
    {O_OCommandTableModel::Timer_T, encodeTimerT},
    {O_OCommandTableModel::Timer_M, encodeTimerM},
    {O_OCommandTableModel::Coder, encodeCoder},
    {O_OCommandTableModel::TaskControl, encodeTaskControl},
    {O_OCommandTableModel::ReadExternalHardware, encodeReadExternalHardware},
    {O_OCommandTableModel::History, encodeHistory},
};

struct DecoderEntry
{
    quint16 code;
    Decoder decoder;   // nullptr: written by the later codec share
};

const DecoderEntry ordinary[] = {
    {0x0001, decodeTimerT},
    {0x0002, decodeDelay},
    {0x0003, nullptr},   // Output
    {0x0004, nullptr},   // CombinedOutputY
    {0x0005, nullptr},   // Wait (its condition words)
    {0x0006, decodeJump},
    {0x0007, decodeLoop},
    {0x0008, nullptr},   // Counter
    {0x0009, decodeTimerM},
    {0x000a, nullptr},   // TX
    {0x000b, nullptr},   // And
    {0x000c, nullptr},   // Huo
    {0x000d, decodeTaskControl},
    {0x000e, nullptr},   // Pulse
    {0x000f, decodeReadExternalHardware},
    {0x0010, nullptr},   // TW
    {0x0011, decodeCoder},
    {0x0012, nullptr},   // If
    {0x0013, decodeHistory},
};

const DecoderEntry scan[] = {
    {0x0001, nullptr},   // Scan
    {0x0002, nullptr},   // Output
    {0x0003, nullptr},   // CombinedOutputY
    {0x0004, nullptr},   // Counter
    {0x0005, decodeTimerM},
    {0x0006, nullptr},   // TX
    {0x0007, nullptr},   // And
    {0x0008, nullptr},   // Huo
    {0x0009, decodeTaskControl},
    {0x000a, nullptr},   // Pulse
    {0x000b, nullptr},   // TW
    {0x000c, decodeCoder},
    {0x000d, decodeHistory},
};

const DecoderEntry dater[] = {
    {0x0001, decodeDate},   // DYear
    {0x0002, decodeDate},   // DMonth
    {0x0003, decodeDate},   // DDay
    {0x0004, decodeDate},   // DWeek
    {0x0005, decodeDate},   // DTime
    {0x0006, nullptr},      // CombinedOutputY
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

Encoder encoderFor(int kind)
{
    for (const EncoderEntry& entry : encoders) {
        if (entry.kind == kind)
            return entry.encoder;
    }
    return nullptr;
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
    case O_OTaskImageCodec::SystemTime:
    case O_OTaskImageCodec::MenuTask:
        break;
    }
    return nullptr;
}

} // namespace O_OTaskImageSlots
