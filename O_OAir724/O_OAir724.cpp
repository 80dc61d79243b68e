#include "O_OAir724.h"

#include "Application.h"
#include "DialogAddFileTask.h"
#include "FolderAir724.h"
#include "La.h"
#include "O_OAir724CodeEditorAll.h"
#include "O_OAir724Device.h"
#include "O_OAir724SwitchTask.h"
#include "O_OAir724ToolBar.h"
#include "O_OGlobal.h"
#include "O_OItemDelegateText.h"
#include "O_OLayout.h"
#include "O_OStackLayoutView.h"
#include "O_OThread.h"
#include "O_OUi.h"
#include "PageHeader.h"
#include "PagePointDevice.h"
#include "QmlComponent.h"
#include "QtMyFile.h"
#include "Tr.h"
#include "Ui.h"

#include <QFileInfo>
#include <QQuickItem>
#include <QTimer>
#include <QUrl>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquicktextfield_p.h>

namespace {

constexpr int pageToolBarHeight = 60;
const QByteArray pageSplitBody = "Item{SplitView.minimumWidth:100\nSplitView.preferredWidth:parent.width/8\n"
                                 "SplitView.maximumWidth:parent.width/2\n}Item{SplitView.fillWidth : true\n}";

bool pageFactoryBusy()
{
    Ui* ui = Ui::instance();
    return ui->component && ui->component->isCompletePending();
}

// The file state of a script opened by hand (all empty: one of the folder).
void setChosenScript(QtMyFile* files, const QString& name, const QString& path, const QString& lua)
{
    if (files->selectFileNameByHandAir != name)
        files->set_selectFileNameByHandAir(name);
    if (files->absoluteFileNameByHandAir != path)
        files->set_absoluteFileNameByHandAir(path);
    if (files->absoluteFileNameByHandAirLua != lua)
        files->set_absoluteFileNameByHandAirLua(lua);
}

QQuickItem* pageSplitPane(QQuickItem* split, int index)
{
    QQuickItem* content = split ? split->property("contentItem").value<QQuickItem*>() : nullptr;
    const QList<QQuickItem*> panes = content ? content->childItems() : QList<QQuickItem*>();
    return panes.value(index);
}

} // namespace

O_OAir724* O_OAir724::instance()
{
    // Never freed: the controller in the worker thread queues calls to it.
    static O_OAir724* const page = new O_OAir724;
    return page;
}

void O_OAir724::init()
{
    if (device)
        return;
    // The controller lives as long as the process: no parent, never deleted.
    device = new O_OAir724Device;
    O_OThread::moveToThread(device);
    if (app)
        connect(device, &O_OAir724Device::message, app, &Application::autoBottom);

    pageRoot = new QQuickItem;
    stackView = new O_OStackLayoutView(pageRoot);
    O_OUi::anchorsFill(stackView, pageRoot);
    auto* column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, stackView);
    toolBar = new O_OAir724ToolBar(column);
    toolBar->setZ(1);
    column->push_back(toolBar, La(La::Fill), La(La::Fixed, pageToolBarHeight));
    stackViewContent = new O_OStackLayoutView(column);
    runWhenFactoryIdle(&O_OAir724::buildContent);
    column->push_back(stackViewContent, La(La::Fill), La(La::Fill));
    stackView->anchorsFillPush(column);
    column->refresh();

    pagePointDevice = new PagePointDevice(stackView);
    if (pagePointDevice->listView)
        pagePointDevice->listView->setProperty("deviceTpye", 2);
    // The list holds the device centre's modules; one on a cable is reached
    // by its port.
    pagePointDevice->showHint(tr("A module on a cable is not in this list: choose %1 and type its port name",
                                 "线缆连接的模块不在此列表中:请选择%1并填写端口名称")
                                  .arg(PagePointDevice::pointSerialText()));
    stackView->anchorsFill(pagePointDevice, false);
    O_OItemDelegateText* back = pagePointDevice->pageHeader ? pagePointDevice->pageHeader->back : nullptr;
    if (auto* button = back ? qobject_cast<QQuickAbstractButton*>(back->background) : nullptr)
        connect(button, &QQuickAbstractButton::clicked, stackView, &O_OStackLayoutView::pop);
    runWhenFactoryIdle(&O_OAir724::loadDialog);
}

void O_OAir724::runWhenFactoryIdle(void (O_OAir724::*step)())
{
    if (!pageFactoryBusy()) {
        (this->*step)();
        return;
    }
    // Creating on the factory while it completes another document would
    // replace that document's data: wait until it is free.
    auto* timer = new QTimer(this);
    // Named so that a test can give its ticks at once.
    timer->setObjectName(QStringLiteral("loaderRetry"));
    timer->setInterval(loaderRetryMs);
    connect(timer, &QTimer::timeout, this, [this, timer, step] {
        if (pageFactoryBusy())
            return;
        timer->stop();
        timer->deleteLater();
        (this->*step)();
    });
    timer->start();
}

