#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>

class QObject;

// What the end of a run owes the user. Every edited document answers for its
// own edit: whether it holds one, where it must go (its file; a copy beside
// it when the file was read only in part; the name the user chose) and
// whether it got there. While the program runs each document says its
// failures in its window; at the end nobody reads the windows any more, so
// the end asks every open document to settle, in one pass (settleAll), and
// what came of it is said on standard error (report): an edit that reached
// no file is kept in a recovery copy, one that only a copy beside its file
// holds is named with both files, and the program ends with a status of its
// own.
class O_OUnsavedEdits
{
public:
    // The status of a program that ended with edits its files do not hold,
    // whatever ended it.
    static constexpr int exitStatus = 4;

    // What one edit came to when its document settled.
    struct Outcome
    {
        enum class Kind {
            Written,   // its file holds it
            Beside,    // its file could not take it; a copy beside the file does
            Unwritten, // on no file: owed to a recovery copy
        };
        Kind kind = Kind::Written;
        QString file;     // the document's file, or "store (entry)"
        QString reason;   // why the file does not hold it
        QString copy;     // Beside: the copy that holds it
        QByteArray text;  // Unwritten: the edit itself
        QString folder;   // Unwritten: the folder of the edited file
        QString copyName; // Unwritten: what the recovery copy is called after

        static Outcome written(const QString& file);
        static Outcome beside(const QString& file, const QString& reason, const QString& copy);
        // The only way an edit becomes owed.
        static Outcome unwritten(const QString& file, const QString& reason, const QByteArray& text);
        // The same for one entry `key` of the settings store in the file
        // `store`: the entries are saved apart, in one file.
        static Outcome unwrittenEntry(const QString& store, const QString& key, const QString& reason,
                                      const QByteArray& text);
        bool owed() const { return kind != Kind::Written; }
    };
    using Outcomes = QList<Outcome>;

    // An edited document. It registers itself while it lives; the end asks
    // it for its settlement in the end's own (GUI) thread and runs it in the
    // thread of the document's `home` object.
    class Document
    {
    public:
        struct Settlement
        {
            // Puts the pending edit where it must go and says what came of
            // it; runs in the document's thread. Empty: nothing is pending.
            std::function<Outcomes()> settle;
            // What is owed when that thread does not run it in time (a job
            // there never returns): only an edit the document holds.
            Outcomes unanswered;
        };

        explicit Document(const QObject* home);
        virtual ~Document();
        Document(const Document&) = delete;
        Document& operator=(const Document&) = delete;

        // In the end's thread: what the end is to run for this document.
        // Values only cross: whatever the document's thread needs of the
        // GUI thread's state is gathered here.
        virtual Settlement settlement() = 0;

        // The end did not get to this document's settlement by its deadline
        // and has said what the document holds as owed: nothing of the
        // document may write its file any more (its delayed save included),
        // or the end's word would be false. Any thread.
        bool calledOff() const { return m_calledOff.load(); }
        // What the document owes as it stands, read from any thread: what the
        // end's guard says when the thread that runs the end is held (by a
        // write no bound reaches) in the middle of the document's save.
        virtual Outcomes owedNow() const { return {}; }

    protected:
        // A document that settles before the end asks (its window's close,
        // its own end): what came of its edit waits for the end to say.
        static void keepForTheEnd(const Outcomes& settled);

    private:
        friend class O_OUnsavedEdits;
        const QObject* m_home;
        std::atomic_bool m_calledOff{false};
    };

    // A document whose edits are whole texts of named files (or entries of a
    // store), each written by its owner's save, which says here how it came
    // out. At the end the owner's pending save runs first (`flush`, in the
    // owner's thread); what a save could not write is then owed. A member of
    // the owner, declared before the owner's delayed save, so that the
    // save's last flush still finds it.
    class Texts final : public Document
    {
    public:
        explicit Texts(const QObject* home, std::function<void()> flush = nullptr);
        ~Texts() override;
        // A save of `file` reached it: it holds the edit.
        void written(const QString& file);
        // A save of `file` failed for `reason`; `text` is what it had to
        // write. Owed until a later save of the same file is written.
        void failed(const QString& file, const QString& reason, const QByteArray& text);
        // The same for one entry of a store.
        void failedEntry(const QString& store, const QString& key, const QString& reason, const QByteArray& text);
        void writtenEntry(const QString& store, const QString& key);
        // The user discarded the edit of `file` (put it in the trash).
        void dropped(const QString& file);
        bool owes(const QString& file) const;
        int count() const;
        Settlement settlement() override;
        Outcomes owedNow() const override;

    private:
        std::function<void()> m_flush;
        // A save may run in a thread of its own (a concurrent run).
        mutable QMutex m_mutex;
        QMap<QString, Outcome> m_owed;
        // Once the end has taken what this owed, a save that fails later
        // (a delayed save run after the settlement) is the end's at once.
        bool m_settled = false;
    };

    // The end's one pass: every open document settled, each in its thread;
    // a document whose thread does not answer by `deadline` (all of them
    // together; the end's, O_OEndDeadline) answers with what it holds. A
    // settlement runs once or never: it is claimed when it starts, and one
    // not begun by the deadline is called off and never runs late. The
    // writes of a settlement in the calling thread are bounded by the same
    // deadline (O_OEndWrites). Their outcomes, and those of the documents
    // gone before, wait for report(). From the GUI thread.
    static void settleAll(QDeadlineTimer deadline);
    // The same within `waitMs` from now (an end driven piece by piece).
    static void settleAll(int waitMs) { settleAll(QDeadlineTimer(waitMs)); }
    // Says every outcome the end has that its file does not hold: a recovery
    // copy (mode 0600, named only once it reads back whole) for each edit on
    // no file, one line on standard error each. Returns how many there
    // were; nothing is left to say afterwards.
    static int report();
    // The end's guard, when the thread that runs the end did not come back
    // in time: report() of what the end has, and of what the settlement
    // under way owes; or, when report() has begun, waits a moment for it.
    // Returns how many edits were said.
    static int reportOverdue();
    // A process that goes on after an end (a test): the documents the end
    // called off answer for their edits again.
    static void endOver();
    // What the end would say now (tests).
    static int count();

    // Where recovery copies go first (the user data folder); then the
    // edited file's own folder, the home folder and, last, the temporary
    // folder, which most systems empty at boot.
    static void setRecoveryFolder(const QString& folder);
    // The line said for an edit on no file (a copy that could not be written
    // either: `copy` empty and `copyError` why).
    static QString line(const QString& file, const QString& reason, const QString& copy, const QString& copyError);
    // The line said for an edit a copy beside its file holds.
    static QString besideLine(const QString& file, const QString& reason, const QString& copy);

    O_OUnsavedEdits() = delete;
};
