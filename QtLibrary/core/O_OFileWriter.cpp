#include "O_OFileWriter.h"

#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

namespace {

QString reasonOf(const QSaveFile& file)
{
    const QString reason = file.errorString();
    return reason.isEmpty() ? QStringLiteral("the file could not be written") : reason;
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
    } else if (!file.flush()) {
        // What sat in the buffer did not reach the file: a commit now would
        // put a short or empty file in the old one's place.
        reason = reasonOf(file);
    } else if (::fsync(file.handle()) != 0) {
        // commit() syncs too but ignores the result; a file system that
        // allocates late says it is full only here.
        reason = qt_error_string(errno);
    } else if (!file.commit() || file.error() != QFileDevice::NoError) {
        reason = reasonOf(file);
    } else {
        return true;
    }
    // Leaving without commit() removes the temporary file; the old one stays.
    if (error)
        *error = reason;
    return false;
}
