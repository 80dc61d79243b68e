#pragma once
// How a probe ends the program once its edit is made, from
// KORVANE_PROBE_END: unset or "close", as a user closes the window; or a
// terminating signal the process sends itself, as a logout or a terminal
// does ("SIGTERM", "SIGINT", "SIGHUP"). " twice" after the name ("SIGINT
// twice") sends it again when the quit has begun, before any pending save
// is written.

#include <QByteArray>
#include <QCoreApplication>

#include <csignal>
#include <unistd.h>

inline int probeEndSignal()
{
    const QByteArray name = qgetenv("KORVANE_PROBE_END").split(' ').value(0);
    if (name == "SIGTERM")
        return SIGTERM;
    if (name == "SIGINT")
        return SIGINT;
    if (name == "SIGHUP")
        return SIGHUP;
    return 0;
}

// Called when the application object is made: the repeat must come before
// the quit's own work, whose connections are made later.
inline void probeArmRepeatedSignal()
{
    const int signal = probeEndSignal();
    if (signal && qgetenv("KORVANE_PROBE_END").endsWith(" twice"))
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [signal] { ::kill(::getpid(), signal); });
}

// Sends the signal; false when the probe ends by closing instead.
inline bool probeEndBySignal()
{
    const int signal = probeEndSignal();
    if (!signal)
        return false;
    ::kill(::getpid(), signal);
    return true;
}
