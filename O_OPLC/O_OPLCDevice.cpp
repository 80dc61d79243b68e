#include "O_OPLCDevice.h"

#include "O_O.h"
#include "O_OAttributeTableModel.h"
#include "O_OCommandTableModel.h"
#include "O_OPLC.h"
#include "O_OPLCSwitchTask.h"
#include "O_OTaskMenu.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"
#include "QtMyFile.h"
#include "Tr.h"

#include "O_OPLCTableAll.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaType>
#include <QPointer>
#include <QtQuick/private/qquicklistview_p.h>
#include <QThread>
#include <QTimer>

#include <utility>

namespace {

using K = O_OCommandTableModel;

constexpr quint32 bit(int kind)
{
    return 1u << kind;
}

// The kinds each class of task may hold, one line per class.
constexpr quint32 OrdinaryKinds = bit(K::Delay) | bit(K::Output) | bit(K::Wait) | bit(K::Jump) | bit(K::Loop)
        | bit(K::If) | bit(K::Timer_T) | bit(K::Counter) | bit(K::Timer_M) | bit(K::Coder) | bit(K::And) | bit(K::Huo)
        | bit(K::TX) | bit(K::TW) | bit(K::CombinedOutputY) | bit(K::Pulse) | bit(K::TaskControl)
        | bit(K::ReadExternalHardware) | bit(K::History) | bit(K::EmptyLine);
constexpr quint32 ScanKinds = bit(K::Output) | bit(K::Scan) | bit(K::Counter) | bit(K::Timer_M) | bit(K::Coder)
        | bit(K::And) | bit(K::Huo) | bit(K::TX) | bit(K::TW) | bit(K::CombinedOutputY) | bit(K::Pulse)
        | bit(K::TaskControl) | bit(K::History) | bit(K::EmptyLine);
constexpr quint32 DaterKinds = bit(K::Date) | bit(K::CombinedOutputY) | bit(K::TaskControl) | bit(K::EmptyLine);
constexpr quint32 ShortcutVariableKinds = bit(K::ShortcutVariable) | bit(K::EmptyLine);

} // namespace

O_OPLCDevice::O_OPLCDevice(O_OPLC* page)
    : QObject(nullptr)
    , O_OUnsavedEdits::Document(this)
    , plcUi(page)
    , attributeModel(new O_OAttributeTableModel)
    , programFile(
              &O_OPLCProgramText::isProgram, [this](const QString& text) { emit message(0, text); },
              &O_OPLCProgramText::isBlank)
{
    // The allowed kinds travel queued to the GUI side.
    qRegisterMetaType<QHash<int, quint32>>("QHash<int,quint32>");
    // The timer belongs to the thread the document works in: made by a
    // queued call, which runs after the page has moved the document there.
    QMetaObject::invokeMethod(this, [this] { createTimer(); }, Qt::QueuedConnection);
}

void O_OPLCDevice::createTimer()
{
    if (autoSaveTimer)
        return;
    autoSaveTimer = std::make_unique<O_ODelayedSave>([this] { autoSave(); });
    // Called off at the end, the edit is the end's: a late save here would
    // write the file the end has said does not hold it.
    autoSaveTimer->belongsTo([this] { return !calledOff(); });
    // At quit the GUI thread flushes: the program is composed there, where
    // its tables live, and written here behind the edits still queued.
    autoSaveTimer->setSaveFromOtherThread([this] { saveOnClose(); });
}

O_OPLCDevice::TableClass O_OPLCDevice::tableClass(int taskType, int page)
{
    if (page == -1)
        return Ordinary;
    if (taskType == 67) {
        if (page >= 0 && page <= 59)
            return Ordinary;
        if (page >= 60 && page <= 62)
            return ScanClass;
        if (page == 63)
            return SystemTimeClass;
        if (page == 64)
            return DaterClass;
        if (page == 65)
            return ShortcutVariableClass;
        return page == 66 ? MenuClass : NoClass;
    }
    if (page >= 0 && page <= 17)
        return Ordinary;
    switch (page) {
    case 18:
        return ScanClass;
    case 19:
        return SystemTimeClass;
    case 20:
        return DaterClass;
    case 21:
        return ShortcutVariableClass;
    case 22:
    case 66:
        return MenuClass;
    default:
        return NoClass;
    }
}

