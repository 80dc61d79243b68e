#pragma once
// A short program run to its end from any thread: standard input given,
// standard output and error taken.
//
// Started with posix_spawn, not QProcess: QProcess forks, and a fork of a
// test process that holds a QML engine and a dozen threads copies its page
// tables, after which every write of the test's own threads takes a
// copy-on-write fault. Simulators that run lua or openssl for each request
// lost most of their time there.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace TestSupport {

struct ProgramRun
{
    bool finished = false; // started and exited of itself, in time
    int exitCode = -1;
    QByteArray output;
    QByteArray errorOutput;
    QString failure; // why it did not finish; empty when it did

    bool ok() const { return finished && exitCode == 0; }
};

// Runs `program` (looked up in PATH when it has no slash) with `arguments`;
// a run still going after timeoutMs is killed.
ProgramRun runProgram(const QString& program, const QStringList& arguments, const QByteArray& input,
                      int timeoutMs = 10000);

}
