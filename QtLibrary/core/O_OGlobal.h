#pragma once
// Shared global header: the debug-line macros and the Modbus and cloud-link
// constants that every source file gets its own copy of.

#include <QByteArray>
#include <QDebug>
#include <QString>

QString get__FILE__Name(const QString& path);

namespace O_ODebugDetail {
// The coloured location prefix: file in red, function in magenta, line in cyan,
// the message text in blue.
QByteArray prefix(const char* file, const char* function, int line);
QByteArray prefixFullPath(const char* file, const char* function, int line);
QByteArray prefixNoFile(const char* function, int line);
}

// One debug line with the location prefix. Usage: O_ODEBUG << "text" << value;
#define O_ODEBUG \
    QMessageLogger().debug() << O_ODebugDetail::prefix(__FILE__, __func__, __LINE__).constData()
// Older variants: the full source path, or no file at all; the blue colour
// follows as an item of its own.
#define O_ODEBUG_FULLPATH \
    QMessageLogger().debug() << O_ODebugDetail::prefixFullPath(__FILE__, __func__, __LINE__).constData() << "\x1b[34m"
#define O_ODEBUG_NOFILE \
    QMessageLogger().debug() << O_ODebugDetail::prefixNoFile(__func__, __LINE__).constData() << "\x1b[34m"

// Modbus function codes and frequent field values.
static const QByteArray modbus01 = QByteArray::fromHex("01");
static const QByteArray modbus02 = QByteArray::fromHex("02");
static const QByteArray modbus03 = QByteArray::fromHex("03");
static const QByteArray modbus05 = QByteArray::fromHex("05");
static const QByteArray modbus06 = QByteArray::fromHex("06");
static const QByteArray modbus0F = QByteArray::fromHex("0F");
static const QByteArray modbus10 = QByteArray::fromHex("10");
static const QByteArray _0000 = QByteArray::fromHex("0000");
static const QByteArray _00000000 = QByteArray::fromHex("00000000");
static const QByteArray FF00 = QByteArray::fromHex("FF00");

// The cloud broker. Its address is ours to choose; it stays on loopback until a
// deployment names its broker.
static const QByteArray KvIP = QByteArrayLiteral("127.0.0.1");
static const QByteArray KvPort = QByteArrayLiteral("1884");
