/*
 * Joins the parts that QML hands over one by one into a working PLC page. Setters ignore an
 * unchanged value, store a new one, wire it and then signal. Where parts depend on each other,
 * followRoot() and followEditing() are run again as each arrives and do what is possible so far,
 * so the order does not matter. Setting the root also starts the build of the point-device page,
 * at once or after a timed wait. Task choices go through setCurrentIndex() to the table stack and
 * the data object, and new files go from the dialog through addProgramFile() to the folder list.
 */
#include "PageProgramPLC.h"

#include "Application.h"
#include "CommandPLC.h"
#include "DialogAddFileTask.h"
#include "Folder.h"
#include "O_OAttributeTable.h"
#include "O_OAttributeTableModel.h"
#include "O_ODataAdmin.h"
#include "O_OGlobal.h"
#include "O_OItemDelegateText.h"
#include "O_OPLC.h"
#include "O_OPLCSwitchTask.h"
#include "O_OStackLayoutView.h"
#include "O_OTableBase.h"
#include "O_OTableMenu.h"
#include "O_OTableWidget.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"
#include "O_OUi.h"
#include "PageHeader.h"
#include "PagePointDevice.h"
#include "PageProgramToolBar.h"
#include "SwitchTask.h"
#include "TaskTableMessages.h"
#include "Ui.h"

#include <QTimer>

#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquicktextfield_p.h>


namespace {

// Where the page is registered under a root without an application object.
QPointer<PageProgramPLC>& ownPage()
{
    // A QPointer, so the place reads null once the registered page is destroyed.
    static QPointer<PageProgramPLC> page;
    return page;
}

// One setting for the whole process. rootInit() reads it when a wait begins, so a later change
// does not affect a wait already running.
struct PointDeviceWait
{
    int stepMs = PageProgramPLC::pointDeviceWaitMs;
    int limit = PageProgramPLC::pointDeviceWaitLimit;
};

PointDeviceWait& pointDeviceWait()
{
    static PointDeviceWait wait;
    return wait;
}

// Without a component there is nothing to wait for, and the factory counts as free.
bool programFactoryBusy()
{
    Ui* ui = Ui::instance();
    return ui->component && ui->component->isCompletePending();
}

} // namespace

// The newest page takes over the registration. The panel is made only if the data object exists by
// now; otherwise it stays null for the life of the page, and set_attributeTable() has nothing to
// attach.
PageProgramPLC::PageProgramPLC(QObject* parent)
    : QObject(parent)
{
    if (app)
        app->plcPage = this;
    else
        ownPage() = this;
    // The panel follows the current row of every table of the data object.
    if (O_ODataAdmin* admin = O_ODataAdmin::dataAdmin) {
        panel = new O_OAttributeTableModel;
        // The page owns the panel, so the plain pointer stays valid as long as the page does.
        panel->setParent(this);
        panel->setHost(admin->tableHost);
        connect(admin->tableHost, &O_OTaskTableHost::currentRowCleared, panel, &O_OAttributeTableModel::clear);
        if (app)
            connectAttributeMessages(panel, app);
    }
}

PageProgramPLC::~PageProgramPLC()
{
    // Another page may have registered since. Only this page's own entry is cleared, or the newer
    // page would vanish from current().
    if (app && app->plcPage == this)
        app->plcPage = nullptr;
    if (ownPage() == this)
        ownPage() = nullptr;
}

PageProgramPLC* PageProgramPLC::current()
{
    if (app && app->plcPage)
        return app->plcPage;
    return ownPage();
}

void PageProgramPLC::setPointDeviceWait(int stepMs, int limit)
{
    pointDeviceWait() = PointDeviceWait{stepMs, limit};
}

QString PageProgramPLC::addProgramFile(const QString& name, int taskType)
{
    // An empty text means success. Any other text goes both to the message window, if there is an
    // application object, and to the caller, which can show it in its dialog.
    const QString problem = O_OPLC::taskFileProblem(name, taskType);
    if (!problem.isEmpty() && app)
        app->popUpMessage(0, problem);
    return problem;
}

void PageProgramPLC::set_root(O_OStackLayoutView* value)
{
    if (root == value)
        return;
    root = value;
    // Both calls read the stored root, so they come after the assignment. followRoot() then
    // catches up on a header or dialog that was set before the root.
    rootInit();
    followRoot();
    emit rootChanged();
}

