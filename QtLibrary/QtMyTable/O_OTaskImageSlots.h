#pragma once

#include "O_OTaskImageCodec.h"

#include <QString>
#include <QStringList>
#include <QVector>

struct O_OCommandVocabulary;
class Tr;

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
    int index = 0;         // the row's place in the table, empty lines counted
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

// Text helpers the pieces share. Texts come from files and the clipboard
// too: every fixed-place read is bounded, and a character that is not there
// counts as a non-digit.
const O_OCommandVocabulary& vocabulary();
const Tr& trWords();
QChar charAt(const QString& text, int index);
int digit(QChar c);                                  // 0 for a non-digit
int number(const QString& text);                     // 0 when not a number
QString hex(int value);
void add(Row& row, int value);
void addDigits(Row& row, const QString& text);       // one digit word per character
void fill(Row& row);                                 // 0000 up to 17 words
QString two(const QString& text, int index);         // two characters from a fixed place
QString lastTwo(const QString& text);
QString part(const QString& text, const QString& separator, int index);
QString shown(int value);                            // two digits at least
QString lasts(const Slot& slot, int from, int to);   // the last hex digit of each word
bool ordinaryCode(const Context& context);           // below the first scan task

// nullptr: a kind whose slot is not written by this codec.
Encoder encoderFor(int kind);
// nullptr: the task class does not know the code, which ends the table.
Decoder decoderFor(O_OTaskImageCodec::TaskClass taskClass, quint16 code);
// False for a kind that the task class has no slot code for: written with
// another class's code, the controller would run it as another command.
bool kindFits(O_OTaskImageCodec::TaskClass taskClass, int kind);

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

// Conditions of Wait, Scan and If.
void encodeWait(const QString& detail, const Context& context, Row& row);
void encodeScan(const QString& detail, const Context& context, Row& row);
void encodeIf(const QString& detail, const Context& context, Row& row);
QString decodeWait(const Slot& slot, const Context& context);
QString decodeScan(const Slot& slot, const Context& context);
QString decodeIf(const Slot& slot, const Context& context);

// Outputs and the input/output patterns.
void encodeOutput(const QString& detail, const Context& context, Row& row);
void encodeInputPattern(const QString& detail, const Context& context, Row& row);
QString decodeOutput(const Slot& slot, const Context& context);
QString decodeAnd(const Slot& slot, const Context& context);
QString decodeHuo(const Slot& slot, const Context& context);
QString decodeCombinedOutputY(const Slot& slot, const Context& context);

void encodeCounter(const QString& detail, const Context& context, Row& row);
QString decodeCounter(const Slot& slot, const Context& context);

void encodeTX(const QString& detail, const Context& context, Row& row);
void encodeTW(const QString& detail, const Context& context, Row& row);
QString decodeTX(const Slot& slot, const Context& context);
QString decodeTW(const Slot& slot, const Context& context);

void encodePulse(const QString& detail, const Context& context, Row& row);
QString decodePulse(const Slot& slot, const Context& context);

// "PLC Version Lower thanV4.5,cannot add": a row the controller's firmware
// is too old for, in the frame's message form.
QString firmwareTooOld(const Context& context, const QString& gate, const QString& detail);

} // namespace O_OTaskImageSlots
