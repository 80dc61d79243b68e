#pragma once

#include <QObject>
#include <QPointer>

class CommandPLC;
class DialogAddFileTask;
class Folder;
class O_OAttributeTable;
class O_OAttributeTableModel;
class O_OPLCDevice;
class O_OPLCPassword;
class O_OPLCSwitchTask;
class O_OPLCTableAll;
class O_OPLCToolBar;
class O_OStackLayoutView;
class O_OTaskMenu;
class O_ODeviceModbusPlusQml;
class O_ODevicePLCPlus;
class O_OLayout;
class O_OTaskTableHost;
class O_OTaskTableModel;
class PagePointDevice;
class QQuickItem;
class QTimer;

// The PLC page controller, one per process: the way in to the program
// document, the task tables view and the tool bar. Members are null until
// init() has run.
class O_OPLC : public QObject
{
    Q_OBJECT
public:
    static O_OPLC* instance();

    // Builds what the page has so far on the GUI thread, moves the document
    // into worker thread 0 and ties the task tables to the document, the tool
    // bar and the attribute panel. Runs once.
    void init();
    // Wires the new task-file dialog; run by the dialog loader.
    void initDialogAddFileTask();
    // Accepts the new task-file dialog's name: a valid new name becomes a
    // program file of that numbering; anything else is said in the bottom
    // window.
    // Empty when the file was made, else why not (also told the user).
    QString addTaskFile(const QString& name, int taskType);
    // Makes the program file `name`.txt of that numbering; empty when it
    // was made, else why not. Tells nobody: the caller does.
    static QString taskFileProblem(const QString& name, int taskType);

    // The page's keyboard shortcuts, on its root item.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // True while a text field of the page holds the keyboard focus.
    bool typingInTextField() const;
    // The Control shortcuts of a task table (A, C, V, X, Z, Shift+Z, Y), as
    // this page and the older page share them; false for any other key.
    static bool tableControlShortcut(O_OTaskTableModel* table, int key, bool shift);

    // Makes the page's documents loadable; more calls do no harm.
    static void initResources();
    // The QML types of the task tables' cells.
    static void registerTableCells();
    // Tests hold the factory busy with it to see the loaders wait.
    static constexpr int loaderRetryMs = 200;

    // The page's root item, without parent until start-up places it; this
    // controller filters its key events.
    QQuickItem* rootItem = nullptr;
    O_OPLCTableAll* tableAll = nullptr;
    O_OPLCToolBar* toolBar = nullptr;
    // Null until the page, its loaders and dialogs build them.
    O_OPLCSwitchTask* switchTask = nullptr;
    O_OPLCPassword* password = nullptr;
    PagePointDevice* pointDevicePage = nullptr;
    Folder* folder = nullptr;
    CommandPLC* commandPLC = nullptr;
    O_OAttributeTable* attributeTable = nullptr;
    DialogAddFileTask* dialogAddFileTask = nullptr;
    O_OStackLayoutView* stackView = nullptr;
    O_OStackLayoutView* contentView = nullptr;
    O_OPLCDevice* plcDevice = nullptr;
    // The page loader's file list page (page 0 of contentView) and work row
    // (page 1); the file list's controller is set by whoever knows its type.
    QQuickItem* folderPage = nullptr;
    QQuickItem* workRow = nullptr;
    // The firmware update page (page 2 of contentView); its form comes with
    // the application, so a host without it has no such page.
    QQuickItem* firmwarePage = nullptr;
    // Where the tables read the numbering and allowed kinds and send their
    // signals; the application connects its messages here.
    O_OTaskTableHost* tableHost = nullptr;
    // The controller's settings menu, in the GUI thread with the tables.
    O_OTaskMenu* taskMenu = nullptr;
    // The attribute panel's model, in the GUI thread (the document that made
    // it works in worker thread 0); the application connects its messages.
    O_OAttributeTableModel* attributeModel = nullptr;

    // The palette and attribute panel's column, and the register monitor
    // page in its place while the monitor runs.
    O_OLayout* paletteColumn = nullptr;
    QQuickItem* monitorPage = nullptr;
    // The QML front of the driver last handed to the monitor page.
    O_ODeviceModbusPlusQml* dvQml = nullptr;
    // The document's current driver as this thread knows it: the document
    // reads it in its own thread and posts every change here, so the page
    // never reads the document's member across threads nor keeps a driver
    // that is gone.
    QPointer<O_ODevicePLCPlus> currentDriver;

signals:
    // The page loader has run: the file list page and the work row exist.
    void pageLoaded();

private:
    O_OPLC() = default;
    void loadPage();
    void loadDialog();
    void runWhenFactoryIdle(void (O_OPLC::*loader)());
    void monitorChanged();
    void fillDocumentTables();
};
