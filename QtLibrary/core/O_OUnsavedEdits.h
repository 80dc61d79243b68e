#pragma once

#include <QByteArray>
#include <QString>

// The ledger of edits that could not be written. Every save through the
// program's writers notes its outcome here: a failure keeps the text it could
// not write, a later success of the same file drops it. While the program
// runs the writer says the failure in the window; at the end of the program
// nobody reads the windows any more, so what is still unwritten is said on
// standard error, its text kept in a recovery copy, and the program ends
// with a status of its own. Any thread may note; the end runs in one.
class O_OUnsavedEdits
{
public:
    // The status of a program that ended with edits it could not write,
    // whatever ended it.
    static constexpr int exitStatus = 4;

    // A save of `file` that failed for `reason`; `text` is what it had to
    // write. A later note of the same file replaces it.
    static void failed(const QString& file, const QString& reason, const QByteArray& text);
    // A save of `file` that was written: its earlier failure is settled.
    static void saved(const QString& file);
    // The document of `file` was saved under another name, or closed with
    // its edit discarded: what `file` could not take is no longer owed to it
    // (a failure of the new name is noted by its own save).
    static void dropped(const QString& file);
    // The same for one entry `key` of the settings store in the file `store`:
    // the entries are saved apart, in one file.
    static void failedEntry(const QString& store, const QString& key, const QString& reason, const QByteArray& text);
    static void savedEntry(const QString& store, const QString& key);
    // Writes `bytes` to `path` whole or not at all (O_OFileWriter) and notes
    // the outcome under the absolute path; false with `error` set when it
    // could not.
    static bool write(const QString& path, const QByteArray& bytes, QString* error);
    // The files whose last save failed.
    static int count();

    // Where recovery copies go first (the user data folder); then the
    // edited file's own folder, the home folder and, last, the temporary
    // folder, which most systems empty at boot.
    static void setRecoveryFolder(const QString& folder);
    // At the end of the program: for every file whose last save failed, a
    // recovery copy (mode 0600, named only once it reads back whole) and one line on standard error naming the file, the
    // reason and the copy. Returns how many there were; the ledger is empty
    // afterwards.
    static int keepInRecoveryCopies();
    // The line said for one of them (a copy that could not be written
    // either: `copy` empty and `copyError` why).
    static QString line(const QString& file, const QString& reason, const QString& copy, const QString& copyError);

    O_OUnsavedEdits() = delete;
};
