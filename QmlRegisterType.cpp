/*
 * Makes the program's C++ classes known to the QML engine, so that documents can import them by
 * module name. uiQmlRegisterType covers the widget libraries; myQmlRegisterType prepares the
 * application's resources, calls it, and then adds the application's own pages, items and tables.
 * Each function keeps its own flag, so the two may be called in either order and repeated without
 * registering anything twice.
 */
#include "QmlRegisterType.h"

#include "AddDialog.h"
#include "ApplicationPLCHistoryInkJet.h"
#include "CommandPLC.h"
#include "CommandVersion.h"
#include "CommandVersionItem.h"
#include "DialogAddFileTask.h"
#include "Folder.h"
#include "FolderAir724.h"
#include "FolderDesigner.h"
#include "FolderItem.h"
#include "MainWindowPhone.h"
#include "O_OAir724SwitchListItem.h"
#include "O_OAir724ToolBarItem.h"
#include "O_OAttributeTable.h"
#include "O_OAttributeTableModel.h"
#include "O_OCodeEditorRegister.h"
#include "O_OFirmwareUpdate.h"
#include "O_ODeviceCreator.h"
#include "O_ODeviceUi.h"
#include "O_OLayoutRegister.h"
#include "O_OLineEditRegister.h"
#include "O_OPLCControlMonitorRegister.h"
#include "O_OPLC.h"
#include "O_OPLCSwitchListItem.h"
#include "O_OQmlDesignerRegister.h"
#include "O_OUiDesignerRegister.h"
#include "O_OTableBaseModel.h"
#include "O_OTaskTableRegister.h"
#include "O_OWindowRegister.h"
#include "PageDesigner.h"
#include "PageDesignerToolBar.h"
#include "PageProgramToolBar.h"
#include "PageDevice.h"
#include "PageDeviceItem.h"
#include "PagePointDeviceItem.h"
#include "QtMyUiItemsRegister.h"
#include "QtMyUiTablesRegister.h"
#include "QtMyUiViewsRegister.h"
#include "SearchPLC.h"
#include "MainWindow.h"
#include "PageControlMonitor.h"
#include "SwitchControl.h"
#include "StartUp.h"
#include "ToolBarDeviceCenter.h"
#include "PageProgramPLC.h"
#include "SwitchTask.h"
#include "SwitchTaskItem.h"

#include <QZXing.h>
#include <QtQml/qqml.h>

namespace {
// One string serves as both module and element name: "Folder" gives "import Folder 1.0" and then
// the element Folder. T has to be a QObject class with a default constructor, because QML creates
// the object itself, and the name has to begin with a capital letter to be a valid element.
template <class T>
void registerOwnModule(const char* name)
{
    qmlRegisterType<T>(name, 1, 0, name);
}
}

void uiQmlRegisterType()
{
    // A plain static flag without a lock, so the calls have to come from one thread.
    static bool registered = false;
    if (registered)
        return;
    // Set before the work starts, so a call made from within one of the registrations would return
    // at once instead of starting over.
    registered = true;
    // Each library registers its own types in the order of the program's list.
    registerO_OLayoutTypes();
    registerQtMyUiItemTypes();
    registerLineEditItemTypes();
    registerCodeEditorTypes();
    registerQtMyUiViewTypes();
    registerQtMyUiTableTypes();
    registerControlMonitorTypes();
    registerO_OWindowTypes();
    O_ODeviceCreator::registerQmlTypes();
}

void myQmlRegisterType()
{
    // This flag is separate from the one in uiQmlRegisterType: if the libraries were registered
    // earlier, only that part is skipped below and the application's types are still added.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    initApplicationResources();
    uiQmlRegisterType();
    O_OPLC::initResources();
    O_OPLC::registerTableCells();
    // The compiler does not compare the string with the class. Renaming a class alone still builds
    // and keeps the QML imports working; changing the string breaks each document that imports the
    // old name, and this shows only when the document is loaded.
    registerOwnModule<CommandPLC>("CommandPLC");
    registerOwnModule<DialogAddFileTask>("DialogAddFileTask");
    registerOwnModule<CommandVersionItem>("CommandVersionItem");
    registerOwnModule<CommandVersion>("CommandVersion");
    registerOwnModule<O_OAttributeTable>("O_OAttributeTable");
    registerOwnModule<O_OAttributeTableModel>("O_OAttributeTableModel");
    registerOwnModule<O_OTableBaseModel>("O_OTableBaseModel");
    registerOwnModule<SearchPLC>("SearchPLC");
    registerOwnModule<O_OPLCSwitchListItem>("O_OPLCSwitchListItem");
    registerO_OTaskTableTypes();
    registerOwnModule<MainWindowPhone>("MainWindowPhone");
    registerOwnModule<PageDevice>("PageDevice");
    registerOwnModule<PageDeviceItem>("PageDeviceItem");
    registerOwnModule<ToolBarDeviceCenter>("ToolBarDeviceCenter");
    registerOwnModule<AddDialog>("AddDialog");
    registerOwnModule<Folder>("Folder");
    registerOwnModule<O_OAir724ToolBarItem>("O_OAir724ToolBarItem");
    registerOwnModule<FolderAir724>("FolderAir724");
    registerOwnModule<O_OAir724SwitchListItem>("O_OAir724SwitchListItem");
    registerOwnModule<FolderItem>("FolderItem");
    O_OFirmwareUpdate::registerQmlType();
    registerOwnModule<PagePointDeviceItem>("PagePointDeviceItem");
    registerO_OQmlDesignerTypes();
    registerO_OUiDesignerTypes();
    registerOwnModule<FolderDesigner>("FolderDesigner");
    registerOwnModule<PageDesignerToolBar>("PageDesignerToolBar");
    registerOwnModule<PageDesigner>("PageDesigner");
    // The device centre's scanner imports the QR decoder's types.
    QZXing::registerQMLTypes();
    // The ink-jet PLC's device page and its list rows.
    // Its device property takes the registry's device objects.
    qmlRegisterAnonymousType<O_ODeviceUi>("ApplicationPLCHistoryInkJet", 1);
    // The anonymous registration before this lets QML handle O_ODeviceUi as the type of a
    // property, but gives it no element name, so a document cannot create one.
    registerOwnModule<ApplicationPLCHistoryInkJet>("ApplicationPLCHistoryInkJet");
    registerOwnModule<ApplicationPLCHistoryInkJetListItem>("ApplicationPLCHistoryInkJetListItem");
    // The older main window, its control-monitor page and the output grid.
    MainWindow::initResources();
    // Registering only records the type. No window or page is built until a document that uses it
    // is instantiated.
    registerOwnModule<MainWindow>("MainWindow");
    registerOwnModule<PageControlMonitor>("PageControlMonitor");
    registerOwnModule<SwitchControl>("SwitchControl");
    // The older PLC page's tool bar.
    registerOwnModule<PageProgramToolBar>("PageProgramToolBar");
    // The older PLC programming page and its task switcher.
    registerOwnModule<PageProgramPLC>("PageProgramPLC");
    registerOwnModule<SwitchTask>("SwitchTask");
    registerOwnModule<SwitchTaskItem>("SwitchTaskItem");
}
