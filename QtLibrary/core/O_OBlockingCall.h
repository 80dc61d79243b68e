#pragma once
// A call run in another object's thread while the caller waits for it.
//
// Qt 5's BlockingQueuedConnection waits on a semaphore in the caller's
// frame, and Qt 5's QSemaphore::release() may still write to the semaphore
// after the waiter has returned: when the waiter took the token without
// sleeping, the release's late futex wake clears the top bit of the word,
// in whatever the caller's stack holds by then. That ends, rarely and on a
// loaded machine, in "stack smashing detected" or a value changed by one
// bit. Here the semaphore is on the heap and shared by both sides, so the
// release writes only to memory that is still the semaphore's.
//
// Qt's own blocking call also waits for ever when the target's thread does
// not run its loop any more (it ended at exit): the call sits in a queue no
// one reads. Here the caller is let go then, and the call never runs.
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QObject>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <memory>
#include <utility>

namespace O_OBlockingCall {

namespace detail {

struct Call
{
    enum State { Waiting, Running, Ran, Abandoned };
    QSemaphore woken;
    // Whichever of the call and the caller moves it from Waiting first has
    // the call: the call runs, or the caller has given it up.
    std::atomic<int> state{Waiting};
};

// Wakes the caller when the call's functor goes: after the call, or when the
// call is dropped unrun (its object gone), as Qt's own blocking call lets
// its caller go then.
struct Release
{
    explicit Release(std::shared_ptr<Call> c)
        : call(std::move(c))
    {
    }
    Release(const Release&) = delete;
    Release& operator=(const Release&) = delete;
    ~Release() { call->woken.release(); }

    std::shared_ptr<Call> call;
};

// Until the call has run (true), or was dropped, or its thread ended, or the
// deadline passed before it began (false; it will not run any more). A call
// that has begun is waited for to its end: it may use what the caller holds;
// unless `leaveBegun`, for a call that holds only values (a write the end
// cannot wait for past its deadline), which is then left to run (false).
inline bool wait(Call& call, QDeadlineTimer deadline, bool leaveBegun = false)
{
    for (;;) {
        const bool woken = call.woken.tryAcquire(1, deadline.isForever() ? -1 : int(deadline.remainingTime()));
        if (call.state.load() == Call::Ran)
            return true;
        int waiting = Call::Waiting;
        if (call.state.compare_exchange_strong(waiting, Call::Abandoned))
            return false;
        // Running: its end wakes the caller again.
        if (!woken && leaveBegun)
            return false;
        if (!woken)
            call.woken.acquire();
    }
}

} // namespace detail

// Runs fn in target's thread and returns true once it has run. Returns false
// unrun ("not run"): at once when target's thread is not running (not yet
// started, or ended), or when the call is dropped (its object deleted, its
// thread ended before the call's turn), or when `deadline` passes before the
// call began. fn never runs after run() returned false. Never call it for an
// object of the caller's own thread.
//
// With Begun::LeftBehind, a call that has begun and not ended by `deadline`
// is left to run and run() returns false: fn must then hold only values (or
// what outlives the caller), as the end's writes do.
enum class Begun { WaitedFor, LeftBehind };

template<typename Fn>
bool run(QObject* target, Fn fn, QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever),
         Begun begun = Begun::WaitedFor)
{
    QThread* owner = target ? target->thread() : nullptr;
    if (!owner || !owner->isRunning())
        return false;
    auto call = std::make_shared<detail::Call>();
    // Emitted in the ending thread once its loop has stopped: what is still
    // queued there will not be delivered.
    const QMetaObject::Connection ended = QObject::connect(owner, &QThread::finished, [call] { call->woken.release(); });
    auto release = std::make_shared<detail::Release>(call);
    QMetaObject::invokeMethod(
            target,
            [fn = std::move(fn), release]() mutable {
                int waiting = detail::Call::Waiting;
                if (!release->call->state.compare_exchange_strong(waiting, detail::Call::Running))
                    return;
                fn();
                release->call->state.store(detail::Call::Ran);
            },
            Qt::QueuedConnection);
    release.reset();
    // A thread that ended before the connection was made wakes no one.
    if (!owner->isRunning())
        call->woken.release();
    const bool ran = detail::wait(*call, deadline, begun == Begun::LeftBehind);
    QObject::disconnect(ended);
    return ran;
}

// The same, with fn's result stored in *result when it ran.
template<typename Fn, typename Result>
bool call(QObject* target, Fn fn, Result* result, QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever))
{
    return run(target, [&fn, result] { *result = fn(); }, deadline);
}

} // namespace O_OBlockingCall
