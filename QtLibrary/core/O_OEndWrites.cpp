/*
 * Bounds how long the ending thread waits for a file write, and clears the temporary files of
 * writes that never finish. Until the end begins, run() writes in the calling thread; from then on
 * the ending thread hands its write to a detached thread and waits for it until the deadline. A
 * write given up on marks its folder as stalled, which turns later ones away. Write objects record
 * the writes in progress in a registry under one mutex, and removeUnfinishedTemporaries() copies
 * what it needs from there before it forks a cleaner, as the last step of the process.
 */
#include "O_OEndWrites.h"

#include "O_OEndDeadline.h"
#include "O_OThread.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct UnfinishedWrite
{
    QString target;
    QString temporary; // empty: not known (the write had not made it yet)
    qint64 began = 0;  // seconds since the epoch
    bool beganLate = false; // after the end's deadline: the end's own, bounded
};

struct EndWriteRegistry
{
    std::mutex mutex;
    int lastId = 0;
    QMap<int, UnfinishedWrite> writes;
    // Absolute folder paths; a folder once entered here stays for the rest of the process.
    QSet<QString> stalledFolders;
    QStringList leftTargets;
};

// Never destroyed: a write may end during the static destruction at exit.
EndWriteRegistry& endWriteRegistry()
{
    static EndWriteRegistry* const instance = new EndWriteRegistry;
    return *instance;
}

QString folderOf(const QString& target)
{
    return QFileInfo(target).absolutePath();
}

// Per thread, so takeTheEnd() adds its caller to the ending threads while the application's own
// thread still counts as one.
thread_local bool endsTheProgram = false;

bool onEndingThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return endsTheProgram || (application && QThread::currentThread() == application->thread());
}

// A QSaveFile's temporary name: "<name>." and six letters or digits.
bool isTemporaryOf(const char* entry, const char* name, size_t nameLength)
{
    if (std::strncmp(entry, name, nameLength) != 0 || entry[nameLength] != '.')
        return false;
    // For the name "a.txt", "a.txt.Ab12Cd" matches and "a.txt.bak" does not. The loop returns at
    // the terminator of a short tail, so nothing past the end of the entry is read.
    const char* tail = entry + nameLength + 1;
    for (int i = 0; i < 6; ++i) {
        const char c = tail[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return tail[6] == '\0';
}

// In the cleaner (a forked child): system calls only, no allocation. The
// temporary files named `name.XXXXXX` in `folder`, made since `since`.
void removeTemporariesNamed(const char* folder, const char* name, time_t since)
{
    const int dir = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    const size_t nameLength = std::strlen(name);
    alignas(8) char buffer[8192];
    for (;;) {
        // The raw call fills a buffer on the stack, where opendir() would allocate memory; a lock
        // of the allocator held by another thread at the fork would never be released in the
        // child.
        const long read = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer);
        if (read <= 0)
            break;
        for (long at = 0; at < read;) {
            struct Entry
            {
                ino64_t ino;
                off64_t off;
                unsigned short reclen;
                unsigned char type;
                char name[1];
            };
            const auto* entry = reinterpret_cast<const Entry*>(buffer + at);
            // Records vary in length, so the step is the record's own; it is taken before the
            // checks so that a skipped entry still moves the loop on.
            at += entry->reclen;
            if (!isTemporaryOf(entry->name, name, nameLength))
                continue;
            struct stat info;
            // A matching name is not enough: the entry must be a regular file, not a link to one,
            // and modified no earlier than the write began, which spares older files of the same
            // pattern.
            if (::fstatat(dir, entry->name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
                && info.st_mtime >= since)
                ::unlinkat(dir, entry->name, 0);
        }
    }
    ::close(dir);
}

} // namespace

O_OEndWrites::Write::Write(const QString& target)
{
    EndWriteRegistry& r = endWriteRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // A fresh id for each write keeps two writes of the same target apart, so the end of one
    // leaves the other's entry in place.
    m_id = ++r.lastId;
    // The deadline's mutex is taken here inside the registry's, so code holding the deadline's
    // mutex must not reach for the registry.
    r.writes.insert(m_id, {QFileInfo(target).absoluteFilePath(), QString(), QDateTime::currentSecsSinceEpoch(),
                           O_OEndDeadline::passed()});
}

O_OEndWrites::Write::~Write()
{
    EndWriteRegistry& r = endWriteRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.writes.remove(m_id);
}

void O_OEndWrites::Write::setTemporary(const QString& path)
{
    EndWriteRegistry& r = endWriteRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.writes.find(m_id);
    if (it != r.writes.end())
        it->temporary = path;
}

void O_OEndWrites::Write::setTemporaryOf(int fd)
{
    char link[4096];
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    // The kernel resolves the descriptor to its path. readlink() adds no terminator, so the length
    // it returns delimits the name.
    const ssize_t length = ::readlink(proc.constData(), link, sizeof link - 1);
    if (length <= 0)
        return;
    const QByteArray path(link, int(length));
    // An unnamed temporary file (O_TMPFILE) goes with the process.
    if (path.endsWith(" (deleted)") || !path.startsWith('/'))
        return;
    setTemporary(QFile::decodeName(path));
}

bool O_OEndWrites::folderStalled(const QString& target)
{
    const QString folder = folderOf(target);
    // Past the end's deadline, a write still unfinished there (a worker's,
    // whose thread the end could not wait for) says the folder holds it.
    const bool late = O_OEndDeadline::began() && O_OEndDeadline::passed();
    EndWriteRegistry& r = endWriteRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.stalledFolders.contains(folder))
        return true;
    if (!late)
        return false;
    for (const UnfinishedWrite& write : qAsConst(r.writes)) {
        // Writes begun after the deadline are left out, as their age says nothing about the
        // folder. A worker's write begun before it and still registered marks the folder for this
        // and later calls.
        if (!write.beganLate && folderOf(write.target) == folder) {
            r.stalledFolders.insert(folder);
            return true;
        }
    }
    return false;
}

