// The real start-up of one root (or of the main window) with a probe that
// acts as a user inside it. Driven by the environment:
//
// KORVANE_KEEP_ROW=NAME    font, rig, lighting, legacy, legacyplc,
//                          pagedesigner, lua (the Lua tab of the main
//                          window), devicelist (a device added to the main
//                          window's list) or foot (the message line at the foot of
//                          the root's window: said whole?), recovery (the
//                          recovery copies said at start); the command line
//                          names the root.
// KORVANE_KEEP_STEP=STEP   edit: make the row's edit and close the window at
//                          once, well within the save delay ("PROBE expect=");
//                          check: report what the document holds after the
//                          start ("PROBE value="), then close;
//                          look: report what the root's message places show
//                          ("PROBE said=", and for foot "PROBE whole="), make
//                          the row's edit, and close;
//                          where: as check, and report what the root's
//                          windows say of the folder of its files
//                          ("PROBE where="; rig and lighting).
//
// KORVANE_PROBE_END (ProbeEnd.h) ends the edit step by a signal instead of
// the close; KORVANE_PROBE_STUCK (ProbeEnd.h) sticks a worker before it;
// KORVANE_PROBE_STALL (ProbeEnd.h) stalls folders after the edit;
// KORVANE_PROBE_FILL (ProbeEnd.h) fills folders after the edit,
// and then what their files hold is reported ("PROBE files at fill=").
// KORVANE_KEEP_SAVE_AS=PATH (legacy rows): after the edit, a save that
// fails ("PROBE failed save=") and a save as PATH ("PROBE saved as=").
// KORVANE_RECOVERY_ACT=open|dismiss (recovery row, look step): the copy
// KORVANE_RECOVERY_COPY names (the first listed, when none is named) is
// opened or dismissed by a click on its button; what the system was asked
// to open is read back ("PROBE expect=").
//
// Values are reported as hex of their UTF-8 text. Every report is a line
// "PROBE ..." on standard error.

#include "Application.h"
#include "ApplicationLighting6In12Out.h"
#include "Designer.h"
#include "DesignerDropArea.h"
#include "Lamp.h"
#include "MultipleScene.h"
#include "MultipleSceneWindow.h"
#include "O_OAir724.h"
#include "O_OAir724CodeEditor.h"
#include "O_OAir724CodeEditorAll.h"
#include "O_OApplicationFont.h"
#include "O_OCodeEditor.h"
#include "O_OStackLayoutView.h"
#include "O_ODataAdmin.h"
#include "O_OTaskTableModel.h"
#include "O_OTextField.h"
#include "O_OTextLeftAuto.h"
#include "FolderAir724.h"
#include "FolderListing.h"
#include "Kv.h"
#include "MainItem.h"
#include "MainPage.h"
#include "O_ODialog.h"
#include "PageDesigner.h"
#include "PageDesignerRig.h"
#include "PageDesignerToolBar.h"
#include "ProbeEnd.h"
#include "QtMyFile.h"
#include "RecoveryCopiesBanner.h"
#include "RootMessageLine.h"
#include "StartUp.h"
#include "Tr.h"
#include "XM_RIG_AgingEquipment.h"
#include "XM_RIG_HistoryWindow.h"
#include "XM_RIG_NotificationWindow.h"
#include "XM_RIG_ModelEditDeviceTable.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuick/private/qquicktextedit_p.h>
#include <QtQuick/private/qquicktextinput_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>

#include <cstdio>
#include <functional>

namespace {

// No step may wait longer than this: a bound against a hang, not a pace.
// A machine loaded thirty deep took more than 20 s to bring a root up; the
// test that starts the probe waits longer still.
constexpr int stepLimitMs = 60000;

const QByteArray row = qgetenv("KORVANE_KEEP_ROW");
const QByteArray step = qgetenv("KORVANE_KEEP_STEP");

void report(const QByteArray& text)
{
    std::fprintf(stderr, "PROBE %s\n", text.constData());
    std::fflush(stderr);
}

void reportValue(const char* name, const QString& value)
{
    report(QByteArray(name) + '=' + value.toUtf8().toHex());
}

QQuickWindow* shownWindow()
{
    if (app && app->mainWindow && app->mainWindow->isVisible())
        return app->mainWindow;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && qobject_cast<QQuickWindow*>(window))
            return static_cast<QQuickWindow*>(window);
    }
    return nullptr;
}