void PageProgramPLC::rootInit()
{
    if (!root)
        return;
    // The document's page is the view's first child by now.
    if (QQuickItem* page = root->childItems().value(0)) {
        // A view without children yields null from value(0) and skips this step; the point-device
        // page is built all the same.
        root->anchorsFill(page, false);
        root->push(page);
    }
    // The point-device page creates its controls through the shared QML
    // factory: it waits while the factory completes another document.
    if (!programFactoryBusy()) {
        buildPointDevice();
        return;
    }
    // The page's child: the wait ends with the page at the latest.
    auto* timer = new QTimer(this);
    timer->setInterval(pointDeviceWait().stepMs);
    // Remembers which root this wait belongs to. If the root is replaced meanwhile, set_root() has
    // already run rootInit() for the new one, and this timer must not build a second page on it.
    QPointer<O_OStackLayoutView> view = root;
    // Held by shared pointer so that the count lives on between timeouts inside the lambda.
    auto ticks = std::make_shared<int>(0);
    const int limit = pointDeviceWait().limit;
    connect(timer, &QTimer::timeout, this, [this, timer, view, ticks, limit] {
        // With steps of 200 ms and a limit of 150, the count reaches 150 after about 30 s. That
        // last tick still builds the page if the factory has become free; only a factory busy at
        // that moment ends in the message.
        const bool gaveUp = ++*ticks >= limit;
        if (programFactoryBusy() && !gaveUp)
            return;
        // deleteLater() acts only when control is back in the event loop, so the timer is stopped
        // first to prevent another timeout.
        timer->stop();
        timer->deleteLater();
        if (gaveUp && programFactoryBusy()) {
            if (app)
                app->popUpMessage(0, tr("The point-device page was not built: the QML factory stayed busy"));
            return;
        }
        if (view == root)
            buildPointDevice();
    });
    timer->start();
}

void PageProgramPLC::buildPointDevice()
{
    // The root is a QPointer and may have been destroyed during the wait.
    if (!root)
        return;
    // The root view is the page's parent. A later root gets a page of its own, and pagePointDevice
    // then points to that one.
    auto* pointPage = new PagePointDevice(root);
    pagePointDevice = pointPage;
    pointPage->setVisible(false);
    root->anchorsFill(pointPage, false);
    O_OItemDelegateText* back = pointPage->pageHeader ? pointPage->pageHeader->back : nullptr;
    // The header, its back entry or a button background may each be absent; the page is then built
    // without this connection. The root is the receiver, so the connection ends with it.
    if (auto* button = back ? qobject_cast<QQuickAbstractButton*>(back->background) : nullptr)
        connect(button, &QQuickAbstractButton::clicked, root.data(), &O_OStackLayoutView::pop);
}

// The header and the dialog follow the root view; QML hands them over in no
// fixed order.
void PageProgramPLC::followRoot()
{
    if (!root)
        return;
    // Several setters lead here, so followedHeader records what is already wired. Without it each
    // call would add one more width connection to the same header.
    if (headerRowLayout && followedHeader != headerRowLayout) {
        followedHeader = headerRowLayout;
        QQuickItem* header = headerRowLayout;
        QQuickItem* view = root;
        // The signal reports only later changes, so the present width is copied once first. The
        // header is the connection's context and the view its sender, so the lambda runs only
        // while both exist.
        header->setWidth(view->width());
        connect(view, &QQuickItem::widthChanged, header, [header, view] { header->setWidth(view->width()); });
        header->setHeight(headerHeight);
    }
    // A dialog that has no root yet is not recorded as followed, so a later call tries again.
    if (dialogAddFileTask && dialogAddFileTask->get_root() && followedDialog != dialogAddFileTask) {
        followedDialog = dialogAddFileTask;
        dialogAddFileTask->followPage(root);
    }
}

void PageProgramPLC::set_headerRowLayout(QQuickItem* value)
{
    if (headerRowLayout == value)
        return;
    headerRowLayout = value;
    // The height does not depend on the root, so it is set even when followRoot() still has to
    // return early.
    if (headerRowLayout)
        headerRowLayout->setHeight(headerHeight);
    followRoot();
    emit headerRowLayoutChanged();
}

void PageProgramPLC::set_pageProgramToolBar(PageProgramToolBar* value)
{
    if (pageProgramToolBar == value)
        return;
    // A replaced tool bar must no longer switch the palette.
    if (pageProgramToolBar)
        disconnect(pageProgramToolBar, nullptr, this, nullptr);
    pageProgramToolBar = value;
    if (pageProgramToolBar)
        connect(pageProgramToolBar, &PageProgramToolBar::editingChanged, this, &PageProgramPLC::followEditing);
    // Run for a null tool bar too: the page then counts as not editing and the palette is hidden.
    followEditing();
    emit pageProgramToolBarChanged();
}