void O_OEndWrites::takeTheEnd()
{
    endsTheProgram = true;
}

bool O_OEndWrites::run(const QString& target, const std::function<void()>& write, QString* why)
{
    return run(target, write, why, O_OEndDeadline::current());
}

bool O_OEndWrites::run(const QString& target, const std::function<void()>& write, QString* why,
                       QDeadlineTimer deadline)
{
    const QString folder = folderOf(target);
    if (folderStalled(target)) {
        if (why)
            *why = QStringLiteral("its folder %1 did not answer at the end").arg(folder);
        return false;
    }
    // In these cases the write is not bounded. True means that the write function returned, not
    // that the file was written well.
    if (!O_OEndDeadline::began() || !onEndingThread()) {
        write();
        return true;
    }
    struct Shared
    {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
    };
    // Owned jointly with the thread below, which may set the flag long after this call has given
    // up and returned.
    auto shared = std::make_shared<Shared>();
    try {
        // The function is captured by copy, since the caller's reference may be gone before the
        // thread ends.
        std::thread([shared, write] {
            write();
            std::lock_guard<std::mutex> lock(shared->mutex);
            shared->done = true;
            shared->ended.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the write runs here, as before the end.
        write();
        return true;
    }
    std::unique_lock<std::mutex> lock(shared->mutex);
    // A deadline already past gives a wait of 0 ms, and the flag is still checked, so a write that
    // has finished counts as done.
    shared->ended.wait_for(lock, std::chrono::milliseconds(qMax<qint64>(0, deadline.remainingTime())),
                           [&shared] { return shared->done; });
    if (shared->done)
        return true;
    // Released before the registry is locked, so the two mutexes are never held together and the
    // late thread can still report its end.
    lock.unlock();
    EndWriteRegistry& r = endWriteRegistry();
    {
        std::lock_guard<std::mutex> registryLock(r.mutex);
        r.stalledFolders.insert(folder);
        r.leftTargets << QFileInfo(target).absoluteFilePath();
    }
    if (why)
        *why = QStringLiteral("its folder %1 did not answer within the end's %2 ms").arg(folder).arg(
                O_OThread::quitWait());
    return false;
}

int O_OEndWrites::leftBehind()
{
    EndWriteRegistry& r = endWriteRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.leftTargets.size();
}

void O_OEndWrites::sayLeftBehind()
{
    EndWriteRegistry& r = endWriteRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (const QString& target : qAsConst(r.leftTargets))
        std::fprintf(stderr, "QtKorvane: the write of %s did not end at the end of the run: it is left unfinished, "
                             "and the file keeps what it held before\n",
                     QFile::encodeName(target).constData());
    std::fflush(stderr);
}

void O_OEndWrites::removeUnfinishedTemporaries()
{
    // Everything the cleaner needs is made here: after the fork it may only
    // make system calls.
    std::vector<QByteArray> known;
    // These lists run in parallel: index i in each describes one write whose temporary file is not
    // known by path and must be searched for by name.
    std::vector<QByteArray> folders;
    std::vector<QByteArray> names;
    std::vector<time_t> since;
    {
        EndWriteRegistry& r = endWriteRegistry();
        std::lock_guard<std::mutex> lock(r.mutex);
        for (const UnfinishedWrite& write : qAsConst(r.writes)) {
            if (!write.temporary.isEmpty()) {
                known.push_back(QFile::encodeName(write.temporary));
                continue;
            }
            const QFileInfo info(write.target);
            folders.push_back(QFile::encodeName(info.absolutePath()));
            names.push_back(QFile::encodeName(info.fileName()));
            // A second early: the clock's seconds and the file system's differ in rounding.
            since.push_back(time_t(write.began - 1));
        }
    }
    if (known.empty() && folders.empty())
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    // Taken before the fork, for the child to compare with: once the program has gone, the child
    // is given another parent and getppid() changes.
    const pid_t parent = ::getpid();
    const pid_t cleaner = ::fork();
    if (cleaner != 0)
        return; // this process ends now; a failed fork leaves the files
    ::setsid();
    // The child's inherited standard streams would otherwise keep a pipe or terminal open after
    // the program has gone.
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
    }
    // Once the program has gone: its writes can no longer finish then.
    for (int waited = 0; ::getppid() == parent && waited < 3000; ++waited) {
        // 3000 pauses of 10 ms bound the wait to about 30 seconds.
        const timespec pause{0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    // Known paths go first, as they need no directory scan that a stalled folder could hold up.
    for (const QByteArray& path : known)
        ::unlink(path.constData());
    for (size_t i = 0; i < folders.size(); ++i)
        removeTemporariesNamed(folders[i].constData(), names[i].constData(), since[i]);
    ::_exit(0);
}
