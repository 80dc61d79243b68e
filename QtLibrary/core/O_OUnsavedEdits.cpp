#include "O_OUnsavedEdits.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>

#include <cstdio>

namespace {

struct Failure
{
    QString reason;
    QByteArray text;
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

// A name of the copy that no earlier copy holds: the file's own name, the
// time and, for two of the same name in one millisecond, a number.
QString freeCopyName(const QDir& folder, const QString& file)
{
    QString base = QFileInfo(file).fileName();
    if (base.isEmpty())
        base = QStringLiteral("unsaved");
    base += QStringLiteral(".recovered-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    QString name = base;
    for (int n = 2; folder.exists(name); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

// The copy's path, or empty with `error` set.
QString writeCopy(const QString& folderPath, const QString& file, const QByteArray& text, QString* error)
{
    if (folderPath.isEmpty()) {
        *error = QStringLiteral("no folder");
        return QString();
    }
    const QDir folder(folderPath);
    const QString path = folder.filePath(freeCopyName(folder, file));
    QSaveFile copy(path);
    if (copy.open(QIODevice::WriteOnly) && copy.write(text) == text.size() && copy.commit())
        return path;
    *error = QStringLiteral("%1: %2").arg(path, copy.errorString());
    return QString();
}

} // namespace

void O_OUnsavedEdits::failed(const QString& file, const QString& reason, const QByteArray& text)
{
    Ledger& l = ledger();
    QMutexLocker lock(&l.mutex);
    l.failures.insert(file, Failure{reason, text});
}

void O_OUnsavedEdits::saved(const QString& file)
{
    Ledger& l = ledger();
    QMutexLocker lock(&l.mutex);
    l.failures.remove(file);
}

bool O_OUnsavedEdits::write(const QString& path, const QByteArray& bytes, QString* error)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit()) {
        saved(file);
        return true;
    }
    failed(file, out.errorString(), bytes);
    if (error)
        *error = out.errorString();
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
        // The user data folder is where the user finds the program's files;
        // it may be what could not be written, so the temporary folder backs it.
        QString firstError;
        QString copy = writeCopy(l.recoveryFolder, it.key(), it->text, &firstError);
        QString error = firstError;
        if (copy.isEmpty()) {
            QString tempError;
            copy = writeCopy(QDir::tempPath(), it.key(), it->text, &tempError);
            error = firstError + QStringLiteral("; ") + tempError;
        }
        std::fprintf(stderr, "%s\n", line(it.key(), it->reason, copy, error).toLocal8Bit().constData());
    }
    std::fflush(stderr);
    return failures.size();
}
