#include "O_OFileTask.h"

#include "PLC.h"
#include "QtMyFile.h"

#include <QVariant>


QPointer<QObject> O_OFileTask::dataAdmin;

O_OFileTask::O_OFileTask()
    : documents(std::make_unique<QtMyFile>())
{
    // Its failures are the user's to read, as those of the program list.
    connect(documents.get(), &QtMyFile::message, QtMyFile::instance(), &QtMyFile::message);
}

O_OFileTask::~O_OFileTask() = default;

QtMyFile& O_OFileTask::files()
{
    // The folders are the application's, as prepared at start-up.
    const QtMyFile* owner = QtMyFile::instance();
    documents->projectName = owner->projectName;
    documents->genericSaveDir = owner->genericSaveDir;
    documents->genericTrashDir = owner->genericTrashDir;
    documents->selectFileName = selectFileName;
    documents->trashFileName = trashFileName;
    documents->absoluteFileName = absoluteFileName;
    documents->absoluteFileNameByHand.clear();
    return *documents;
}

void O_OFileTask::set_absoluteFileName(QString value)
{
    if (absoluteFileName == value)
        return;
    absoluteFileName = value;
    emit absoluteFileNameChanged();
}

bool O_OFileTask::checkFileNameIsValid(QString fileName)
{
    return files().checkFileNameIsValid(fileName);
}

QStringList O_OFileTask::allNameInDir(const QString& dir)
{
    return files().allNameInDir(dir);
}

QStringList O_OFileTask::allFileNameInDir()
{
    return files().allFileNameInDir();
}

QStringList O_OFileTask::allTrashNameInDir()
{
    return files().allTrashNameInDir();
}

bool O_OFileTask::contains(QString fileName)
{
    return files().contains(fileName);
}

bool O_OFileTask::fileAdd(QString fileName, int taskType)
{
    // Unlike the program list's add, an existing task file is a refusal.
    if (files().contains(fileName) || !files().fileAdd(fileName, taskType))
        return false;
    const int numbering = taskType == PLC::Task67 ? PLC::Task67 : PLC::Task23;
    // The data object is made only by the older screens.
    if (dataAdmin && dataAdmin->property("taskType").toInt() != numbering)
        dataAdmin->setProperty("taskType", numbering);
    return true;
}

bool O_OFileTask::fileOpen()
{
    QtMyFile& file = files();
    QtMyFile::OpenStatus status = QtMyFile::OpenStatus::NoFolder;
    file.fileOpen(currentFileName, &status);
    if (status != QtMyFile::OpenStatus::Opened)
        return false;
    set_absoluteFileName(file.absoluteFileName);
    // The program's holder may refuse the file (no program, or the open
    // program's edit on no file): it sets the open name back.
    return absoluteFileName == file.absoluteFileName;
}

bool O_OFileTask::fileDelete()
{
    return files().fileDelete();
}

bool O_OFileTask::moveToTrash()
{
    return files().moveToTrash(0);
}

bool O_OFileTask::moveToRestore()
{
    return files().moveToRestore();
}

bool O_OFileTask::fileBackup()
{
    return files().fileBackup(0);
}

// Task files are ".txt" whatever the source is called.
bool O_OFileTask::moveFile(QString& from, QString& to, bool removeSource)
{
    return files().moveFile(from, to, removeSource, QStringLiteral(".txt"));
}

void O_OFileTask::createLink()
{
    files().createLink();
}

bool O_OFileTask::fileSave(const QString& text)
{
    if (absoluteFileName.isEmpty())
        return false;
    return files().fileSaveInPath(text, absoluteFileName);
}
