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
#include <QMetaObject>
#include <QObject>
#include <QSemaphore>

#include <memory>
#include <utility>

namespace O_OBlockingCall {

namespace detail {
// Released when the call's functor goes: after the call, or when the call
// is dropped unrun (its object or thread gone), as Qt's own blocking call
// lets its caller go then.
struct Release
{
    explicit Release(std::shared_ptr<QSemaphore> semaphore)
        : done(std::move(semaphore))
    {
    }
    Release(const Release&) = delete;
    Release& operator=(const Release&) = delete;
    ~Release() { done->release(); }

    std::shared_ptr<QSemaphore> done;
};
} // namespace detail

// Runs fn in target's thread and returns once it has run (or was dropped).
// Never call it for an object of the caller's own thread.
template<typename Fn>
void run(QObject* target, Fn fn)
{
    auto done = std::make_shared<QSemaphore>();
    auto release = std::make_shared<detail::Release>(done);
    QMetaObject::invokeMethod(
            target, [fn = std::move(fn), release]() mutable { fn(); }, Qt::QueuedConnection);
    release.reset();
    done->acquire();
}

} // namespace O_OBlockingCall
