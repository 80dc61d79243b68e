#include "O_OPLC.h"

#include "CommandPLC.h"
#include "DialogAddFileTask.h"
#include "La.h"
#include "O_OAttributeTable.h"
#include "O_OAttributeTableModel.h"
#include "O_ODeviceModbusPlusQml.h"
#include "O_ODevicePLCPlus.h"
#include "O_OLayout.h"
#include "O_OPLCDevice.h"
#include "O_OPLCMonitor.h"
#include "O_OPLCPassword.h"
#include "O_OPLCSwitchTask.h"
#include "O_OPLCTable.h"
#include "O_OPLCTableAll.h"
#include "O_OPLCTableItem.h"
#include "O_OPLCTableLeftItem.h"
#include "O_OPLCTableTopItem.h"
#include "O_OPLCToolBar.h"
#include "O_OPLCToolBar2.h"
#include "O_OPLCToolBarItem.h"
#include "O_OStackLayoutView.h"
#include "O_OTaskMenu.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"
#include "O_OThread.h"
#include "O_OUi.h"
#include "QmlComponent.h"
#include "QtMyFile.h"
#include "SearchPLC.h"
#include "Tr.h"
#include "Ui.h"

#include <QKeyEvent>
#include <QtQml/qqml.h>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQuick/private/qquicktextedit_p.h>
#include <QtQuick/private/qquicktextinput_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquicktextfield_p.h>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's global
// initialiser.
static void initO_OPLCPageResources()
{
    Q_INIT_RESOURCE(O_OPLC);
}

namespace {
constexpr int toolBarHeight = 60;
constexpr int searchRowHeight = 30;

bool factoryBusy()
{
    Ui* ui = Ui::instance();
    return ui->component && ui->component->isCompletePending();
}

// Loads a page document through the factory; null, with a debug line, when
// it cannot be made.
QQuickItem* loadPageDocument(const char* url)
{
    QObject* object = Ui::instance()->create(QUrl(QString::fromLatin1(url)));
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        qWarning("PLC page: %s not loaded", url);
        delete object;
    }
    return item;
}
} // namespace

void O_OPLC::registerTableCells()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qmlRegisterType<O_OPLCTableItem>("O_OPLCTableItem", 1, 0, "O_OPLCTableItem");
    qmlRegisterType<O_OPLCTableTopItem>("O_OPLCTableTopItem", 1, 0, "O_OPLCTableTopItem");
    qmlRegisterType<O_OPLCTableLeftItem>("O_OPLCTableLeftItem", 1, 0, "O_OPLCTableLeftItem");
    qmlRegisterType<O_OPLCTableTextCenterItem>("O_OPLCTableTextCenterItem", 1, 0, "O_OPLCTableTextCenterItem");
    // The tool bars' buttons, made by their list views.
    qmlRegisterType<O_OPLCToolBarItem>("O_OPLCToolBarItem", 1, 0, "O_OPLCToolBarItem");
    qmlRegisterType<O_OPLCToolBarItem2>("O_OPLCToolBarItem2", 1, 0, "O_OPLCToolBarItem2");
}

void O_OPLC::initResources()
{
    initO_OPLCPageResources();
    CommandPLC::initResources();
    O_OAttributeTable::initResources();
}

O_OPLC* O_OPLC::instance()
{
    // Never freed: the document in the worker thread may still read the page.
    static O_OPLC* const page = new O_OPLC;
    return page;
}

