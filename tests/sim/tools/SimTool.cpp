/*
 * Holds the signal handling, output and number parsing used by the simulators' main functions. A
 * signal travels from the handler through a socket pair to a notifier in the event loop, which
 * then quits the application. The socket pair is shared by the whole process, so quitOnSignals()
 * is meant to be called once, after the application object exists and before exec(). The parsers
 * report failure by their return value and print nothing; the caller passes the text to
 * complain().
 */
#include "SimTool.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe, the event loop
// does the rest.
void onSignal(int)
{
    const char byte = 1;
    const ssize_t written = ::write(signalPipe[1], &byte, 1);
    (void)written;
}

}

namespace SimTool {

bool quitOnSignals(QCoreApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return false;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte;
        const ssize_t read = ::read(signalPipe[0], &byte, 1);
        (void)read;
        app.quit();
    });
    // Installed only after the socket pair and the notifier exist, so the handler has a valid
    // descriptor to write to.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

void say(const QString& line)
{
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void complain(const QString& line)
{
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

bool parseNumber(const QString& text, int low, int high, int& value)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    // Without the 0x prefix the base is fixed at 10, so "010" is ten and not octal eight.
    const int number = trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? trimmed.mid(2).toInt(&ok, 16)
                                                                                     : trimmed.toInt(&ok, 10);
    if (!ok || number < low || number > high)
        return false;
    value = number;
    return true;
}

bool parseRegisters(const QStringList& presets, QMap<int, quint16>& registers, QString& error)
{
    for (const QString& preset : presets) {
        const int equals = preset.indexOf(QLatin1Char('='));
        int address = 0;
        if (equals < 0 || !parseNumber(preset.left(equals), 0, 65535, address)) {
            error = preset;
            return false;
        }
        const QStringList values = preset.mid(equals + 1).split(QLatin1Char(','));
        for (const QString& text : values) {
            int value = 0;
            // The address is checked again for each value because a list can run past the end:
            // "65535=1,2" stores 1, moves on to 65536 and fails at the 2. What was stored before
            // the failure stays in `registers`.
            if (address > 65535 || !parseNumber(text, 0, 65535, value)) {
                error = preset;
                return false;
            }
            registers.insert(address++, quint16(value));
        }
    }
    return true;
}

}
