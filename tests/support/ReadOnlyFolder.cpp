#include "ReadOnlyFolder.h"

#include <QTemporaryFile>

ReadOnlyFolder::ReadOnlyFolder(const QString& folder)
    : ReadOnlyLock(folder, true,
                   QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                           | QFile::ExeOther)
{
    if (!isLocked())
        return;
    // Trust only what the kernel does: the lock holds when a new entry fails.
    QTemporaryFile probe(folder + QStringLiteral("/probe-XXXXXX"));
    if (probe.open()) {
        probe.remove();
        unlock(folder + QStringLiteral(" still accepts new files"));
    }
}
