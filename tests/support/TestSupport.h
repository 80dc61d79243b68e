#pragma once
// Shared fixtures of the test executables.

#include <QString>
#include <QtGlobal>

namespace TestSupport {
// The source tree, for tests that read fixture files of the repository.
QString sourceDir();

// A loopback TCP port that nothing listens on now, for a server a test starts
// a moment later. It lies below the kernel's range of source ports, so the
// many loopback clients of tests running at the same time cannot take it in
// between; 0 when none is found.
quint16 freeLoopbackPort();

// A loopback TCP port where a connection is refused for as long as the test
// runs: the port stays bound, never listening, until the process ends. A
// port merely freed after a probe can be taken by a server of a test started
// beside this one, and a device meant to stay offline then answers. 0 when
// no port can be bound.
quint16 refusedLoopbackPort();

// A memory figure of a process's status (field "VmHWM", the peak resident
// memory, or "VmRSS", the resident memory now), in KiB; -1 when unread.
// pid 0: this process.
qint64 memoryKiB(const char* field, qint64 pid = 0);
}