void collectTexts(QQuickItem* item, QStringList* texts)
{
    if (!item || !item->isVisible())
        return;
    const QMetaObject* meta = item->metaObject();
    if (meta->inherits(&QQuickText::staticMetaObject) || meta->inherits(&QQuickTextEdit::staticMetaObject)
        || meta->inherits(&QQuickTextInput::staticMetaObject)) {
        const QString text = item->property("text").toString();
        if (!text.isEmpty())
            texts->append(text);
    }
    for (QQuickItem* child : item->childItems())
        collectTexts(child, texts);
}

// Every text the user sees: the items of the shown windows and the bottom
// message window.
QString shownTexts()
{
    QStringList texts;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && qobject_cast<QQuickWindow*>(window))
            collectTexts(static_cast<QQuickWindow*>(window)->contentItem(), &texts);
    }
    if (app && app->bottomText)
        texts.append(app->bottomText->text());
    return texts.join(QLatin1Char('\n'));
}

// A row: ready() is polled until true, then the step runs; each returns the
// value text, or a null string while it must be polled again.
struct Row
{
    std::function<bool()> ready;
    std::function<QString()> edit;
    std::function<QString()> value;
    std::function<QString()> said;
    std::function<QString()> where;
    // KORVANE_KEEP_SAVE_AS=<path>: after the edit (and the fill), a save
    // that fails, then the document saved as <path>.
    std::function<void()> saveAs;
};

// ---- font: the text of number 7, kept in the settings store

O_OApplicationFont* fontTool()
{
    QQuickWindow* window = shownWindow();
    return window ? window->findChild<O_OApplicationFont*>() : nullptr;
}

Row fontRow()
{
    Row r;
    r.ready = [] { return fontTool() && fontTool()->textAreas.value(7); };
    r.edit = [] {
        fontTool()->textAreas.value(7)->setText(QStringLiteral("{0x07,0x70}"));
        return QStringLiteral("{0x07,0x70}");
    };
    r.value = [] { return fontTool()->texts.value(7); };
    r.said = shownTexts;
    return r;
}

// ---- rig: the remark of model 6 in the model editor

XM_RIG_AgingEquipment* rig()
{
    QQuickWindow* window = shownWindow();
    return window ? window->contentItem()->findChild<XM_RIG_AgingEquipment*>() : nullptr;
}

Row rigRow()
{
    Row r;
    r.ready = [] { return rig() && rig()->modelEditTable && rig()->modelEditTable->remarkFields.size() > 5; };
    r.edit = [] {
        O_OTextField* field = rig()->modelEditTable->remarkFields.at(5);
        field->setText(QStringLiteral("保留的备注"));
        emit field->textEdited();
        return QStringLiteral("保留的备注");
    };
    r.value = [] { return rig()->modelEditTable->editDatas.at(5).remark; };
    r.said = [] { return rig()->messageLog.join(QLatin1Char('\n')); };
    r.where = [] {
        rig()->showNotificationWindow();
        rig()->showHistoryWindow();
        // The strip's first line: later failures take its place.
        return QStringList{rig()->messageLog.value(0), rig()->notificationWindow->fileLine->text(),
                           rig()->historyWindow->folderLine->text()}
            .join(QLatin1Char('\n'));
    };
    return r;
}

// ---- lighting: lamp 4 of scene 2, row 1, in group 1

MultipleSceneWindow* groups()
{
    ApplicationLighting6In12Out* lighting = ApplicationLighting6In12Out::instance();
    if (!lighting)
        return nullptr;
    if (!lighting->multipleSceneWindow)
        lighting->showGroupSettings();
    lighting->multipleSceneWindow->waitForFileTasks();
    return lighting->multipleSceneWindow;
}

