#pragma once
// Locks a folder so that no entry can be created, renamed or removed in it for
// as long as the guard lives; files already inside keep their content.
//
// Permission bits do not stop root, and tests often run as root: then the
// folder gets the file system's immutable flag (needs CAP_LINUX_IMMUTABLE and
// a file system that has the flag, such as ext4 or a recent tmpfs). Other users
// get mode 0555. When neither works, isLocked() is false and the test should
// QSKIP with reason().
//
//     ReadOnlyFolder lock(folder);
//     if (!lock.isLocked())
//         QSKIP(qPrintable(lock.reason()));
//     QVERIFY(!save(folder + "/x.txt"));
#include "ReadOnlyLock.h"

class ReadOnlyFolder : public ReadOnlyLock
{
public:
    explicit ReadOnlyFolder(const QString& folder);
};
