#include "O_OEndDeadline.h"

#include "O_OThread.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace {

QMutex mutex;
bool started = false;
QDeadlineTimer endDeadline;

} // namespace

void O_OEndDeadline::start()
{
    QMutexLocker lock(&mutex);
    if (started)
        return;
    started = true;
    endDeadline = QDeadlineTimer(O_OThread::quitWait());
}

QDeadlineTimer O_OEndDeadline::current()
{
    QMutexLocker lock(&mutex);
    return orGrace(started ? endDeadline : QDeadlineTimer(O_OThread::quitWait()));
}

QDeadlineTimer O_OEndDeadline::orGrace(QDeadlineTimer deadline)
{
    const QDeadlineTimer grace(lateGraceMs);
    return deadline < grace ? grace : deadline;
}

int O_OEndDeadline::remainingMs(QDeadlineTimer deadline)
{
    return int(qMin<qint64>(deadline.remainingTime(), O_OThread::quitWait() + lateGraceMs));
}

void O_OEndDeadline::sayNotEnded(const QString& name)
{
    std::fprintf(stderr,
                 "QtKorvane: %s did not end within %d ms: a job it runs does not return; "
                 "the program ends without it\n",
                 name.toLocal8Bit().constData(), O_OThread::quitWait());
    std::fflush(stderr);
}