void O_OPLC::init()
{
    if (plcDevice)
        return;
    tableHost = new O_OTaskTableHost(this);
    password = new O_OPLCPassword(this);
    plcDevice = new O_OPLCDevice(this);
    attributeModel = plcDevice->attributeModel;
    // Its rows follow the document, so it comes after it; placed on the page below.
    toolBar = new O_OPLCToolBar(this, nullptr);
    tableAll = new O_OPLCTableAll(tableHost, this);
    plcDevice->tables = tableAll->tables;
    taskMenu = new O_OTaskMenu(this);
    O_OTaskMenu::setShared(taskMenu);
    plcDevice->taskMenu = taskMenu;
    tableHost->taskMenu = taskMenu;

    // The document publishes, the GUI side keeps a copy.
    connect(plcDevice, &O_OPLCDevice::kindsPublished, tableHost,
            [host = tableHost, menu = taskMenu](int taskType, const QHash<int, quint32>& allowed) {
                host->setAllowedKinds(allowed);
                host->setTaskType(taskType);
                menu->setTaskType(taskType);
            });
    plcDevice->publishKinds();
    plcDevice->setShownPage(tableAll->currentIndex());
    connect(tableAll, &O_OPLCTableAll::currentIndexChanged, plcDevice, &O_OPLCDevice::setShownPage);

    // Called here, in the thread of the edit: the document marks it held at
    // once (what the end reads should its own thread never take the notice)
    // and takes the notice in its thread.
    const auto edited = [document = plcDevice] { document->hasTableChanged(); };
    connect(tableHost, &O_OTaskTableHost::hasTableChanged, this, edited);
    // The driver in worker thread 0 reads the annotations from the copy the
    // document keeps; every edit renews it.
    connect(tableHost, &O_OTaskTableHost::hasTableChanged, this, [this] {
        const QString combined = O_OPLCDevice::combineAllAnnotation(tableAll->tables);
        QMetaObject::invokeMethod(plcDevice, [document = plcDevice, combined] { document->setAnnotations(combined); },
                                  Qt::QueuedConnection);
    });
    // Settings menu edits change the program as table edits do.
    connect(taskMenu, &O_OTaskMenu::changed, this, edited);
    connect(tableHost, &O_OTaskTableHost::canUndoChanged, toolBar, &O_OPLCToolBar::setUndo);
    connect(tableHost, &O_OTaskTableHost::canRedoChanged, toolBar, &O_OPLCToolBar::setRedo);
    connect(tableHost, &O_OTaskTableHost::currentRowCleared, plcDevice->attributeModel,
            &O_OAttributeTableModel::clear);
    // The panel listens to every table's current row and follows the numbering.
    plcDevice->attributeModel->setHost(tableHost);

    connect(plcDevice, &O_OPLCDevice::devicePLCPlusChanged, this, [this] {
        QPointer<O_ODevicePLCPlus> driver = plcDevice->devicePLCPlus;
        QMetaObject::invokeMethod(this, [this, driver] { currentDriver = driver; }, Qt::QueuedConnection);
    }, Qt::DirectConnection);

    O_OThread::moveToThread(plcDevice);

    // The page's root; its key events come here first.
    rootItem = new QQuickItem;
    rootItem->installEventFilter(this);

    stackView = new O_OStackLayoutView(rootItem);
    O_OUi::anchorsFill(stackView, rootItem);
    auto* column = new O_OLayout(O_OLayout::Column, false, stackView);
    toolBar->setParentItem(column);
    toolBar->setParent(column);
    toolBar->setZ(1);
    column->push_back(toolBar, La(La::Fill), La(La::Fixed, toolBarHeight));
    contentView = new O_OStackLayoutView(column);
    runWhenFactoryIdle(&O_OPLC::loadPage);
    column->push_back(contentView, La(La::Fill), La(La::Fill));
    stackView->anchorsFillPush(column);
    column->refresh();
    runWhenFactoryIdle(&O_OPLC::loadDialog);
}

void O_OPLC::runWhenFactoryIdle(void (O_OPLC::*loader)())
{
    if (!factoryBusy()) {
        (this->*loader)();
        return;
    }
    // Creating on the factory while it completes another document would
    // replace that document's data: wait until it is free.
    auto* timer = new QTimer(this);
    // Named so that a test can give its ticks at once.
    timer->setObjectName(QStringLiteral("loaderRetry"));
    timer->setInterval(loaderRetryMs);
    connect(timer, &QTimer::timeout, this, [this, timer, loader] {
        if (factoryBusy())
            return;
        timer->stop();
        timer->deleteLater();
        (this->*loader)();
    });
    timer->start();
}

