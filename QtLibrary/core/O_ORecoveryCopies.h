#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The recovery copies an end left behind, kept in view until the user opens
// or dismisses each. The end says every copy it wrote here (from whatever
// thread wrote it, within the end's deadline); the next start of any root
// lists the copies still there in its window.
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

    O_ORecoveryCopies() = delete;
};