quint32 O_OPLCDevice::classMask(TableClass tableClass)
{
    switch (tableClass) {
    case Ordinary:
        return OrdinaryKinds;
    case ScanClass:
        return ScanKinds;
    case DaterClass:
        return DaterKinds;
    case ShortcutVariableClass:
        return ShortcutVariableKinds;
    default:
        return 0;
    }
}

QHash<int, quint32> O_OPLCDevice::allowedKindsByPage(int taskType)
{
    QHash<int, quint32> masks;
    for (int page = -1; page <= 66; ++page)
        masks.insert(page, classMask(tableClass(taskType, page)));
    return masks;
}

bool O_OPLCDevice::limitAttributeType(int kind) const
{
    if (!plcUi || shownPage == Unknown || kind < 0 || kind > 24)
        return false;
    return (classMask(tableClass(taskType, shownPage)) >> kind) & 1u;
}

bool O_OPLCDevice::enbaleLimitButton(const QString& name) const
{
    return limitAttributeType(O_OCommandTableModel::stringToAttributeTypeEnum(name));
}

void O_OPLCDevice::setTaskType(int taskType)
{
    if (this->taskType == taskType)
        return;
    this->taskType = taskType;
    // The GUI side takes its copy first, so whoever follows the numbering
    // there reads the new one.
    publishKinds();
    emit taskTypeChanged();
}

void O_OPLCDevice::publishKinds()
{
    emit kindsPublished(taskType, allowedKindsByPage(taskType));
}

void O_OPLCDevice::setShownPage(int page)
{
    shownPage = page;
}

int O_OPLCDevice::currentPage() const
{
    return shownPage;
}

O_OTaskTableModel* O_OPLCDevice::currentTable() const
{
    return shownPage >= 0 ? tables.value(shownPage, nullptr) : nullptr;
}

void O_OPLCDevice::addCommand(const QString& name)
{
    O_OTaskTableModel* table = shownPage >= 0 && shownPage < tables.size() ? tables.value(shownPage) : nullptr;
    if (!table)
        return;
    QMetaObject::invokeMethod(table, [table, name] { table->addCommandStr(name); }, Qt::AutoConnection);
}

// ---- dirty mark and saving ----

void O_OPLCDevice::setModelVisible(int index)
{
    O_OPLC* page = O_OPLC::instance();
    QMetaObject::invokeMethod(
            page,
            [page, index] {
                O_OPLCSwitchTask* switcher = page->switchTask;
                if (!switcher || index < 0 || index >= switcher->count())
                    return;
                switcher->setCurrentIndex(index);
                switcher->listView->positionViewAtIndex(index, QQuickItemView::Center);
            },
            Qt::QueuedConnection);
}

void O_OPLCDevice::hasTableChanged()
{
    if (thread() != QThread::currentThread()) {
        // Held from the edit on, not from its notice: the end finds the edit
        // even when this document's thread never takes the notice.
        unsavedMirror = true;
        QMetaObject::invokeMethod(this, &O_OPLCDevice::hasTableChanged, Qt::QueuedConnection);
        return;
    }
    if (!fileChanged) {
        fileChanged = true;
        unsavedMirror = true;
        emit fileChangedChanged();
    }
    createTimer();
    autoSaveTimer->start(autoSaveInterval);
    emit titleMarkChanged(true);
}

QObject* O_OPLCDevice::guiObject() const
{
    if (plcUi)
        return plcUi;
    return taskMenu.data();
}

// ---- the GUI side of saving and opening ----

namespace {

// Tests give their own open-file state; read and set on the GUI thread only.
QPointer<QtMyFile> givenFileState;

bool onGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Runs fn on the GUI thread: now when called there, else queued.
template<typename Fn>
void onGui(Fn fn)
{
    if (onGuiThread())
        fn();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), fn, Qt::QueuedConnection);
}

} // namespace

void O_OPLCDevice::setFileState(QtMyFile* files)
{
    givenFileState = files;
}

QtMyFile* O_OPLCDevice::fileState()
{
    return givenFileState ? givenFileState.data() : QtMyFile::instance();
}

O_OPLCDevice::GuiSide O_OPLCDevice::guiSide()
{
    GuiSide side;
    O_OPLC* page = O_OPLC::instance();
    if (page->tableAll)
        side.tables = page->tableAll->tables;
    side.menu = page->taskMenu;
    side.files = fileState();
    return side;
}

