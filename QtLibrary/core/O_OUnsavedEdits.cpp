#include "O_OUnsavedEdits.h"

#include "O_OBlockingCall.h"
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
#include <QThread>

#include <cstdio>
#include <memory>

namespace {

struct Ledger
{
    QMutex mutex;
    // The open documents, each while it lives.
    QList<O_OUnsavedEdits::Document*> documents;
    // What the documents settled, or left behind when they went, that the
    // end has not said yet.
    O_OUnsavedEdits::Outcomes outcomes;
    QString recoveryFolder;
};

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
QString writeCopy(const QString& folderPath, const QString& copyName, const QByteArray& text, QString* error)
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

// Runs a settlement in the document's thread and waits for it until the
// deadline; a thread that does not run it by then (a job there never
// returns) leaves the document's answer of what it holds.
O_OUnsavedEdits::Outcomes settleIn(const QObject* home, const O_OUnsavedEdits::Document::Settlement& settlement,
                                   const QDeadlineTimer& deadline)
{
    QThread* const thread = home ? home->thread() : nullptr;
    if (!thread || thread == QThread::currentThread() || !thread->isRunning())
        return settlement.settle();
    // Unlike O_OBlockingCall::run, a settlement that has begun is not waited
    // for past the deadline either: a write that hangs (a stick pulled out)
    // must not hold the end.
    auto call = std::make_shared<O_OBlockingCall::detail::Call>();
    auto result = std::make_shared<O_OUnsavedEdits::Outcomes>();
    auto release = std::make_shared<O_OBlockingCall::detail::Release>(call);
    QMetaObject::invokeMethod(
            const_cast<QObject*>(home), [settle = settlement.settle, result, release] { *result = settle(); },
            Qt::QueuedConnection);
    release.reset();
    if (!call->woken.tryAcquire(1, int(qMax<qint64>(0, deadline.remainingTime()))))
        return settlement.unanswered;
    return *result;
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
    QMutexLocker lock(&m_mutex);
    m_owed.remove(QFileInfo(file).absoluteFilePath());
}

void O_OUnsavedEdits::Texts::failed(const QString& file, const QString& reason, const QByteArray& text)
{
    const Outcome outcome = Outcome::unwritten(file, reason, text);
    QMutexLocker lock(&m_mutex);
    m_owed.insert(outcome.file, outcome);
}

void O_OUnsavedEdits::Texts::failedEntry(const QString& store, const QString& key, const QString& reason,
                                         const QByteArray& text)
{
    const Outcome outcome = Outcome::unwrittenEntry(store, key, reason, text);
    QMutexLocker lock(&m_mutex);
    m_owed.insert(outcome.file, outcome);
}

void O_OUnsavedEdits::Texts::writtenEntry(const QString& store, const QString& key)
{
    QMutexLocker lock(&m_mutex);
    m_owed.remove(entryName(store, key));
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
        return owed;
    };
    return settlement;
}

// ---- the end ----

void O_OUnsavedEdits::settleAll(int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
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
            keep(settleIn(home, settlement, deadline));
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

int O_OUnsavedEdits::report()
{
    Ledger& l = ledger();
    QMutexLocker lock(&l.mutex);
    const Outcomes outcomes = l.outcomes;
    l.outcomes.clear();
    for (const Outcome& outcome : outcomes) {
        if (outcome.kind == Outcome::Kind::Beside) {
            std::fprintf(stderr, "%s\n",
                         besideLine(outcome.file, outcome.reason, outcome.copy).toLocal8Bit().constData());
            continue;
        }
        QString copy;
        QStringList errors;
        for (const QString& folder : copyFolders(l.recoveryFolder, outcome.folder)) {
            QString error;
            copy = writeCopy(folder, outcome.copyName, outcome.text, &error);
            if (!copy.isEmpty())
                break;
            errors << error;
        }
        const QString error = errors.join(QStringLiteral("; "));
        const QString file = outcome.file.isEmpty() ? QStringLiteral("a program on no file") : outcome.file;
        if (!copy.isEmpty())
            O_ORecoveryCopies::remember(copy, file, outcome.reason);
        std::fprintf(stderr, "%s\n", line(file, outcome.reason, copy, error).toLocal8Bit().constData());
    }
    std::fflush(stderr);
    return outcomes.size();
}