Row lightingRow()
{
    Row r;
    r.ready = [] { return ApplicationLighting6In12Out::instance() && groups() && groups()->scene; };
    r.edit = [] {
        MultipleScene* scene = groups()->scene;
        MultipleSceneWindow::LampStates states = scene->toSceneData();
        QList<bool> lamps = states.value(2).value(1);
        while (lamps.size() < MultipleScene::lampsPerRow)
            lamps.append(false);
        lamps[3] = true;
        states[2][1] = lamps;
        scene->setStatus(states);
        emit scene->changed();
        return QStringLiteral("on");
    };
    r.value = [] {
        const QList<bool> lamps = groups()->entries.value(0).lampStates.value(2).value(1);
        return QString::fromLatin1(lamps.value(3) ? "on" : "off");
    };
    r.said = [] {
        groups()->show();
        return shownTexts();
    };
    r.where = [] { return groups()->fileLine->text(); };
    return r;
}

// ---- legacy and legacyplc: a line added to task 3 of the open program

QString legacyProgram()
{
    return QtMyFile::instance()->genericSaveDir + QStringLiteral("/keep.txt");
}

bool legacyReady()
{
    O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    // The start-up numbering steps end on 67, the last of them armed when
    // the object was made: a timer of the same delay armed after it comes
    // after it.
    static bool stepsRun = false;
    static bool armed = false;
    if (admin && !armed) {
        armed = true;
        QTimer::singleShot(O_ODataAdmin::startUpSteps.announce, Qt::PreciseTimer, admin, [] { stepsRun = true; });
    }
    return admin && stepsRun && admin->taskType == 67;
}

// KORVANE_KEEP_HELD=1: task 4 of the program holds more rows than a task
// can, so the older window reads it in part and holds the edit of task 3
// for a copy beside the file.
QByteArray heldProgram(O_ODataAdmin* admin)
{
    O_OTaskTableModel* task = admin->taskTables.value(4);
    task->addCommand(QStringLiteral("Delay 00:00:01.00"), QString());
    QStringList lines = admin->programText().split(QLatin1Char('\n'));
    task->initRow();
    for (int at = 0; at < lines.size(); ++at) {
        QStringList cells = lines.at(at).split(QLatin1Char('\t'));
        if (cells.value(1) != QLatin1String("Delay"))
            continue;
        for (int n = 1; n < 700; ++n) {
            cells[0] = QString::number(n);
            lines.insert(at + n, cells.join(QLatin1Char('\t')));
        }
        break;
    }
    return lines.join(QLatin1Char('\n')).toUtf8();
}

bool openLegacyProgram()
{
    O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    if (!QFile::exists(legacyProgram())) {
        QFile file(legacyProgram());
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(qEnvironmentVariableIsSet("KORVANE_KEEP_HELD") ? heldProgram(admin)
                                                                   : admin->programText().toUtf8());
    }
    return admin->openProgramFile(legacyProgram());
}

Row legacyRow()
{
    Row r;
    r.ready = legacyReady;
    r.edit = [] {
        if (!openLegacyProgram())
            return QStringLiteral("not opened");
        O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
        admin->taskTables.value(3)->addCommand(QStringLiteral("Delay 00:00:04.00"), QString());
        return QStringLiteral("rows=%1").arg(admin->taskTables.value(3)->rowCount());
    };
    r.value = [] {
        if (!openLegacyProgram())
            return QStringLiteral("not opened");
        return QStringLiteral("rows=%1").arg(O_ODataAdmin::dataAdmin->taskTables.value(3)->rowCount());
    };
    r.said = shownTexts;
    if (qEnvironmentVariableIsSet("KORVANE_KEEP_SAVE_AS")) {
        r.saveAs = [] {
            O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
            report(QByteArray("failed save=") + (admin->saveNow() ? "0" : "1"));
            // As the program tool bar's "save as" does it.
            const QString target = qEnvironmentVariable("KORVANE_KEEP_SAVE_AS");
            const bool written = QtMyFile::instance()->fileSaveInPath(admin->programText(), target);
            report(QByteArray("saved as=") + (written && admin->openSavedAs(target) ? "1" : "0"));
        };
    }
    return r;
}

// ---- pagedesigner: one of two buttons deleted from a page

