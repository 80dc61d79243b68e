#include "O_ODataAdmin.h"

#include "O_OCommandTableModel.h"
#include "O_OGlobal.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCProgramText.h"
#include "O_OTaskMenu.h"
#include "O_OTaskMenuModel.h"
#include "O_OTaskTableHost.h"
#include "O_OFileTask.h"
#include "O_OTaskTableModel.h"
#include "Tr.h"
#include "O_OFileWriter.h"

#include <QFile>
#include <QKeyEvent>
#include <QQuickItem>
#include <QUndoStack>

#include <utility>

namespace {
constexpr int LastFileTask = 65;
}

bool O_ODataAdmin::eventFilter(QObject* watched, QEvent* event)
{
    if (!itemPLC || watched != itemPLC || event->type() != QEvent::KeyPress)
        return false;
    // Every key on the page item is the page's: none reaches the items below.
    O_OTaskTableModel* table = currentTable();
    if (!table)
        return true;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & Qt::ControlModifier)
        O_OPLC::tableControlShortcut(table, key->key(), key->modifiers() & Qt::ShiftModifier);
    else if (key->key() == Qt::Key_Delete)
        table->deleted();
    return true;
}

void O_ODataAdmin::refreshUndoState()
{
    O_OTaskTableModel* table = currentTable();
    if (table != m_undoFollowed) {
        if (auto* old = qobject_cast<O_OTaskTableModel*>(m_undoFollowed))
            disconnect(&old->undoStack, nullptr, this, nullptr);
        m_undoFollowed = table;
        // Every edit of the shown table moves the buttons, not only a switch
        // of task.
        if (table) {
            connect(&table->undoStack, &QUndoStack::canUndoChanged, this, &O_ODataAdmin::set_canUndo);
            connect(&table->undoStack, &QUndoStack::canRedoChanged, this, &O_ODataAdmin::set_canRedo);
        }
    }
    set_canUndo(table && table->undoStack.canUndo());
    set_canRedo(table && table->undoStack.canRedo());
}

QHash<int, quint32> O_ODataAdmin::allowedKindsByPage(int taskType)
{
    // The current page's kinds by task class, less History.
    QHash<int, quint32> kinds = O_OPLCDevice::allowedKindsByPage(taskType == 67 ? 67 : 23);
    for (quint32& mask : kinds)
        mask &= ~(1u << O_OCommandTableModel::History);
    return kinds;
}

bool O_ODataAdmin::limitAttributeType(int type) const
{
    if (type < 0 || type > 24)
        return false;
    return (allowedKindsByPage(taskType).value(taskIndex, 0u) >> type) & 1u;
}

bool O_ODataAdmin::enbaleLimitButton(QString command) const
{
    return limitAttributeType(O_OCommandTableModel::stringToAttributeTypeEnum(command));
}

void O_ODataAdmin::hasTableChanged()
{
    m_pending = true;
    if (!autosaveTimer.isActive())
        autosaveTimer.start(autosaveInterval);
    else
        autosaveTimer.start(qMin(autosaveTimer.interval() + 1000, autosaveInterval));
}

void O_ODataAdmin::clearModel()
{
    // The End row stays: a table without it cannot be edited or saved.
    for (O_OTaskTableModel* table : qAsConst(taskTables)) {
        if (table)
            table->initRow();
    }
    O_OTaskMenu* old = taskMenu;
    auto* fresh = new O_OTaskMenu;
    fresh->setTaskType(taskType);
    if (old) {
        fresh->pageRunStop = old->pageRunStop;
        fresh->pageSystem = old->pageSystem;
        fresh->pageAnalog = old->pageAnalog;
        fresh->pageCommunication = old->pageCommunication;
        fresh->pagePulse = old->pagePulse;
    }
    for (O_OTaskMenuModel* page : {fresh->pageRunStop, fresh->pageSystem, fresh->pageAnalog,
                                   fresh->pageCommunication, fresh->pagePulse}) {
        if (page)
            page->setMenu(fresh);
    }
    taskMenu = fresh;
    tableHost->taskMenu = fresh;
    if (O_OTaskMenu::shared() == old)
        O_OTaskMenu::setShared(fresh);
    delete old;
    fresh->refreshPages();
}

QString O_ODataAdmin::programText() const
{
    // The file holds tasks 0 to 65 under either numbering; a table kept
    // beyond them is no task of the file.
    QMap<int, O_OTaskTableModel*> tasks = taskTables;
    while (!tasks.isEmpty() && tasks.lastKey() > LastFileTask)
        tasks.erase(std::prev(tasks.end()));
    if (!taskMenu)
        return O_OPLCDevice::composeProgram(taskType, tasks, O_OTaskMenu());
    return O_OPLCDevice::composeProgram(taskType, tasks, *taskMenu);
}

void O_ODataAdmin::sayProgram(const QString& text)
{
    popUpMsg(text);
    emit programMessage(text);
}

bool O_ODataAdmin::writeProgramFile(const QByteArray& bytes, const QString& path, QString* error)
{
    QString reason;
    if (O_OFileWriter::write(path, bytes, &reason))
        return true;
    sayProgram(tr("The program could not be saved to %1: %2").arg(path, reason));
    if (error)
        *error = reason;
    return false;
}

void O_ODataAdmin::centralToFile()
{
    autosaveTimer.stop();
    if (programFilePath.isEmpty()) {
        O_ODEBUG << "no program file open: the program is not saved";
        return;
    }
    // Held, the edit stays pending: leaving the file puts it in a copy.
    if (!m_programFile.mayAutoSave())
        return;
    if (!writeProgramFile(programText().toUtf8(), programFilePath))
        return;
    m_pending = false;
    emit programSaved(programFilePath);
}

