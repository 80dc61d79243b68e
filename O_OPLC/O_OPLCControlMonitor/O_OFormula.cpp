#include "O_OFormula.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <time.h>

namespace {

// The processor time a thread has used so far.
std::chrono::nanoseconds cpuTimeOf(clockid_t clock)
{
    timespec now{};
    if (clock_gettime(clock, &now) != 0)
        return std::chrono::nanoseconds::max();
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace

// Interrupts the engine when a call has worked longer than the limit. What
// counts is the processor time of the calling thread: on a busy machine a
// one-line formula may wait for the processor longer than the limit, and
// must not be taken for one that never returns. The engine's interrupt flag
// is the one part of it that may be set from another thread; it is set only
// while the call is still armed, under the lock that disarming takes, so no
// interrupt falls on a later call.
class O_OFormulaWatchdog
{
public:
    O_OFormulaWatchdog(QJSEngine* engine, int limitMs)
        : engine(engine), limit(limitMs), thread([this] { run(); })
    {
    }
    ~O_OFormulaWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        cv.notify_one();
        thread.join();
    }
    void arm()
    {
        clockid_t clock = CLOCK_THREAD_CPUTIME_ID;
        const bool ownClock = pthread_getcpuclockid(pthread_self(), &clock) == 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            armed = true;
            ++call;
            callerClock = clock;
            cpuAtArm = ownClock ? cpuTimeOf(clock) : std::chrono::nanoseconds::max();
            // Without the caller's clock the limit is on the time that passes.
            cpuClocked = cpuAtArm != std::chrono::nanoseconds::max();
            deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit);
        }
        cv.notify_one();
    }
    void disarm()
    {
        std::lock_guard<std::mutex> lock(mutex);
        armed = false;
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!stopping) {
            if (!armed) {
                cv.wait(lock, [this] { return stopping || armed; });
                continue;
            }
            const quint64 watchedCall = call;
            if (cv.wait_until(lock, deadline, [this, watchedCall] { return stopping || !armed || call != watchedCall; }))
                continue;
            if (cpuClocked) {
                // The caller is still in the call, so its clock is still there.
                const auto left = std::chrono::milliseconds(limit) - (cpuTimeOf(callerClock) - cpuAtArm);
                if (left > std::chrono::nanoseconds(0)) {
                    deadline = std::chrono::steady_clock::now() + left;
                    continue;
                }
            }
            engine->setInterrupted(true);
            armed = false;
        }
    }

    QJSEngine* engine;
    const int limit;
    std::mutex mutex;
    std::condition_variable cv;
    bool stopping = false;
    bool armed = false;
    quint64 call = 0;
    std::chrono::steady_clock::time_point deadline;
    clockid_t callerClock = CLOCK_THREAD_CPUTIME_ID;
    bool cpuClocked = false;
    std::chrono::nanoseconds cpuAtArm{0};
    std::thread thread; // last: started once the members it reads exist
};

O_OFormula::O_OFormula() = default;

// The watchdog goes (its thread joined) before the engine it watches.
O_OFormula::~O_OFormula()
{
    watchdog.reset();
}

template<typename Call>
QJSValue O_OFormula::watched(Call call)
{
    if (!watchdog)
        watchdog = std::make_unique<O_OFormulaWatchdog>(&engine, limitMs);
    watchdog->arm();
    QJSValue result = call();
    watchdog->disarm();
    return result;
}

bool O_OFormula::setFormula(const QString& formula)
{
    const QString source = QStringLiteral("(function(y) { return ") + formula + QStringLiteral(" ;})");
    // A formula like "(function(){while(1);})()" would otherwise hang here.
    const QJSValue compiled = watched([this, &source] { return engine.evaluate(source, QString(), 1); });
    const bool interrupted = engine.isInterrupted();
    engine.setInterrupted(false);
    if (interrupted || compiled.isError() || !compiled.isCallable()) {
        function = QJSValue();
        error = interrupted ? QStringLiteral("the formula runs too long") : compiled.toString();
        return false;
    }
    function = compiled;
    error.clear();
    return true;
}

double O_OFormula::convert(double value)
{
    if (!function.isCallable())
        return qQNaN();
    // A stored formula that never returns would block the window at every
    // opening of the page.
    const QJSValue result = watched([this, value] { return function.call({QJSValue(value)}); });
    const bool interrupted = engine.isInterrupted();
    engine.setInterrupted(false);
    if (interrupted || result.isError())
        return qQNaN();
    return result.toNumber();
}
