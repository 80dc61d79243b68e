#pragma once
// How a program that a test started ended, for the message of a failed
// test: its exit status or the signal that ended it, and the last lines of
// its standard error, where a crash, an abort or an early exit leaves its
// reason. Every test that runs the program (or its probe) as a child process
// tells it this way.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTest>

namespace TestSupport {

struct ChildEnd
{
    // Set by the test when the child did not end by itself: it did not
    // start, or it was killed at its time limit.
    QString failure;
    QProcess::ExitStatus status = QProcess::NormalExit;
    // The exit status, or the signal's number after a crash.
    int code = 0;

    // Read from a process that has ended (or was killed).
    static ChildEnd of(const QProcess& process, const QString& failure = QString());
    // Ends a child held past its limit, `why` saying which. The failure
    // tells how long it ran and how much of that it had a processor: a
    // child that had little was starved by a loaded machine, one that had
    // none sat waiting, one that had all of it was busy in a loop.
    static ChildEnd stop(QProcess& process, const QString& why);

    bool clean() const { return failure.isEmpty() && status == QProcess::NormalExit && code == 0; }
    // "exited with status 3", "ended by signal 11 (SIGSEGV: Segmentation
    // fault)", or the failure.
    QString said() const;
};

constexpr int childErrorLines = 40;

// What a running child has had: seconds since it started, seconds on a
// processor (user and system) and its state letter ('R', 'S', 'D'...);
// false when it cannot be read (the child has ended).
struct ChildTimes
{
    double alive = 0;
    double cpu = 0;
    char state = '?';
};
bool childTimes(qint64 pid, ChildTimes* times);

// The last `count` lines of a child's standard error, as they were written.
QString lastLines(const QByteArray& text, int count = childErrorLines);

// said() and the last lines of the standard error, for a failure message.
QString childReport(const ChildEnd& end, const QByteArray& errorOutput);

// Writes a failure's whole report to standard error, and returns what the
// failure message itself can carry: Qt Test cuts a QVERIFY2 message at
// 1,024 bytes, and a child's report ends with the lines that say how it ended.
QByteArray sayWhole(const QString& report);
}

// QVERIFY2 for a report of any length (a child's probe lines and the end of
// its standard error): on failure, the report is printed whole before the
// test fails; the report is made only then.
#define KORVANE_VERIFY_REPORT(statement, report)                                                                       \
    do {                                                                                                               \
        if (!(statement)) {                                                                                            \
            QTest::qFail(TestSupport::sayWhole(report).constData(), __FILE__, __LINE__);                               \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)