bool O_ODataAdmin::saveNow()
{
    autosaveTimer.stop();
    if (programFilePath.isEmpty()) {
        sayProgram(Tr::instance()->fileNotOpen);
        return false;
    }
    if (!writeProgramFile(programText().toUtf8(), programFilePath))
        return false;
    m_programFile.saved();
    m_pending = false;
    emit programSaved(programFilePath);
    return true;
}

bool O_ODataAdmin::analysisFileData(QString& text)
{
    O_OPLCProgramText::ReadOptions older;
    older.numberingBy18Only = true;
    older.otherLanguageWords = true;
    const O_OPLCProgramText::Reading reading = O_OPLCProgramText::parse(text, older);
    set_taskType(reading.taskType);
    O_OPLCDevice::applyReading(reading, taskTables, taskMenu);
    for (const QString& problem : reading.problems)
        sayProgram(problem);
    // Its rows stay in the words they were written in: saved over, the file
    // would mix two languages, and neither would read it whole again.
    if (reading.otherLanguage)
        sayProgram(tr("The program was written under the other language of the program: it is shown as "
                      "written, and changes to it are kept in a copy beside it"));
    return !reading.lossy && !reading.otherLanguage;
}

void O_ODataAdmin::followFileTask(O_OFileTask* files)
{
    if (!files)
        return;
    connect(files, &O_OFileTask::absoluteFileNameChanged, this, [this, files] {
        // Refused, the list goes back to the program still open.
        if (!openProgramFile(files->absoluteFileName))
            files->set_absoluteFileName(programFilePath);
    });
}

bool O_ODataAdmin::openProgramFile(const QString& path)
{
    if (path.isEmpty()) {
        // Closed (its file trashed): nothing may write it back, and the end
        // owes it no recovery copy.
        autosaveTimer.stop();
        m_pending = false;
        programFilePath.clear();
        m_programFile.opened(false);
        clearModel();
        emit programOpened();
        return true;
    }
    if (path == programFilePath)
        return true;
    QString text;
    QString error;
    switch (m_programFile.read(path, &text, &error)) {
    case O_OProgramFile::Read::Unreadable:
        sayProgram(tr("The program %1 could not be read: %2").arg(path, error));
        return false;
    case O_OProgramFile::Read::NotProgram:
        return false;
    case O_OProgramFile::Read::Read:
        break;
    }
    // The pending edit belongs to the file open until now.
    if (!leaveOpenFile())
        return false;
    clearModel();
    const bool whole = analysisFileData(text);
    programFilePath = path;
    m_programFile.opened(!whole);
    refreshUndoState();
    emit programOpened();
    return true;
}

bool O_ODataAdmin::openSavedAs(const QString& path)
{
    const QString left = programFilePath;
    if (m_pending && !left.isEmpty() && left != path) {
        autosaveTimer.stop();
        QString error;
        // A file read incompletely is not written over unasked.
        if (!m_programFile.held() && O_OFileWriter::write(left, programText().toUtf8(), &error))
            emit programSaved(left);
        else if (!error.isEmpty())
            sayProgram(tr("%1 keeps its previous content (%2); the changes are saved in %3").arg(left, error, path));
        // The edit is whole under the new name: the file left owes nothing.
        m_pending = false;
    }
    return openProgramFile(path);
}

bool O_ODataAdmin::leaveOpenFile(O_OUnsavedEdits::Outcome* outcome)
{
    autosaveTimer.stop();
    const auto write = [this](const QByteArray& bytes, const QString& path, QString* error) {
        return writeProgramFile(bytes, path, error);
    };
    const QString path = programFilePath;
    const O_OProgramFile::Leave left =
            m_programFile.leave(path, m_pending ? programText().toUtf8() : QByteArray(), m_pending, write, outcome);
    if (!O_OProgramFile::mayGoOn(left))
        return false;
    m_pending = false;
    if (left == O_OProgramFile::Leave::Saved) {
        sayProgram(Tr::instance()->fileSavedText(path));
        emit programSaved(path);
    }
    return true;
}

O_OUnsavedEdits::Outcomes O_ODataAdmin::settleEdit()
{
    const bool pending = m_pending && !programFilePath.isEmpty();
    O_OUnsavedEdits::Outcome outcome;
    leaveOpenFile(&outcome);
    // Answered for: whatever came of it is said by the end from now on.
    m_pending = false;
    return pending ? O_OUnsavedEdits::Outcomes{outcome} : O_OUnsavedEdits::Outcomes{};
}

void O_ODataAdmin::saveOnClose()
{
    keepForTheEnd(settleEdit());
}

O_OUnsavedEdits::Document::Settlement O_ODataAdmin::settlement()
{
    Settlement settlement;
    settlement.settle = [this] { return settleEdit(); };
    return settlement;
}

void O_ODataAdmin::keepCopyBeforeUpload()
{
    if (programFilePath.isEmpty())
        return;
    const auto write = [this](const QByteArray& bytes, const QString& path, QString* error) {
        return writeProgramFile(bytes, path, error);
    };
    // The line that names the copy is heard as it is said, to be said again
    // at the upload's end.
    QString said;
    const QMetaObject::Connection heard =
            connect(this, &O_ODataAdmin::programMessage, this, [&said](const QString& line) { said = line; });
    const bool kept = m_programFile.keepCopyBeforeUpload(
            programFilePath, m_pending ? programText().toUtf8() : QByteArray(), m_pending, write);
    disconnect(heard);
    m_uploadCopyNote = kept ? said : QString();
    if (!kept)
        m_programFile.holdForUpload();
}

void O_ODataAdmin::sayUploadCopyAgain()
{
    if (!m_uploadCopyNote.isEmpty())
        sayProgram(std::exchange(m_uploadCopyNote, QString()));
}
