/*
 * Connects the parts of the page designer as QML hands them over, in whatever order that happens.
 * Each setter ignores an unchanged value, sets up the new part and then emits its signal;
 * followRoot() and designer() are called again whenever a piece they need may have arrived. Keys
 * pressed on the root item pass through eventFilter() and keyAction() to act(), which calls the
 * canvas. Pages are added through the dialog and addPage(), and opened through openPage(), which
 * switches to the canvas after a delay. The page and its designer are also registered in `app`,
 * which may be null.
 */
#include "PageDesigner.h"

#include "Application.h"
#include "CommandPLC.h"
#include "Designer.h"
#include "DesignerDropArea.h"
#include "DialogAddFileTask.h"
#include "O_OButtonUnderText.h"
#include "O_OGlobal.h"
#include "O_OUi.h"
#include "PageDesignerToolBar.h"
#include "QtMyFile.h"
#include "SwitchTask.h"
#include "Tr.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QTimer>

#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QtQuickTemplates2/private/qquicktextfield_p.h>

namespace {

// Used only to look for an existing page; fileAddUi() is passed the bare name.
const QString pageFileEnding = QStringLiteral(".qml");

void reportPageMessage(const QString& text)
{
    if (app)
        app->popUpMessage(0, text);
}

} // namespace

PageDesigner::PageDesigner(QObject* parent)
    : QObject(parent)
{
    // Runs from the signal in set_root(). A root that is replaced keeps the filter, but
    // eventFilter() acts for the current root only.
    connect(this, &PageDesigner::rootChanged, this, [this] {
        if (root)
            root->installEventFilter(this);
    });
    if (app)
        app->pageDesigner = this;
    showCanvasTimer.setSingleShot(true);
    showCanvasTimer.setInterval(showCanvasDelayMs);
    // Unchecking the file button is what brings up the canvas. The tool bar and its button are
    // looked up when the timer fires, since either may be missing or replaced by then.
    connect(&showCanvasTimer, &QTimer::timeout, this, [this] {
        O_OButtonUnderText* fileButton = pageDesignerToolBar ? pageDesignerToolBar->fileButton.data() : nullptr;
        if (QQuickItemDelegate* button = fileButton ? fileButton->root : nullptr)
            button->setChecked(false);
    });
}

PageDesigner::~PageDesigner()
{
    if (!app)
        return;
    // Another page may have registered itself since, and its entry must stay.
    if (app->pageDesigner == this)
        app->pageDesigner = nullptr;
    // The same holds for the designer; the null test keeps a page that never found one from
    // touching the entry.
    if (ownDesigner && app->designer == ownDesigner)
        app->designer = nullptr;
}

void PageDesigner::set_root(QQuickItem* value)
{
    if (root == value)
        return;
    root = value;
    // The header and the dialog follow the page; either may have come first.
    followRoot();
    emit rootChanged();
}

// Called by the setters of the root, the header and the dialog, so the binding is made by
// whichever comes last. Without a root it does nothing.
void PageDesigner::followRoot()
{
    if (!root)
        return;
    if (headerRowLayout && followedHeader != headerRowLayout) {
        // Remembers the header already bound; without it each further call would connect the width
        // once more.
        followedHeader = headerRowLayout;
        QQuickItem* header = headerRowLayout;
        QQuickItem* page = root;
        header->setWidth(page->width());
        // The header is the context and the page the sender, so the connection ends when either is
        // deleted and the captured pointers are not used after that.
        connect(page, &QQuickItem::widthChanged, header, [header, page] { header->setWidth(page->width()); });
        header->setHeight(headerHeight);
    }
    if (dialogAddFileTask && followedDialog != dialogAddFileTask) {
        // Set before the call for the same reason: followPage() runs once for a dialog, however
        // often the setters come here.
        followedDialog = dialogAddFileTask;
        dialogAddFileTask->followPage(root);
    }
}

void PageDesigner::set_headerRowLayout(QQuickItem* value)
{
    if (headerRowLayout == value)
        return;
    headerRowLayout = value;
    followRoot();
    emit headerRowLayoutChanged();
}

void PageDesigner::set_pageDesignerToolBar(PageDesignerToolBar* value)
{
    if (pageDesignerToolBar == value)
        return;
    pageDesignerToolBar = value;
    emit pageDesignerToolBarChanged();
}

