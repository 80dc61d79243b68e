#pragma once
// Runs a call in the thread of the object it concerns and waits for its
// result: the TCP faces live in the GUI thread, their servers and sockets in
// worker thread 0, and an object is touched only in its own thread.

#include "O_OBlockingCall.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <type_traits>

namespace O_OTcpThreadCall {

// At once when the caller is already in the target's thread (a blocking
// queued call to one's own thread would never return) or when that thread no
// longer runs its loop (at exit nothing else can touch the object).
inline bool runsHere(const QObject* target)
{
    QThread* owner = target->thread();
    return owner == QThread::currentThread() || !owner || !owner->isRunning();
}

// The call dropped unrun (its thread ended meanwhile) answers the result's
// default.
template<typename Fn>
auto call(QObject* target, Fn fn) -> decltype(fn())
{
    using Result = decltype(fn());
    if (runsHere(target))
        return fn();
    if constexpr (std::is_void_v<Result>) {
        O_OBlockingCall::run(target, fn);
    } else {
        Result result{};
        O_OBlockingCall::call(target, fn, &result);
        return result;
    }
}

} // namespace O_OTcpThreadCall
