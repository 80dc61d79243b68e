#include "O_OPLCDevice.h"

#include "O_O.h"
#include "O_OAttributeTableModel.h"
#include "O_OCommandTableModel.h"
#include "O_OPLC.h"
#include "O_OPLCSwitchTask.h"
#include "O_OTaskMenu.h"
#include "O_OTaskTableModel.h"
#include "QtMyFile.h"
#include "Tr.h"

#include <QMetaType>
#include <QFileInfo>
#include <QPointer>
#include <QtQuick/private/qquicklistview_p.h>
#include <QThread>
#include <QTimer>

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
    , plcUi(page)
    , attributeModel(new O_OAttributeTableModel)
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
    autoSaveTimer = new QTimer(this);
    autoSaveTimer->setSingleShot(true);
    connect(autoSaveTimer, &QTimer::timeout, this, &O_OPLCDevice::autoSave);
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

void O_OPLCDevice::keepCopyBeforeUpload()
{
    QPointer<QtMyFile> fileState = files ? files : QPointer<QtMyFile>(QtMyFile::instance());
    auto keep = [this, fileState] {
        if (!fileState)
            return;
        QString from = fileState->absoluteFileName;
        if (from.isEmpty() || !QFileInfo::exists(from))
            return;
        QString to = from;
        if (fileState->moveFile(from, to, false)) {
            emit message(0, tr("The open program is replaced by the controller's; the file as it was is kept as %1")
                                    .arg(to));
            return;
        }
        // Without the copy the controller's program must not reach the file
        // unasked: the autosave is held until the user saves.
        emit message(0, tr("The open program could not be copied before the upload: it is not saved "
                           "automatically. Save it to keep the controller's program"));
        QMetaObject::invokeMethod(this, [this] {
            autoSaveHeld = true;
            heldByUpload = true;
        }, Qt::QueuedConnection);
    };
    // The open-file state is the GUI thread's, where the images are applied
    // too: posted there first, the copy is made before any table changes.
    QObject* gui = guiObject();
    if (gui && gui->thread() != QThread::currentThread())
        QMetaObject::invokeMethod(gui, keep, Qt::QueuedConnection);
    else
        keep();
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
    // is composed now and the write queued behind that notice, where the
    // mark is current; the write is dropped there when nothing waits.
    // Without the page nothing was edited.
    if (!guiObject() || !taskMenu)
        return;
    requestSave(QString(), SaveKind::Close);
}

void O_OPLCDevice::autoSave()
{
    if (autoSaveHeld) {
        emit message(0, heldByUpload ? tr("The open program could not be copied before the upload: it is not "
                                          "saved automatically. Save it to keep the controller's program")
                                     : tr("The program read from the file was not complete: it is not saved "
                                          "automatically. Save it to keep the changes"));
        return;
    }
    requestSave(QString(), SaveKind::Auto);
}

void O_OPLCDevice::requestSave(const QString& path, SaveKind kind)
{
    QObject* gui = guiObject();
    if (!gui || !taskMenu) {
        emit message(0, tr("The program cannot be saved: the PLC page is not built"));
        return;
    }
    const QMap<int, O_OTaskTableModel*> tableMap = tables;
    QPointer<O_OTaskMenu> menu = taskMenu;
    QPointer<QtMyFile> fileState = files ? files : QPointer<QtMyFile>(QtMyFile::instance());
    auto compose = [this, tableMap, menu, fileState, path, kind] {
        if (!menu)
            return;
        const QString text = composeProgram(menu->taskType(), tableMap, *menu);
        const QString target = path.isEmpty() && fileState ? fileState->absoluteFileName : path;
        const QString combined = combineAllAnnotation(tableMap);
        QMetaObject::invokeMethod(
                this, [this, text, target, combined, kind] { writeProgram(text, target, combined, kind); },
                Qt::QueuedConnection);
    };
    if (gui->thread() == QThread::currentThread())
        compose();
    else
        QMetaObject::invokeMethod(gui, compose, Qt::QueuedConnection);
}

void O_OPLCDevice::writeProgram(const QString& text, const QString& path, const QString& combined, SaveKind kind)
{
    if (kind == SaveKind::Close && (!fileChanged || autoSaveHeld))
        return;
    if (autoSaveTimer)
        autoSaveTimer->stop();
    if (path.isEmpty()) {
        // Nothing was written: the mark stays, and the user learns why.
        emit message(0, tr("No program file is open: the changes are not saved"));
        emit saved(false, path);
        return;
    }
    // Written through a temporary file: a failed write leaves the old one.
    QtMyFile* fileState = files ? files.data() : QtMyFile::instance();
    if (!fileState->fileSaveInPath(text, path)) {
        emit message(0, tr("The program could not be saved to %1; the file keeps its previous content").arg(path));
        emit saved(false, path);
        return;
    }
    autoSaveHeld = false;
    heldByUpload = false;
    if (fileChanged) {
        fileChanged = false;
        unsavedMirror = false;
        emit fileChangedChanged();
    }
    emit titleMarkChanged(false);
    annotations = combined;
    refreshMD5();
    if (kind == SaveKind::Now)
        emit message(0, Tr::instance()->fileSaved + QLatin1Char(':') + path);
    emit saved(true, path);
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

    QObject* gui = guiObject();
    QPointer<O_OTaskMenu> menu = taskMenu;
    const QMap<int, O_OTaskTableModel*> tableMap = tables;
    auto here = [this, reading] {
        setTaskType(reading.taskType);
        autoSaveHeld = reading.lossy;
        heldByUpload = false;
    };
    auto apply = [this, reading, menu, tableMap] {
        applyReading(reading, tableMap, menu);
        const QString combined = combineAllAnnotation(tableMap);
        QMetaObject::invokeMethod(
                this,
                [this, combined] {
                    annotations = combined;
                    refreshMD5();
                    emit opened(true);
                },
                Qt::QueuedConnection);
    };
    if (thread() == QThread::currentThread())
        here();
    else
        QMetaObject::invokeMethod(this, here, Qt::QueuedConnection);
    if (!gui)
        return;
    if (gui->thread() == QThread::currentThread())
        apply();
    else
        QMetaObject::invokeMethod(gui, apply, Qt::QueuedConnection);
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