void PageDesigner::set_stackLayout(QQuickItem* value)
{
    if (stackLayout == value)
        return;
    stackLayout = value;
    if (stackLayout) {
        O_OUi::anchorsFillP(stackLayout);
        // The stack is a Qt Quick Layouts type, reached through its
        // meta-object only.
        connect(stackLayout, SIGNAL(currentIndexChanged()), this, SLOT(stackIndexChanged()));
        // Looked up at once, so that `app` knows the designer without waiting for a first key or
        // page.
        designer();
    }
    emit stackLayoutChanged();
}

void PageDesigner::set_switchTask(SwitchTask* value)
{
    if (switchTask == value)
        return;
    switchTask = value;
    if (switchTask && switchTask->root)
        O_OUi::anchorsFillP(switchTask->root);
    emit switchTaskChanged();
}

void PageDesigner::set_commandPLC(CommandPLC* value)
{
    if (commandPLC == value)
        return;
    commandPLC = value;
    if (commandPLC && commandPLC->get_root())
        O_OUi::anchorsFillP(commandPLC->get_root());
    emit commandPLCChanged();
}

void PageDesigner::set_dialogAddFileTask(DialogAddFileTask* value)
{
    if (dialogAddFileTask == value)
        return;
    dialogAddFileTask = value;
    if (dialogAddFileTask) {
        // A page file has no type.
        if (QQuickText* type = dialogAddFileTask->get_textFileTpye())
            type->setVisible(false);
        if (QQuickComboBox* devices = dialogAddFileTask->get_deviceComboBox())
            devices->setVisible(false);
        // It asks for a page's name, not a task's.
        if (QQuickTextField* name = dialogAddFileTask->get_textField())
            name->setPlaceholderText(Tr::instance()->pleaseEnterThePagesName);
        // The dialog's parts are tested one by one, as each may be null. Without its root there is
        // nothing to title or to accept.
        if (QQuickDialog* dialog = dialogAddFileTask->get_root()) {
            const Tr* words = Tr::instance();
            dialog->setTitle(words->add + QStringLiteral(" ui ") + words->file);
            followRoot();
            connect(dialog, &QQuickDialog::accepted, this, &PageDesigner::addDialogAccepted);
        }
    }
    emit dialogAddFileTaskChanged();
}

// Connected by name in set_stackLayout(): it must remain a slot, and after a rename the code would
// still compile but the connection would fail at run time. Index 1 is the canvas; other indexes
// leave the focus where it is.
void PageDesigner::stackIndexChanged()
{
    // On the canvas the page takes the keys, so that its shortcuts work.
    if (stackLayout && root && stackLayout->property("currentIndex").toInt() == 1)
        root->forceActiveFocus();
}

// Finds the designer below the stack on first need and keeps it. While none is found each call
// searches again, so callers must expect null. The links to `app`, the messages and the tool bar
// are made in the call that finds it, which keeps them from being doubled.
Designer* PageDesigner::designer()
{
    if (!ownDesigner && stackLayout) {
        ownDesigner = stackLayout->findChild<Designer*>();
        if (ownDesigner && app)
            app->designer = ownDesigner;
        if (ownDesigner)
            connect(ownDesigner, &Designer::message, this, &reportPageMessage);
        if (ownDesigner && pageDesignerToolBar)
            pageDesignerToolBar->linkHistoryImages();
    }
    return ownDesigner;
}

// Turns a key into an action and tells through `consumed` whether the page keeps it. Delete alone
// gives Deleted; Control with Delete gives None but is still consumed. Control+Z gives Undo, with
// Shift added Redo, the same as Control+Y.
PageDesigner::KeyAction PageDesigner::keyAction(int key, Qt::KeyboardModifiers modifiers, bool* consumed)
{
    // Other modifiers are not looked at here, so Shift+Delete deletes as well.
    if (!modifiers.testFlag(Qt::ControlModifier)) {
        *consumed = key == Qt::Key_Delete;
        return *consumed ? KeyAction::Deleted : KeyAction::None;
    }
    // With Control the page keeps every key, known or not.
    *consumed = true;
    switch (key) {
    case Qt::Key_A:
        return KeyAction::SelectAll;
    case Qt::Key_C:
        return KeyAction::Copy;
    case Qt::Key_V:
        return KeyAction::Paste;
    case Qt::Key_X:
        return KeyAction::Cut;
    case Qt::Key_Z:
        return modifiers.testFlag(Qt::ShiftModifier) ? KeyAction::Redo : KeyAction::Undo;
    case Qt::Key_Y:
        return KeyAction::Redo;
    default:
        return KeyAction::None;
    }
}

