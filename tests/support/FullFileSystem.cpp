#include "FullFileSystem.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace {

QString systemError(const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

namespace {

bool writeProcFile(const char* path, const QByteArray& text, QString* why)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size());
    if (!written)
        *why = systemError(path);
    if (fd >= 0)
        ::close(fd);
    return written;
}

int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// The creator of a user namespace holds every capability in it. Kept: the
// right to mount, which the file systems need. Dropped: the rights to pass
// over a file's mode (CAP_DAC_OVERRIDE and its kin), which would let this
// process write its user's read-only files as no user can. The children it
// starts run as the user without any (execve as a user that is not root).
bool keepOnlyMounting(QString* why)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    data[CAP_TO_INDEX(CAP_SYS_ADMIN)].effective = CAP_TO_MASK(CAP_SYS_ADMIN);
    data[CAP_TO_INDEX(CAP_SYS_ADMIN)].permitted = CAP_TO_MASK(CAP_SYS_ADMIN);
    if (::syscall(SYS_capset, &header, data) != 0) {
        *why = systemError("capset refused");
        return false;
    }
    return true;
}

// A user namespace in which this user is itself, with a mount namespace of
// its own: what a user who is not root may have. Only a process of one thread
// may enter it.
bool userMounts(QString* why)
{
    const QByteArray uid = QByteArray::number(::getuid());
    const QByteArray gid = QByteArray::number(::getgid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        const bool threaded = errno == EINVAL && threadCount() > 1;
        *why = systemError("unshare(CLONE_NEWUSER | CLONE_NEWNS) refused");
        if (threaded)
            *why += QStringLiteral(" (the process already runs %1 threads: call FullFileSystem::privateMounts() "
                                   "before any other starts)")
                            .arg(threadCount());
        return false;
    }
    // setgroups is denied before a group map may be written by its user.
    return writeProcFile("/proc/self/setgroups", "deny", why)
           && writeProcFile("/proc/self/uid_map", uid + ' ' + uid + " 1", why)
           && writeProcFile("/proc/self/gid_map", gid + ' ' + gid + " 1", why) && keepOnlyMounting(why);
}

} // namespace

bool FullFileSystem::privateMounts(QString* why)
{
    static int state = 0; // 0 not tried, 1 done, -1 refused
    static QString refused;
    if (state == 0) {
        state = -1;
        QString asUser;
        if (::unshare(CLONE_NEWNS) != 0) {
            const QString asRoot = systemError("unshare(CLONE_NEWNS) refused");
            if (!userMounts(&asUser)) {
                refused = QStringLiteral("this machine refuses the test a mount namespace of its own, both as "
                                         "root (%1) and within a user namespace (%2): the rows on a small file "
                                         "system of their own cannot run here")
                                  .arg(asRoot, asUser);
            }
        }
        if (refused.isEmpty() && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            // Without it a mount here would be seen by the whole machine.
            refused = systemError("making the mounts private refused");
        }
        if (refused.isEmpty())
            state = 1;
    }
    if (state < 0 && why)
        *why = refused;
    return state > 0;
}

namespace {

// Taken before main: only a process of one thread may enter a user
// namespace, and a test runs more once its application object is made. A
// test that links this file means to mount.
[[maybe_unused]] const bool mountsTakenAtStart = FullFileSystem::privateMounts(nullptr);

} // namespace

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
    // Within a user namespace the flags the folder's mount came with are
    // locked: the remount must keep them, or it is refused.
    struct statvfs mounted{};
    unsigned long locked = 0;
    if (::statvfs(path.constData(), &mounted) == 0) {
        const std::pair<unsigned long, unsigned long> flags[] = {
                {ST_NOSUID, MS_NOSUID}, {ST_NODEV, MS_NODEV}, {ST_NOEXEC, MS_NOEXEC},
                {ST_NOATIME, MS_NOATIME}, {ST_NODIRATIME, MS_NODIRATIME}, {ST_RELATIME, MS_RELATIME}};
        for (const auto& flag : flags) {
            if (mounted.f_flag & flag.first)
                locked |= flag.second;
        }
    }
    if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0
        || ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | locked, nullptr) != 0) {
        if (why)
            *why = systemError("a read-only bind mount was refused");
        return false;
    }
    return true;
}