void O_OAir724::buildContent()
{
    QObject* tree = Ui::instance()->create(QUrl(QStringLiteral("qrc:/FolderAir724Qml.qml")));
    if (auto* treeItem = qobject_cast<QQuickItem*>(tree)) {
        treeItem->setParent(stackViewContent);
        folder = treeItem->findChild<FolderAir724*>();
        stackViewContent->anchorsFillPush(treeItem);
    } else {
        O_ODEBUG << "Air724 page: the script tree not loaded";
        delete tree;
    }

    auto* split = qobject_cast<QQuickItem*>(Ui::instance()->createWithBody(Ui::SplitView, pageSplitBody));
    QQuickItem* left = pageSplitPane(split, 0);
    QQuickItem* right = pageSplitPane(split, 1);
    if (!left || !right) {
        O_ODEBUG << "Air724 page: the editors' split view not made";
        delete split;
        return;
    }
    splitView = split;
    split->setParent(stackViewContent);
    switchTask = new O_OAir724SwitchTask(left);
    O_OUi::anchorsFill(switchTask, left);
    auto* editorColumn = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, right);
    O_OUi::anchorsFill(editorColumn, right);
    codeEditorAll = new O_OAir724CodeEditorAll(editorColumn);
    editorColumn->push_back(codeEditorAll, La(La::Fill), La(La::Fill));
    editorColumn->refresh();
    if (app)
        connect(codeEditorAll, &O_OAir724CodeEditorAll::message, app, &Application::autoBottom);
    stackViewContent->anchorsFill(split, false);
}

void O_OAir724::loadDialog()
{
    QObject* object = Ui::instance()->create(QUrl(QStringLiteral("qrc:/DialogAddFileTaskQml.qml")));
    auto* dialog = qobject_cast<QQuickDialog*>(object);
    if (!dialog) {
        O_ODEBUG << "Air724 page: the add-file dialog not loaded";
        delete object;
        return;
    }
    dialog->setParent(pageRoot);
    dialog->setParentItem(pageRoot);
    dialogAddFileTask = dialog->findChild<DialogAddFileTask*>();
    initDialogAddFileTask();
}

void O_OAir724::initDialogAddFileTask()
{
    if (!dialogAddFileTask || !dialogAddFileTask->get_root())
        return;
    QQuickDialog* dialog = dialogAddFileTask->get_root();
    // The page's scripts have no task numbering, nor a type to choose: a
    // "File Type:" label over nothing would ask for a choice there is not.
    if (QQuickComboBox* numbering = dialogAddFileTask->get_deviceComboBox())
        numbering->setVisible(false);
    if (QQuickText* type = dialogAddFileTask->get_textFileTpye())
        type->setVisible(false);
    // As wide as the page: a strip of the page beside the dialog read as
    // part of it.
    dialog->setX(0);
    connect(pageRoot, &QQuickItem::widthChanged, dialog, [this, dialog] { dialog->setWidth(pageRoot->width()); });
    connect(pageRoot, &QQuickItem::heightChanged, dialog, [this, dialog] {
        dialog->setY(pageRoot->height() * 0.125);
        dialog->setHeight(pageRoot->height() * 0.5);
    });
    connect(dialog, &QQuickDialog::accepted, this, [this] {
        DialogAddFileTask* controller = dialogAddFileTask;
        if (!controller || !controller->get_textField())
            return;
        const QString problem = addScript(controller->get_textField()->text());
        if (!problem.isEmpty())
            controller->refuse(problem);
    });
}

QString O_OAir724::addScript(const QString& name)
{
    QtMyFile* files = QtMyFile::instance();
    QString problem;
    if (!files->checkFileNameIsValid(name))
        problem = Tr::instance()->fileNameNotContains_;
    else if (QFileInfo::exists(files->saveDirAir + QLatin1Char('/') + name + QStringLiteral(".h")))
        problem = tr("A script of this name exists already: %1", "已有同名脚本").arg(name);
    else if (!files->fileAddAir(name))
        problem = tr("The script could not be created: %1", "脚本无法创建").arg(name);
    // The tree shows the new script when the folder watcher reports it.
    if (!problem.isEmpty() && app)
        app->popUpMessage(0, problem);
    return problem;
}

bool O_OAir724::openScript(const QString& name, const QString& chosenPath)
{
    if (name.isEmpty())
        return false;
    // The edits go to the files they were opened from before the file state
    // names another script; an edit on no file keeps its script open.
    if (codeEditorAll && !codeEditorAll->keepPendingEdits())
        return false;
    QtMyFile* files = QtMyFile::instance();
    const QString nameBefore = files->selectFileNameByHandAir;
    const QString pathBefore = files->absoluteFileNameByHandAir;
    const QString luaBefore = files->absoluteFileNameByHandAirLua;
    // A script opened by hand earlier would otherwise stay the build's target.
    if (chosenPath.isEmpty()) {
        setChosenScript(files, QString(), QString(), QString());
    } else {
        const QString stem = chosenPath.endsWith(QLatin1String(".h")) ? chosenPath.left(chosenPath.size() - 2)
                                                                       : chosenPath;
        setChosenScript(files, name, chosenPath, stem + QStringLiteral(".lua"));
    }
    QtMyFile::OpenStatus status = QtMyFile::OpenStatus::Opened;
    const QByteArray bytes = files->fileOpenAir(name, &status);
    if (status != QtMyFile::OpenStatus::Opened) {
        // The open script stays, and the build's target with it.
        setChosenScript(files, nameBefore, pathBefore, luaBefore);
        if (app)
            app->popUpMessage(0, Tr::instance()->openFile + Tr::instance()->fail + QLatin1Char(':')
                                         + (chosenPath.isEmpty() ? name : chosenPath));
        return false;
    }
    if (codeEditorAll)
        codeEditorAll->openMainFile(bytes);
    return true;
}
