#pragma once

// The library's own end of a run, in one order: every pending delayed save
// is written, then the workers are stopped behind the work queued to them
// (a save may post its write to its worker, which must still run). Made
// when the first worker or delayed save is, it runs at aboutToQuit; a
// program that owns its quit (its windows closed first, their close paths
// saving) takes it over and calls finish() as the last step of its own.
class O_OShutdown
{
public:
    // Connects finish() to the application's aboutToQuit, once per
    // application object, unless a program took the quit over.
    static void hookQuit();
    // The program runs finish() itself: aboutToQuit no longer does.
    static void takeOver();
    // Every pending delayed save, then every worker stopped; from the GUI
    // thread. Safe to call again.
    static void finish();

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