void O_OPLC::loadPage()
{
    // The file list is the page the tab shows first.
    folderPage = loadPageDocument("qrc:/FolderQml.qml");
    if (folderPage) {
        folderPage->setParent(contentView);
        contentView->anchorsFillPush(folderPage);
    }

    auto* editColumn = new O_OLayout(O_OLayout::Column, false, nullptr);
    paletteColumn = new O_OLayout(O_OLayout::Column, false, editColumn);
    if (QQuickItem* palette = loadPageDocument("qrc:/CommandPLCQml.qml")) {
        commandPLC = palette->findChild<CommandPLC*>();
        paletteColumn->push_back(palette, La(La::Fill), La(La::Fill));
    }
    if (QQuickItem* panel = loadPageDocument("qrc:/AttributeWindow/O_OAttributeTableQml.qml")) {
        attributeTable = panel->findChild<O_OAttributeTable*>();
        paletteColumn->push_back(panel, La(La::Fill), La(La::Fill));
    }
    editColumn->push_back(paletteColumn, La(La::Fill), La(La::Fill));
    monitorPage = loadPageDocument("qrc:/PLC_SingleUi.qml");
    if (monitorPage) {
        monitorPage->setVisible(false);
        editColumn->push_back(monitorPage, La(La::Fill), La(La::Fill));
    }
    connect(toolBar, &O_OPLCToolBar::monitorIsOpenedChanged, this, &O_OPLC::monitorChanged);

    auto* row = new O_OLayout(O_OLayout::Row, false, nullptr);
    workRow = row;
    auto* tablesColumn = new O_OLayout(O_OLayout::Column, false, row);
    if (QQuickItem* search = loadPageDocument("qrc:/SearchPLCQml.qml")) {
        search->setParentItem(tablesColumn);
        search->setParent(tablesColumn);
        tablesColumn->push_back(search, La(La::Fill), La(La::Fixed, searchRowHeight));
    }
    if (QQuickItem* views = tableAll->buildViews(tablesColumn))
        tablesColumn->push_back(views, La(La::Fill), La(La::Fill));
    // The switcher comes after the tables view, which its first selection shows.
    switchTask = new O_OPLCSwitchTask(this, row);
    row->push_back(switchTask, La(La::WidthPart, 8), La(La::Fill));
    row->push_back(tablesColumn, La(La::Fill), La(La::Fill));
    editColumn->setParentItem(row);
    row->push_back(editColumn, La(La::WidthPart, 4), La(La::Fill));
    // Without the file list the work row is the page shown.
    if (folderPage)
        contentView->anchorsFill(row, false);
    else
        contentView->anchorsFillPush(row);
    // The firmware page after the work row: the tool bar shows it as page 2.
    firmwarePage = loadPageDocument("qrc:/O_OFirmwareUpdateQml.qml");
    if (firmwarePage) {
        firmwarePage->setParent(contentView);
        contentView->anchorsFill(firmwarePage, false);
    }
    row->refresh();
    editColumn->refresh();
    paletteColumn->refresh();
    tablesColumn->refresh();
    fillDocumentTables();
    if (commandPLC)
        commandPLC->enbaleLimitButton();
    emit pageLoaded();
}

void O_OPLC::fillDocumentTables()
{
    // Whenever the page is finished, the document holds the same task models
    // as the tables view: a save never writes a program without tasks.
    if (!plcDevice || !tableAll)
        return;
    const QMap<int, O_OTaskTableModel*> tables = tableAll->tables;
    QMetaObject::invokeMethod(plcDevice, [document = plcDevice, tables] { document->tables = tables; },
                              Qt::QueuedConnection);
}

void O_OPLC::loadDialog()
{
    QObject* object = Ui::instance()->create(QUrl(QStringLiteral("qrc:/DialogAddFileTaskQml.qml")));
    auto* dialog = qobject_cast<QQuickDialog*>(object);
    if (!dialog) {
        qWarning("PLC page: the new task-file dialog not loaded");
        delete object;
        return;
    }
    dialog->setParent(rootItem);
    dialog->setParentItem(rootItem);
    dialogAddFileTask = dialog->findChild<DialogAddFileTask*>();
    initDialogAddFileTask();
}

