#pragma once
// Files the user names are read whole: programs, pages, scripts, screen
// descriptions, the device list, firmware, pictures. A file far larger than
// any of these can be (a disk image or a video chosen by mistake) is refused
// before a byte of it is read, instead of being held in memory, once as
// bytes and again as text.

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class O_OBoundedFile
{
    Q_DECLARE_TR_FUNCTIONS(O_OBoundedFile)
public:
    // A 67-task program is tens of kilobytes, a page or a script less, a
    // controller's firmware some hundreds: this leaves room many times over.
    static constexpr qint64 textLimit = 8 * 1024 * 1024;
    // A photograph from a camera stays below this.
    static constexpr qint64 imageLimit = 64 * 1024 * 1024;

    enum class Status { Read, Unreadable, TooLarge };
    struct Result
    {
        Status status = Status::Unreadable;
        QByteArray bytes; // whole, when Read
        QString error; // why not, for a message
        bool ok() const { return status == Status::Read; }
    };

    // The file at path whole, or why not. A file of more than limit bytes is
    // not read; nor more than limit bytes of a file that does not tell its
    // size (a pipe, a device).
    static Result read(const QString& path, qint64 limit = textLimit);
    // For readers that take a path themselves (images): whether the file is
    // larger than limit, with the reason for a message.
    static bool tooLarge(const QString& path, qint64 limit, QString* error = nullptr);
    // "it is larger than 8 MiB", for a message.
    static QString tooLargeText(qint64 limit);
};
