#include "FullFileSystem.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

QString systemError(const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

bool FullFileSystem::privateMounts(QString* why)
{
    static int state = 0; // 0 not tried, 1 done, -1 refused
    static QString refused;
    if (state == 0) {
        if (::unshare(CLONE_NEWNS) != 0) {
            refused = systemError("unshare(CLONE_NEWNS) refused");
            state = -1;
        } else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            // Without it a mount here would be seen by the whole machine.
            refused = systemError("making the mounts private refused");
            state = -1;
        } else {
            state = 1;
        }
    }
    if (state < 0 && why)
        *why = refused;
    return state > 0;
}

FullFileSystem::FullFileSystem(const QString& folder, qint64 bytes, int inodes)
    : path(QDir::cleanPath(folder))
{
    if (!privateMounts(&why))
        return;
    if (!QDir().mkpath(path)) {
        why = QStringLiteral("cannot create %1").arg(path);
        return;
    }
    QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (inodes > 0)
        options += ",nr_inodes=" + QByteArray::number(inodes);
    if (::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, options.constData()) != 0) {
        why = systemError("mount -t tmpfs refused");
        return;
    }
    mounted = true;
}

FullFileSystem::~FullFileSystem()
{
    if (mounted)
        ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
}

bool FullFileSystem::fill(bool inodes)
{
    const QByteArray filler = QFile::encodeName(path + QStringLiteral("/filler"));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = systemError("cannot create the filler");
        return false;
    }
    static const char block[4096] = {};
    // Down to single bytes: a tmpfs counts pages, but a file system that
    // counts finer must not keep a few bytes free either.
    for (size_t chunk = sizeof block; chunk > 0; chunk /= 2) {
        while (::write(fd, block, chunk) == ssize_t(chunk)) {
        }
    }
    const bool full = errno == ENOSPC;
    if (!full)
        why = systemError("filling stopped before the disk was full");
    ::close(fd);
    if (!full)
        return false;
    if (!inodes)
        return true;
    for (int n = 0;; ++n) {
        const QByteArray name = filler + '-' + QByteArray::number(n);
        const int more = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (more < 0)
            break;
        ::close(more);
    }
    if (errno != ENOSPC) {
        why = systemError("filling the inodes stopped early");
        return false;
    }
    return true;
}

bool FullFileSystem::makeReadOnly()
{
    if (::mount(nullptr, QFile::encodeName(path).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        why = systemError("mount -o remount,ro refused");
        return false;
    }
    return true;
}

bool FullFileSystem::readOnlyView(const QString& folder, QString* why)
{
    if (!privateMounts(why))
        return false;
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0
        || ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        if (why)
            *why = systemError("a read-only bind mount was refused");
        return false;
    }
    return true;
}
