#pragma once

#include <QQuickItem>
#include <QString>
#include <QStringList>

class O_OAir724Device;
class O_OAir724ToolBarItem;
class O_OButtonTextImage;
class O_OLayout;
class O_ODeviceAir724;
class QQuickListView;

// The tool bar of the Lua tab: the folder button, which switches the page
// between the script tree and the editors, and rows of icon buttons for the
// file actions, the module (point, detect, compile, download, restart) and the
// current editor. The device controller mirrors the link and the download
// state into it from worker thread 0 through calls queued to the GUI thread;
// everything the tool bar does to the controller or a driver is queued the
// other way. GUI thread only.
class O_OAir724ToolBar : public QQuickItem
{
    Q_OBJECT
public:
    enum Row { FileAdd, FileOpen, Air724, Edit, Debug, RowCount };
    // Positions of the buttons that show state.
    enum { DownloadButton = 3, UndoButton = 0, RedoButton = 1, SaveButton = 6, ClosePortButton = 7 };

    explicit O_OAir724ToolBar(QQuickItem* parent = nullptr);

    // The last tool bar made; the page makes one.
    static O_OAir724ToolBar* last();
    static QString iconUrl(const QString& file);

    // The port shown on the close-port button; gray while closed.
    void setSerialPort(bool open, const QString& portName);
    // Shows `downloading` on the download button; the caller sets the flag
    // first and emits downloadingChanged() afterwards.
    void setDownloading();
    // The tints of the undo and redo buttons of the current editor.
    void setUndo(bool canUndo);
    void setRedo(bool canRedo);

    // The button a row has made at index; null before.
    O_OButtonTextImage* button(int row, int index) const;
    QQuickListView* listView(int row) const;
    // The row whose list view this is; -1 for another view.
    int rowOf(const QQuickItem* view) const;
    QString iconSource(int row, int index) const;
    QString caption(int row, int index) const;
    // Gives a freshly made button its picture, caption, start tint and action.
    void setUpButton(O_OAir724ToolBarItem* item, int row, int index);

    // Runs on worker thread 0 with the current driver: a searched port is
    // closed and opened again; a fixed port restarts the connection.
    static void reconnect(O_OAir724Device* device, O_ODeviceAir724* driver);

    bool downloading = false;
    O_OButtonTextImage* folderButton = nullptr;
    // The file actions (shown with the tree) and the module and edit actions
    // (shown with the editors).
    O_OLayout* fileGroup = nullptr;
    O_OLayout* editGroup = nullptr;

signals:
    void downloadingChanged();

private:
    struct RowSpec
    {
        QStringList sources;
        QStringList texts;
        QQuickListView* listView = nullptr;
    };

    QQuickListView* makeRow(int row);
    void folderStep();
    void fileAction(int index);
    void moduleAction(int index);
    void openAction(O_OAir724ToolBarItem* item);
    void openPath(const QString& path);
    void editAction(int index);
    void watchSaveState(QQuickItem* icon);
    void stopDownloadAction(O_OAir724Device* device);

    RowSpec rows[RowCount];
};
