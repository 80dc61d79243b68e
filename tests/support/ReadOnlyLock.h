#pragma once
// What ReadOnlyFile and ReadOnlyFolder share: a path locked for as long as
// the guard lives. Permission bits do not stop root, and tests often run as
// root: then the path gets the file system's immutable flag (needs
// CAP_LINUX_IMMUTABLE and a file system that has the flag, such as ext4 or a
// recent tmpfs). Other users get the locked mode instead. Each guard then
// probes the lock its own way and calls unlock() with a reason when the
// kernel lets the probe through.
#include <QFileDevice>
#include <QString>

class ReadOnlyLock
{
public:
    ~ReadOnlyLock();
    ReadOnlyLock(const ReadOnlyLock&) = delete;
    ReadOnlyLock& operator=(const ReadOnlyLock&) = delete;

    bool isLocked() const;
    QString reason() const;

protected:
    ReadOnlyLock(const QString& path, bool folder, QFileDevice::Permissions lockedMode);
    // The lock did not hold: undone, and why is kept for reason().
    void unlock(const QString& why);

private:
    bool setImmutable(bool on);

    QString m_path;
    bool m_folder = false;
    QString m_reason;
    bool m_immutable = false;
    bool m_chmod = false;
    QFileDevice::Permissions m_oldPermissions;
};
