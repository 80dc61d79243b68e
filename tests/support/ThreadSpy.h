#pragma once
// QSignalSpy for an object of another thread (a document or driver in worker
// thread 0). QSignalSpy records in the emitting thread while the test reads
// in its own; this spy takes each emission across by a queued call and
// records it in the thread that made the spy, so only that thread touches
// the list. It reads like QSignalSpy: count(), first(), at(), wait().
//
// An emission is recorded once this thread's events run (KTRY_*, wait(),
// processEvents): a worker round trip (ThreadFlush.h) first makes sure that
// everything the worker emitted so far has been recorded.

#include "EventWait.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <QTest>

#include <type_traits>

namespace TestSupport {
class ThreadSpy : public QObject, public QList<QList<QVariant>>
{
public:
    template<typename Sender, typename Owner, typename... Args>
    ThreadSpy(const Sender* sender, void (Owner::*signal)(Args...))
    {
        connected = bool(QObject::connect(
                sender, signal, this,
                [this](Args... args) { append(QList<QVariant>{QVariant::fromValue(std::decay_t<Args>(args))...}); },
                Qt::QueuedConnection));
    }

    bool isValid() const { return connected; }

    // True once a new emission has been recorded, within `timeout` ms.
    bool wait(int timeout = 5000)
    {
        const int before = size();
        return TestSupport::waitFor([this, before] { return size() > before; }, timeout);
    }

private:
    bool connected = false;
};
}
