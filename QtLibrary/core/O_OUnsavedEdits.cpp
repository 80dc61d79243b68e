#include "O_OUnsavedEdits.h"

#include "O_OBlockingCall.h"
#include "O_OEndDeadline.h"
#include "O_OEndWrites.h"
#include "O_OExclusiveName.h"
#include "O_OFileWriter.h"
#include "O_ORecoveryCopies.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QDeadlineTimer>
#include <QSemaphore>
#include <QSet>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

struct Ledger
{
    QMutex mutex;
    // The open documents, each while it lives.
    QList<O_OUnsavedEdits::Document*> documents;
    // What the documents settled, or left behind when they went, that the
    // end has not said yet.
    O_OUnsavedEdits::Outcomes outcomes;
    // What the settlement under way owes should the end have to go without
    // it (its thread stuck where no bound reaches).
    O_OUnsavedEdits::Outcomes underWay;
    QString recoveryFolder;
};

// The report is made once, by the end or by its guard.
enum ReportState { NotReported, Reporting, Reported };
std::atomic<int> reportState{NotReported};
std::atomic<int> reportedCount{0};

// A recovery copy's folder is given this long past the end's deadline, and
// never less than this from its try: the copies come after everything else.
constexpr int copyMarginMs = 250;

// Never destroyed: a document may go during the static destruction at exit.
Ledger& ledger()
{
    static Ledger* const instance = new Ledger;
    return *instance;
}