bool O_OPLCDevice::compose(Composed* out)
{
    const GuiSide side = guiSide();
    if (!side.menu)
        return false;
    out->text = composeProgram(side.menu->taskType(), side.tables, *side.menu);
    out->path = side.files ? side.files->absoluteFileName : QString();
    out->annotations = combineAllAnnotation(side.tables);
    out->files = side.files;
    return true;
}

O_OProgramFile::Write O_OPLCDevice::writerOf(const QPointer<QtMyFile>& files)
{
    // The file owner writes through a temporary file and says a failure.
    return [files](const QByteArray& bytes, const QString& path, QString* error) {
        if (!files) {
            *error = QStringLiteral("the program's files are gone");
            return false;
        }
        return files->fileSaveInPath(bytes, path, error);
    };
}

void O_OPLCDevice::setAutoSaveInterval(int ms)
{
    QMetaObject::invokeMethod(this, [this, ms] { autoSaveInterval = ms; }, Qt::AutoConnection);
}

void O_OPLCDevice::keepCopyBeforeUpload()
{
    // What the user sees: with changes waiting, the tables, composed before
    // the first image reaches them; else the file as it is.
    const bool pending = fileChanged;
    auto keep = [this, pending] {
        const GuiSide side = guiSide();
        if (!side.files)
            return;
        const bool composed = pending && side.menu;
        const QByteArray text = composed
                ? composeProgram(side.menu->taskType(), side.tables, *side.menu).toUtf8()
                : QByteArray();
        // The line that names the copy is heard as it is said, here in the
        // GUI thread, to be said again at the upload's end.
        QString said;
        const QThread* gui = QThread::currentThread();
        const QMetaObject::Connection heard = connect(
                this, &O_OPLCDevice::message, this,
                [&said, gui](int, const QString& line) {
                    if (QThread::currentThread() == gui)
                        said = line;
                },
                Qt::DirectConnection);
        const bool kept =
                programFile.keepCopyBeforeUpload(side.files->absoluteFileName, text, composed, writerOf(side.files));
        disconnect(heard);
        uploadCopyNote = kept ? said : QString();
        if (kept)
            return;
        QMetaObject::invokeMethod(this, [this] { programFile.holdForUpload(); }, Qt::QueuedConnection);
    };
    // The open-file state and the tables are the GUI thread's, where the
    // images are applied too: posted there first, the copy is made before
    // any table changes.
    onGui(keep);
}

void O_OPLCDevice::sayUploadCopyAgain()
{
    // Posted behind the task images, whose lines the tables say as they
    // take them.
    onGui([this] {
        if (!uploadCopyNote.isEmpty())
            emit message(0, std::exchange(uploadCopyNote, QString()));
    });
}

void O_OPLCDevice::saveFile(const QString& path)
{
    requestSave(path, SaveKind::User);
}

void O_OPLCDevice::saveNow()
{
    if (thread() != QThread::currentThread()) {
        QMetaObject::invokeMethod(this, &O_OPLCDevice::saveNow, Qt::QueuedConnection);
        return;
    }
    if (!autoSaveTimer || !autoSaveTimer->isActive())
        return;
    autoSaveTimer->stop();
    requestSave(QString(), SaveKind::Now);
}

void O_OPLCDevice::saveOnClose()
{
    // The mark is not read here: an edit made just before the close may
    // still have its notice waiting in this document's queue. The program
    // is composed now and settled behind that notice, where the mark is
    // current; what came of it waits for the end to say.
    Composed composed;
    if (!compose(&composed))
        return;
    QMetaObject::invokeMethod(
            this, [this, composed] { keepForTheEnd(settleEdit(composed)); }, Qt::QueuedConnection);
}

