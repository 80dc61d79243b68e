#pragma once

#include <functional>

class QObject;
class QThread;

// The process-wide registry of numbered worker threads 0 to 254. Thread n and
// its companion object (a plain QObject living in it, to which callers post
// work) are created on first use and kept until the process ends.
class O_OThread
{
public:
    // Null for a number of 255 or more, which has no slot.
    static QThread* i(unsigned short n);
    static QObject* thread(unsigned short n);
    // Runs fn in obj's thread: at once when the caller is in it, else queued.
    static void doing(QObject* obj, const std::function<void()>& fn);
    static void moveToThread(QObject* obj);
    // Stops every running worker after the work already queued to it has run,
    // and waits for it. Installed to run at application exit; safe to call
    // again. Call it from the GUI thread.
    static void quitAll();

    O_OThread() = delete;
};
