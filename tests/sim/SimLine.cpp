/*
 * Translates baud rates into termios constants and opens a terminal device as a plain file
 * descriptor, which the caller has to close.
 */
#include "SimLine.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

speed_t simLineSpeed(qint32 baudRate)
{
    switch (baudRate) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 921600: return B921600;
    // B0 means hang up in termios, so a caller must test for it before setting the speed.
    default: return B0;
    }
}

int openSimLine(const QString& path, QString* error)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // `error` is written only on failure and must then point to a string.
    if (fd < 0)
        *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return fd;
}
