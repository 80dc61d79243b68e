#pragma once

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

    // Every pending delayed save, then every worker stopped; from the GUI
    // thread. False when a worker did not end within O_OThread::quitWait()
    // (it is named on standard error). Safe to call again.
    static bool finish();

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
