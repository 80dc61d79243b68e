#pragma once

#include <QDeadlineTimer>
#include <QString>

#include <functional>

// The one bound of the end of a run. The end waits for things that may never
// come: a pending save in a thread stuck in a job, the workers, the rig's
// history thread, the concurrent runs. Each waiting a few seconds of its own,
// one after the other, made "a few seconds" a quarter of a minute and more;
// here the end is timed as one, from the moment it begins, and every wait of
// it takes what is left.
class O_OEndDeadline
{
public:
    // A wait begun once the bound has passed still waits this long: a thread
    // asked only then (to stop, behind a save that kept the end waiting
    // elsewhere) is not taken for stuck for want of a moment to answer.
    static constexpr int lateGraceMs = 100;

    // The program's end begins: from now on every wait of the end, and of
    // what follows it until the process ends, shares O_OThread::quitWait()
    // ms. Later calls keep the first start.
    static void start();
    // Whether the end has begun.
    static bool began();
    // Whether the end's deadline has passed (false before the end).
    static bool passed();
    // Milliseconds left of the end's deadline, without the grace of
    // current(): 0 once it has passed; quitWait() before the end.
    static qint64 leftMs();
    // Until when a wait of the end may last: the end's deadline once it has
    // begun, else quitWait() ms from now (an end driven piece by piece has a
    // bound per piece); never less than lateGraceMs from now.
    static QDeadlineTimer current();
    // The same for a wait that belongs to an end begun with `deadline`.
    static QDeadlineTimer orGrace(QDeadlineTimer deadline);
    // Milliseconds left of `deadline`, for waits that take an int.
    static int remainingMs(QDeadlineTimer deadline);

    // Says on standard error that `name` (O_OThread::nameOf) did not end
    // within the end's bound and is left running.
    static void sayNotEnded(const QString& name);

    // The end's last resort, for what no step can bound (a write the
    // program makes through another library, such as the settings store's):
    // unless disarm() is called by then, `overdue` runs in a thread of its
    // own `marginMs` after the end's deadline, and must end the process.
    // Given at start-up; armed once, when the end begins.
    static void guard(int marginMs, std::function<void()> overdue);
    static void disarm();

private:
    static void arm();

public:

    O_OEndDeadline() = delete;
};
