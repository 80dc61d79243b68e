#pragma once

#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>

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
    // from any thread: the save runs in the caller's thread, so an owner
    // living in another thread gives a save that may run in the GUI thread.
    bool flush();

    // Runs every pending save of the process; what aboutToQuit calls.
    static void flushAll();
    static int pendingCount();

signals:
    // The delay ran out, just before the save runs.
    void timeout();

private:
    void expired();

    std::function<void()> m_save;
    // A child, so that it follows the object into another thread.
    QTimer m_timer{this};
    std::atomic_bool m_pending{false};
};
