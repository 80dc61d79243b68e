#include "ReadOnlyFile.h"

#include <QFile>
#include <QSaveFile>

ReadOnlyFile::ReadOnlyFile(const QString& path)
    : ReadOnlyLock(path, false, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther)
{
    if (!isLocked())
        return;
    // Trust only what the kernel does: the lock holds when a save fails.
    // The probe writes the content back, so a lock that does not hold
    // changes nothing.
    QByteArray content;
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            content = file.readAll();
    }
    QSaveFile probe(path);
    const bool saved = probe.open(QIODevice::WriteOnly) && probe.write(content) == content.size() && probe.commit();
    if (saved)
        unlock(path + QStringLiteral(" can still be replaced"));
}
