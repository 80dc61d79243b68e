#pragma once
// What the serial simulators share about their line and their registers: the
// speeds a pty end can be set to, opening that end, and big-endian 16-bit
// words as Modbus and the controller frames carry them.

#include <QByteArray>
#include <QString>

#include <termios.h>

// The termios constant for `baudRate`; B0 for a speed the line has not.
speed_t simLineSpeed(qint32 baudRate);

// Opens `path` read-write, non-blocking and not as the controlling
// terminal; -1 with `error` set when it cannot.
int openSimLine(const QString& path, QString* error);

inline quint16 simBe16(const QByteArray& bytes, int at)
{
    return quint16(quint8(bytes.at(at)) << 8 | quint8(bytes.at(at + 1)));
}

inline void simAppendBe16(QByteArray& bytes, quint16 value)
{
    bytes.append(char(value >> 8));
    bytes.append(char(value & 0xFF));
}
