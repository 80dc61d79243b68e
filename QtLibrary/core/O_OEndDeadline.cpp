/*
 * Keeps one process-wide deadline, fixed by the first start(), and derives from it how long a wait
 * may last. The start also arms the guard: arm() launches a detached thread that sleeps until the
 * deadline plus a margin and then calls the registered function, unless disarm() wakes it first.
 * The deadline sits under a Qt mutex and the guard's state under a separate standard one, and
 * neither is held while the other is taken.
 */
#include "O_OEndDeadline.h"

#include "O_OThread.h"

#include <QMutex>
#include <QMutexLocker>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

QMutex mutex;
bool started = false;
QDeadlineTimer endDeadline;

struct Guard
{
    std::mutex mutex;
    std::condition_variable disarmed;
    bool armed = false;
    bool off = false;
    int marginMs = 0;
    std::function<void()> overdue;
};

// Never destroyed: the guard's thread may outlive the statics.
Guard& guardState()
{
    static Guard* const instance = new Guard;
    return *instance;
}

} // namespace

void O_OEndDeadline::start()
{
    {
        QMutexLocker lock(&mutex);
        if (started)
            return;
        started = true;
        endDeadline = QDeadlineTimer(O_OThread::quitWait());
    }
    // Called with the lock released, since arm() goes through current(), which takes the same
    // non-recursive mutex.
    arm();
}

bool O_OEndDeadline::began()
{
    QMutexLocker lock(&mutex);
    return started;
}

bool O_OEndDeadline::passed()
{
    QMutexLocker lock(&mutex);
    return started && endDeadline.hasExpired();
}

qint64 O_OEndDeadline::leftMs()
{
    QMutexLocker lock(&mutex);
    return started ? qMax<qint64>(0, endDeadline.remainingTime()) : O_OThread::quitWait();
}

void O_OEndDeadline::guard(int marginMs, std::function<void()> overdue)
{
    Guard& g = guardState();
    {
        std::lock_guard<std::mutex> lock(g.mutex);
        g.marginMs = marginMs;
        g.overdue = std::move(overdue);
    }
    // A guard registered after the end began has missed the arm() made by start().
    if (began())
        arm();
}

void O_OEndDeadline::arm()
{
    Guard& g = guardState();
    std::function<void()> overdue;
    int marginMs = 0;
    {
        std::lock_guard<std::mutex> lock(g.mutex);
        if (g.armed || !g.overdue)
            return;
        g.armed = true;
        overdue = g.overdue;
        marginMs = g.marginMs;
    }
    const qint64 waitMs = current().remainingTime() + marginMs;
    try {
        std::thread([waitMs, overdue] {
            Guard& g = guardState();
            std::unique_lock<std::mutex> lock(g.mutex);
            // The predicate also catches a disarm() made before this wait begins, and ignores
            // spurious wake-ups.
            if (g.disarmed.wait_for(lock, std::chrono::milliseconds(waitMs), [&g] { return g.off; }))
                return;
            lock.unlock();
            overdue();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the steps' own bounds are all there is.
    }
}

void O_OEndDeadline::disarm()
{
    Guard& g = guardState();
    std::lock_guard<std::mutex> lock(g.mutex);
    g.off = true;
    g.disarmed.notify_all();
}

QDeadlineTimer O_OEndDeadline::current()
{
    QMutexLocker lock(&mutex);
    return orGrace(started ? endDeadline : QDeadlineTimer(O_OThread::quitWait()));
}

QDeadlineTimer O_OEndDeadline::orGrace(QDeadlineTimer deadline)
{
    const QDeadlineTimer grace(lateGraceMs);
    // With 40 ms left the result is 100 ms from now; with 3000 ms left the deadline stands.
    return deadline < grace ? grace : deadline;
}

int O_OEndDeadline::remainingMs(QDeadlineTimer deadline)
{
    // The cap keeps a distant deadline within the range of int.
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
