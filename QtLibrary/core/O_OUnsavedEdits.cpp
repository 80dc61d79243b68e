#include "O_OUnsavedEdits.h"

#include "O_OExclusiveName.h"
#include "O_OFileWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace {

struct Failure
{
    QString reason;
    QByteArray text;
    QString folder; // where the edited file lives
    QString copyName; // what its recovery copy is called after
};

struct Ledger
{
    QMutex mutex;
    QMap<QString, Failure> failures;
    QString recoveryFolder;
};

// Never destroyed: a worker's save may note its end during the static
// destruction at exit.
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

// The ledger's name of one entry of a settings store.
QString entryName(const QString& store, const QString& key)
{
    return QStringLiteral("%1 (%2)").arg(QFileInfo(store).absoluteFilePath(), key);
}

void note(const QString& name, const Failure& failure)
{
    Ledger& l = ledger();
    QMutexLocker lock(&l.mutex);
    l.failures.insert(name, failure);
}

void settle(const QString& name)
{
    Ledger& l = ledger();
    QMutexLocker lock(&l.mutex);
    l.failures.remove(name);
}

} // namespace

void O_OUnsavedEdits::failed(const QString& file, const QString& reason, const QByteArray& text)
{
    const QFileInfo info(file);
    note(info.absoluteFilePath(), Failure{reason, text, info.absolutePath(), info.fileName()});
}

void O_OUnsavedEdits::saved(const QString& file)
{
    settle(QFileInfo(file).absoluteFilePath());
}

void O_OUnsavedEdits::dropped(const QString& file)
{
    settle(QFileInfo(file).absoluteFilePath());
}

void O_OUnsavedEdits::failedEntry(const QString& store, const QString& key, const QString& reason,
                                  const QByteArray& text)
{
    const QFileInfo info(store);
    // A key may hold any character; the copy's name keeps the harmless ones.
    QString copyName = info.fileName() + QLatin1Char('-') + key;
    for (QChar& c : copyName) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    }
    note(entryName(store, key), Failure{reason, text, info.absolutePath(), copyName});
}

void O_OUnsavedEdits::savedEntry(const QString& store, const QString& key)
{
    settle(entryName(store, key));
}

bool O_OUnsavedEdits::write(const QString& path, const QByteArray& bytes, QString* error)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    QString reason;
    if (O_OFileWriter::write(path, bytes, &reason)) {
        saved(file);
        return true;
    }
    failed(file, reason, bytes);
    if (error)
        *error = reason;
    return false;
}

int O_OUnsavedEdits::count()
{
    Ledger& l = ledger();
    QMutexLocker lock(&l.mutex);
    return l.failures.size();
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

int O_OUnsavedEdits::keepInRecoveryCopies()
{
    Ledger& l = ledger();
    QMutexLocker lock(&l.mutex);
    const QMap<QString, Failure> failures = l.failures;
    l.failures.clear();
    for (auto it = failures.cbegin(); it != failures.cend(); ++it) {
        QString copy;
        QStringList errors;
        for (const QString& folder : copyFolders(l.recoveryFolder, it->folder)) {
            QString error;
            copy = writeCopy(folder, it->copyName, it->text, &error);
            if (!copy.isEmpty())
                break;
            errors << error;
        }
        const QString error = errors.join(QStringLiteral("; "));
        std::fprintf(stderr, "%s\n", line(it.key(), it->reason, copy, error).toLocal8Bit().constData());
    }
    std::fflush(stderr);
    return failures.size();
}
