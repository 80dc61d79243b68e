#include "PtyPair.h"

#include <QScopeGuard>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

qint32 speedValue(speed_t s)
{
    switch (s) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    case B460800: return 460800;
    case B500000: return 500000;
    case B576000: return 576000;
    case B921600: return 921600;
    case B1000000: return 1000000;
    case B2000000: return 2000000;
    default: return 0;
    }
}

// QSerialPort locks a port with /run/lock/LCK..pts_N, and a process that
// failed to open a pty, or kept its port object after the pty went, keeps
// that lock while the kernel hands the number to the next pty opened.
// Another test on the same machine then cannot open our path ("Permission
// error while locking the device") for as long as that process runs.
bool lockedByOtherProcess(const char* path)
{
    std::string name(path);
    if (name.rfind("/dev/", 0) == 0)
        name.erase(0, 5);
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    for (const char* folder : {"/run/lock/LCK..", "/var/lock/LCK.."}) {
        const int fd = ::open((folder + name).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        char text[32] = {};
        const ssize_t got = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        const long pid = got > 0 ? std::strtol(text, nullptr, 10) : 0;
        if (pid > 0 && pid != ::getpid() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM))
            return true;
    }
    return false;
}

// A freed pseudo-terminal's number is the next one handed out. A port of an
// earlier case that the program still holds by its name (a search binding,
// which every scan opens again: what finds a replugged device) would then
// open the new line as well. So within one test process no number is handed
// out twice: one given before is held here, open, for the process's life.
struct NumbersGiven
{
    std::mutex mutex;
    std::set<std::string> names;
    std::vector<int> held;
    // Past this many held descriptors a number is given again rather than
    // the process running out of descriptors.
    static constexpr std::size_t mostHeld = 512;
};

NumbersGiven& numbersGiven()
{
    static NumbersGiven* const given = new NumbersGiven; // never freed: pairs may go at exit
    return *given;
}

} // namespace

