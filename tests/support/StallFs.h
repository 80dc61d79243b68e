#pragma once
// A folder that stops answering while the test says so, as a network share
// that stalls or a USB stick that hangs: tests/support/stallfs.py (a FUSE
// file system of Debian's python3-fusepy) mounted over a folder, holding the
// writes to the paths a pattern names for as long as a flag file exists.
// Reads always answer; a caller being killed is let go at once.

#include <QProcess>
#include <QString>

#include <memory>

namespace TestSupport {

class StallFs
{
public:
    StallFs() = default;
    ~StallFs();
    StallFs(const StallFs&) = delete;
    StallFs& operator=(const StallFs&) = delete;

    // Mounts it over `mountPoint` (made when missing) on the folder
    // `backing`, which holds what is written; `pattern` is a regular
    // expression searched in the path below the mount point ("/a/b.txt").
    // The writes it names wait while `flag` exists. False, with `why`, when
    // the machine refuses FUSE (no /dev/fuse, no python3-fusepy, no right
    // to mount).
    bool mount(const QString& backing, const QString& mountPoint, const QString& flag, const QString& pattern,
               QString* why);
    // Unmounts it (lazily: a caller still inside lets go) and ends its
    // process. Also done by the destructor.
    void unmount();

private:
    std::unique_ptr<QProcess> m_process;
    QString m_mountPoint;
};

}
