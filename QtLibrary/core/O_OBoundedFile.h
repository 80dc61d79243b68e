#pragma once
// Files the user names are read whole: programs, pages, scripts, screen
// descriptions, the device list, firmware, pictures. A file far larger than
// any of these can be (a disk image or a video chosen by mistake) is refused
// before a byte of it is read, instead of being held in memory, once as
// bytes and again as text.

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <functional>

class O_OBoundedFile
{
    Q_DECLARE_TR_FUNCTIONS(O_OBoundedFile)
public:
    // A 67-task program is tens of kilobytes, a page or a script less, a
    // controller's firmware some hundreds: this leaves room many times over.
    static constexpr qint64 textLimit = 8 * 1024 * 1024;
    // A photograph from a camera stays below this.
    static constexpr qint64 imageLimit = 64 * 1024 * 1024;

    // NotAFile: a named pipe, a socket, a folder or a device. A pipe would
    // hold the reader until someone writes into it, a device may never end:
    // neither is opened.
    enum class Status { Read, Unreadable, TooLarge, NotAFile };
    struct Result
    {
        Status status = Status::Unreadable;
        QByteArray bytes; // whole, when Read
        QString error; // why not, for a message
        bool ok() const { return status == Status::Read; }
    };

    // The file at path whole, or why not. A file of more than limit bytes is
    // not read; nor more than limit bytes of a file that does not tell its
    // size (a file of /proc); nor anything that is not a regular file.
    static Result read(const QString& path, qint64 limit = textLimit);
    // For readers that take a path themselves (images, a file probed before
    // it is opened): whether it is to be refused unread, because it is not a
    // regular file or is larger than limit, with the reason for a message.
    // A path that names nothing is not refused here: its reader says so.
    static bool refused(const QString& path, qint64 limit, QString* error = nullptr);
    // Whether path names something that is there but is no regular file,
    // with the reason for a message.
    static bool notAFile(const QString& path, QString* error = nullptr);
    // Whether the file is larger than limit, with the reason for a message.
    static bool tooLarge(const QString& path, qint64 limit, QString* error = nullptr);
    // "it is larger than 8 MiB", for a message.
    static QString tooLargeText(qint64 limit);

    // Keeps a file that could not be read as kept before its place is
    // written again: copied, so that it is still where the user left it
    // should that write fail; moved where a copy would double gigabytes on
    // the disk (past textLimit) or read what is no file. A folder is not
    // kept. It takes the first free name of `names`, created exclusively:
    // the name it is kept as, or empty.
    static QString keepAside(const QString& path, const std::function<QString()>& names);
};
