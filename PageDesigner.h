#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QString>

class CommandPLC;
class Designer;
class DialogAddFileTask;
class PageDesignerToolBar;
class QEvent;
class QQuickItem;
class SwitchTask;

// Controller of the page designer page ("PageDesignerQml.qml"): the tool bar
// in the header over a stack of the file folder (index 0) and the designer's
// canvas (index 1), and the dialog that adds a page file. It wires the parts
// together, turns the page's keyboard shortcuts into edit steps of the
// canvas, and is the one way a page file is opened. While it exists the
// application object refers to it and to its designer. GUI thread only.
class PageDesigner : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem* root READ getRoot WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickItem* headerRowLayout READ getHeaderRowLayout WRITE set_headerRowLayout
                       NOTIFY headerRowLayoutChanged)
    Q_PROPERTY(PageDesignerToolBar* pageDesignerToolBar READ getPageDesignerToolBar WRITE set_pageDesignerToolBar
                       NOTIFY pageDesignerToolBarChanged)
    Q_PROPERTY(QQuickItem* stackLayout READ getStackLayout WRITE set_stackLayout NOTIFY stackLayoutChanged)
    Q_PROPERTY(SwitchTask* switchTask READ getSwitchTask WRITE set_switchTask NOTIFY switchTaskChanged)
    Q_PROPERTY(CommandPLC* commandPLC READ getCommandPLC WRITE set_commandPLC NOTIFY commandPLCChanged)
    Q_PROPERTY(DialogAddFileTask* dialogAddFileTask READ getDialogAddFileTask WRITE set_dialogAddFileTask
                       NOTIFY dialogAddFileTaskChanged)
public:
    // What a key press on the page does to the canvas.
    enum class KeyAction { None, Deleted, SelectAll, Copy, Paste, Cut, Undo, Redo };

    static constexpr double headerHeight = 62.4;
    static constexpr int showCanvasDelayMs = 20;

    explicit PageDesigner(QObject* parent = nullptr);
    ~PageDesigner() override;

    // The turn to the canvas after a page is opened, one at a time: opens in
    // a row turn once.
    QTimer showCanvasTimer;

    QQuickItem* getRoot() const;
    QQuickItem* getHeaderRowLayout() const;
    PageDesignerToolBar* getPageDesignerToolBar() const;
    QQuickItem* getStackLayout() const;
    SwitchTask* getSwitchTask() const;
    CommandPLC* getCommandPLC() const;
    DialogAddFileTask* getDialogAddFileTask() const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    // The action of a key with its modifiers; `consumed` tells whether the
    // page keeps the key from the items below it.
    static KeyAction keyAction(int key, Qt::KeyboardModifiers modifiers, bool* consumed);

    // The one way a page file is opened, from the folder (`path` empty: the
    // page of that name in the pages folder) or the tool bar (`path`: the
    // file chosen). The page shown before is written first; the page that is
    // open already is only brought up again, with its edits. False, with the
    // open page kept, when the file cannot be read or does not build.
    static bool openPage(const QString& name, const QString& path);

    void openAddDialog();
    // Creates the empty page file `name`.qml; empty when it was created,
    // else why not, which the dialog shows.
    static QString addPage(const QString& name);

    // The page designer's designer: the one in the stack's canvas page.
    Designer* designer();

    QPointer<QQuickItem> root;
    QPointer<QQuickItem> headerRowLayout;
    QPointer<PageDesignerToolBar> pageDesignerToolBar;
    QPointer<QQuickItem> stackLayout;
    QPointer<SwitchTask> switchTask;
    QPointer<CommandPLC> commandPLC;
    QPointer<DialogAddFileTask> dialogAddFileTask;

signals:
    void rootChanged();
    void headerRowLayoutChanged();
    void pageDesignerToolBarChanged();
    void stackLayoutChanged();
    void switchTaskChanged();
    void commandPLCChanged();
    void dialogAddFileTaskChanged();

public slots:
    void set_root(QQuickItem* value);
    void set_headerRowLayout(QQuickItem* value);
    void set_pageDesignerToolBar(PageDesignerToolBar* value);
    void set_stackLayout(QQuickItem* value);
    void set_switchTask(SwitchTask* value);
    void set_commandPLC(CommandPLC* value);
    void set_dialogAddFileTask(DialogAddFileTask* value);

private slots:
    void stackIndexChanged();

private:
    void act(KeyAction action);
    void addDialogAccepted();
    void showCanvasLater();
    void followRoot();

    QPointer<Designer> ownDesigner;
    QPointer<QQuickItem> followedHeader;
    QPointer<DialogAddFileTask> followedDialog;
};
