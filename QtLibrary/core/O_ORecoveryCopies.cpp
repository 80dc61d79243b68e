#include "O_ORecoveryCopies.h"

#include "O_OEndDeadline.h"
#include "O_OFileWriter.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSet>

#include <algorithm>
#include <memory>
#include <thread>

#include <unistd.h>

namespace {

const QString recordPrefix = QStringLiteral(".QtKorvane-recovery-");
// A record is a few lines; anything larger is no record of ours.
constexpr qint64 recordLimit = 64 * 1024;

struct State
{
    QMutex mutex;
    QString folder;
    O_ORecoveryCopies::Writer writer;
    // Settled in this run: left out even when that could not be recorded.
    QSet<QString> settled;
};

// Never destroyed: remember() may run during the static destruction at exit.
State& state()
{
    static State* const instance = new State;
    return *instance;
}

bool writeRecordFile(const QString& path, const QByteArray& bytes, QString* error)
{
    return O_OFileWriter::write(path, bytes, error, O_OFileWriter::Access::OwnerOnly);
}

QString clean(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString recordName(const QString& copy)
{
    const QByteArray hash = QCryptographicHash::hash(clean(copy).toUtf8(), QCryptographicHash::Sha1).toHex();
    return recordPrefix + QString::fromLatin1(hash.left(20));
}

// Only what the user owns and is a file of its own counts: the temporary
// folder is shared, and a link there could point anywhere.
bool ownFile(const QFileInfo& info)
{
    return info.isFile() && !info.isSymLink() && info.ownerId() == uint(::getuid());
}

QByteArray recordBytes(const O_ORecoveryCopies::Entry& entry, bool settled)
{
    QJsonObject object;
    object.insert(QStringLiteral("copy"), clean(entry.copy));
    object.insert(QStringLiteral("original"), entry.original);
    object.insert(QStringLiteral("reason"), entry.reason);
    object.insert(QStringLiteral("when"), entry.when.toString(Qt::ISODateWithMs));
    object.insert(QStringLiteral("settled"), settled);
    return QJsonDocument(object).toJson();
}

struct Record
{
    O_ORecoveryCopies::Entry entry;
    bool settled = false;
    QString path; // the record's own file
};

bool readRecord(const QFileInfo& info, Record* record)
{
    if (!ownFile(info) || info.size() > recordLimit)
        return false;
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject object = QJsonDocument::fromJson(file.read(recordLimit)).object();
    const QString copy = object.value(QStringLiteral("copy")).toString();
    if (copy.isEmpty())
        return false;
    record->entry.copy = clean(copy);
    record->entry.original = object.value(QStringLiteral("original")).toString();
    record->entry.reason = object.value(QStringLiteral("reason")).toString();
    record->entry.when = QDateTime::fromString(object.value(QStringLiteral("when")).toString(), Qt::ISODateWithMs);
    record->settled = object.value(QStringLiteral("settled")).toBool();
    record->path = info.absoluteFilePath();
    return true;
}

// Writes `bytes` to `path` in a thread of its own and waits for it until
// `deadline`: a folder that stalls (a share gone, a stick that hangs) holds
// that thread, never the caller, which goes on to the next folder.
bool writeBounded(const QString& path, const QByteArray& bytes, const QDeadlineTimer& deadline, QString* error)
{
    O_ORecoveryCopies::Writer writer;
    {
        State& s = state();
        QMutexLocker lock(&s.mutex);
        writer = s.writer ? s.writer : O_ORecoveryCopies::Writer(writeRecordFile);
    }
    struct Shared
    {
        QSemaphore done;
        bool ok = false;
        QString error;
    };
    auto shared = std::make_shared<Shared>();
    std::thread([shared, writer, path, bytes] {
        QString why;
        shared->ok = writer(path, bytes, &why);
        shared->error = why;
        shared->done.release();
    }).detach();
    if (!shared->done.tryAcquire(1, int(qMax<qint64>(0, deadline.remainingTime())))) {
        *error = QStringLiteral("%1 did not answer in time").arg(QFileInfo(path).path());
        return false;
    }
    if (!shared->ok)
        *error = shared->error;
    return shared->ok;
}

// Into the first folder that takes it, each within its share of `all`.
bool writeRecord(const O_ORecoveryCopies::Entry& entry, bool settled, const QString& existing,
                 const QDeadlineTimer& all, QString* error)
{
    const QByteArray bytes = recordBytes(entry, settled);
    QStringList targets;
    if (!existing.isEmpty())
        targets << existing;
    for (const QString& folder : O_ORecoveryCopies::folders())
        targets << QDir(folder).filePath(recordName(entry.copy));
    targets.removeDuplicates();
    QStringList errors;
    for (const QString& target : qAsConst(targets)) {
        if (all.hasExpired())
            break;
        const QDeadlineTimer one(qMin<qint64>(O_ORecoveryCopies::folderWaitMs, all.remainingTime()));
        QString why;
        if (writeBounded(target, bytes, one, &why))
            return true;
        // The user knows the folders, not our records' names in them.
        if (!errors.contains(why))
            errors << why;
    }
    if (errors.isEmpty())
        errors << QStringLiteral("no folder answered in time");
    *error = errors.join(QStringLiteral("; "));
    return false;
}

QList<Record> records()
{
    QList<Record> found;
    for (const QString& folder : O_ORecoveryCopies::folders()) {
        const QFileInfoList infos = QDir(folder).entryInfoList({recordPrefix + QLatin1Char('*')},
                                                              QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& info : infos) {
            Record record;
            if (readRecord(info, &record))
                found << record;
        }
    }
    return found;
}

// The copies in the folders looked in, whether their records were written
// or not.
QList<O_ORecoveryCopies::Entry> copiesByName()
{
    QList<O_ORecoveryCopies::Entry> found;
    for (const QString& folder : O_ORecoveryCopies::folders()) {
        const QFileInfoList infos
            = QDir(folder).entryInfoList({QStringLiteral("*.recovered-*")}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& info : infos) {
            O_ORecoveryCopies::Entry entry;
            entry.original = O_ORecoveryCopies::originalOfName(info.fileName(), &entry.when);
            if (entry.original.isEmpty() || !ownFile(info))
                continue;
            entry.copy = clean(info.absoluteFilePath());
            found << entry;
        }
    }
    return found;
}

} // namespace

void O_ORecoveryCopies::remember(const QString& copy, const QString& original, const QString& reason)
{
    Entry entry;
    entry.copy = clean(copy);
    entry.original = original;
    entry.reason = reason;
    entry.when = QDateTime::currentDateTime();
    QString error;
    // Within the end's own deadline too, when it has begun: the record is
    // worth less than the end's bound. Unwritten, the copy is still found
    // by its name at the next start, with its file read from that name.
    const QDeadlineTimer own(rememberWaitMs);
    const QDeadlineTimer end = O_OEndDeadline::current();
    writeRecord(entry, false, QString(), end < own ? end : own, &error);
}

QList<O_ORecoveryCopies::Entry> O_ORecoveryCopies::pending()
{
    QSet<QString> settledHere;
    {
        State& s = state();
        QMutexLocker lock(&s.mutex);
        settledHere = s.settled;
    }
    // What a record says wins over what a name tells; a copy settled in
    // any of its records is settled.
    QMap<QString, Entry> byCopy;
    QSet<QString> settled = settledHere;
    for (const Record& record : records()) {
        if (record.settled)
            settled << record.entry.copy;
        else if (!byCopy.contains(record.entry.copy))
            byCopy.insert(record.entry.copy, record.entry);
    }
    for (const Entry& entry : copiesByName()) {
        if (!byCopy.contains(entry.copy))
            byCopy.insert(entry.copy, entry);
    }
    QList<Entry> listed;
    for (const Entry& entry : qAsConst(byCopy)) {
        // A copy the user moved or deleted is seen to. A record's copy may
        // lie in the edited file's own folder, outside those looked in.
        if (!settled.contains(entry.copy) && ownFile(QFileInfo(entry.copy)))
            listed << entry;
    }
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Entry& a, const Entry& b) { return a.when > b.when; });
    return listed;
}

