#include "ReadOnlyFile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

ReadOnlyFile::ReadOnlyFile(const QString& path)
    : m_path(path)
{
    if (::geteuid() == 0) {
        m_immutable = setImmutable(true);
    } else {
        m_oldPermissions = QFile::permissions(path);
        m_chmod = QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        if (!m_chmod)
            m_reason = QStringLiteral("cannot change the mode of ") + path;
    }
    if (!isLocked())
        return;
    // Trust only what the kernel does: the lock holds when a save fails.
    // The probe writes the content back, so a lock that does not hold
    // changes nothing.
    QByteArray content;
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            content = file.readAll();
    }
    QSaveFile probe(path);
    const bool saved = probe.open(QIODevice::WriteOnly) && probe.write(content) == content.size() && probe.commit();
    if (saved) {
        m_reason = path + QStringLiteral(" can still be replaced");
        if (m_immutable)
            m_immutable = !setImmutable(false);
        if (m_chmod)
            m_chmod = !QFile::setPermissions(path, m_oldPermissions);
    }
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (m_immutable)
        setImmutable(false);
    if (m_chmod)
        QFile::setPermissions(m_path, m_oldPermissions);
}

bool ReadOnlyFile::isLocked() const
{
    return m_reason.isEmpty() && (m_immutable || m_chmod);
}

QString ReadOnlyFile::reason() const
{
    return m_reason;
}

bool ReadOnlyFile::setImmutable(bool on)
{
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        m_reason = QStringLiteral("cannot open %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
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
                       .arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    ::close(fd);
    return done;
}
