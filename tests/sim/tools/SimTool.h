#pragma once
// What the simulators started by hand share: they run until Ctrl-C (or a
// SIGTERM from a test that started them), say where they can be reached, one
// line per fact, and take register presets from the command line.

#include <QMap>
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace SimTool {

// SIGINT and SIGTERM end the event loop, so that the simulator closes its
// port or leaves its broker in order.
bool quitOnSignals(QCoreApplication& app);

// One line on standard output, at once: a script or test waits for it.
void say(const QString& line);
// One line on standard error, for what went wrong.
void complain(const QString& line);

// Presets "address=value[,value...]" (decimal, or hexadecimal with 0x), each
// value for the next register. False, with the offending text in `error`,
// when one does not parse or leaves the 65536 registers.
bool parseRegisters(const QStringList& presets, QMap<int, quint16>& registers, QString& error);

// A number within [low, high]; decimal or hexadecimal with 0x.
bool parseNumber(const QString& text, int low, int high, int& value);

}
