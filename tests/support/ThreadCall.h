#pragma once
// A test's calls into objects of another thread (a driver, a document, a
// simulator, worker thread 0): the call runs in the object's own thread and
// the test goes on once it has run there, with its result. The wait is
// O_OBlockingCall's, not Qt's blocking queued call (O_OBlockingCall.h says
// why).

#include "O_OBlockingCall.h"
#include "O_OThread.h"

#include <QObject>
#include <QThread>

#include <type_traits>
#include <utility>

namespace TestSupport {

namespace detail {
struct Deduced {};
}

// Runs fn in object's thread and returns what it returned, once it has run;
// at once when the caller is in that thread already. Result, when given,
// is what fn's value is converted to (inThreadOf<int>(...)).
template<typename Result = detail::Deduced, typename Fn>
auto inThreadOf(QObject* object, Fn fn)
{
    using R = std::conditional_t<std::is_same_v<Result, detail::Deduced>, decltype(fn()), Result>;
    if (object->thread() == QThread::currentThread())
        return R(fn());
    if constexpr (std::is_void_v<R>) {
        O_OBlockingCall::run(object, std::move(fn));
    } else {
        R result{};
        O_OBlockingCall::run(object, [&result, &fn] { result = fn(); });
        return result;
    }
}

// The same in worker thread 0, through its companion object.
template<typename Result = detail::Deduced, typename Fn>
auto inWorker0(Fn fn)
{
    return inThreadOf<Result>(O_OThread::thread(0), std::move(fn));
}

} // namespace TestSupport
