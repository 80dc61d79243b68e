#include "O_OBoundedFile.h"

#include "O_OExclusiveName.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr qint64 boundedReadChunk = 1024 * 1024;

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What a name that is no regular file names, for a message; empty for a
// regular file.
QString kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISFIFO(mode))
        return O_OBoundedFile::tr("a named pipe");
    if (S_ISSOCK(mode))
        return O_OBoundedFile::tr("a socket");
    if (S_ISDIR(mode))
        return O_OBoundedFile::tr("a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return O_OBoundedFile::tr("a device");
    return O_OBoundedFile::tr("no file");
}

QString notAFileText(const QString& kind)
{
    return O_OBoundedFile::tr("it is %1, not a regular file").arg(kind);
}

// Opens path for reading without waiting on it: a named pipe with no writer
// would hold open() itself, for good. Only a regular file is kept open, and
// then read as any file (blocking). -1 with the reason otherwise.
int openRegular(const QString& path, O_OBoundedFile::Result* result)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // A socket is not opened at all: say what it is, not the errno.
        struct stat status;
        if (::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
            result->status = O_OBoundedFile::Status::NotAFile;
            result->error = notAFileText(kindOf(status.st_mode));
        } else {
            result->error = errnoText(error);
        }
        return -1;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        result->error = errnoText(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        result->status = O_OBoundedFile::Status::NotAFile;
        result->error = notAFileText(kindOf(status.st_mode));
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
}

O_OBoundedFile::Result O_OBoundedFile::read(const QString& path, qint64 limit)
{
    Result result;
    const int fd = openRegular(path, &result);
    if (fd < 0)
        return result;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        result.error = file.errorString();
        return result;
    }
    if (!file.isSequential() && file.size() > limit) {
        result.status = Status::TooLarge;
        result.error = tooLargeText(limit);
        return result;
    }
    // Read up to one byte past the limit: that tells a file that grew, or
    // that gives no size (a file of /proc), from one that fits.
    QByteArray bytes;
    if (!file.isSequential())
        bytes.reserve(int(qMin(file.size(), limit)));
    while (bytes.size() <= limit) {
        qint64 want = qMin<qint64>(boundedReadChunk, limit + 1 - bytes.size());
        // QIODevice::read() allocates what it is asked for: a file that tells
        // its size is asked for what is left of it and one byte more (a file
        // that grew shows in that byte), not a whole chunk per small file.
        const qint64 size = file.isSequential() ? 0 : file.size();
        if (size > 0)
            want = qMin(want, qMax<qint64>(size - bytes.size(), 0) + 1);
        const QByteArray chunk = file.read(want);
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    if (bytes.size() > limit) {
        result.status = Status::TooLarge;
        result.error = tooLargeText(limit);
        return result;
    }
    result.status = Status::Read;
    result.bytes = std::move(bytes);
    return result;
}

bool O_OBoundedFile::refused(const QString& path, qint64 limit, QString* error)
{
    return notAFile(path, error) || tooLarge(path, limit, error);
}

bool O_OBoundedFile::notAFile(const QString& path, QString* error)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return false;
    if (error)
        *error = notAFileText(kindOf(status.st_mode));
    return true;
}

bool O_OBoundedFile::tooLarge(const QString& path, qint64 limit, QString* error)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() <= limit)
        return false;
    if (error)
        *error = tooLargeText(limit);
    return true;
}

QString O_OBoundedFile::tooLargeText(qint64 limit)
{
    return tr("it is larger than %1 MiB").arg(limit / (1024 * 1024));
}

QString O_OBoundedFile::keepAside(const QString& path, const std::function<QString()>& names)
{
    // A folder is kept where it is: the save fails on it and says so.
    if (QFileInfo(path).isDir())
        return QString();
    return O_OExclusiveName::create(names,
                                    refused(path, textLimit) ? O_OExclusiveName::moved(path)
                                                             : O_OExclusiveName::copied(path),
                                    nullptr);
}
