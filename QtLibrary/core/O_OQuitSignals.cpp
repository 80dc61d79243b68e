#include "O_OQuitSignals.h"

#include "O_OGlobal.h"
#include "O_OShutdown.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <functional>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int quitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler, read by the notifier; never closed, so a signal
// during the static destruction at exit still finds a pipe.
int signalPipe[2] = {-1, -1};
// The first signal read in the GUI thread.
int firstSignal = 0;
// The program's own quit, when it has one.
std::function<void(int)> programQuit;

void writeSignalNumber(int signal)
{
    // Only async-signal-safe calls here. A full pipe drops the byte: a quit
    // is already asked for.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
    errno = saved;
}

void exitLater(int status)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [status] { QCoreApplication::exit(status); }, Qt::QueuedConnection);
}

void askToQuit(int signal)
{
    O_ODEBUG << "signal" << signal << (firstSignal ? "while quitting: the quit goes on" : ": quitting");
    if (firstSignal)
        return;
    firstSignal = signal;
    if (programQuit) {
        programQuit(O_OQuitSignals::exitStatus(signal));
        return;
    }
    // As the user ends it: every window's own close path saves what it
    // holds, and the roots whose close hands work on (to worker thread 0,
    // to a queued call) see it done before the loop ends, behind the events
    // already waiting.
    O_OShutdown::closeShownWindows();
    exitLater(O_OQuitSignals::exitStatus(signal));
}

void readSignals()
{
    unsigned char numbers[16];
    for (;;) {
        const ssize_t count = ::read(signalPipe[0], numbers, sizeof numbers);
        if (count <= 0)
            return;
        for (ssize_t i = 0; i < count; ++i)
            askToQuit(numbers[i]);
    }
}

bool openPipe()
{
    if (signalPipe[0] >= 0)
        return true;
    return ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) == 0;
}

bool installHandlers()
{
    struct sigaction action = {};
    action.sa_handler = writeSignalNumber;
    // Calls the handler interrupts go on; the other quit signals wait while
    // it runs.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : quitSignals)
        sigaddset(&action.sa_mask, signal);
    bool ok = true;
    for (int signal : quitSignals) {
        // A signal ignored by whoever started us stays ignored: "nohup" keeps
        // the program through a hang-up, and a shell keeps Ctrl+C from its
        // background jobs.
        struct sigaction previous = {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ok = ::sigaction(signal, &action, nullptr) == 0 && ok;
    }
    return ok;
}

} // namespace

bool O_OQuitSignals::install()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return false;
    if (!openPipe())
        return false;
    // One reader per application object: tests make several in turn.
    if (!application->findChild<QSocketNotifier*>(QStringLiteral("O_OQuitSignals"),
                                                  Qt::FindDirectChildrenOnly)) {
        auto* reader = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, application);
        reader->setObjectName(QStringLiteral("O_OQuitSignals"));
        QObject::connect(reader, &QSocketNotifier::activated, application, readSignals);
    }
    return installHandlers();
}

int O_OQuitSignals::exec()
{
    if (firstSignal)
        exitLater(exitStatus(firstSignal));
    // QGuiApplication's also makes the application the root of accessibility.
    const int status = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::exec()
                                                                                      : QCoreApplication::exec();
    return firstSignal ? exitStatus(firstSignal) : status;
}

void O_OQuitSignals::setQuit(std::function<void(int status)> quit)
{
    programQuit = std::move(quit);
}

int O_OQuitSignals::received()
{
    return firstSignal;
}

int O_OQuitSignals::exitStatus(int signal)
{
    return 128 + signal;
}
