#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class O_OButtonUnderText;
class O_OListButtonUnderText;
class QFileDialog;
class QQuickPage;
class QQuickRectangle;

// Controller of the older PLC page's tool bar ("PageProgramToolBarQml.qml"):
// the file button, which switches the page between its program folder
// (checked, file mode) and its programming area, and four button lists:
// file (add, delete, back up a program), file-open (open, save as), the
// controller's operations and the edit operations. A list's button index is
// the enumerator of its operation; each button is wired as its list makes it.
//
// The page is found through PageProgramPLC::current(), the program file
// dialog is the application's or, under a root without one, the tool bar's
// own; every reference is checked for null. GUI thread only.
class PageProgramToolBar : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickPage* root READ getRoot WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickRectangle* background READ getBackground WRITE set_background NOTIFY backgroundChanged)
    Q_PROPERTY(O_OButtonUnderText* fileButton READ getFileButton WRITE set_fileButton NOTIFY fileButtonChanged)
    Q_PROPERTY(O_OListButtonUnderText* listViewOfFile READ getListViewOfFile WRITE set_listViewOfFile
                       NOTIFY listViewOfFileChanged)
    Q_PROPERTY(O_OListButtonUnderText* listViewOfFileOpen READ getListViewOfFileOpen WRITE set_listViewOfFileOpen
                       NOTIFY listViewOfFileOpenChanged)
    Q_PROPERTY(O_OListButtonUnderText* listViewOfDevice READ getListViewOfDevice WRITE set_listViewOfDevice
                       NOTIFY listViewOfDeviceChanged)
    Q_PROPERTY(O_OListButtonUnderText* listViewOfEdit READ getListViewOfEdit WRITE set_listViewOfEdit
                       NOTIFY listViewOfEditChanged)
    // The (Read)/(Edit) switch of the programming face: editing shows the
    // edit list (and the page its palette), reading the controller list.
    Q_PROPERTY(bool editing READ isEditing WRITE set_editing NOTIFY editingChanged)
    Q_PROPERTY(bool programOpen READ isProgramOpen NOTIFY programOpenChanged)
    // The controller list is shown (its holder in the document follows).
    Q_PROPERTY(bool devicesShown READ devicesShown NOTIFY devicesShownChanged)
