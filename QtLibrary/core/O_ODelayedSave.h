#pragma once

#include "O_OEndDeadline.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class QSemaphore;

// A save that waits for the user to stop typing: the owner's edits start it,
// and the owner's save function runs once the delay has passed. A pending
// save is never dropped: it runs when the object is destroyed, and the
// application runs every pending one when it is about to quit (one
// connection for the whole process), so a close within the delay keeps the
// edit and no window wires a save at close by hand.
//
// Lives in the thread that makes it, as its timer does. Declare it as the
// owner's last member, so that its own flush still finds the rest of the
// owner; an owner whose destructor tears down what the save reads calls
// flush() first.
class O_ODelayedSave : public QObject
{
    Q_OBJECT

public:
    explicit O_ODelayedSave(std::function<void()> save, int intervalMs = 0, QObject* parent = nullptr);
    ~O_ODelayedSave() override;

    void setSave(std::function<void()> save);
    // For an owner whose save gathers its data in the thread that asks for
    // it (a worker's document composed from the GUI thread's tables): a
    // flush from another thread runs this there instead of the save.
    void setSaveFromOtherThread(std::function<void()> save);
    // Whether the owner's document still answers for its edit: once the end
    // has called off its settlement (it said the edit as owed), the save is
    // dropped instead of writing the file behind the end's word.
    void belongsTo(std::function<bool()> stillAnswers);

    // (Re)starts the delay; the save is pending from now on.
    void start();
    void start(int intervalMs);
    // Drops the pending save: the owner has written, or has nothing to write.
    void stop();
    bool isActive() const;
    void setInterval(int intervalMs);
    int interval() const;
    // Milliseconds until the pending save runs; -1 when none is pending.
    int remainingTime() const;

    // Runs the pending save now; false if none was pending. May be called
    // from any thread: the save runs in this object's thread, the caller
    // waiting until it is done, so the owner is touched only in its own
    // thread. When that thread does not run (not started, or finished) the
    // save runs in the caller's: nothing else can touch the owner then, and
    // a wait would never end. A caller must not flush from a thread the
    // owner's thread is itself waiting for.
    bool flush();

    // Runs every pending save of the process; what the end of a run calls
    // (O_OShutdown), before the workers stop. A save whose thread does not
    // take it by `deadline` (the end's, O_OEndDeadline; a job there never
    // returns) is named on standard error and left.
    static void flushAll(QDeadlineTimer deadline = O_OEndDeadline::current());
    static int pendingCount();

signals:
    // The delay ran out, just before the save runs.
    void timeout();

private:
    void expired();
    // The flush in this object's thread, or where nothing else runs.
    bool flushHere();
    // Runs flushHere() in this object's thread and waits for it; false when
    // nothing was pending.
    bool flushInOwnThread();
    // Posts flushHere() to the object's thread; `done` is released once it
    // has run, or was dropped because the object went. The result is set by
    // then.
    static std::shared_ptr<std::atomic_bool> postFlush(O_ODelayedSave* save, std::shared_ptr<QSemaphore> done);
    bool ownThreadRuns() const;

    std::function<void()> m_save;
    std::function<void()> m_saveFromOtherThread;
    std::function<bool()> m_stillAnswers;
    // A child, so that it follows the object into another thread.
    QTimer m_timer{this};
    std::atomic_bool m_pending{false};
};