void PageProgramPLC::set_plcStackLayout(QQuickItem* value)
{
    if (plcStackLayout == value)
        return;
    plcStackLayout = value;
    if (plcStackLayout)
        O_OUi::anchorsFillP(plcStackLayout);
    emit plcStackLayoutChanged();
}

void PageProgramPLC::set_folder(Folder* value)
{
    if (folder == value)
        return;
    folder = value;
    // This page shows the older data object's tables: its list opens there,
    // on the tool bar's one way of opening.
    if (folder) {
        // The opener holds the page weakly and looks up the tool bar at each call. It does nothing
        // once either is gone, and it uses a tool bar set later.
        QPointer<PageProgramPLC> self(this);
        folder->setOpener([self](const QString& name) {
            if (self && self->pageProgramToolBar)
                self->pageProgramToolBar->openListedProgram(name);
        });
    }
    emit folderChanged();
}

void PageProgramPLC::set_switchTask(SwitchTask* value)
{
    if (switchTask == value)
        return;
    switchTask = value;
    if (switchTask && switchTask->root)
        O_OUi::anchorsFillP(switchTask->root);
    emit switchTaskChanged();
}

void PageProgramPLC::set_commandPLC(CommandPLC* value)
{
    if (commandPLC == value)
        return;
    commandPLC = value;
    if (commandPLC && commandPLC->get_root())
        O_OUi::anchorsFillP(commandPLC->get_root());
    // The palette gets its tables only if the data object exists when the palette is set; there is
    // no later attempt here.
    if (commandPLC && O_ODataAdmin::dataAdmin)
        commandPLC->setTableHost(O_ODataAdmin::dataAdmin->tableHost);
    followEditing();
    emit commandPLCChanged();
}

void PageProgramPLC::followEditing()
{
    if (!commandPLC)
        return;
    // No tool bar means no editing, so a palette that arrives before the tool bar starts hidden.
    const bool editing = pageProgramToolBar && pageProgramToolBar->isEditing();
    commandPLC->setEditing(editing);
    // Read, the program shows no palette, as on the older PLC tab.
    if (QQuickItem* palette = commandPLC->get_root())
        palette->setVisible(editing);
}

void PageProgramPLC::set_attributeTable(O_OAttributeTable* value)
{
    if (attributeTable == value)
        return;
    attributeTable = value;
    if (attributeTable && panel)
        attributeTable->setPanel(panel);
    emit attributeTableChanged();
}

O_OAttributeTable* PageProgramPLC::getAttributeTable() const
{
    return attributeTable;
}

O_OAttributeTableModel* PageProgramPLC::attributePanel() const
{
    return panel;
}

void PageProgramPLC::set_tableStackLayout(QQuickItem* value)
{
    if (tableStackLayout == value)
        return;
    tableStackLayout = value;
    startTableStack();
    emit tableStackLayoutChanged();
}

void PageProgramPLC::startTableStack()
{
    QQuickItem* stack = tableStackLayout;
    if (!stack)
        return;
    // A Qt Quick Layouts stack, driven through its meta-object.
    // Once the stack is shown, its first showing chooses the table: a
    // program opened within the delay must not be blanked by it.
    QTimer::singleShot(tableStartDelayMs, stack, [this, stack] {
        // Checked when the delay ends, not when it starts: by then the page may have another
        // stack, or this one may already be shown. startTableIndex is read here too, so a value
        // set during the delay still counts.
        if (stack == tableStackLayout && !stack->isVisible())
            stack->setProperty("currentIndex", startTableIndex);
    });
    // The first time the stack is shown, the switcher's chosen row (row 0
    // until the user picks another) brings up its table.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(
            stack, &QQuickItem::visibleChanged, this,
            [this, stack, once] {
                // The signal also comes when the stack is hidden, and the queued call runs later
                // than the change. The state is therefore checked again, and the connection is
                // kept until the stack is really visible.
                if (!stack->isVisible())
                    return;
                // Cut before the switch so that this happens once. The handle is shared because
                // connect() returns it only after the lambda has been made. The first showing is
                // used up even if there is no task switcher.
                disconnect(*once);
                if (switchTask)
                    switchTask->switchTask(0);
            },
            Qt::QueuedConnection);
}

void PageProgramPLC::set_tableMenu(O_OTableMenu* value)
{
    if (tableMenu == value)
        return;
    tableMenu = value;
    emit tableMenuChanged();
}

