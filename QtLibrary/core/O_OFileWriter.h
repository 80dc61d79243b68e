#pragma once

#include <QByteArray>
#include <QString>

// The one way the program replaces a file. QSaveFile alone is not enough in
// Qt 5: it keeps up to 16 KiB in its buffer, and its commit() renames the
// temporary file over the old one even when the flush of that buffer failed
// (a full disk), leaving the user an empty file and the caller a success.
// Here the bytes are flushed and synced, and each step checked, before the
// old file is replaced; any failure leaves it byte for byte as it was.
class O_OFileWriter
{
public:
    enum class Access {
        Kept, // an existing file keeps its mode; a new one gets the usual 0666 less umask
        OwnerOnly, // 0600: the file holds what only its user may read
    };

    // Writes `bytes` to `path` whole or not at all. False with `error` set
    // to the system's reason when it could not.
    static bool write(const QString& path, const QByteArray& bytes, QString* error, Access access = Access::Kept);
    // Copies the file at `from` over `to` in the same way: `to` becomes the
    // whole copy or stays as it was. Unlike QFile::copy it replaces a file
    // that is there (a name taken for the copy beforehand).
    static bool copy(const QString& from, const QString& to, QString* error);

    O_OFileWriter() = delete;
};
