#include "ReadOnlyFolder.h"

#include <QFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

ReadOnlyFolder::ReadOnlyFolder(const QString& folder)
    : m_folder(folder)
{
    if (::geteuid() == 0) {
        m_immutable = setImmutable(true);
    } else {
        m_oldPermissions = QFile::permissions(folder);
        m_chmod = QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        if (!m_chmod)
            m_reason = QStringLiteral("cannot change the mode of ") + folder;
    }
    if (!isLocked())
        return;
    // Trust only what the kernel does: the lock holds when a new entry fails.
    QTemporaryFile probe(folder + QStringLiteral("/probe-XXXXXX"));
    if (probe.open()) {
        m_reason = folder + QStringLiteral(" still accepts new files");
        probe.remove();
        if (m_immutable)
            m_immutable = !setImmutable(false);
        if (m_chmod)
            m_chmod = !QFile::setPermissions(folder, m_oldPermissions);
    }
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (m_immutable)
        setImmutable(false);
    if (m_chmod)
        QFile::setPermissions(m_folder, m_oldPermissions);
}

bool ReadOnlyFolder::isLocked() const
{
    return m_reason.isEmpty() && (m_immutable || m_chmod);
}

QString ReadOnlyFolder::reason() const
{
    return m_reason;
}

bool ReadOnlyFolder::setImmutable(bool on)
{
    const int fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        m_reason = QStringLiteral("cannot open %1: %2").arg(m_folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (!done && on) {
        m_reason = QStringLiteral("no immutable flag on %1 (%2)")
                       .arg(m_folder, QString::fromLocal8Bit(std::strerror(errno)));
    }
    ::close(fd);
    return done;
}
