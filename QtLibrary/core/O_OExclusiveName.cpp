#include "O_OExclusiveName.h"

#include "O_OEndWrites.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// Far more copies of one file than anyone keeps; a form that has not found a
// free name by then is never going to.
constexpr int triesLimit = 10000;

// Creates `path` empty if nothing holds the name yet: 1 taken, 0 held by
// another file, -1 failed for another reason (`error` set).
int take(const QString& path, O_OFileWriter::Access access, QString* error)
{
    const mode_t mode = access == O_OFileWriter::Access::OwnerOnly ? 0600 : 0666;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
        ::close(fd);
        return 1;
    }
    if (errno == EEXIST)
        return 0;
    *error = QStringLiteral("%1: %2").arg(path, qt_error_string(errno));
    return -1;
}

// take() where the end can leave it behind (O_OEndWrites).
int takeBounded(const QString& path, O_OFileWriter::Access access, QString* error)
{
    struct Taken
    {
        int result = -1;
        QString error;
    };
    const auto taken = std::make_shared<Taken>();
    QString why;
    if (!O_OEndWrites::run(path, [path, access, taken] { taken->result = take(path, access, &taken->error); },
                           &why)) {
        *error = QStringLiteral("%1: %2").arg(path, why);
        return -1;
    }
    if (taken->result < 0)
        *error = taken->error;
    return taken->result;
}

} // namespace

QString O_OExclusiveName::create(const Names& names, const Fill& fill, QString* error, O_OFileWriter::Access access)
{
    QString reason = QStringLiteral("no free name");
    for (int tries = 0; tries < triesLimit; ++tries) {
        const QString path = names();
        if (path.isEmpty())
            break;
        const int taken = takeBounded(path, access, &reason);
        if (taken < 0)
            break;
        if (taken == 0)
            continue;
        // Until it is filled, the empty file is a trace of an unfinished
        // write should the program end meanwhile.
        auto reserved = std::make_unique<O_OEndWrites::Write>(path);
        reserved->setTemporary(path);
        // The fill replaces the empty file; the name stays ours throughout.
        QString why;
        if (fill && fill(path, &why))
            return path;
        if (O_OEndWrites::folderStalled(path)) {
            // Its folder holds the fill: the removal would wait as long.
            // Removed when the program ends.
            static_cast<void>(reserved.release());
        } else {
            QFile::remove(path);
        }
        reason = why.isEmpty() ? QStringLiteral("%1 could not be written").arg(path) : why;
        break;
    }
    if (error)
        *error = reason;
    return QString();
}

QString O_OExclusiveName::write(const Names& names, const QByteArray& bytes, QString* error,
                                O_OFileWriter::Access access)
{
    return create(
            names,
            [&bytes, access](const QString& path, QString* why) {
                QString reason;
                if (O_OFileWriter::write(path, bytes, &reason, access))
                    return true;
                *why = QStringLiteral("%1: %2").arg(path, reason);
                return false;
            },
            error, access);
}

O_OExclusiveName::Names O_OExclusiveName::numbered(const QString& head, const QString& tail)
{
    return [head, tail, n = 0]() mutable {
        ++n;
        return n == 1 ? head + tail : head + QLatin1Char('-') + QString::number(n) + tail;
    };
}

O_OExclusiveName::Names O_OExclusiveName::bracketed(const QString& base, const QString& suffix)
{
    return [base, suffix, n = 0]() mutable {
        return base + QLatin1Char('(') + QString::number(++n) + QLatin1Char(')') + suffix;
    };
}

O_OExclusiveName::Names O_OExclusiveName::chained(const QString& first, const Names& then)
{
    return [first, then, firstTaken = false]() mutable {
        if (firstTaken)
            return then();
        firstTaken = true;
        return first;
    };
}

O_OExclusiveName::Fill O_OExclusiveName::moved(const QString& from)
{
    return [from](const QString& path, QString* why) {
        // rename(2) puts the file in the reservation's place in one step;
        // QFile::rename refuses a name that is there.
        const auto renamed = std::make_shared<int>(-1);
        QString stalled;
        if (!O_OEndWrites::run(
                    path,
                    [from, path, renamed] {
                        *renamed = std::rename(QFile::encodeName(from).constData(),
                                               QFile::encodeName(path).constData()) == 0
                                ? 0
                                : errno;
                    },
                    &stalled)) {
            if (why)
                *why = QStringLiteral("%1: %2").arg(path, stalled);
            return false;
        }
        if (*renamed == 0)
            return true;
        if (why)
            *why = QStringLiteral("%1: %2").arg(path, qt_error_string(*renamed));
        return false;
    };
}

O_OExclusiveName::Fill O_OExclusiveName::copied(const QString& from)
{
    return [from](const QString& path, QString* why) {
        QString reason;
        if (O_OFileWriter::copy(from, path, &reason))
            return true;
        if (why)
            *why = QStringLiteral("%1: %2").arg(path, reason);
        return false;
    };
}
