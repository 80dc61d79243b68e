#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// The recovery copies an end left behind, kept in view until the user opens
// or dismisses each. The end says every copy it wrote here (from whatever
// thread wrote it, within the end's deadline); the next start of any root
// lists the copies still there in its window.
//
// What is said of a copy is a small record of its own (a hidden file,
// ".QtKorvane-recovery-<hash of the copy's path>", mode 0600) in the first
// of the user data folder, the home folder and the temporary folder that
// takes it. The copies are found as well by their names in those folders,
// so that a copy whose record could not be written is still listed. The
// copies themselves are the user's: nothing here deletes or changes one.
class O_ORecoveryCopies
{
public:
    struct Entry
    {
        QString copy;     // the recovery copy's path
        QString original; // the file (or store entry) whose edit it holds
        QString reason;   // why that file does not hold it
        QDateTime when;
    };

    // After the end wrote `copy`, which holds the edit `original` could not
    // take for `reason`. Never blocks past a short bound: a folder that
    // stalls is passed over.
    static void remember(const QString& copy, const QString& original, const QString& reason);
    // The copies left by earlier ends that are still on disk and that the
    // user has neither opened nor dismissed.
    static QList<Entry> pending();
    // The user has seen to `copy` (opened or dismissed it): no longer listed.
    // The copy itself is the user's: it is never deleted here.
    static void settle(const QString& copy);
    // The same; false, with `error` set, when that could not be recorded
    // for later starts (it is still left out for the rest of this run).
    static bool settle(const QString& copy, QString* error);

    // The user data folder, where records go first (set at start).
    static void setFolder(const QString& folder);
    // The folders looked in for records and copies, in order.
    static QStringList folders();
    // The file a copy belongs to, by the copy's name:
    // "a.txt.recovered-20261217-093000-123 (2)" -> "a.txt"; empty for a
    // name no copy has. `when`, where given, is set to the time in the name.
    static QString originalOfName(const QString& copyName, QDateTime* when = nullptr);

    // How long remember() waits for one folder, and for all of them (never
    // past the end's deadline, O_OEndDeadline, once the end has begun).
    static constexpr int folderWaitMs = 400;
    static constexpr int rememberWaitMs = 1000;
    // Writes a record (O_OFileWriter, owner only); tests put one that stalls.
    using Writer = std::function<bool(const QString& path, const QByteArray& bytes, QString* error)>;
    static void setWriter(Writer writer);

    O_ORecoveryCopies() = delete;
};