PtyPair::PtyPair()
{
    // Ptys whose number another process holds locked stay open here until
    // the pair is made, so that openpty() gives the next numbers.
    std::vector<int> passedOver;
    const auto closePassedOver = qScopeGuard([&passedOver] {
        for (int fd : passedOver)
            ::close(fd);
    });
    for (int i = 0; i < 2; ++i) {
        char name[128] = {};
        termios raw{};
        cfmakeraw(&raw);
        raw.c_cflag |= CLOCAL | CREAD;
        cfsetispeed(&raw, B9600);
        cfsetospeed(&raw, B9600);
        if (::openpty(&m_master[i], &m_slave[i], name, &raw, nullptr) != 0) {
            m_error = QStringLiteral("openpty: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        if (lockedByOtherProcess(name) && passedOver.size() < 32) {
            passedOver.push_back(m_master[i]);
            passedOver.push_back(m_slave[i]);
            m_master[i] = m_slave[i] = -1;
            --i;
            continue;
        }
        {
            NumbersGiven& given = numbersGiven();
            std::lock_guard<std::mutex> lock(given.mutex);
            if (given.names.count(name) && given.held.size() < NumbersGiven::mostHeld) {
                for (int fd : {m_master[i], m_slave[i]}) {
                    ::fcntl(fd, F_SETFD, FD_CLOEXEC); // no child run inherits them
                    given.held.push_back(fd);
                }
                m_master[i] = m_slave[i] = -1;
                --i;
                continue;
            }
            given.names.insert(name);
        }
        m_path[i] = QString::fromLocal8Bit(name);
        ::fcntl(m_master[i], F_SETFD, FD_CLOEXEC);
        ::fcntl(m_slave[i], F_SETFD, FD_CLOEXEC);
        ::fcntl(m_master[i], F_SETFL, ::fcntl(m_master[i], F_GETFL) | O_NONBLOCK);
    }
    if (::pipe2(m_stopPipe, O_CLOEXEC) != 0) {
        m_error = QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_open = true;
    m_thread = std::thread([this] { run(); });
}

PtyPair::~PtyPair()
{
    if (m_thread.joinable()) {
        const char stop = 1;
        (void)!::write(m_stopPipe[1], &stop, 1);
        m_thread.join();
    }
    for (int fd : {m_master[0], m_master[1], m_slave[0], m_slave[1], m_stopPipe[0], m_stopPipe[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
}

qint32 PtyPair::baudRate(int end) const
{
    if (end < 0 || end > 1 || m_master[end] < 0)
        return 0;
    termios t{};
    // On a master, TCGETS answers with the termios of its slave.
    if (::tcgetattr(m_master[end], &t) != 0)
        return 0;
    return speedValue(cfgetospeed(&t));
}

int PtyPair::bitsPerCharacter(int end) const
{
    if (end < 0 || end > 1 || m_master[end] < 0)
        return 0;
    termios t{};
    if (::tcgetattr(m_master[end], &t) != 0)
        return 0;
    int data = 8;
    switch (t.c_cflag & CSIZE) {
    case CS5: data = 5; break;
    case CS6: data = 6; break;
    case CS7: data = 7; break;
    default: data = 8; break;
    }
    return 1 + data + ((t.c_cflag & PARENB) ? 1 : 0) + ((t.c_cflag & CSTOPB) ? 2 : 1);
}

bool PtyPair::linesMatch() const
{
    termios a{};
    termios b{};
    if (::tcgetattr(m_master[0], &a) != 0 || ::tcgetattr(m_master[1], &b) != 0)
        return true;
    const tcflag_t format = CSIZE | PARENB | PARODD | CSTOPB;
    return cfgetospeed(&a) == cfgetospeed(&b) && (a.c_cflag & format) == (b.c_cflag & format);
}

// What one end sends is taken off its pty at once and held here until the
// other end's pty has room: a real line does not stop the sender because the
// receiver has not read yet. Blocking on a full far side instead let a long
// answer stop once the buffers between held some 31 KB whenever the reader
// and the writer share a thread (the older devices and the simulator in a
// test's GUI thread): the writer waited for room only the reader could make.
void PtyPair::run()
{
    char buffer[4096];
    std::string pending[2];
    std::chrono::steady_clock::time_point due[2];
    // Whether the last piece read in each direction filled the piece: then
    // more was waiting and the line did not fall idle after it.
    bool busy[2] = {false, false};
    for (;;) {
        pollfd fds[3] = {{m_master[0], short(POLLIN | (pending[1].empty() ? 0 : POLLOUT)), 0},
                         {m_master[1], short(POLLIN | (pending[0].empty() ? 0 : POLLOUT)), 0},
                         {m_stopPipe[0], POLLIN, 0}};
        const int n = ::poll(fds, 3, -1);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[2].revents)
            return;
        for (int from = 0; from < 2; ++from) {
            if (!(fds[from].revents & POLLIN))
                continue;
            // Paced, a little at a time, so that both directions share the
            // time as a full-duplex line does.
            const size_t want = m_pacing ? 64 : sizeof buffer;
            const ssize_t got = ::read(m_master[from], buffer, want);
            if (got <= 0)
                continue;
            if (m_pacing) {
                // Each direction keeps its own wire clock: a piece leaves when
                // the one before it has been sent, so the time spent here does
                // not add to the line's own.
                const qint32 rate = baudRate(from);
                const int bits = bitsPerCharacter(from);
                if (rate > 0 && bits > 0) {
                    // A line that had more to send goes on from where its
                    // last piece ended, so this thread's own lateness (a
                    // loaded machine wakes it late) does not slow the wire;
                    // one that fell idle starts again now.
                    const auto now = std::chrono::steady_clock::now();
                    if (due[from] < now && (!busy[from] || now - due[from] > std::chrono::milliseconds(20)))
                        due[from] = now;
                    due[from] += std::chrono::nanoseconds(1000000000LL * bits * got / rate);
                    std::this_thread::sleep_until(due[from]);
                }
                busy[from] = size_t(got) == want;
            }
            if (m_speedCheck && !linesMatch()) {
                for (ssize_t i = 0; i < got; ++i)
                    buffer[i] = char(~buffer[i]);
            }
            pending[from].append(buffer, size_t(got));
        }
        for (int from = 0; from < 2; ++from) {
            while (!pending[from].empty()) {
                const ssize_t put = ::write(m_master[1 - from], pending[from].data(), pending[from].size());
                if (put < 0 && errno == EINTR)
                    continue;
                if (put <= 0)
                    break; // full: the rest waits for POLLOUT
                pending[from].erase(0, size_t(put));
                m_carried[from] += put;
            }
        }
    }
}
