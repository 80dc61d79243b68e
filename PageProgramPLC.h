#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class CommandPLC;
class DialogAddFileTask;
class O_OAttributeTable;
class O_OAttributeTableModel;
class Folder;
class O_OStackLayoutView;
class O_OTableMenu;
class O_OTableWidget;
class PagePointDevice;
class PageProgramToolBar;
class QQuickItem;
class SwitchTask;

// Controller of the older PLC programming page ("PageProgramPLCQml.qml"):
// the tool bar in the header over a stack of the program folder (index 0),
// the programming area (1: task switcher, task tables with the settings-menu
// table, command palette over the attribute table) and the firmware page
// (2). It lays the parts out, starts the table stack, builds the hidden
// point-device page and adds program files from the add dialog.
//
// The tool bar and the task switcher reach the page through `current()`:
// while a page exists it is registered with the application object
// (`Application::plcPage`), or, under a root without one, in a place of the
// page's own. Every caller checks for null. GUI thread only.
class PageProgramPLC : public QObject
{
    Q_OBJECT
    Q_PROPERTY(O_OStackLayoutView* root READ getRoot WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickItem* headerRowLayout READ getHeaderRowLayout WRITE set_headerRowLayout
                       NOTIFY headerRowLayoutChanged)
    Q_PROPERTY(PageProgramToolBar* pageProgramToolBar READ getPageProgramToolBar WRITE set_pageProgramToolBar
                       NOTIFY pageProgramToolBarChanged)
    Q_PROPERTY(QQuickItem* plcStackLayout READ getPlcStackLayout WRITE set_plcStackLayout
                       NOTIFY plcStackLayoutChanged)
    Q_PROPERTY(Folder* folder READ getFolder WRITE set_folder NOTIFY folderChanged)
    Q_PROPERTY(SwitchTask* switchTask READ getSwitchTask WRITE set_switchTask NOTIFY switchTaskChanged)
    Q_PROPERTY(CommandPLC* commandPLC READ getCommandPLC WRITE set_commandPLC NOTIFY commandPLCChanged)
    Q_PROPERTY(QQuickItem* tableStackLayout READ getTableStackLayout WRITE set_tableStackLayout
                       NOTIFY tableStackLayoutChanged)
    Q_PROPERTY(O_OTableMenu* tableMenu READ getTableMenu WRITE set_tableMenu NOTIFY tableMenuChanged)
    Q_PROPERTY(int tableSize READ getTableSize WRITE set_tableSize NOTIFY tableSizeChanged)
    Q_PROPERTY(DialogAddFileTask* dialogAddFileTask READ getDialogAddFileTask WRITE set_dialogAddFileTask
                       NOTIFY dialogAddFileTaskChanged)
    // The attribute panel's controller; it shows the line under the cursor
    // of this page's tables.
    Q_PROPERTY(O_OAttributeTable* attributeTable READ getAttributeTable WRITE set_attributeTable
                       NOTIFY attributeTableChanged)
public:
    // 48 x 1.3, as the older pages' headers are.
    static constexpr double headerHeight = 48 * 1.3;
    // The table stack shows no table until the switcher chooses one.
    static constexpr int tableStartDelayMs = 100;
    // The point-device page waits for the QML factory in steps of this
    // long, at most `pointDeviceWaitLimit` steps (30 s); then it is left
    // unbuilt and the log says so.
    static constexpr int pointDeviceWaitMs = 200;
    static constexpr int pointDeviceWaitLimit = 150;
    // Tests shorten the wait.
    static void setPointDeviceWait(int stepMs, int limit);
    static constexpr int defaultTableSize = 66;

    explicit PageProgramPLC(QObject* parent = nullptr);
    ~PageProgramPLC() override;

    // The page the tool bar and the task switcher act on; null while there
    // is none.
    static PageProgramPLC* current();

    // Adds the program file `name`.txt with numbering 67 or 23; empty when
    // it was made, else why not (the texts the current PLC page's dialog
    // shows), which also reaches the message window.
    static QString addProgramFile(const QString& name, int taskType);

    O_OStackLayoutView* getRoot() const;
    QQuickItem* getHeaderRowLayout() const;
    PageProgramToolBar* getPageProgramToolBar() const;
    QQuickItem* getPlcStackLayout() const;
    Folder* getFolder() const;
    SwitchTask* getSwitchTask() const;
    CommandPLC* getCommandPLC() const;
    QQuickItem* getTableStackLayout() const;
    O_OTableMenu* getTableMenu() const;
    int getTableSize() const;
    DialogAddFileTask* getDialogAddFileTask() const;
    O_OAttributeTable* getAttributeTable() const;
    // The attribute panel of the data object's tables, made with the page.
    O_OAttributeTableModel* attributePanel() const;

    // Called by the document for every task table it creates; the tables
    // are reached through the table stack, so nothing is kept.
    Q_INVOKABLE void addTableWidget(int index, O_OTableWidget* tableWidget);
    // The switcher chose a task: the table stack shows that task's table;
    // an index at or past `tableSize` shows the settings-menu table, which
    // is stack index `tableSize`.
    void setCurrentIndex(int index);
    // Adopts and shows the document's page on the root view and builds the
    // hidden point-device page once the QML factory is free.
    void rootInit();

    QPointer<O_OStackLayoutView> root;
    QPointer<PagePointDevice> pagePointDevice;
    QPointer<QQuickItem> headerRowLayout;
    QPointer<PageProgramToolBar> pageProgramToolBar;
    QPointer<QQuickItem> plcStackLayout;
    QPointer<Folder> folder;
    QPointer<SwitchTask> switchTask;
    QPointer<CommandPLC> commandPLC;
    QPointer<QQuickItem> tableStackLayout;
    QPointer<O_OTableMenu> tableMenu;
    int startTableIndex = -1;
    int tableSize = defaultTableSize;
    QPointer<DialogAddFileTask> dialogAddFileTask;
    QPointer<O_OAttributeTable> attributeTable;

signals:
    void rootChanged();
    void headerRowLayoutChanged();
    void pageProgramToolBarChanged();
    void plcStackLayoutChanged();
    void folderChanged();
    void switchTaskChanged();
    void commandPLCChanged();
    void tableStackLayoutChanged();
    void tableMenuChanged();
    void taskIndexChanged();
    void tableSizeChanged();
    void dialogAddFileTaskChanged();
    void attributeTableChanged();

public slots:
    void set_root(O_OStackLayoutView* value);
    void set_headerRowLayout(QQuickItem* value);
    void set_pageProgramToolBar(PageProgramToolBar* value);
    void set_plcStackLayout(QQuickItem* value);
    void set_folder(Folder* value);
    void set_switchTask(SwitchTask* value);
    void set_commandPLC(CommandPLC* value);
    void set_tableStackLayout(QQuickItem* value);
    void set_tableMenu(O_OTableMenu* value);
    void set_tableSize(int value);
    void set_dialogAddFileTask(DialogAddFileTask* value);
    void set_attributeTable(O_OAttributeTable* value);

private:
    void buildPointDevice();
    void startTableStack();
    void addDialogAccepted();
    void followRoot();
    // The palette adds to the data object's tables, and only while the tool
    // bar's switch says the program is edited.
    void followEditing();

    QPointer<QQuickItem> followedHeader;
    QPointer<DialogAddFileTask> followedDialog;
    O_OAttributeTableModel* panel = nullptr;
};
