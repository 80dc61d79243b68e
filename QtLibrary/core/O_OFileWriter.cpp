#include "O_OFileWriter.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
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

} // namespace

bool O_OFileWriter::write(const QString& path, const QByteArray& bytes, QString* error, Access access)
{
    QString reason;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        reason = reasonOf(file);
    } else if (access == Access::OwnerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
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

bool O_OFileWriter::copy(const QString& from, const QString& to, QString* error)
{
    QString reason;
    QFile source(from);
    QSaveFile file(to);
    if (!source.open(QIODevice::ReadOnly)) {
        reason = source.errorString();
    } else if (!file.open(QIODevice::WriteOnly)) {
        reason = reasonOf(file);
    } else {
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
