#pragma once

#include "O_OEndDeadline.h"

#include <QDeadlineTimer>
#include <QString>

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
    // and waits for them until `deadline` (the end's, O_OEndDeadline). A
    // worker that has not ended by then (a job of it never returns) is named
    // on standard error and left running; false when one was. Safe to call
    // again. Call it from the GUI thread, after the pending saves
    // (O_OShutdown::finish).
    static bool quitAll(QDeadlineTimer deadline = O_OEndDeadline::current());
    // The bound of the whole end (ms); tests shorten it.
    static void setQuitWait(int ms);
    static int quitWait();
    // "worker thread n" for one of these, with its object name when it has
    // one; another thread by its object name or as "a thread of its own".
    static QString nameOf(const QThread* thread);

    O_OThread() = delete;
};
