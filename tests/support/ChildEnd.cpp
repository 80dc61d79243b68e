#include "ChildEnd.h"

#include <QStringList>

#include <cstring>

namespace TestSupport {

ChildEnd ChildEnd::of(const QProcess& process, const QString& failure)
{
    ChildEnd end;
    end.failure = failure;
    if (failure.isEmpty() && process.error() == QProcess::FailedToStart)
        end.failure = QStringLiteral("did not start: ") + process.errorString();
    end.status = process.exitStatus();
    // After a crash QProcess keeps the number of the signal there.
    end.code = process.exitCode();
    return end;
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

}
