#pragma once
// Locks one file so that it can be neither written nor replaced for as long
// as the guard lives, while its folder still takes new files: a save of that
// file fails, a copy beside it succeeds.
//
// Permission bits do not stop root: then the file gets the file system's
// immutable flag (as ReadOnlyFolder does for folders). Other users get mode
// 0444, which QSaveFile refuses to replace. When neither works, isLocked()
// is false and the test should QSKIP with reason().
//
//     ReadOnlyFile lock(path);
//     if (!lock.isLocked())
//         QSKIP(qPrintable(lock.reason()));
#include <QFileDevice>
#include <QString>

class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const QString& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool isLocked() const;
    QString reason() const;

private:
    bool setImmutable(bool on);

    QString m_path;
    QString m_reason;
    bool m_immutable = false;
    bool m_chmod = false;
    QFileDevice::Permissions m_oldPermissions;
};
