#pragma once

#include <QQuickItem>
#include <QString>

class O_OButtonTextImage;
class O_OLayout;
class QQuickListView;

// The strip of buttons across the PLC page: the file face (file list
// button, add, delete, backup, open, save as) and the work face (controller
// operations, edit operations, and the debug row while the monitor runs).
// GUI thread only; the program document and the driver reach its setters
// through calls queued to the page controller. The state flags are plain
// members: whoever changes one calls its refresh operation and then emits
// its signal.
class O_OPLCToolBar : public QQuickItem
{
    Q_OBJECT
public:
    enum Row { FileAddRow, FileOpenRow, PLCRow, EditRow, DebugRow, RowCount };
    Q_ENUM(Row)

    static constexpr int labelShare = 2;
    // The picture folder of the buttons.
    static QString imageUrl(const QString& fileName);

    O_OPLCToolBar(QObject* page, QQuickItem* parent = nullptr);

    bool downloading = false;
    bool screenIsOpened = true;
    O_OButtonTextImage* folderButton = nullptr;
    bool monitorIsOpened = false;
    bool debugIsOpened = false;
    bool isFirmwareUpdate = false;

    // The two faces' row layouts.
    O_OLayout* fileRows = nullptr;
    O_OLayout* deviceRows = nullptr;

    QQuickListView* listView(Row row) const;
    // The button of a row's entry; null until its list has made it.
    O_OButtonTextImage* button(Row row, int index) const;
    // The row a list view shows; RowCount for another view.
    Row rowOf(const QQuickItem* view) const;

    // Undo and Redo follow the shown table's stack.
    void setUndo(bool enabled);
    void setRedo(bool enabled);
    bool isUndoEnabled() const { return undoEnabled; }
    bool isRedoEnabled() const { return redoEnabled; }
    // The serial-port button: "Close" + port while open, gray "CloseCOM" else.
    void setSerialPort(bool open, const QString& portName);
    bool isSerialPortOpen() const { return serialOpen; }
    // A port changed hands (the serial-port creator's announcement): while
    // another page holds the port this button shows open, the button says
    // so ("held by" that page) instead of offering to close it.
    void portHolderChanged(const QString& com, const QString& serialPortFlag);

    // Bring the buttons in line with their flag; they never change it.
    void setDownloading();
    void setScreenIsOpened();
    void setMonitorIsOpened();
    void setDebugIsOpened();
    void setFirmwareIsUpdate();
    // Sets monitorIsOpened, refreshes and signals.
    void setMonitorIsOpened(bool opened);

    // Brings one button in line with every state above; run when a list
    // makes (or reuses) the button.
    void refreshButton(Row row, int index);

signals:
    void downloadingChanged();
    void screenIsOpenedChanged();
    void monitorIsOpenedChanged();
    void debugIsOpenedChanged();
    void isFirmwareUpdateChanged();
    void undoEnabledChanged();
    void redoEnabledChanged();

private:
    void folderToggled();
    void setTint(Row row, int index, const QColor& color);
    void setEnabledLook(Row row, int index, bool enabled);
    void showSerialPort();

    QQuickListView* views[RowCount] = {};
    bool undoEnabled = false;
    bool redoEnabled = false;
    bool serialOpen = false;
    QString serialPortName;
    // The page that took the shown port; empty while this page holds it.
    QString serialHeldBy;
};
