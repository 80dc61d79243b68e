#pragma once

#include <QDeadlineTimer>
#include <QString>

#include <functional>

// The writes of the end of a run that a file system may hold for ever (a
// network share that stalls, a USB stick that hangs). The thread that ends
// the program must never be the one stuck in them: during the end, a write
// asked for in that thread runs in a thread of its own, which the end waits
// for until its deadline and then leaves behind. A folder that held one
// write past the deadline is passed over for every later one.
//
// Every write in progress, in any thread, is known here with the temporary
// file it made beside its target (a QSaveFile's "name.XXXXXX" on a file
// system without unnamed temporary files, a name reserved for a copy): when
// the process ends with writes left behind, those files are removed, so
// that no trace of an interrupted write is left in a user's folder.
class O_OEndWrites
{
public:
    // One write in progress, from its start to its end (a scope).
    class Write
    {
    public:
        explicit Write(const QString& target);
        ~Write();
        Write(const Write&) = delete;
        Write& operator=(const Write&) = delete;
        // The file the write made beside its target; removed should the
        // process end with the write unfinished.
        void setTemporary(const QString& path);
        // The temporary file of an open file descriptor (its name in the
        // file system), when it has one.
        void setTemporaryOf(int fd);

    private:
        int m_id;
    };

    // Runs `write` where the end can leave it behind: during the end and
    // in the thread that ends the program (the application's), in a thread
    // of its own until the end's deadline; anywhere else, here. `write`
    // holds only values: it may outlive the caller. False when it was left
    // behind, or when the folder of `target` was already passed over, with
    // `why` set.
    static bool run(const QString& target, const std::function<void()>& write, QString* why);
    // The same, waited for until `until` instead of the end's deadline.
    static bool run(const QString& target, const std::function<void()>& write, QString* why, QDeadlineTimer until);
    // The calling thread ends the program from now on (the end's guard,
    // when the application's thread did not come back in time).
    static void takeTheEnd();

    // The folder of `target` has held a write past the end's deadline.
    static bool folderStalled(const QString& target);
    // How many writes were left behind (still running when given up).
    static int leftBehind();
    // Says what was left behind ("... was left unfinished") on standard error.
    static void sayLeftBehind();
    // The process is about to end: the temporary files of every write still
    // in progress are removed, by a process of its own once this one has
    // gone (a removal in a stalled folder waits as long as the stall). From
    // the thread that ends the program, just before it does.
    static void removeUnfinishedTemporaries();

    O_OEndWrites() = delete;
};
