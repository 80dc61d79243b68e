/*
 * Runs a Python helper process that serves a FUSE mount, and ties the mount's life to this object.
 * Mounting checks what the helper needs, starts it and blocks until it prints its ready line;
 * unmounting detaches the folder first and then waits for the helper to end. The process pointer
 * and the mount point are the shared state: both are set only while a mount stands.
 */
#include "StallFs.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

namespace TestSupport {

namespace {

// The mount answers within a second or so; a machine loaded thirty deep
// took longer to start Python.
constexpr int mountLimitMs = 20000;

// Every test entry is given the source folder (korvane_test_entry).
QString script()
{
    const QString source = qEnvironmentVariable("KORVANE_SOURCE_DIR");
    return source.isEmpty() ? QString() : source + QStringLiteral("/tests/support/stallfs.py");
}

}

StallFs::~StallFs()
{
    unmount();
}

// `why` is written without a null check on every failure and left untouched on success.
bool StallFs::mount(const QString& backing, const QString& mountPoint, const QString& flag, const QString& pattern,
                    QString* why)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
        *why = QStringLiteral("this machine has no /dev/fuse");
        return false;
    }
    if (script().isEmpty()) {
        *why = QStringLiteral("KORVANE_SOURCE_DIR does not name the source folder, where stallfs.py is");
        return false;
    }
    if (!QDir().mkpath(backing) || !QDir().mkpath(mountPoint)) {
        *why = QStringLiteral("cannot make %1 or %2").arg(backing, mountPoint);
        return false;
    }
    m_process = std::make_unique<QProcess>();
    // Debian's Python, where python3-fusepy is installed.
    m_process->start(QStringLiteral("/usr/bin/python3"), {script(), backing, mountPoint, flag, pattern});
    const QDeadlineTimer limit(mountLimitMs);
    // One deadline covers all rounds, since a wake-up may bring only part of a line: if that comes
    // after 3000 ms, the next wait gets the remaining 17000.
    while (!m_process->canReadLine() && m_process->state() != QProcess::NotRunning && !limit.hasExpired())
        m_process->waitForReadyRead(int(qMax<qint64>(1, limit.remainingTime())));
    if (m_process->canReadLine() && m_process->readLine().trimmed() == "mounted") {
        m_mountPoint = mountPoint;
        return true;
    }
    // The helper is ended before its error output is read, so that the message holds all it wrote.
    m_process->kill();
    m_process->waitForFinished(5000);
    *why = QStringLiteral("FUSE refused the mount: %1")
               .arg(QString::fromLocal8Bit(m_process->readAllStandardError()).trimmed());
    m_process.reset();
    return false;
}

void StallFs::unmount()
{
    if (!m_process)
        return;
    if (!m_mountPoint.isEmpty())
        QProcess::execute(QStringLiteral("fusermount"), {QStringLiteral("-u"), QStringLiteral("-z"), m_mountPoint});
    // The helper gets five seconds to end by itself once its mount is gone, and is killed only
    // after that.
    if (!m_process->waitForFinished(5000)) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
    // With the pointer empty, a second call, such as the destructor's after an explicit unmount,
    // returns at once.
    m_process.reset();
    m_mountPoint.clear();
}

}
