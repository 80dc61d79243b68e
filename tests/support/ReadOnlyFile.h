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
#include "ReadOnlyLock.h"

class ReadOnlyFile : public ReadOnlyLock
{
public:
    explicit ReadOnlyFile(const QString& path);
};