public:
    enum FileOperation { Add, Delete, Backup, TrashCan };
    Q_ENUM(FileOperation)
    enum FileOpenOperation { OpenFile, SaveAs };
    Q_ENUM(FileOpenOperation)
    enum EditOperation { Undo, Redo, Copy, Cut, Paste, DeleteEdit, SaveNow, CloseCOM };
    Q_ENUM(EditOperation)
    enum PlcOperation {
        PointDevice,
        DetectConnection,
        DownloadCurrent,
        DownloadNonEmpty,
        DownloadAll,
        UploadTask,
        ForceRun,
        Format,
        Restart,
        Screen,
        CalibrationTime,
        FirmwareUpdate
    };
    Q_ENUM(PlcOperation)

    // The lists' buttons follow the file button's size once the events at
    // hand are handled: a width and a height changed together resize them
    // once. Not later: until they follow, their captions show cut.
    static constexpr int followButtonDelayMs = 0;

    explicit PageProgramToolBar(QObject* parent = nullptr);
    ~PageProgramToolBar() override;

    QQuickPage* getRoot() const;
    QQuickRectangle* getBackground() const;
    O_OButtonUnderText* getFileButton() const;
    O_OListButtonUnderText* getListViewOfFile() const;
    O_OListButtonUnderText* getListViewOfFileOpen() const;
    O_OListButtonUnderText* getListViewOfDevice() const;
    O_OListButtonUnderText* getListViewOfEdit() const;
    bool isEditing() const { return editing; }
    static bool isProgramOpen();
    bool devicesShown() const { return showsDevices; }

    void fileOperation(int operation);
    void fileOpenOperation(int operation);
    // Entry points of the controller and edit buttons; they do nothing yet.
    void plcOperation(int operation);
    // Also the keyboard's Undo and Redo, through the bar's shortcuts.
    Q_INVOKABLE void editOperation(int operation);

    void setUndo(bool enabled);
    void setRedo(bool enabled);
    void setSerialPort(bool open, const QString& portName);
    void setScreenIsOpened();
    void setDownloading();

    void fileButtonInit();
    void listViewOfFileInit();
    void listViewOfFileOpenInit();
    void listViewOfDeviceInit();
    void listViewOfEditInit();

    // The program name of a chosen path: its last part cut before ".txt"
    // ("/a/my.txtfile.txt" gives "my").
    static QString programName(const QString& path);
    // Opens the program file at path as Open's dialog does: the open
    // program keeps its pending edit, then the chosen one fills the tables
    // and the page shows them. False when nothing is opened (said to the user).
    bool openProgram(const QString& path);
    // Opens the program `name` of the program folder as a double click in
    // the file list does, on the same way as openProgram.
    bool openListedProgram(const QString& name);
    // Writes the open program to path as Save As's dialog does; path becomes
    // the open file. False when nothing is written (said to the user).
    bool saveProgramAs(const QString& path);
    // The dialog Open and Save As show: the application's program-file
    // dialog, or the tool bar's own under a root without an application.
    QFileDialog* programFileDialog();
    // Says text in the message window (the log under a root without one).
    Q_INVOKABLE void tell(const QString& text);

    QPointer<QQuickPage> root;
    QPointer<QQuickRectangle> background;
    QPointer<O_OButtonUnderText> fileButton;
    QPointer<O_OListButtonUnderText> listViewOfFile;
    QPointer<O_OListButtonUnderText> listViewOfFileOpen;
    QPointer<O_OListButtonUnderText> listViewOfDevice;
    bool downloading = false;
    bool screenIsOpened = true;
    QPointer<O_OListButtonUnderText> listViewOfEdit;
    bool editing = false;

signals:
    void rootChanged();
    void backgroundChanged();
    void fileButtonChanged();
    void listViewOfFileChanged();
    void listViewOfFileOpenChanged();
    void listViewOfDeviceChanged();
    void downloadingChanged();
    void screenIsOpenedChanged();
    void listViewOfEditChanged();
    void editingChanged();
    void programOpenChanged();
    void devicesShownChanged();

public slots:
    void set_root(QQuickPage* value);
    void set_background(QQuickRectangle* value);
    void set_fileButton(O_OButtonUnderText* value);
    void set_listViewOfFile(O_OListButtonUnderText* value);
    void set_listViewOfFileOpen(O_OListButtonUnderText* value);
    void set_listViewOfDevice(O_OListButtonUnderText* value);
    void set_listViewOfEdit(O_OListButtonUnderText* value);
    void set_editing(bool value);

private:
    enum class Press { Pressed, Clicked };
    void setUpList(O_OListButtonUnderText* list, bool visible, const QStringList& sources,
                   const QStringList& actions, Press press, void (PageProgramToolBar::*operation)(int));
    void followFileButton();
    void fileButtonToggled();
    void showLists(bool fileMode);
    void showView(bool fileMode);
    void editButtonMade(int index, O_OButtonUnderText* button);
    void showEditState(int index);
    void followProgramHolder();
    void deleteSelected();
    // The one way every open takes: the data object reads and judges the
    // file and leaves the open one; only then the page follows.
    bool openInDataObject(const QString& name, const QString& path);

    bool showsDevices = false;
    QTimer followTimer;
    // The states the edit buttons show, kept for a button its list makes later.
    bool undoEnabled = false;
    bool redoEnabled = false;
    bool serialOpen = false;
    QString serialPortName;
    // Under a root without an application object.
    std::unique_ptr<QFileDialog> ownFileDialog;
};
