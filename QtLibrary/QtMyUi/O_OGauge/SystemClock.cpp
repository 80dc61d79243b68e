/*
 * Supplies the current time and passes on requests to change it, each through a part that can be
 * swapped at run time. Both parts live in function-local statics, so they are created on first use
 * and shared by the whole process. A caller builds its text with dateTimeText, and hands it to
 * setter().setTime() only if it is not null.
 */
#include "SystemClock.h"

#include "O_OGlobal.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

namespace SystemClock {
namespace {
// Starts out empty, which makes now() read the real clock.
Source& source()
{
    static Source s;
    return s;
}

// Starts timedatectl and returns at once; the process reports its end to
// the trace and deletes itself. It belongs to the application, so a
// closed gauge does not cut a running change short.
class TimedatectlSetter : public Setter
{
public:
    void setTime(const QString& dateTime) override
    {
        auto process = new QProcess(QCoreApplication::instance());
        QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
            // A process that failed to start never emits finished, so it is deleted here; after a
            // crash finished still follows and does it.
            if (error == QProcess::FailedToStart) {
                O_ODEBUG << "timedatectl did not start:" << process->errorString();
                process->deleteLater();
            }
        });
        QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process,
                         [process, dateTime](int exitCode, QProcess::ExitStatus status) {
                             // The exit code means something only after a normal exit, so the
                             // status is tested first.
                             if (status != QProcess::NormalExit || exitCode != 0)
                                 O_ODEBUG << "timedatectl refused" << dateTime << exitCode
                                          << QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
                             // Deferred because the process is still emitting this signal.
                             process->deleteLater();
                         });
        // Connected before the start, so an early failure is reported too. The list keeps date and
        // time, with the space between them, as one argument.
        process->start(QStringLiteral("timedatectl"), {QStringLiteral("set-time"), dateTime});
    }
};

std::unique_ptr<Setter>& installed()
{
    static std::unique_ptr<Setter> s = std::make_unique<TimedatectlSetter>();
    return s;
}

bool wholeNumber(const QString& text, int& out)
{
    // Four digits at most, so toInt cannot overflow; an empty text or a sign does not match.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    if (!digits.match(text).hasMatch())
        return false;
    out = text.toInt();
    return true;
}
}

QDateTime now()
{
    return source() ? source()() : QDateTime::currentDateTime();
}

void setSource(Source s)
{
    source() = std::move(s);
}

void installSetter(std::unique_ptr<Setter> setter)
{
    // Keeps the pointer non-null, which setter() relies on. The old setter is destroyed here, so
    // references to it must not be kept.
    installed() = setter ? std::move(setter) : std::make_unique<TimedatectlSetter>();
}

Setter& setter()
{
    return *installed();
}

QString dateTimeText(const QString& year, const QString& month, const QString& day, const QString& hour,
                     const QString& minute, const QString& second)
{
    int y, mo, d, h, mi, s;
    if (!wholeNumber(year, y) || !wholeNumber(month, mo) || !wholeNumber(day, d) || !wholeNumber(hour, h)
        || !wholeNumber(minute, mi) || !wholeNumber(second, s))
        return QString();
    // Digits alone are not enough: 30 February or hour 24 gets this far and is refused below.
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    if (!date.isValid() || !time.isValid())
        return QString();
    // Rebuilt from the numbers, which pads them: 2024, 5, 1, 7, 3, 0 becomes "2024-05-01
    // 07:03:00".
    return QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
}