Row pageDesignerRow()
{
    Row r;
    r.ready = [] { return app && app->designer && app->designer->designerDropArea; };
    r.edit = [] {
        if (!QFile::exists(pagePath(QStringLiteral("keep.qml"))))
            writePage(QStringLiteral("keep.qml"), twoButtonsPage().toUtf8());
        if (!app->designer->openPageFile(QStringLiteral("keep")))
            return QStringLiteral("not opened");
        DesignerDropArea* area = app->designer->designerDropArea;
        area->selectedAll();
        area->deleted();
        return area->getUiDatas();
    };
    r.value = [] {
        if (!app->designer->openPageFile(QStringLiteral("keep")))
            return QStringLiteral("not opened");
        return app->designer->designerDropArea->getUiDatas();
    };
    r.said = shownTexts;
    if (qEnvironmentVariableIsSet("KORVANE_KEEP_SAVE_AS")) {
        r.saveAs = [] {
            // As the tool bar's "save as" does it: first into the full data
            // folder, then into the folder the user picks next.
            PageDesignerToolBar* bar = app->pageDesigner->getPageDesignerToolBar();
            report(QByteArray("failed save=")
                   + (bar->saveChosenPage(pagePath(QStringLiteral("other.qml"))) ? "0" : "1"));
            report(QByteArray("saved as=")
                   + (bar->saveChosenPage(qEnvironmentVariable("KORVANE_KEEP_SAVE_AS")) ? "1" : "0"));
        };
    }
    return r;
}

// ---- lua: a line typed at the top of a script of the main window

O_OAir724CodeEditor* luaEditor()
{
    O_OAir724* page = O_OAir724::instance();
    return page->codeEditorAll ? page->codeEditorAll->codeEditors.value(Tr::instance()->mainTask) : nullptr;
}

bool luaReady()
{
    if (!app || !app->mainItem || !app->mainWindow || !app->mainWindow->isVisible())
        return false;
    if (app->mainItem->stack->currentIndex != MainPage::Lua)
        app->mainItem->stack->setCurrentIndex(MainPage::Lua);
    O_OAir724* page = O_OAir724::instance();
    return page->codeEditorAll && page->folder;
}

QString openLua()
{
    const QString path = QtMyFile::instance()->saveDirAir + QStringLiteral("/keep.h");
    if (!QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write("a = 1\n");
    }
    if (!O_OAir724::instance()->folder->openScript(QStringLiteral("keep")) || !luaEditor())
        return QString();
    return path;
}

Row luaRow()
{
    Row r;
    r.ready = luaReady;
    r.edit = [] {
        if (openLua().isEmpty())
            return QStringLiteral("not opened");
        luaEditor()->textArea->insert(0, QStringLiteral("b = 2\n"));
        return luaEditor()->textArea->text().trimmed();
    };
    r.value = [] {
        if (openLua().isEmpty())
            return QStringLiteral("not opened");
        return luaEditor()->textArea->text().trimmed();
    };
    r.said = shownTexts;
    return r;
}

// ---- foot: the message line of a root without a message place of its own
// (qmldesigner, lvgl, font, lvglsim); nothing is edited

QQuickText* footLine()
{
    QQuickWindow* window = shownWindow();
    return window ? window->contentItem()->findChild<QQuickText*>(QStringLiteral("rootMessageLine")) : nullptr;
}

// Why the line does not show its whole text at the window's size; empty
// when it does.
QString footNotWhole()
{
    QQuickText* line = footLine();
    QQuickItem* strip = line->parentItem();
    QQuickItem* content = strip->parentItem();
    if (line->truncated())
        return QStringLiteral("cut short");
    if (line->contentWidth() > line->width() + 0.5 || line->contentHeight() > line->height() + 0.5)
        return QStringLiteral("%1 x %2 of text in a line of %3 x %4")
            .arg(line->contentWidth())
            .arg(line->contentHeight())
            .arg(line->width())
            .arg(line->height());
    const QRectF placed = strip->mapRectToItem(content, QRectF(0, 0, strip->width(), strip->height()));
    if (!QRectF(0, 0, content->width(), content->height()).contains(placed))
        return QStringLiteral("the line lies outside the window");
    return QString();
}