void O_ORecoveryCopies::settle(const QString& copy)
{
    QString error;
    settle(copy, &error);
}

bool O_ORecoveryCopies::settle(const QString& copy, QString* error)
{
    const QString path = clean(copy);
    Entry entry;
    entry.copy = path;
    entry.original = originalOfName(QFileInfo(path).fileName(), &entry.when);
    QString existing;
    for (const Record& record : records()) {
        if (record.entry.copy == path) {
            entry = record.entry;
            existing = record.path;
            break;
        }
    }
    QString why;
    if (writeRecord(entry, true, existing, QDeadlineTimer(rememberWaitMs), &why))
        return true;
    // Said again at the next start rather than lost; not in this run.
    {
        State& s = state();
        QMutexLocker lock(&s.mutex);
        s.settled << path;
    }
    if (error)
        *error = why;
    return false;
}

void O_ORecoveryCopies::setFolder(const QString& folder)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.folder = folder;
}

QStringList O_ORecoveryCopies::folders()
{
    QString folder;
    {
        State& s = state();
        QMutexLocker lock(&s.mutex);
        folder = s.folder;
    }
    QStringList list;
    for (const QString& candidate : {folder, QDir::homePath(), QDir::tempPath()}) {
        const QString path = candidate.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
        if (!path.isEmpty() && !list.contains(path))
            list << path;
    }
    return list;
}

QString O_ORecoveryCopies::originalOfName(const QString& copyName, QDateTime* when)
{
    // The form the end names its copies with: the file's name, the time to
    // the millisecond and, for two in one millisecond, a number.
    static const QRegularExpression form(
        QStringLiteral("^(.+)\\.recovered-(\\d{8}-\\d{6}-\\d{3})(?:-\\d+| \\(\\d+\\))?$"));
    const QRegularExpressionMatch match = form.match(copyName);
    if (!match.hasMatch())
        return QString();
    if (when)
        *when = QDateTime::fromString(match.captured(2), QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    return match.captured(1);
}

void O_ORecoveryCopies::setWriter(Writer writer)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.writer = std::move(writer);
}
