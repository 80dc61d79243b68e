#include "O_OFileWriter.h"

#include "O_OEndWrites.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

QString reasonOf(const QSaveFile& file)
{
    const QString reason = file.errorString();
    return reason.isEmpty() ? QStringLiteral("the file could not be written") : reason;
}

// A copy is read and written this much at a time, whatever the file's size.
constexpr qint64 chunkSize = 1024 * 1024;

// What is written is flushed and synced, each step checked, before commit()
// puts it in the old file's place.
bool commitChecked(QSaveFile& file, QString* reason)
{
    if (!file.flush()) {
        // What sat in the buffer did not reach the file: a commit now would
        // put a short or empty file in the old one's place.
        *reason = reasonOf(file);
    } else if (::fsync(file.handle()) != 0) {
        // commit() syncs too but ignores the result; a file system that
        // allocates late says it is full only here.
        *reason = qt_error_string(errno);
    } else if (!file.commit() || file.error() != QFileDevice::NoError) {
        *reason = reasonOf(file);
    } else {
        return true;
    }
    return false;
}

bool writeHere(const QString& path, const QByteArray& bytes, QString* error, O_OFileWriter::Access access)
{
    O_OEndWrites::Write inProgress(path);
    QString reason;
    QSaveFile file(path);
    const bool opened = file.open(QIODevice::WriteOnly);
    if (opened)
        inProgress.setTemporaryOf(file.handle());
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!opened) {
        reason = reasonOf(file);
    } else if (access == O_OFileWriter::Access::OwnerOnly && !file.setPermissions(ownerOnly)) {
        reason = reasonOf(file);
    } else if (file.write(bytes) != bytes.size()) {
        reason = reasonOf(file);
    } else if (commitChecked(file, &reason)) {
        return true;
    }
    // Leaving without commit() removes the temporary file; the old one stays.
    if (error)
        *error = reason;
    return false;
}

bool copyHere(const QString& from, const QString& to, QString* error)
{
    O_OEndWrites::Write inProgress(to);
    QString reason;
    QFile source(from);
    QSaveFile file(to);
    if (!source.open(QIODevice::ReadOnly)) {
        reason = source.errorString();
    } else if (!file.open(QIODevice::WriteOnly)) {
        reason = reasonOf(file);
    } else {
        inProgress.setTemporaryOf(file.handle());
        for (;;) {
            const QByteArray chunk = source.read(chunkSize);
            if (chunk.isEmpty()) {
                if (source.error() != QFileDevice::NoError)
                    reason = source.errorString();
                break;
            }
            if (file.write(chunk) != chunk.size()) {
                reason = reasonOf(file);
                break;
            }
        }
        if (reason.isEmpty() && commitChecked(file, &reason))
            return true;
    }
    if (error)
        *error = reason;
    return false;
}

struct Result
{
    bool written = false;
    QString reason;
};

// The write where the end can leave it behind (O_OEndWrites): it holds
// copies only, and its result comes back through `result`.
bool runWrite(const QString& target, const std::function<bool(QString*)>& write, QString* error)
{
    const auto result = std::make_shared<Result>();
    QString why;
    if (!O_OEndWrites::run(target, [write, result] { result->written = write(&result->reason); }, &why)) {
        if (error)
            *error = why;
        return false;
    }
    if (!result->written && error)
        *error = result->reason;
    return result->written;
}

} // namespace

bool O_OFileWriter::write(const QString& path, const QByteArray& bytes, QString* error, Access access)
{
    return runWrite(
            path, [path, bytes, access](QString* reason) { return writeHere(path, bytes, reason, access); }, error);
}

bool O_OFileWriter::copy(const QString& from, const QString& to, QString* error)
{
    return runWrite(to, [from, to](QString* reason) { return copyHere(from, to, reason); }, error);
}
