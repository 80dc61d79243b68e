/*
 * Turns a finished or killed QProcess into text for a failed test. A ChildEnd is filled by of(),
 * or by stop() for a child still running, which samples /proc through childTimes() first.
 * childReport() then joins said() with the tail of the error output, and sayWhole() prints such a
 * report and returns a shortened form for the failure message.
 */
#include "ChildEnd.h"

#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace TestSupport {

ChildEnd ChildEnd::of(const QProcess& process, const QString& failure)
{
    ChildEnd end;
    end.failure = failure;
    // A reason passed in by the caller wins over the start error.
    if (failure.isEmpty() && process.error() == QProcess::FailedToStart)
        end.failure = QStringLiteral("did not start: ") + process.errorString();
    end.status = process.exitStatus();
    // After a crash QProcess keeps the number of the signal there.
    end.code = process.exitCode();
    return end;
}

ChildEnd ChildEnd::stop(QProcess& process, const QString& why)
{
    if (process.state() == QProcess::NotRunning)
        return of(process, why);
    QString failure = why;
    ChildTimes times;
    // Sampled before the kill, since the /proc entry goes with the process; when it can't be read,
    // the failure just lacks the times.
    if (childTimes(process.processId(), &times)) {
        failure += QStringLiteral(" after %1 s, of which it had %2 s on a processor (state %3)")
                       .arg(times.alive, 0, 'f', 1)
                       .arg(times.cpu, 0, 'f', 1)
                       .arg(QLatin1Char(times.state));
    }
    failure += QStringLiteral(": killed");
    process.kill();
    // Waits up to 5 s so that of() reads the exit status and signal left by the kill.
    process.waitForFinished(5000);
    return of(process, failure);
}

bool childTimes(qint64 pid, ChildTimes* times)
{
    if (pid <= 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return false;
    // The name in parentheses may hold blanks: the fields count from its end.
    const QByteArray line = stat.readAll();
    const int nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return false;
    // From the state (field 3): utime is field 14, stime 15, starttime 22.
    const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
    // Index 0 is field 3, so field n sits at n - 3: utime at 11, starttime at 19, hence at least
    // 20 entries.
    if (fields.size() < 20)
        return false;
    const double ticks = double(::sysconf(_SC_CLK_TCK));
    const double since = uptime.readAll().split(' ').value(0).toDouble();
    times->state = fields.at(0).isEmpty() ? '?' : fields.at(0).at(0);
    times->cpu = (fields.at(11).toDouble() + fields.at(12).toDouble()) / ticks;
    // Both count from boot: with 100 ticks a second, uptime 80 and starttime 5000 give 80 - 50 =
    // 30 s.
    times->alive = since - fields.at(19).toDouble() / ticks;
    return true;
}

QString ChildEnd::said() const
{
    QString text;
    if (!failure.isEmpty())
        text = failure + QStringLiteral("; ");
    if (status == QProcess::CrashExit) {
        const char* abbreviation = sigabbrev_np(code);
        const char* description = strsignal(code);
        return text + QStringLiteral("ended by signal %1 (SIG%2: %3)")
                          .arg(code)
                          .arg(QLatin1String(abbreviation ? abbreviation : "?"))
                          .arg(QString::fromLocal8Bit(description ? description : "unknown"));
    }
    return text + QStringLiteral("exited with status %1").arg(code);
}

QString lastLines(const QByteArray& text, int count)
{
    QByteArray trimmed = text;
    while (trimmed.endsWith('\n'))
        trimmed.chop(1);
    int from = trimmed.size();
    // Steps back one newline per line: "a\nb\nc" with count 2 goes 5, 3, 1 and yields "b\nc". With
    // too few lines it ends at -1 and the whole text is kept. At 0 it must stop, as a start of -1
    // would search from the end again.
    for (int lines = 0; lines < count && from > 0; ++lines)
        from = trimmed.lastIndexOf('\n', from - 1);
    return QString::fromUtf8(trimmed.mid(from < 0 ? 0 : from + 1));
}

QString childReport(const ChildEnd& end, const QByteArray& errorOutput)
{
    const QString lines = lastLines(errorOutput);
    return end.said() + QStringLiteral("; the last %1 lines of its standard error:\n").arg(childErrorLines)
           + (lines.isEmpty() ? QStringLiteral("(none)") : lines);
}

QByteArray sayWhole(const QString& report)
{
    const QByteArray whole = report.toUtf8();
    std::fprintf(
        stderr, "--- the whole report of the failure below ---\n%s\n--- end of the report ---\n", whole.constData());
    std::fflush(stderr);
    // The failure names the report printed above it and keeps the report's
    // end, which fits whole.
    constexpr int kept = 700;
    QByteArray message("report printed whole above; its end: ");
    if (whole.size() > kept) {
        // For 1000 bytes the cut starts at 300 and moves forward past continuation bytes, so the
        // tail is at most 700 bytes.
        int from = whole.size() - kept;
        // Not inside a UTF-8 sequence.
        while (from < whole.size() && (uchar(whole.at(from)) & 0xC0) == 0x80)
            ++from;
        message += "..." + whole.mid(from);
    } else {
        message += whole;
    }
    return message;
}
}