void PageProgramPLC::set_tableSize(int value)
{
    if (tableSize == value)
        return;
    // Only stored: the table on show stays, and setCurrentIndex() uses the new size at the next
    // choice.
    tableSize = value;
    emit tableSizeChanged();
}

void PageProgramPLC::set_dialogAddFileTask(DialogAddFileTask* value)
{
    if (dialogAddFileTask == value)
        return;
    dialogAddFileTask = value;
    // A dialog controller without a root dialog is stored but not connected, so accepting it would
    // add nothing.
    if (QQuickDialog* dialog = dialogAddFileTask ? dialogAddFileTask->get_root() : nullptr) {
        dialog->setX(0);
        followRoot();
        connect(dialog, &QQuickDialog::accepted, this, &PageProgramPLC::addDialogAccepted);
    }
    emit dialogAddFileTaskChanged();
}

void PageProgramPLC::addDialogAccepted()
{
    DialogAddFileTask* dialog = dialogAddFileTask;
    if (!dialog || !dialog->get_textField())
        return;
    // "Task65" is the first entry, "Task21" the second.
    const bool first = !dialog->get_deviceComboBox() || dialog->get_deviceComboBox()->currentIndex() == 0;
    // A missing combo box counts as the first entry and gives numbering 67. The list is refreshed
    // only after success; a refusal goes back to the dialog with its reason.
    const QString problem = addProgramFile(dialog->get_textField()->text(), first ? 67 : 23);
    if (!problem.isEmpty())
        dialog->refuse(problem);
    else if (folder)
        folder->refresh();
}

// The table shows the data object's task table of its index; the widget
// itself is reached through the table stack, so the page keeps nothing.
void PageProgramPLC::addTableWidget(int index, O_OTableWidget* tableWidget)
{
    const O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    // An index without a task table gives null, and the widget is then left without a model.
    O_OTaskTableModel* table = admin ? admin->taskTables.value(index, nullptr) : nullptr;
    if (!tableWidget || !table)
        return;
    if (tableWidget->tableBase)
        tableWidget->tableBase->set_model(table);
    if (tableWidget->columnHeader)
        tableWidget->columnHeader->set_model(table->horizontalHeaderModel);
    if (tableWidget->rowHeader)
        tableWidget->rowHeader->set_model(table->verticalHeaderModel);
}

void PageProgramPLC::setCurrentIndex(int index)
{
    QQuickItem* stack = tableStackLayout;
    if (!stack || index < 0)
        return;
    O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    const int numbering = admin && admin->taskType == 67 ? 67 : 23;
    // Under numbering 23 the last rows stand for tasks 63 to 65 and the
    // menu; the menu is the stack's last child, after the task tables.
    const int table = qMin(O_OPLCSwitchTask::roleOf(index, numbering), tableSize);
    // With a tableSize of 66, a role of 5 shows table 5, while a role of 70 is cut to 66 and shows
    // the menu. The stack switches even when there is no data object.
    stack->setProperty("currentIndex", table);
    if (!admin)
        return;
    const bool menu = table == tableSize;
    // Reported at each choice, so that leaving the menu is told as well as entering it. The menu
    // sets no task index, and the data object is left with the task chosen before.
    admin->menuVisibleChanged(menu);
    if (!menu)
        admin->set_taskIndex(table);
}

// Like the other getters of QPointer members, this returns null before the part is set and again
// after the part is destroyed.
O_OStackLayoutView* PageProgramPLC::getRoot() const
{
    return root;
}

QQuickItem* PageProgramPLC::getHeaderRowLayout() const
{
    return headerRowLayout;
}

PageProgramToolBar* PageProgramPLC::getPageProgramToolBar() const
{
    return pageProgramToolBar;
}

QQuickItem* PageProgramPLC::getPlcStackLayout() const
{
    return plcStackLayout;
}

Folder* PageProgramPLC::getFolder() const
{
    return folder;
}

SwitchTask* PageProgramPLC::getSwitchTask() const
{
    return switchTask;
}

CommandPLC* PageProgramPLC::getCommandPLC() const
{
    return commandPLC;
}

QQuickItem* PageProgramPLC::getTableStackLayout() const
{
    return tableStackLayout;
}

O_OTableMenu* PageProgramPLC::getTableMenu() const
{
    return tableMenu;
}

int PageProgramPLC::getTableSize() const
{
    return tableSize;
}

DialogAddFileTask* PageProgramPLC::getDialogAddFileTask() const
{
    return dialogAddFileTask;
}
