#pragma once
// How a probe ends the program once its edit is made, from
// KORVANE_PROBE_END: unset or "close", as a user closes the window; or a
// terminating signal the process sends itself, as a logout or a terminal
// does ("SIGTERM", "SIGINT", "SIGHUP"). " twice" after the name ("SIGINT
// twice") sends it again when the quit has begun, before any pending save
// is written. " over a modal dialog" after the name ("SIGTERM over a modal
// dialog") opens a modal window over the edited document first, as a
// question or the password window the program shows; the quit must close it
// before the root's own close path can run.
//
// "quit" instead asks the application to quit without closing a window.
//
// KORVANE_PROBE_LOCK=1: from the edit on, the folders the program writes to
// cannot be written (the user data folder and all below it, the working
// folder), as on a full or read-only disk. The test runs the probe without
// the power to override file modes, so the writes fail for real.
//
// KORVANE_PROBE_STUCK=MS: once the edit is made, worker thread 0 is given a
// job that never returns (as a blocked read holds it), and the end's wait
// for the workers is bounded by MS instead of its few seconds.
//
// KORVANE_PROBE_FILL=<folder>[:<folder>...]: from the edit on, each folder
// (a small file system of its own the test mounted) has no free block.
//
// KORVANE_PROBE_STALL=<flag file>: from the edit on, the folders a stalling
// file system the test mounted (tests/support/stallfs.py) holds stop
// answering: the flag is made. KORVANE_PROBE_END_MS=MS shortens the end's
// bound to MS. The probe says when it ends the program ("PROBE ending at="
// on the monotonic clock, probeEndingAt()).

#include "O_OThread.h"
#include "QtMyFile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSemaphore>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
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

// "quit": the application is asked to quit without any window's close, as
// a session or a plug-in may ask it; the edits are kept all the same.
inline bool probeEndByQuit()
{
    if (qgetenv("KORVANE_PROBE_END") != "quit")
        return false;
    QCoreApplication::quit();
    return true;
}

inline bool probeEndOverModal()
{
    return qgetenv("KORVANE_PROBE_END").contains(" over a modal");
}

// A bare application-modal window over `parent`, for a root that asks no
// question of its own.
inline QWindow* probeOpenBareModal(QWindow* parent)
{
    auto* window = new QQuickWindow;
    window->setTitle(QStringLiteral("modal"));
    window->setTransientParent(parent);
    window->setModality(Qt::ApplicationModal);
    window->resize(240, 120);
    window->show();
    return window;
}

// Whether a modal window now blocks the others: "modal open=1" in the
// probe's report.
inline QByteArray probeModalOpen()
{
    const QWindow* modal = QGuiApplication::modalWindow();
    return QByteArray("modal open=") + (modal && modal->isVisible() ? "1 " : "0 ")
           + (modal ? modal->metaObject()->className() : "");
}

// Locks the folders when asked; the number of folders locked.
inline int probeLockDataFolders()
{
    if (!qEnvironmentVariableIsSet("KORVANE_PROBE_LOCK"))
        return 0;
    const QString data = QtMyFile::instance()->genericSaveDir;
    QStringList folders{data, QDir::currentPath()};
    QDirIterator below(data, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (below.hasNext())
        folders << below.next();
    int locked = 0;
    for (const QString& folder : qAsConst(folders)) {
        locked += QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                    | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                    | QFileDevice::ReadOther | QFileDevice::ExeOther)
                      ? 1
                      : 0;
    }
    return locked;
}

// Sticks worker thread 0 when asked; true once its job has begun.
inline bool probeStickWorker()
{
    bool given = false;
    const int boundMs = qEnvironmentVariableIntValue("KORVANE_PROBE_STUCK", &given);
    if (!given)
        return false;
    O_OThread::setQuitWait(boundMs);
    // Never freed: the job holds it for the rest of the process.
    auto* entered = new QSemaphore;
    QMetaObject::invokeMethod(
        O_OThread::thread(0),
        [entered] {
            entered->release();
            QSemaphore never;
            never.acquire();
        },
        Qt::QueuedConnection);
    return entered->tryAcquire(1, 30000);
}

// Fills the folders when asked; the number of folders left without a free block.
inline int probeFillFolders()
{
    const QString folders = qEnvironmentVariable("KORVANE_PROBE_FILL");
    int filled = 0;
    for (const QString& folder : folders.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QByteArray path = QFile::encodeName(folder + QStringLiteral("/probe-filler"));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0)
            continue;
        static const char block[4096] = {};
        for (size_t chunk = sizeof block; chunk > 0; chunk /= 2) {
            while (::write(fd, block, chunk) == ssize_t(chunk)) {
            }
        }
        filled += errno == ENOSPC ? 1 : 0;
        ::close(fd);
    }
    return filled;
}

// Stalls the folders and shortens the end's bound when asked; "stalled=1"
// once the flag is made.
inline QByteArray probeStall()
{
    bool given = false;
    const int endMs = qEnvironmentVariableIntValue("KORVANE_PROBE_END_MS", &given);
    if (given)
        O_OThread::setQuitWait(endMs);
    const QString flag = qEnvironmentVariable("KORVANE_PROBE_STALL");
    if (flag.isEmpty())
        return QByteArray("stalled=0");
    QFile made(flag);
    return QByteArray("stalled=") + (made.open(QIODevice::WriteOnly) ? "1" : "0");
}

// The moment the probe ends the program, on the clock the test reads too.
inline QByteArray probeEndingAt()
{
    return "ending at=" + QByteArray::number(QDeadlineTimer::current(Qt::PreciseTimer).deadline());
}
