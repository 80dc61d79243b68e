#!/usr/bin/python3
"""A folder that stops answering, as a network share that stalls or a USB
stick that hangs: a FUSE file system over a backing folder whose writes
(create, write, rename, and the steps that go with them: truncate, fsync,
chmod, mkdir, unlink) wait, on the paths a pattern names, for as long as a
flag file exists.

    stallfs.py BACKING MOUNTPOINT FLAG PATTERN

PATTERN is a regular expression searched in the path below the mount point
("/name.txt", "/Air724/keep.h"). Reads always answer. Prints "mounted" on
standard output once the file system is up, and runs until it is unmounted.

A caller that is being killed is answered at once (EINTR), as a network
share's client lets a killed process go: FUSE would otherwise hold the dying
process until the daemon answers, and no program could ever leave a stalled
folder behind.
"""

import errno
import os
import re
import sys
import time

from fusepy import FUSE, FuseOSError, Operations, fuse_get_context

SIGKILL_BIT = 1 << (9 - 1)
POLL_S = 0.01


def being_killed(tid):
    """Whether the thread `tid` has gone or has SIGKILL pending."""
    try:
        with open("/proc/%d/status" % tid) as status:
            for line in status:
                if line.startswith("State:") and line.split()[1] in ("Z", "X"):
                    return True
                if line.startswith(("SigPnd:", "ShdPnd:")) and int(line.split()[1], 16) & SIGKILL_BIT:
                    return True
    except OSError:
        return True
    return False


class StallFs(Operations):
    def __init__(self, backing, flag, pattern):
        self.backing = os.path.realpath(backing)
        self.flag = flag
        self.pattern = re.compile(pattern)
        # No attribute may be named as an operation fusepy looks for: an
        # attribute `lock` (a threading.Lock once) made FUSE route the
        # callers' POSIX locks to it, which failed them with EINVAL, and
        # SQLite's store on the mount with "disk I/O error". Without the
        # operation the kernel keeps those locks itself.

    def _real(self, path):
        return os.path.join(self.backing, path.lstrip("/"))

    def _stall(self, *paths):
        """Waits while the flag exists and any of `paths` is stalled."""
        if not any(self.pattern.search(p) for p in paths):
            return
        tid = fuse_get_context()[2]
        while os.path.exists(self.flag):
            if being_killed(tid):
                raise FuseOSError(errno.EINTR)
            time.sleep(POLL_S)

    def init(self, path):
        print("mounted", flush=True)

    # ---- reads: always answered

    def access(self, path, mode):
        if not os.access(self._real(path), mode):
            raise FuseOSError(errno.EACCES)

    def getattr(self, path, fh=None):
        st = os.lstat(self._real(path))
        return {key: getattr(st, key) for key in (
            "st_atime", "st_ctime", "st_gid", "st_mode", "st_mtime", "st_nlink", "st_size", "st_uid")}

    def readdir(self, path, fh):
        return [".", ".."] + os.listdir(self._real(path))

    def readlink(self, path):
        return os.readlink(self._real(path))

    def statfs(self, path):
        st = os.statvfs(self._real(path))
        return {key: getattr(st, key) for key in (
            "f_bavail", "f_bfree", "f_blocks", "f_bsize", "f_favail", "f_ffree", "f_files", "f_flag",
            "f_frsize", "f_namemax")}

    def open(self, path, flags):
        if flags & (os.O_WRONLY | os.O_RDWR | os.O_TRUNC):
            self._stall(path)
        return os.open(self._real(path), flags)

    def read(self, path, size, offset, fh):
        return os.pread(fh, size, offset)

    def release(self, path, fh):
        return os.close(fh)

    def flush(self, path, fh):
        return 0

    # ---- writes: held while the flag exists

    def create(self, path, mode, fi=None):
        self._stall(path)
        # Read and write: the caller reads back through the handle it made
        # its file with (SQLite does).
        return os.open(self._real(path), os.O_RDWR | os.O_CREAT | os.O_EXCL, mode)

    def write(self, path, data, offset, fh):
        self._stall(path)
        return os.pwrite(fh, data, offset)

    def truncate(self, path, length, fh=None):
        self._stall(path)
        if fh is not None:
            os.ftruncate(fh, length)
        else:
            os.truncate(self._real(path), length)

    def fsync(self, path, datasync, fh):
        self._stall(path)
        return os.fdatasync(fh) if datasync else os.fsync(fh)

    def rename(self, old, new):
        self._stall(old, new)
        return os.rename(self._real(old), self._real(new))

    def unlink(self, path):
        self._stall(path)
        return os.unlink(self._real(path))

    def mkdir(self, path, mode):
        self._stall(path)
        return os.mkdir(self._real(path), mode)

    def rmdir(self, path):
        return os.rmdir(self._real(path))

    def chmod(self, path, mode):
        self._stall(path)
        return os.chmod(self._real(path), mode)

    def chown(self, path, uid, gid):
        return os.chown(self._real(path), uid, gid)

    def utimens(self, path, times=None):
        return os.utime(self._real(path), times)

    def symlink(self, target, source):
        return os.symlink(source, self._real(target))

    def link(self, target, source):
        return os.link(self._real(source), self._real(target))


def main():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    backing, mountpoint, flag, pattern = sys.argv[1:]
    FUSE(StallFs(backing, flag, pattern), mountpoint, foreground=True, nothreads=False, default_permissions=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
