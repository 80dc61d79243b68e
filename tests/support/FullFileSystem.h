#pragma once
// A small file system of its own over a folder, for tests of what a full or
// read-only disk does to a save. The test process first leaves the machine's
// mount namespace (privateMounts()), so nothing it mounts is seen outside it;
// child processes started afterwards inherit its mounts.
//
// As root it takes a mount namespace; as another user a user namespace with
// a mount namespace in it, in which the user stays itself and may mount.
// Only a process of one thread may enter one: a test that links this file
// takes its namespaces before main. Where the machine refuses both,
// isMounted() is false and the test should QSKIP with reason(), which says
// so.
//
//     FullFileSystem disk(folder, 64 * 1024);
//     if (!disk.isMounted())
//         QSKIP(qPrintable(disk.reason()));
//     disk.fill();   // no block left
//     QVERIFY(!save(folder + "/x.txt"));
#include <QString>

class FullFileSystem
{
public:
    // Mounts a tmpfs of `bytes` over `folder` (created when missing); the
    // folder's former entries are hidden until the guard ends.
    FullFileSystem(const QString& folder, qint64 bytes, int inodes = 0);
    ~FullFileSystem();
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

    // Once per process: a mount namespace of the process's own. True when
    // it has one; false with `why` set when the machine refuses.
    static bool privateMounts(QString* why);

    // Makes `folder` read-only for this process and the children it starts
    // from now on (a read-only bind of it over itself), for good.
    static bool readOnlyView(const QString& folder, QString* why);

    bool isMounted() const { return mounted; }
    QString reason() const { return why; }
    QString folder() const { return path; }

    // Takes every free block (and, with `inodes`, every free inode) with
    // filler files; false with reason() set when it could not.
    bool fill(bool inodes = false);
    // Mounts the file system again read-only: nothing can be created,
    // changed or removed in it any more.
    bool makeReadOnly();

private:
    QString path;
    QString why;
    bool mounted = false;
};