Row footRow()
{
    Row r;
    r.ready = [] { return footLine() && !footLine()->text().isEmpty() && footLine()->width() > 0; };
    r.edit = [] { return QStringLiteral("nothing"); };
    r.value = r.edit;
    r.said = [] {
        const QString why = footNotWhole();
        reportValue("whole", why.isEmpty() ? QStringLiteral("yes") : why);
        return footLine()->text();
    };
    return r;
}

// ---- recovery: the recovery copies said at start, one opened or dismissed

// Stands for the program the system opens a file with: it reads what it
// was given.
class SystemOpener : public QObject
{
    Q_OBJECT
public:
    QString opened;
    QByteArray bytes;
public slots:
    void open(const QUrl& url)
    {
        opened = url.toLocalFile();
        QFile file(opened);
        bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
};

QQuickItem* recoveryStrip()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick && quick->isVisible() && RecoveryCopiesBanner::shown(quick))
            return RecoveryCopiesBanner::shown(quick);
    }
    return nullptr;
}

// The strip's texts, rows in order; empty when nothing is said.
QString recoverySaid()
{
    QQuickItem* strip = recoveryStrip();
    if (!strip)
        return QString();
    QStringList texts;
    collectTexts(strip, &texts);
    return texts.join(QLatin1Char('\n'));
}

QString recoveryAct()
{
    const QString act = qEnvironmentVariable("KORVANE_RECOVERY_ACT");
    const QString copy = qEnvironmentVariable("KORVANE_RECOVERY_COPY");
    QQuickItem* strip = recoveryStrip();
    if (act.isEmpty() || !strip)
        return QStringLiteral("nothing");
    // The copy named, else the first listed.
    QQuickItem* button = nullptr;
    for (QQuickItem* row : strip->childItems()) {
        if (!button && row->objectName() == QLatin1String(RecoveryCopiesBanner::rowName)
            && (copy.isEmpty() || row->property("copy").toString() == copy))
            button = row->findChild<QQuickItem*>(QLatin1String(
                act == QLatin1String("open") ? RecoveryCopiesBanner::openName : RecoveryCopiesBanner::dismissName));
    }
    if (!button)
        return QStringLiteral("no row for ") + copy;
    static SystemOpener opener;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
    // A click as the user makes it, on the button's middle.
    const QPointF middle = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(button->window(), Qt::LeftButton, Qt::NoModifier, middle.toPoint());
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    if (act == QLatin1String("open"))
        return opener.opened + QLatin1Char('\n') + QString::fromUtf8(opener.bytes);
    return QStringLiteral("dismissed");
}

Row recoveryRow()
{
    Row r;
    r.ready = [] {
        QQuickWindow* window = shownWindow();
        return window && window->isExposed();
    };
    r.edit = recoveryAct;
    r.value = recoverySaid;
    r.said = recoverySaid;
    return r;
}

// ---- devicelist: a device added to the main window's device list

Row deviceListRow()
{
    Row r;
    // Once the list has been read and what was wrong with it said.
    r.ready = [] { return app && app->bottomText && app->bottomText->text().contains(Kv::fileName); };
    r.edit = [] {
        Kv* kv = Kv::instance();
        kv->addProperty(QStringLiteral("name"), QStringLiteral("fan"));
        kv->refreshDeviceInfo();
        return QStringLiteral("records=%1").arg(kv->deviceInfos.size());
    };
    r.value = [] { return QStringLiteral("records=%1").arg(Kv::instance()->deviceInfos.size()); };
    r.said = shownTexts;
    return r;
}

Row chosenRow()
{
    if (row == "devicelist")
        return deviceListRow();
    if (row == "font")
        return fontRow();
    if (row == "rig")
        return rigRow();
    if (row == "lighting")
        return lightingRow();
    if (row == "legacy" || row == "legacyplc")
        return legacyRow();
    if (row == "pagedesigner")
        return pageDesignerRow();
    if (row == "lua")
        return luaRow();
    if (row == "foot")
        return footRow();
    if (row == "recovery")
        return recoveryRow();
    return Row();
}