bool PageDesigner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != root || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    bool consumed = false;
    act(keyAction(key->key(), key->modifiers(), &consumed));
    // True ends the delivery to the root item. This holds even when act() found no canvas or the
    // key has no action.
    return consumed;
}

void PageDesigner::act(KeyAction action)
{
    Designer* own = designer();
    // Without a designer or its canvas every action is dropped silently.
    DesignerDropArea* area = own ? own->designerDropArea.data() : nullptr;
    if (!area)
        return;
    switch (action) {
    case KeyAction::Deleted:
        area->deleted();
        break;
    case KeyAction::SelectAll:
        area->selectedAll();
        break;
    case KeyAction::Copy:
        area->copy();
        break;
    case KeyAction::Paste:
        area->paste();
        break;
    case KeyAction::Cut:
        area->cut();
        break;
    case KeyAction::Undo:
        area->undo();
        break;
    case KeyAction::Redo:
        area->redo();
        break;
    case KeyAction::None:
        break;
    }
}

void PageDesigner::openAddDialog()
{
    if (dialogAddFileTask && dialogAddFileTask->get_root())
        dialogAddFileTask->get_root()->open();
}

void PageDesigner::addDialogAccepted()
{
    DialogAddFileTask* dialog = dialogAddFileTask;
    if (!dialog || !dialog->get_textField())
        return;
    // An empty answer means the page was made; other texts go back to the dialog as the reason for
    // refusing.
    const QString problem = addPage(dialog->get_textField()->text());
    if (!problem.isEmpty())
        dialog->refuse(problem);
}

// Returns an empty string on success, else the reason in words. The name is checked first because
// it becomes part of a path, and an existing file is looked for before fileAddUi() is called. A
// folder "D:/ui" and the name "Main" are tested as "D:/ui/Main.qml"; with no folder set that test
// is skipped, as the path would start at the file system's root.
QString PageDesigner::addPage(const QString& name)
{
    QtMyFile* files = QtMyFile::instance();
    if (!files->checkFileNameIsValid(name))
        return Tr::instance()->fileNameNotContains_;
    // The file of that name stays as it is.
    if (!files->saveDirD.isEmpty() && QFileInfo::exists(files->saveDirD + QLatin1Char('/') + name + pageFileEnding))
        return tr("A page file of this name exists already: %1").arg(name);
    if (!files->fileAddUi(name))
        return tr("The page file could not be created: %1").arg(name);
    return QString();
}

bool PageDesigner::openPage(const QString& name, const QString& path)
{
    // The page is taken from `app`, so the one registered there is used, and the call fails when
    // there is none.
    PageDesigner* page = app ? app->pageDesigner.data() : nullptr;
    Designer* designer = page ? page->designer() : nullptr;
    if (name.isEmpty() || !designer) {
        O_ODEBUG << "no page designer to open" << name;
        return false;
    }
    QtMyFile* files = QtMyFile::instance();
    // A page of the folder is read from the folder, whatever file was
    // chosen by hand before.
    files->set_selectFileNameByHandD(path.isEmpty() ? QString() : name);
    // Both names are set before openPageFile(), which is passed the name alone. An empty path
    // clears the two, a given path sets them together; they stay set if opening fails.
    files->set_absoluteFileNameByHandD(path);
    if (!designer->openPageFile(name)) {
        reportPageMessage(Tr::instance()->openFile + Tr::instance()->fail + QLatin1Char(':') + name);
        return false;
    }
    page->showCanvasLater();
    return true;
}

// The tool bar turns to the canvas when its file button is unchecked.
void PageDesigner::showCanvasLater()
{
    // Starting a running timer begins its delay anew, so pages opened in quick succession cause
    // one switch, after the last.
    showCanvasTimer.start();
}

QQuickItem* PageDesigner::getRoot() const
{
    return root;
}

QQuickItem* PageDesigner::getHeaderRowLayout() const
{
    return headerRowLayout;
}

PageDesignerToolBar* PageDesigner::getPageDesignerToolBar() const
{
    return pageDesignerToolBar;
}

QQuickItem* PageDesigner::getStackLayout() const
{
    return stackLayout;
}

SwitchTask* PageDesigner::getSwitchTask() const
{
    return switchTask;
}

CommandPLC* PageDesigner::getCommandPLC() const
{
    return commandPLC;
}

DialogAddFileTask* PageDesigner::getDialogAddFileTask() const
{
    return dialogAddFileTask;
}