void O_OPLC::initDialogAddFileTask()
{
    if (!dialogAddFileTask || !dialogAddFileTask->get_root())
        return;
    QQuickDialog* dialog = dialogAddFileTask->get_root();
    dialogAddFileTask->followPage(rootItem);
    connect(dialog, &QQuickDialog::accepted, this, [this] {
        DialogAddFileTask* controller = dialogAddFileTask;
        if (!controller || !controller->get_textField())
            return;
        const bool first = !controller->get_deviceComboBox() || controller->get_deviceComboBox()->currentIndex() == 0;
        const QString problem = addTaskFile(controller->get_textField()->text(), first ? 67 : 23);
        if (!problem.isEmpty())
            controller->refuse(problem);
    });
}

QString O_OPLC::taskFileProblem(const QString& name, int taskType)
{
    QtMyFile* files = QtMyFile::instance();
    if (!files->checkFileNameIsValid(name))
        return Tr::instance()->fileNameNotContains_;
    if (files->contains(name) || files->contains(name + QStringLiteral(".txt")))
        return tr("A program file of this name exists already: %1").arg(name);
    if (!files->fileAdd(name, taskType))
        return tr("The program file could not be created: %1").arg(name);
    return QString();
}

QString O_OPLC::addTaskFile(const QString& name, int taskType)
{
    const QString problem = taskFileProblem(name, taskType);
    if (!problem.isEmpty() && plcDevice)
        emit plcDevice->message(0, problem);
    return problem;
}

void O_OPLC::monitorChanged()
{
    const bool opened = toolBar && toolBar->monitorIsOpened;
    if (tableAll)
        tableAll->setMonitoring(opened);
    if (paletteColumn)
        paletteColumn->setVisible(!opened);
    if (monitorPage)
        monitorPage->setVisible(opened);
    if (!opened || !monitorPage || !plcDevice)
        return;
    O_ODevicePLCPlus* driver = currentDriver;
    if (!driver)
        return;
    // The one monitor handler of the page: the front around the driver,
    // kept while it is the current driver, never owning it.
    dvQml = qobject_cast<O_ODeviceModbusPlusQml*>(O_OPLCMonitor::showDriver(monitorPage, driver));
    if (dvQml)
        dvQml->setProperty("O_ODevicePLCPlus", QVariant::fromValue<QObject*>(driver));
}

bool O_OPLC::typingInTextField() const
{
    const QQuickWindow* window = rootItem ? rootItem->window() : nullptr;
    const QQuickItem* focus = window ? window->activeFocusItem() : nullptr;
    return qobject_cast<const QQuickTextInput*>(focus) || qobject_cast<const QQuickTextEdit*>(focus);
}

bool O_OPLC::tableControlShortcut(O_OTaskTableModel* table, int key, bool shift)
{
    switch (key) {
    case Qt::Key_C: table->copy(); return true;
    case Qt::Key_V: table->paste(); return true;
    case Qt::Key_Z: shift ? table->redo() : table->undo(); return true;
    case Qt::Key_X: table->cut(); return true;
    case Qt::Key_Y: table->redo(); return true;
    case Qt::Key_A: table->selectedAll(); return true;
    default: return false;
    }
}

bool O_OPLC::eventFilter(QObject* watched, QEvent* event)
{
    if (!toolBar || toolBar->monitorIsOpened || watched != rootItem || event->type() != QEvent::KeyPress)
        return false;
    if (!tableAll)
        return false;
    O_OTaskTableModel* model = tableAll->tables.value(tableAll->currentIndex(), nullptr);
    if (!model)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    // Qt reports the Control key's own press without the Control modifier;
    // it belongs to the Control shortcuts all the same.
    if ((modifiers & Qt::ControlModifier) || key->key() == Qt::Key_Control) {
        if (tableControlShortcut(model, key->key(), modifiers & Qt::ShiftModifier))
            return true;
        if (key->key() == Qt::Key_S && plcDevice)
            QMetaObject::invokeMethod(plcDevice, &O_OPLCDevice::saveNow, Qt::QueuedConnection);
        return true;
    }
    // A key a text field let pass (Return after committing the value, the
    // arrows at its ends) was typed for that field, not for the table.
    if (typingInTextField())
        return false;
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: model->deleted(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: model->addCommandStr(QString()); return true;
    case Qt::Key_Up: model->up(); return true;
    case Qt::Key_Down: model->down(); return true;
    default: return false;
    }
}
