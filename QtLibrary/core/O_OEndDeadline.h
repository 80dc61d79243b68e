#pragma once

#include <QDeadlineTimer>
#include <QString>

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

    O_OEndDeadline() = delete;
};
