#pragma once

#include <QDeadlineTimer>

#include <functional>

// The library's part of the end of a run, which the program's own quit owner
// calls in one order: modal windows closed, every shown window's close path,
// then finish(): every pending delayed save written, then the workers stopped
// behind the work queued to them (a save may post its write to its worker,
// which must still run), within a bound.
class O_OShutdown
{
public:
    // The status of a program that ended with a worker that did not stop
    // within the bound (a job of it never returned), its saves done.
    static constexpr int stuckWorkerStatus = 5;

    // Every pending delayed save, then every thread of its own (addStop),
    // then every worker stopped; from the GUI thread, all within the end's
    // one bound (O_OEndDeadline). False when a thread did not end by then
    // (it is named on standard error). Safe to call again.
    static bool finish();

    // A thread of its own that the end stops before the workers (the rig's
    // history, which writes its last records as it stops): `stop` ends it by
    // the deadline it is given, or names it on standard error and returns
    // false. From the GUI thread; the key removes it again.
    using Stop = std::function<bool(QDeadlineTimer deadline)>;
    static int addStop(Stop stop);
    static void removeStop(int key);

    // The windows' part of an end, in the GUI thread. A modal window blocks
    // the close of the windows below it (Qt drops that close, and with it
    // the root's close path and its saves): closed from the top, hidden
    // when it refuses.
    static void closeModalWindows();
    // As the user ends it: every shown window's own close path saves what
    // it holds.
    static void closeShownWindows();

    O_OShutdown() = delete;
};
