#pragma once
// Waiting for a long transfer on a machine of any speed: the wait goes on as
// long as something moves, and fails only when nothing has moved for a while.
// A total bound fails a healthy transfer on two busy cores; a bound on the
// silence still catches one that has stalled.

#include "EventWait.h"

#include <QElapsedTimer>
#include <QTest>

namespace TestSupport {
// True once `done()` holds. `progress()` is any value that changes while the
// work moves on (frames seen, bytes taken); `idleMs` passing without a change
// of it ends the wait with done()'s last answer.
template<typename Done, typename Progress>
bool waitProgressing(Done done, Progress progress, int idleMs)
{
    auto last = progress();
    QElapsedTimer idle;
    idle.start();
    for (;;) {
        if (waitFor(done, 50))
            return true;
        const auto now = progress();
        if (now != last) {
            last = now;
            idle.restart();
        } else if (idle.hasExpired(idleMs)) {
            return done();
        }
    }
}
}
