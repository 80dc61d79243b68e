#pragma once

#include <functional>

// Ends the program the way a closed last window does when the system asks it
// to end: SIGTERM (logout, shutdown, "end process"), SIGINT (a terminal's
// Ctrl+C) and SIGHUP (its terminal gone). The handler only writes the
// signal's number into a pipe; a socket notifier of the GUI thread reads it,
// closes every shown window as the user would (each root's own close path
// saves) and asks the application to exit behind the events already waiting,
// so the loop ends and the program's own end (O_OShutdown::finish) writes
// every pending save and lets the workers finish their queues.
//
// The handler stays for the life of the process: a signal repeated while the
// program quits (a second Ctrl+C, a session manager's second SIGTERM) finds
// the quit under way and cuts no save short.
class O_OQuitSignals
{
public:
    // Installs the handlers and the GUI thread's reader; call once the
    // application object exists, from its thread. False when the pipe or a
    // handler could not be set up (the signals then keep their default).
    static bool install();

    // QCoreApplication::exec(), which also ends at once when a signal came
    // in before it ran (read by a loop of the start-up, whose exit did not
    // reach the main loop). Returns the status to end with: exitStatus()
    // after a signal, else what the loop returned.
    static int exec();

    // What a signal runs instead of closing the windows and ending the loop:
    // the quit of a program that owns it (its windows, its saves and its
    // workers in its own order), given the status to end with. Empty: the
    // windows are closed here.
    static void setQuit(std::function<void(int status)> quit);

    // The first signal that asked to quit; 0 while none has.
    static int received();
    // The status of a program ended by `signal`, after its saves: 128 plus
    // the signal's number, as a shell reports a command the signal ended.
    static int exitStatus(int signal);

    O_OQuitSignals() = delete;
};