// Every window the user sees: a root with a message window ends only when
// that one is closed too.
void closeAsAUserDoes()
{
    report("closing");
    bool closed = false;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible()) {
            window->close();
            closed = true;
        }
    }
    if (!closed)
        QCoreApplication::quit();
    // A window that stays or comes back keeps the program running: named,
    // so that a run that does not end says why.
    QTimer::singleShot(3000, QCoreApplication::instance(), [] {
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible())
                report("still shown: " + window->title().toUtf8() + ' ' + window->metaObject()->className());
        }
        report(QByteArray("still running; quit on last window closed=")
               + (QGuiApplication::quitOnLastWindowClosed() ? "1" : "0") + " windows="
               + QByteArray::number(QGuiApplication::topLevelWindows().size()));
    });
}

// The question the program asks in its centre dialog where it has one (the
// PLC tool bar's Format question), else a bare modal window over the root's.
void openModalOverTheRoot()
{
    if (app && app->centerDialog)
        app->centerDialog->ask(Tr::instance()->FormatClearPLC, {Tr::instance()->ok, Tr::instance()->cancel}, false,
                               app, [](const QString&, bool) {});
    else
        probeOpenBareModal(shownWindow());
    report(probeModalOpen());
}

void runStep(const Row& r)
{
    if (step == "edit") {
        // The edit opens (or makes) its document first; it saves only
        // after its delay.
        reportValue("expect", r.edit());
        report("locked folders=" + QByteArray::number(probeLockDataFolders()));
        report("filled folders=" + QByteArray::number(probeFillFolders()));
        if (qEnvironmentVariableIsSet("KORVANE_PROBE_FILL"))
            reportValue("files at fill",
                        folderListing(qEnvironmentVariable("KORVANE_PROBE_FILL").split(QLatin1Char(':')))
                            .join(QLatin1Char('\n')));
        if (r.saveAs)
            r.saveAs();
    } else if (step == "check") {
        reportValue("value", r.value());
    } else if (step == "where" && r.where) {
        reportValue("value", r.value());
        reportValue("where", r.where());
    } else if (step == "look") {
        reportValue("said", r.said());
        reportValue("expect", r.edit());
    }
    if (step == "edit" && qEnvironmentVariableIsSet("KORVANE_PROBE_STUCK"))
        report("stuck worker=" + QByteArray(probeStickWorker() ? "1" : "0"));
    if (step == "edit") {
        report(probeStall());
        report(probeEndingAt());
    }
    // At once: well within every save delay.
    if (step == "edit" && probeEndOverModal())
        openModalOverTheRoot();
    if (step == "edit" && probeEndBySignal())
        report("signalled");
    else if (step == "edit" && probeEndByQuit())
        report("quit");
    else
        closeAsAUserDoes();
}

void startProbe()
{
    const Row r = chosenRow();
    if (!r.ready) {
        report("unknown row " + row);
        return;
    }
    probeArmRepeatedSignal();
    // The older data object's start-up steps, shortened.
    O_ODataAdmin::startUpSteps = {0, 1, 2, 3};
    // The device list at once: what it says is looked at with the rest.
    Application::setDeviceListDelay(0);
    auto* poll = new QTimer(QCoreApplication::instance());
    auto* waited = new QElapsedTimer;
    waited->start();
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, r] {
        if (!r.ready()) {
            if (waited->elapsed() > stepLimitMs) {
                report("not ready");
                poll->stop();
                QCoreApplication::exit(3);
            }
            return;
        }
        poll->stop();
        delete waited;
        // The root's start-up messages are queued: they land first, the
        // step after them in the same turn of the loop.
        QTimer::singleShot(0, QCoreApplication::instance(), [r] { runStep(r); });
    });
    poll->start();
}

Q_COREAPP_STARTUP_FUNCTION(startProbe)

} // namespace

int main(int argc, char* argv[])
{
    // The probe's compiled QML is kept apart from the test's that starts it,
    // and shared by every entry that does: each start after the first loads
    // it instead of compiling every page of its root again.
    const QByteArray caches = qgetenv("KORVANE_QML_CACHE");
    if (!caches.isEmpty())
        qputenv("QML_DISK_CACHE_PATH", caches + "/korvane_keepedit_probe");
    const int code = qMain(argc, argv);
    report("qMain returned " + QByteArray::number(code));
    return code;
}

#include "KeepEditProbe.moc"
