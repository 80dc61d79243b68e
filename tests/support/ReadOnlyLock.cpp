/*
 * Locks a path by immutable flag for root or by mode for others, and takes back in the destructor
 * whatever is still recorded as applied. Two booleans record which lock was applied; the reason
 * text doubles as the failure mark, so a derived guard's unlock() with a reason makes isLocked()
 * false even if undoing fails.
 */
#include "ReadOnlyLock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

ReadOnlyLock::ReadOnlyLock(const QString& path, bool folder, QFileDevice::Permissions lockedMode)
    : m_path(path)
    , m_folder(folder)
{
    if (::geteuid() == 0) {
        m_immutable = setImmutable(true);
    } else {
        m_oldPermissions = QFile::permissions(path);
        m_chmod = QFile::setPermissions(path, lockedMode);
        if (!m_chmod)
            m_reason = QStringLiteral("cannot change the mode of ") + path;
    }
}

ReadOnlyLock::~ReadOnlyLock()
{
    if (m_immutable)
        setImmutable(false);
    if (m_chmod)
        QFile::setPermissions(m_path, m_oldPermissions);
}

bool ReadOnlyLock::isLocked() const
{
    return m_reason.isEmpty() && (m_immutable || m_chmod);
}

QString ReadOnlyLock::reason() const
{
    return m_reason;
}

void ReadOnlyLock::unlock(const QString& why)
{
    m_reason = why;
    // A flag that cannot be cleared stays recorded, so the destructor tries again.
    if (m_immutable)
        m_immutable = !setImmutable(false);
    if (m_chmod)
        m_chmod = !QFile::setPermissions(m_path, m_oldPermissions);
}

bool ReadOnlyLock::setImmutable(bool on)
{
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC | (m_folder ? O_DIRECTORY : 0));
    if (fd < 0) {
        m_reason = QStringLiteral("cannot open %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Only this one bit changes in the flags just read, so the path's other flags survive.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    // Comes before close(), which could overwrite errno.
    if (!done && on) {
        m_reason = QStringLiteral("no immutable flag on %1 (%2)")
                       .arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    ::close(fd);
    return done;
}