void O_OPLCDevice::leaveOpenFile(std::function<void()> then)
{
    Composed composed;
    if (!compose(&composed)) {
        // Without the page nothing was edited.
        if (then)
            then();
        return;
    }
    QMetaObject::invokeMethod(
            this,
            [this, composed, then] {
                if (!settleBeforeSwitch(composed) || !then)
                    return;
                QMetaObject::invokeMethod(QCoreApplication::instance(), then, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
}

O_OUnsavedEdits::Document::Settlement O_OPLCDevice::settlement()
{
    Settlement settlement;
    Composed composed;
    // Without the page nothing was edited.
    if (!compose(&composed))
        return settlement;
    // Composed here, where the tables live; settled in this document's
    // thread behind the edits still queued to it, where the mark is current.
    settlement.settle = [this, composed] { return settleEdit(composed); };
    // This thread never answers when a job there does not return: the
    // program is owed only when it holds an edit.
    if (hasUnsavedChanges() && !composed.path.isEmpty())
        settlement.unanswered = {O_OUnsavedEdits::Outcome::unwritten(
                composed.path, QStringLiteral("it was not written before the end of the run"),
                composed.text.toUtf8())};
    return settlement;
}

O_OUnsavedEdits::Outcomes O_OPLCDevice::settleEdit(const Composed& composed)
{
    O_OUnsavedEdits::Outcome outcome;
    const bool pending = fileChanged && !composed.path.isEmpty();
    settleBeforeSwitch(composed, &outcome);
    // Answered for: whatever came of it is said by the end from now on.
    clearMark();
    return pending ? O_OUnsavedEdits::Outcomes{outcome} : O_OUnsavedEdits::Outcomes{};
}

bool O_OPLCDevice::settleBeforeSwitch(const Composed& composed, O_OUnsavedEdits::Outcome* outcome)
{
    if (fileChanged && autoSaveTimer)
        autoSaveTimer->stop();
    const QString& path = composed.path;
    switch (programFile.leave(path, composed.text.toUtf8(), fileChanged, writerOf(composed.files), outcome)) {
    case O_OProgramFile::Leave::Clean:
        return true;
    case O_OProgramFile::Leave::Saved:
        clearMark();
        annotations = composed.annotations;
        refreshMD5();
        emit message(0, Tr::instance()->fileSavedText(path));
        emit saved(true, path);
        return true;
    case O_OProgramFile::Leave::NoFile:
    case O_OProgramFile::Leave::Copied:
        clearMark();
        return true;
    case O_OProgramFile::Leave::Kept:
        // The changes are on no file: the program stays open with its mark.
        emit saved(false, path);
        return false;
    }
    return false;
}

void O_OPLCDevice::clearMark()
{
    if (autoSaveTimer)
        autoSaveTimer->stop();
    if (fileChanged) {
        fileChanged = false;
        unsavedMirror = false;
        emit fileChangedChanged();
    }
    emit titleMarkChanged(false);
}

void O_OPLCDevice::autoSave()
{
    if (!programFile.mayAutoSave())
        return;
    requestSave(QString(), SaveKind::Auto);
}

void O_OPLCDevice::requestSave(const QString& path, SaveKind kind)
{
    // Composed where the tables live, with the open file's path taken there
    // at the same moment; written in this thread.
    // Guarded: a document destroyed with its save pending posts it still.
    QPointer<O_OPLCDevice> self(this);
    onGui([this, self, path, kind] {
        if (!self)
            return;
        Composed composed;
        if (!compose(&composed)) {
            emit message(0, tr("The program cannot be saved: the PLC page is not built"));
            return;
        }
        QMetaObject::invokeMethod(
                this, [this, composed, path, kind] { writeProgram(composed, path, kind); }, Qt::QueuedConnection);
    });
}

bool O_OPLCDevice::writeProgram(const Composed& composed, const QString& path, SaveKind kind)
{
    if (autoSaveTimer)
        autoSaveTimer->stop();
    const QString target = path.isEmpty() ? composed.path : path;
    if (target.isEmpty()) {
        // Nothing was written: the mark stays, and the user learns why.
        emit message(0, tr("No program file is open: the changes are not saved"));
        emit saved(false, target);
        return false;
    }
    // Written through a temporary file: a failed write leaves the old one.
    QtMyFile* files = composed.files.data();
    if (!files || !files->fileSaveInPath(composed.text, target)) {
        emit message(0, tr("The program could not be saved to %1; the file keeps its previous content").arg(target));
        emit saved(false, target);
        return false;
    }
    programFile.saved();
    clearMark();
    annotations = composed.annotations;
    refreshMD5();
    if (kind == SaveKind::Now)
        emit message(0, Tr::instance()->fileSavedText(target));
    emit saved(true, target);
    return true;
}

// ---- switching the open program ----

bool O_OPLCDevice::readProgramFile(const QString& path, O_OPLCProgramText::Reading* reading, OpenResult* result)
{
    QString text;
    switch (programFile.read(path, &text)) {
    case O_OProgramFile::Read::Unreadable:
        *result = OpenResult::Unreadable;
        return false;
    case O_OProgramFile::Read::NotProgram:
        *result = OpenResult::Refused;
        return false;
    case O_OProgramFile::Read::Read:
        break;
    }
    *reading = O_OPLCProgramText::parse(text);
    if (reading->otherLanguage) {
        for (const QString& problem : qAsConst(reading->problems))
            emit message(0, problem);
        *result = OpenResult::Refused;
        return false;
    }
    *result = OpenResult::Switching;
    return true;
}

O_OPLCDevice::OpenResult O_OPLCDevice::openProgramFile(const QString& name, const QString& path,
                                                        std::function<void()> switched)
{
    QPointer<QtMyFile> files = fileState();
    if (!files || name.isEmpty() || path.isEmpty())
        return OpenResult::Unreadable;
    if (path == files->absoluteFileName)
        return OpenResult::AlreadyOpen;
    O_OPLCProgramText::Reading reading;
    OpenResult result = OpenResult::Unreadable;
    if (!readProgramFile(path, &reading, &result))
        return result;
    // The open file and the tables change in one step: no save can come
    // between them and write the old tables to the new path.
    leaveOpenFile([this, files, name, path, reading, switched] {
        if (!files)
            return;
        files->set_currentFileName(name);
        files->set_absoluteFileName(path);
        for (const QString& problem : reading.problems)
            emit message(1, problem);
        applyOpened(reading);
        if (switched)
            switched();
    });
    return OpenResult::Switching;
}

void O_OPLCDevice::saveProgramAs(const QString& path)
{
    QPointer<QtMyFile> files = fileState();
    if (!files || path.isEmpty())
        return;
    if (path == files->absoluteFileName) {
        saveFile(path);
        return;
    }
    // The chosen file is written first: it is the user's own target, and the
    // folder of the open file may take nothing any more (a removed stick, a
    // folder made read-only). Written, it holds the edit, and the document
    // moves to it; the file left owes nothing.
    Composed composed;
    if (!compose(&composed))
        return;
    QMetaObject::invokeMethod(
            this,
            [this, files, composed, path] {
                if (!writeProgram(composed, path, SaveKind::User))
                    return;
                emit message(0, Tr::instance()->fileSavedText(path));
                const QString name = programNameOfPath(path);
                QMetaObject::invokeMethod(
                        QCoreApplication::instance(),
                        [files, name, path] {
                            if (!files)
                                return;
                            files->set_currentFileName(name);
                            files->set_absoluteFileName(path);
                        },
                        Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
}

QString O_OPLCDevice::programNameOfPath(const QString& path)
{
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int suffix = name.indexOf(QLatin1String(O_OProgramFile::programSuffix));
    if (suffix >= 0)
        name.truncate(suffix);
    return name;
}

void O_OPLCDevice::applyOpened(const O_OPLCProgramText::Reading& reading)
{
    const GuiSide side = guiSide();
    // The tables read their rows under the reading's numbering: the GUI's
    // copy of it is set first; this thread's follows below.
    if (O_OTaskTableHost* host = O_OPLC::instance()->tableHost) {
        host->setAllowedKinds(allowedKindsByPage(reading.taskType));
        host->setTaskType(reading.taskType);
    }
    applyReading(reading, side.tables, side.menu);
    const QString combined = combineAllAnnotation(side.tables);
    const int numbering = reading.taskType;
    const bool lossy = reading.lossy;
    QMetaObject::invokeMethod(
            this,
            [this, numbering, lossy, combined] {
                setTaskType(numbering);
                programFile.opened(lossy);
                annotations = combined;
                refreshMD5();
                emit opened(true);
            },
            Qt::QueuedConnection);
}


QString O_OPLCDevice::composeProgram(int taskType, const QMap<int, O_OTaskTableModel*>& tables,
                                     const O_OTaskMenu& menu)
{
    O_OPLCProgramText::Program program;
    program.taskType = taskType;
    for (auto it = tables.constBegin(); it != tables.constEnd(); ++it)
        program.rowText.insert(it.key(), it.value() ? it.value()->centralToFile() : QString());
    program.taskDefault = menu.taskDefault;
    program.menuSection = menu.menuToFile();
    return O_OPLCProgramText::compose(program);
}

QString O_OPLCDevice::markedTitle(const QString& title)
{
    return title.endsWith(QStringLiteral(".txt")) ? title + QLatin1Char('*') : title;
}

QString O_OPLCDevice::unmarkedTitle(const QString& title)
{
    const int at = title.indexOf(QStringLiteral(".txt*"));
    return at < 0 ? title : title.left(at) + QStringLiteral(".txt");
}

// ---- reading ----

void O_OPLCDevice::openFile(const QString& text)
{
    const O_OPLCProgramText::Reading reading = O_OPLCProgramText::parse(text);
    if (reading.otherLanguage) {
        for (const QString& problem : reading.problems)
            emit message(0, problem);
        emit opened(false);
        return;
    }
    for (const QString& problem : reading.problems)
        emit message(1, problem);
    // The tables and the menu are filled where they live.
    onGui([this, reading] { applyOpened(reading); });
}

void O_OPLCDevice::applyReading(const O_OPLCProgramText::Reading& reading,
                                const QMap<int, O_OTaskTableModel*>& tables, O_OTaskMenu* menu)
{
    const bool is67 = reading.taskType == 67;
    for (auto it = tables.constBegin(); it != tables.constEnd(); ++it) {
        O_OTaskTableModel* table = it.value();
        if (!table)
            continue;
        if (reading.tasks.contains(it.key()))
            table->fileToCentral(reading.tasks.value(it.key()), is67);
        else
            table->initRow();
    }
    if (menu) {
        // The defaults take the numbering's size before the run/stop lines
        // are read; pages the file lacks show defaults, not the last program.
        menu->setTaskType(reading.taskType);
        menu->resetToDefaults();
        for (const auto& page : reading.menuPages) {
            QList<QString> lines = page.second;
            menu->fileToMenu(page.first, lines);
        }
        menu->refreshPages();
        emit menu->taskDefaultChanged();
    }
    const int shortcutTask = is67 ? 65 : 21;
    if (O_OTaskTableModel* table = tables.value(shortcutTask))
        table->shortcutVariableToOther();
}

// ---- annotations and the MyData blob ----

QString O_OPLCDevice::combineAllAnnotation(const QMap<int, O_OTaskTableModel*>& tables)
{
    QString all = QStringLiteral("{");
    bool any = false;
    for (int task = 0; task <= 65; ++task) {
        O_OTaskTableModel* table = tables.value(task);
        if (!table)
            continue;
        const QString fragment = table->combineAnnotation();
        if (fragment.trimmed().isEmpty())
            continue;
        all += fragment + QLatin1Char(',');
        any = true;
    }
    if (!any)
        return QString();
    all.chop(1);
    return all + QLatin1Char('}');
}

QString O_OPLCDevice::combineAllAnnotation() const
{
    return annotations;
}

void O_OPLCDevice::setAnnotations(const QString& combined)
{
    annotations = combined;
}

void O_OPLCDevice::refreshMD5()
{
    ANT_MD5 = O_O::md5(annotations.toUtf8());
}

QByteArray O_OPLCDevice::dataToMap()
{
    static const QByteArray ant = QByteArrayLiteral("ANT");
    ANT_MD5.clear();
    const QString combined = combineAllAnnotation();
    if (combined.isEmpty()) {
        myData.remove(ant);
    } else {
        ANT_MD5 = O_O::md5(combined.toUtf8());
        myData.insert(ant, combined.toUtf8());
    }
    QByteArray plain = "{";
    for (auto it = myData.constBegin(); it != myData.constEnd(); ++it)
        plain += it.key() + ':' + it.value() + ',';
    if (plain.endsWith(','))
        plain.chop(1);
    plain += '}';
    return qCompress(plain, 9);
}

void O_OPLCDevice::setDevicePLCPlus(O_ODevicePLCPlus* driver)
{
    if (devicePLCPlus == driver)
        return;
    devicePLCPlus = driver;
    emit devicePLCPlusChanged();
}