// The copy's names: the file's own name and the time, and, for two of the
// same name in one millisecond (two runs ending together), a number.
O_OExclusiveName::Names copyNames(const QDir& folder, const QString& copyName)
{
    QString base = copyName;
    if (base.isEmpty())
        base = QStringLiteral("unsaved");
    base += QStringLiteral(".recovered-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    return O_OExclusiveName::numbered(folder.filePath(base));
}

// The copy's path, or empty with `error` set. A program's text may hold the
// passwords of devices: the copy is the user's alone, and it is named only
// once it reads back whole.
QString writeCopyHere(const QString& folderPath, const QString& copyName, const QByteArray& text, QString* error)
{
    if (folderPath.isEmpty()) {
        *error = QStringLiteral("no folder");
        return QString();
    }
    const auto wholeCopy = [&text](const QString& path, QString* why) {
        QString reason;
        if (!O_OFileWriter::write(path, text, &reason, O_OFileWriter::Access::OwnerOnly)) {
            *why = QStringLiteral("%1: %2").arg(path, reason);
            return false;
        }
        QFile back(path);
        if (!back.open(QIODevice::ReadOnly) || back.readAll() != text) {
            *why = QStringLiteral("%1: the copy does not read back whole").arg(path);
            return false;
        }
        return true;
    };
    return O_OExclusiveName::create(copyNames(QDir(folderPath), copyName), wholeCopy, error,
                                    O_OFileWriter::Access::OwnerOnly);
}

// The copy written where the end can leave it behind (a folder that stalls
// is passed over for the next), and said to the next start from there.
QString writeCopy(const QString& folderPath, const O_OUnsavedEdits::Outcome& outcome, const QString& file,
                  QString* error)
{
    struct Written
    {
        QString copy;
        QString error;
    };
    const auto written = std::make_shared<Written>();
    const QString copyName = outcome.copyName;
    const QByteArray text = outcome.text;
    const QString reason = outcome.reason;
    const QDeadlineTimer until(O_OEndDeadline::leftMs() + copyMarginMs);
    QString stalled;
    const bool ran = O_OEndWrites::run(
            folderPath + QLatin1Char('/') + copyName,
            [folderPath, copyName, text, written] {
                written->copy = writeCopyHere(folderPath, copyName, text, &written->error);
            },
            &stalled, until);
    if (!ran) {
        *error = stalled;
        return QString();
    }
    *error = written->error;
    // Said to the next start once the copy is whole; outside the write, so
    // that a slow record never makes a written copy count as failed.
    if (!written->copy.isEmpty())
        O_ORecoveryCopies::remember(written->copy, file, reason);
    return written->copy;
}

// Where a user will still find the copy, in order: the user data folder,
// the edited file's own folder, the home folder; the temporary folder, which
// most systems empty at boot, only when none of them can be written.
QStringList copyFolders(const QString& recoveryFolder, const QString& fileFolder)
{
    QStringList folders;
    for (const QString& folder : {recoveryFolder, fileFolder, QDir::homePath(), QDir::tempPath()}) {
        const QString clean = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
        if (!clean.isEmpty() && !folders.contains(clean))
            folders << clean;
    }
    return folders;
}

// The name of one entry of a settings store.
QString entryName(const QString& store, const QString& key)
{
    return QStringLiteral("%1 (%2)").arg(QFileInfo(store).absoluteFilePath(), key);
}

// Only what the end must say is kept: a written edit owes nothing.
void keep(const O_OUnsavedEdits::Outcomes& outcomes)
{
    Ledger& l = ledger();
    QMutexLocker lock(&l.mutex);
    for (const O_OUnsavedEdits::Outcome& outcome : outcomes) {
        if (outcome.owed())
            l.outcomes << outcome;
    }
}

// A later save of `file` reached it: what the end held for it is paid.
void unkeep(const QString& file)
{
    Ledger& l = ledger();
    QMutexLocker lock(&l.mutex);
    for (int i = l.outcomes.size() - 1; i >= 0; --i) {
        if (l.outcomes.at(i).file == file && l.outcomes.at(i).kind == O_OUnsavedEdits::Outcome::Kind::Unwritten)
            l.outcomes.removeAt(i);
    }
}

void setUnderWay(const O_OUnsavedEdits::Outcomes& owed)
{
    Ledger& l = ledger();
    QMutexLocker lock(&l.mutex);
    l.underWay = owed;
}

// Runs a settlement once or never. In the calling thread (whose writes are
// bounded by the end's deadline, O_OEndWrites), or posted to the
// document's thread and waited for until the deadline. Whichever moves the
// call from Waiting first has it: the settlement, which then runs, or the
// end, which calls it off; a settlement never runs after its answer was
// given. One that has begun and not ended by the deadline is left to its
// thread: a write that hangs (a stick pulled out) must not hold the end,
// and the end says what the document holds.
O_OUnsavedEdits::Outcomes settleIn(const QObject* home,
                                   const O_OUnsavedEdits::Document::Settlement& settlement,
                                   const QDeadlineTimer& deadline, std::atomic_bool* calledOff)
{
    using Call = O_OBlockingCall::detail::Call;
    QThread* const thread = home ? home->thread() : nullptr;
    if (!thread || thread == QThread::currentThread() || !thread->isRunning()) {
        if (deadline.hasExpired()) {
            calledOff->store(true);
            return settlement.unanswered;
        }
        setUnderWay(settlement.unanswered);
        const O_OUnsavedEdits::Outcomes settled = settlement.settle();
        setUnderWay({});
        return settled;
    }
    auto call = std::make_shared<Call>();
    auto result = std::make_shared<O_OUnsavedEdits::Outcomes>();
    auto release = std::make_shared<O_OBlockingCall::detail::Release>(call);
    QMetaObject::invokeMethod(
            const_cast<QObject*>(home),
            [settle = settlement.settle, result, release] {
                int waiting = Call::Waiting;
                if (!release->call->state.compare_exchange_strong(waiting, Call::Running))
                    return;
                *result = settle();
                release->call->state.store(Call::Ran);
            },
            Qt::QueuedConnection);
    release.reset();
    setUnderWay(settlement.unanswered);
    const bool woken = call->woken.tryAcquire(1, int(qMax<qint64>(0, deadline.remainingTime())));
    setUnderWay({});
    if (woken && call->state.load() == Call::Ran)
        return *result;
    int waiting = Call::Waiting;
    if (call->state.compare_exchange_strong(waiting, Call::Abandoned)) {
        calledOff->store(true);
        return settlement.unanswered;
    }
    // It began just as the end looked: a moment to end, as any wait of the
    // end begun late has; a write that hangs has not ended by then either.
    if (call->woken.tryAcquire(1, O_OEndDeadline::lateGraceMs) && call->state.load() == Call::Ran)
        return *result;
    return settlement.unanswered;
}

} // namespace

O_OUnsavedEdits::Outcome O_OUnsavedEdits::Outcome::written(const QString& file)
{
    Outcome outcome;
    outcome.file = file;
    return outcome;
}

O_OUnsavedEdits::Outcome O_OUnsavedEdits::Outcome::beside(const QString& file, const QString& reason,
                                                          const QString& copy)
{
    Outcome outcome;
    outcome.kind = Kind::Beside;
    outcome.file = QFileInfo(file).absoluteFilePath();
    outcome.reason = reason;
    outcome.copy = QFileInfo(copy).absoluteFilePath();
    return outcome;
}

O_OUnsavedEdits::Outcome O_OUnsavedEdits::Outcome::unwritten(const QString& file, const QString& reason,
                                                             const QByteArray& text)
{
    Outcome outcome;
    outcome.kind = Kind::Unwritten;
    const QFileInfo info(file);
    outcome.file = file.isEmpty() ? QString() : info.absoluteFilePath();
    outcome.reason = reason;
    outcome.text = text;
    outcome.folder = file.isEmpty() ? QString() : info.absolutePath();
    outcome.copyName = info.fileName();
    return outcome;
}

