#pragma once
// Shared by the rig's tests: a temporary working folder (the rig's files
// lie under relative paths) and the history object, which runs in a thread
// of its own, driven by blocking calls.

#include "O_OBlockingCall.h"
#include "XM_RIG_History.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtDebug>
#include <QTemporaryDir>

#include <memory>

namespace RigTest {

class WorkingFolder
{
public:
    WorkingFolder()
        : previous(QDir::currentPath())
    {
        entered = folder.isValid() && QDir::setCurrent(folder.path());
    }
    ~WorkingFolder() { QDir::setCurrent(previous); }
    bool isValid() const { return entered; }

private:
    QTemporaryDir folder;
    QString previous;
    bool entered = false;
};

struct Stop {
    void operator()(XM_RIG_History* history) const
    {
        if (history->stopThread())
            delete history;
    }
};
using History = std::unique_ptr<XM_RIG_History, Stop>;

// Runs `work` in the history thread and waits for it.
template<typename F>
void call(XM_RIG_History* history, F work)
{
    O_OBlockingCall::run(history, work);
}

// The independent reader (xlsx_dump.py, Python's standard library), started
// once per test process: the interpreter's start costs more than reading a
// workbook. It reads one path per line and answers one line of JSON.
inline QProcess* workbookReader()
{
    static QProcess* reader = nullptr;
    if (reader && reader->state() == QProcess::Running)
        return reader;
    if (!reader) {
        qAddPostRoutine([] {
            reader->closeWriteChannel();
            reader->waitForFinished(10000);
            delete reader;
            reader = nullptr;
        });
    }
    delete reader;
    reader = new QProcess;
    reader->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString script = qEnvironmentVariable("KORVANE_SOURCE_DIR") + QStringLiteral("/tests/XM_RIG/xlsx_dump.py");
    // Debian's interpreter (the install script's), not a user's shim in PATH.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                              : QStringLiteral("python3");
    reader->start(python, {script, QStringLiteral("--serve")});
    if (!reader->waitForStarted(120000))
        qWarning() << "the workbook reader does not start:" << reader->errorString();
    return reader;
}

// A workbook as the independent reader sees it; empty when it cannot be read.
inline QJsonObject readBack(const QString& path)
{
    QProcess* reader = workbookReader();
    reader->write(QFileInfo(path).absoluteFilePath().toUtf8() + '\n');
    while (!reader->canReadLine()) {
        if (!reader->waitForReadyRead(120000)) {
            qWarning() << "the workbook reader does not answer:" << reader->errorString();
            return {};
        }
    }
    return QJsonDocument::fromJson(reader->readLine()).object();
}

} // namespace RigTest
