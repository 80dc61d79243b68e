#include "PtyPair.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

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

bool writeAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN) {
                pollfd p{fd, POLLOUT, 0};
                ::poll(&p, 1, 100);
                continue;
            }
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

PtyPair::PtyPair()
{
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

bool PtyPair::deliver(int to, const char* bytes, ssize_t size)
{
    if (!m_paced)
        return writeAll(m_master[to], bytes, size);
    const qint32 speed = baudRate(to);
    if (speed <= 0)
        return writeAll(m_master[to], bytes, size);
    // Small pieces, each after the wire time of the ones before it, so the
    // far end sees the bytes arrive as a line would deliver them.
    constexpr ssize_t piece = 16;
    auto due = std::chrono::steady_clock::now();
    for (ssize_t at = 0; at < size; at += piece) {
        const ssize_t n = std::min(piece, size - at);
        std::this_thread::sleep_until(due);
        if (!writeAll(m_master[to], bytes + at, n))
            return false;
        due += std::chrono::microseconds(n * 10 * 1000000LL / speed);
    }
    std::this_thread::sleep_until(due);
    return true;
}

void PtyPair::run()
{
    char buffer[4096];
    for (;;) {
        pollfd fds[3] = {{m_master[0], POLLIN, 0}, {m_master[1], POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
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
            const ssize_t got = ::read(m_master[from], buffer, sizeof buffer);
            if (got <= 0)
                continue;
            if (m_speedCheck && baudRate(0) != baudRate(1)) {
                for (ssize_t i = 0; i < got; ++i)
                    buffer[i] = char(~buffer[i]);
            }
            if (deliver(1 - from, buffer, got))
                m_carried[from] += got;
        }
    }
}