O_OUnsavedEdits::Outcome O_OUnsavedEdits::Outcome::unwrittenEntry(const QString& store, const QString& key,
                                                                  const QString& reason, const QByteArray& text)
{
    Outcome outcome = unwritten(store, reason, text);
    outcome.file = entryName(store, key);
    // A key may hold any character; the copy's name keeps the harmless ones.
    QString copyName = outcome.copyName + QLatin1Char('-') + key;
    for (QChar& c : copyName) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    }
    outcome.copyName = copyName;
    return outcome;
}

// ---- Document ----

O_OUnsavedEdits::Document::Document(const QObject* home)
    : m_home(home)
{
    Ledger& l = ledger();
    QMutexLocker lock(&l.mutex);
    l.documents << this;
}

O_OUnsavedEdits::Document::~Document()
{
    Ledger& l = ledger();
    QMutexLocker lock(&l.mutex);
    l.documents.removeOne(this);
}

void O_OUnsavedEdits::Document::keepForTheEnd(const Outcomes& last)
{
    keep(last);
}

// ---- Texts ----

O_OUnsavedEdits::Texts::Texts(const QObject* home, std::function<void()> flush)
    : Document(home)
    , m_flush(std::move(flush))
{
}

O_OUnsavedEdits::Texts::~Texts()
{
    QMutexLocker lock(&m_mutex);
    keepForTheEnd(m_owed.values());
}

void O_OUnsavedEdits::Texts::written(const QString& file)
{
    const QString absolute = QFileInfo(file).absoluteFilePath();
    QMutexLocker lock(&m_mutex);
    m_owed.remove(absolute);
    if (m_settled)
        unkeep(absolute);
}

void O_OUnsavedEdits::Texts::failed(const QString& file, const QString& reason, const QByteArray& text)
{
    const Outcome outcome = Outcome::unwritten(file, reason, text);
    QMutexLocker lock(&m_mutex);
    if (m_settled) {
        // After the settlement (a delayed save of the document run later):
        // the end says it with the rest.
        unkeep(outcome.file);
        keep({outcome});
        return;
    }
    m_owed.insert(outcome.file, outcome);
}

void O_OUnsavedEdits::Texts::failedEntry(const QString& store, const QString& key, const QString& reason,
                                         const QByteArray& text)
{
    const Outcome outcome = Outcome::unwrittenEntry(store, key, reason, text);
    QMutexLocker lock(&m_mutex);
    if (m_settled) {
        unkeep(outcome.file);
        keep({outcome});
        return;
    }
    m_owed.insert(outcome.file, outcome);
}

void O_OUnsavedEdits::Texts::writtenEntry(const QString& store, const QString& key)
{
    const QString name = entryName(store, key);
    QMutexLocker lock(&m_mutex);
    m_owed.remove(name);
    if (m_settled)
        unkeep(name);
}

void O_OUnsavedEdits::Texts::dropped(const QString& file)
{
    written(file);
}

bool O_OUnsavedEdits::Texts::owes(const QString& file) const
{
    QMutexLocker lock(&m_mutex);
    return m_owed.contains(QFileInfo(file).absoluteFilePath());
}

int O_OUnsavedEdits::Texts::count() const
{
    QMutexLocker lock(&m_mutex);
    return m_owed.size();
}

O_OUnsavedEdits::Outcomes O_OUnsavedEdits::Texts::owedNow() const
{
    QMutexLocker lock(&m_mutex);
    return m_owed.values();
}

O_OUnsavedEdits::Document::Settlement O_OUnsavedEdits::Texts::settlement()
{
    Settlement settlement;
    settlement.settle = [this] {
        if (m_flush)
            m_flush();
        QMutexLocker lock(&m_mutex);
        const Outcomes owed = m_owed.values();
        // Said by the end from now on: a later save need not settle it.
        m_owed.clear();
        m_settled = true;
        return owed;
    };
    QMutexLocker lock(&m_mutex);
    // Should the owner's thread not answer: what its saves could not write.
    settlement.unanswered = m_owed.values();
    return settlement;
}

// ---- the end ----

void O_OUnsavedEdits::settleAll(QDeadlineTimer deadline)
{
    Ledger& l = ledger();
    QMutexLocker lock(&l.mutex);
    const QList<Document*> documents = l.documents;
    // The last made first: a document may save into one made before it (a
    // tool's texts into the settings store), which must settle after it.
    for (auto it = documents.crbegin(); it != documents.crend(); ++it) {
        Document* const document = *it;
        // A settlement may close another document.
        if (!l.documents.contains(document))
            continue;
        const QObject* home = document->m_home;
        lock.unlock();
        const Document::Settlement settlement = document->settlement();
        if (settlement.settle)
            keep(settleIn(home, settlement, deadline, &document->m_calledOff));
        lock.relock();
    }
}

