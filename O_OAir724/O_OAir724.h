#pragma once

#include <QObject>

class DialogAddFileTask;
class FolderAir724;
class O_OAir724CodeEditorAll;
class O_OAir724Device;
class O_OAir724SwitchTask;
class O_OAir724ToolBar;
class O_OStackLayoutView;
class PagePointDevice;
class QQuickItem;

// The Air724 page controller, one per process: it builds the Lua tab once and
// is the hub through which the parts of the tab reach one another. Members
// are null until init() has run; those made from QML documents stay null
// while the QML factory is busy and arrive at its first idle 200 ms tick.
class O_OAir724 : public QObject
{
    Q_OBJECT
public:
    static O_OAir724* instance();

    // Makes the device controller and moves it to worker thread 0, then the
    // page's items on the GUI thread. Runs once.
    void init();
    // Wires the add-file dialog: geometry after the page, no numbering
    // choice, a new empty script on accepting.
    void initDialogAddFileTask();
    // Accepts the add-file dialog's name: a valid new name becomes an empty
    // script; anything else is said in the bottom window.
    // Empty when the script was made, else why not (also told the user).
    QString addScript(const QString& name);
    // The one path by which another script becomes the open one: from the
    // script tree (chosenPath empty: the script `name` of the Air724 folder)
    // and from the tool bar's Open (the file at chosenPath). The open
    // script's pending edits are kept first, on its own file or a copy
    // beside it; while an edit is on no file, the open script stays. A
    // script that cannot be read leaves the open one and the file state as
    // they were, and is said. True when the script was opened.
    bool openScript(const QString& name, const QString& chosenPath = QString());

    // Tests hold the factory busy with it to see the deferred parts wait.
    static constexpr int loaderRetryMs = 200;

    // The page's root item; without parent until the main window adopts it.
    QQuickItem* pageRoot = nullptr;
    O_OAir724CodeEditorAll* codeEditorAll = nullptr;
    O_OAir724ToolBar* toolBar = nullptr;
    O_OAir724SwitchTask* switchTask = nullptr;
    PagePointDevice* pagePointDevice = nullptr;
    FolderAir724* folder = nullptr;
    DialogAddFileTask* dialogAddFileTask = nullptr;
    // The workspace or the device page; inside the workspace, the script tree
    // (page 0) or the editors' split view (page 1).
    O_OStackLayoutView* stackView = nullptr;
    O_OStackLayoutView* stackViewContent = nullptr;
    O_OAir724Device* device = nullptr;
    // The split view of the switcher and the editors (page 1 of the content).
    QQuickItem* splitView = nullptr;

private:
    O_OAir724() = default;
    void buildContent();
    void loadDialog();
    void runWhenFactoryIdle(void (O_OAir724::*step)());
};
