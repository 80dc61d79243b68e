#pragma once
// Whether a change starts a delay afresh, read from the timer itself rather
// than from a window of real time around its firing, which a busy machine
// stretches either way.

#include <QThread>
#include <QTimer>

namespace TestSupport {
// Lets half of `timer`'s running delay pass, then runs `change` and tells
// whether the timer runs afresh after it: its remaining time back above what
// was left. The event loop of the timer's thread (the caller's) does not run
// meanwhile, so the timer cannot fire in between, however slow the machine;
// a coarse timer's rounding (5 %) and a pause of the caller between two
// statements stay well inside the half. False for a timer not running.
// `Timer` is a QTimer or anything that reads like one (the delayed save).
template<typename Timer, typename Change>
bool startsAfresh(Timer& timer, Change change)
{
    if (!timer.isActive())
        return false;
    while (timer.remainingTime() > timer.interval() / 2)
        QThread::msleep(2);
    const int left = timer.remainingTime();
    change();
    return timer.isActive() && timer.remainingTime() > left;
}
}