int O_OUnsavedEdits::count()
{
    Ledger& l = ledger();
    QMutexLocker lock(&l.mutex);
    return l.outcomes.size();
}

void O_OUnsavedEdits::setRecoveryFolder(const QString& folder)
{
    Ledger& l = ledger();
    QMutexLocker lock(&l.mutex);
    l.recoveryFolder = folder;
}

QString O_OUnsavedEdits::line(const QString& file, const QString& reason, const QString& copy,
                              const QString& copyError)
{
    const QString head = QStringLiteral("QtKorvane: %1 could not be saved at the end (%2)").arg(file, reason);
    if (!copy.isEmpty())
        return head + QStringLiteral("; the unsaved text is kept in %1").arg(copy);
    return head + QStringLiteral("; no recovery copy could be written either (%1): the edit is lost").arg(copyError);
}

QString O_OUnsavedEdits::besideLine(const QString& file, const QString& reason, const QString& copy)
{
    return QStringLiteral("QtKorvane: %1 could not be saved at the end (%2); it keeps its previous content, "
                          "and the edit is kept beside it in %3")
            .arg(file, reason, copy);
}

namespace {

int sayAndCopy(const O_OUnsavedEdits::Outcomes& outcomes, const QString& recoveryFolder)
{
    using Outcome = O_OUnsavedEdits::Outcome;
    for (const Outcome& outcome : outcomes) {
        if (outcome.kind == Outcome::Kind::Beside) {
            const QString said = O_OUnsavedEdits::besideLine(outcome.file, outcome.reason, outcome.copy);
            std::fprintf(stderr, "%s\n", said.toLocal8Bit().constData());
            continue;
        }
        const QString file = outcome.file.isEmpty() ? QStringLiteral("a program on no file") : outcome.file;
        QString copy;
        QStringList errors;
        for (const QString& folder : copyFolders(recoveryFolder, outcome.folder)) {
            QString error;
            copy = writeCopy(folder, outcome, file, &error);
            if (!copy.isEmpty())
                break;
            errors << error;
        }
        const QString error = errors.join(QStringLiteral("; "));
        std::fprintf(stderr, "%s\n",
                     O_OUnsavedEdits::line(file, outcome.reason, copy, error).toLocal8Bit().constData());
        std::fflush(stderr);
    }
    std::fflush(stderr);
    return outcomes.size();
}

// The outcomes and the folder, taken from the ledger; with what the
// settlement under way owes when it is to be said without it.
O_OUnsavedEdits::Outcomes takeOutcomes(bool withUnderWay, QString* recoveryFolder)
{
    Ledger& l = ledger();
    QMutexLocker lock(&l.mutex);
    O_OUnsavedEdits::Outcomes outcomes = l.outcomes;
    l.outcomes.clear();
    if (withUnderWay) {
        // What is owed but not yet handed to the end: the settlement under
        // way, and what the open documents hold as they stand (a save of
        // theirs run by another's settlement, held in its folder).
        O_OUnsavedEdits::Outcomes owed = l.underWay;
        l.underWay.clear();
        for (const O_OUnsavedEdits::Document* document : qAsConst(l.documents))
            owed << document->owedNow();
        QSet<QString> said;
        for (const O_OUnsavedEdits::Outcome& outcome : qAsConst(outcomes))
            said.insert(outcome.file);
        for (const O_OUnsavedEdits::Outcome& outcome : qAsConst(owed)) {
            if (outcome.owed() && !said.contains(outcome.file)) {
                said.insert(outcome.file);
                outcomes << outcome;
            }
        }
    }
    *recoveryFolder = l.recoveryFolder;
    return outcomes;
}

} // namespace

int O_OUnsavedEdits::report()
{
    int state = NotReported;
    const bool first = reportState.compare_exchange_strong(state, Reporting);
    // A report made again (a test ending twice) says what came since.
    if (!first && state != Reported)
        return 0;
    if (!first)
        reportState.store(Reporting);
    QString folder;
    const int said = sayAndCopy(takeOutcomes(false, &folder), folder);
    reportedCount.store(said);
    reportState.store(Reported);
    return said;
}

void O_OUnsavedEdits::endOver()
{
    Ledger& l = ledger();
    QMutexLocker lock(&l.mutex);
    for (Document* document : qAsConst(l.documents))
        document->m_calledOff.store(false);
}

int O_OUnsavedEdits::reportOverdue()
{
    int state = NotReported;
    if (reportState.compare_exchange_strong(state, Reporting)) {
        QString folder;
        const int said = sayAndCopy(takeOutcomes(true, &folder), folder);
        reportedCount.store(said);
        return said;
    }
    // The end's own report is under way: its copies have bounds of their own.
    for (int waited = 0; reportState.load() != Reported && waited < 2 * copyMarginMs / 10; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return reportedCount.load();
}
