#pragma once
// A timer's tick given by the test instead of waited for: what the tick
// would do happens now, whatever the machine's speed, and a check that it
// did nothing is judged after it.

#include <QCoreApplication>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QTimer>

namespace TestSupport {

// Fires every timer named `name` under `owner` `ticks` times, running the
// caller's queue after each round. False when there is no such timer.
inline bool fireNamedTimers(QObject* owner, const QString& name, int ticks = 1)
{
    const QList<QTimer*> timers = owner->findChildren<QTimer*>(name);
    if (timers.isEmpty())
        return false;
    for (int tick = 0; tick < ticks; ++tick) {
        for (QTimer* timer : timers)
            QMetaObject::invokeMethod(timer, "timeout");
        QCoreApplication::processEvents();
    }
    return true;
}

} // namespace TestSupport
