#include "O_OPLC.h"

#include "O_OAttributeTableModel.h"
#include "O_OPLCDevice.h"
#include "O_OPLCTableAll.h"
#include "O_OPLCToolBar.h"
#include "O_OTaskMenu.h"
#include "O_OTaskTableHost.h"
#include "O_OThread.h"

#include <QQuickItem>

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
    toolBar = new O_OPLCToolBar(this);
    plcDevice = new O_OPLCDevice(this);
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

    connect(tableHost, &O_OTaskTableHost::hasTableChanged, plcDevice, &O_OPLCDevice::hasTableChanged);
    // The driver in worker thread 0 reads the annotations from the copy the
    // document keeps; every edit renews it.
    connect(tableHost, &O_OTaskTableHost::hasTableChanged, this, [this] {
        const QString combined = O_OPLCDevice::combineAllAnnotation(tableAll->tables);
        QMetaObject::invokeMethod(plcDevice, [document = plcDevice, combined] { document->setAnnotations(combined); },
                                  Qt::QueuedConnection);
    });
    // Settings menu edits change the program as table edits do.
    connect(taskMenu, &O_OTaskMenu::changed, plcDevice, &O_OPLCDevice::hasTableChanged);
    connect(tableHost, &O_OTaskTableHost::canUndoChanged, toolBar, &O_OPLCToolBar::setUndo);
    connect(tableHost, &O_OTaskTableHost::canRedoChanged, toolBar, &O_OPLCToolBar::setRedo);
    connect(tableHost, &O_OTaskTableHost::currentRowCleared, plcDevice->attributeModel,
            &O_OAttributeTableModel::clear);
    // The panel listens to every table's current row and follows the numbering.
    plcDevice->attributeModel->setHost(tableHost);

    O_OThread::moveToThread(plcDevice);

    // The page's root; its key events come here first.
    rootItem = new QQuickItem;
    rootItem->installEventFilter(this);
}
