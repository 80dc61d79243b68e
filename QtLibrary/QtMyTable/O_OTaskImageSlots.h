#pragma once

#include "O_OTaskImageCodec.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The slot pieces of the task image codec: per command kind, the 17 words a
// detail text becomes and the text a slot renders back to. The frame
// (O_OTaskImageCodec) dispatches to them through the tables of
// O_OTaskImageTables.cpp.
namespace O_OTaskImageSlots {

// A word of the codec's messages and texts, in the language in force.
QString word(const char* source);

// What one row produced: the slot's words, or a message when the row is
// refused (the frame marks and reports it).
struct Row
{
    QStringList words;
    QString message;
};

// One uploaded slot, its words already lower-case hex.
struct Slot
{
    QStringList text;          // 17 words of 4 digits
    QVector<quint16> value;    // the same, as numbers

    QChar last(int word) const { return text.at(word).at(3); }
};

struct Context
{
    const O_OTaskImageContext& record;
    O_OTaskImageCodec::TaskClass taskClass;
};

using Encoder = void (*)(const QString& detail, const Context& context, Row& row);
using Decoder = QString (*)(const Slot& slot, const Context& context);

// nullptr: a kind whose slot is not written by this codec (yet).
Encoder encoderFor(int kind);
// nullptr: the task class does not know the code, which ends the table.
Decoder decoderFor(O_OTaskImageCodec::TaskClass taskClass, quint16 code);

void encodeShortcutVariable(const QString& detail, const Context& context, Row& row);
QString decodeShortcutVariable(const Slot& slot, const Context& context);

// The pieces, one per kind.
void encodeDelay(const QString& detail, const Context& context, Row& row);
void encodeJump(const QString& detail, const Context& context, Row& row);
void encodeLoop(const QString& detail, const Context& context, Row& row);
void encodeTimerT(const QString& detail, const Context& context, Row& row);
void encodeTimerM(const QString& detail, const Context& context, Row& row);
void encodeCoder(const QString& detail, const Context& context, Row& row);
void encodeDate(const QString& detail, const Context& context, Row& row);
void encodeTaskControl(const QString& detail, const Context& context, Row& row);
void encodeHistory(const QString& detail, const Context& context, Row& row);
void encodeReadExternalHardware(const QString& detail, const Context& context, Row& row);

QString decodeDelay(const Slot& slot, const Context& context);
QString decodeJump(const Slot& slot, const Context& context);
QString decodeLoop(const Slot& slot, const Context& context);
QString decodeTimerT(const Slot& slot, const Context& context);
QString decodeTimerM(const Slot& slot, const Context& context);
QString decodeCoder(const Slot& slot, const Context& context);
QString decodeDate(const Slot& slot, const Context& context);
QString decodeTaskControl(const Slot& slot, const Context& context);
QString decodeHistory(const Slot& slot, const Context& context);
QString decodeReadExternalHardware(const Slot& slot, const Context& context);

} // namespace O_OTaskImageSlots
