#include "O_OBoundedFile.h"

#include <QFile>
#include <QFileInfo>

namespace {
constexpr qint64 boundedReadChunk = 1024 * 1024;
}

O_OBoundedFile::Result O_OBoundedFile::read(const QString& path, qint64 limit)
{
    Result result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    if (!file.isSequential() && file.size() > limit) {
        result.status = Status::TooLarge;
        result.error = tooLargeText(limit);
        return result;
    }
    // Read up to one byte past the limit: that tells a file that grew, or
    // that gives no size (a pipe, a file of /proc), from one that fits.
    QByteArray bytes;
    if (!file.isSequential())
        bytes.reserve(int(qMin(file.size(), limit)));
    while (bytes.size() <= limit) {
        const QByteArray chunk = file.read(qMin<qint64>(boundedReadChunk, limit + 1 - bytes.size()));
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
