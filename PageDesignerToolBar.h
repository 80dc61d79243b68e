#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class DesignerDropArea;
class O_OButtonUnderText;
class O_OListButtonUnderText;
class QFileDialog;
class QQuickItem;
class QQuickRectangle;

// Controller of the page designer's tool bar ("PageDesignerToolBarQml.qml"):
// the file button, which switches the page between the file folder and the
// canvas, and four lists of buttons: file (add, delete, back up a page),
// file-open (open, save as), layout and edit. A list's button index is the
// enumerator of its operation; each button is wired when its list makes it.
// GUI thread only.
class PageDesignerToolBar : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem* root READ getRoot WRITE set_root NOTIFY rootChanged)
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
public:
    enum FileOperation { Add, Delete, Backup, TrashCan };
    Q_ENUM(FileOperation)
    enum FileOpenOperation { OpenFile, SaveAs };
    Q_ENUM(FileOpenOperation)
    enum EditOperation { Undo, Redo, Copy, Cut, Paste, DeleteEdit };
    Q_ENUM(EditOperation)
    enum UiOperation { RowLayout, ColumnLayout, GridLayout, HorizontalSpliter, VerticalSpliter, BreakLayout, Run };
    Q_ENUM(UiOperation)

    // As the older PLC page's tool bar: the lists follow the file button
    // once the events at hand are handled, never a while later with their
    // captions cut meanwhile.
    static constexpr int followButtonDelayMs = 0;

    explicit PageDesignerToolBar(QObject* parent = nullptr);

    QQuickItem* getRoot() const;
    QQuickRectangle* getBackground() const;
    O_OButtonUnderText* getFileButton() const;
    O_OListButtonUnderText* getListViewOfFile() const;
    O_OListButtonUnderText* getListViewOfFileOpen() const;
    O_OListButtonUnderText* getListViewOfDevice() const;
    O_OListButtonUnderText* getListViewOfEdit() const;

    Q_INVOKABLE void fileOperation(int index);
    Q_INVOKABLE void fileOpenOperation(int index);
    Q_INVOKABLE void editOperation(int index);
    Q_INVOKABLE void uiOperation(int index);
    Q_INVOKABLE void initListViewOfEdit();

    // The dialog's choice, wired once per opening: the handlers disconnect
    // when the dialog finishes, however it finishes.
    void wireOpenDialog(QFileDialog* dialog);
    void wireSaveAsDialog(QFileDialog* dialog);
    // Opens the page at `path` (chosen outside the pages folder); nothing for
    // a name that is empty without its ".qml".
    void openChosenPage(const QString& path);
    // Writes the open page into `path` (".qml" added when missing), which
    // is then the page edited, as the PLC tab's Save As does. False when it
    // was not written: the designer goes on with the page it shows.
    bool saveChosenPage(const QString& path);

    // Hands the undo and redo pictures to the canvas, which tints them by
    // its history, once both the pictures and the canvas exist.
    void linkHistoryImages();

    QPointer<QQuickItem> root;
    QPointer<QQuickRectangle> background;
    QPointer<O_OButtonUnderText> fileButton;
    QPointer<O_OListButtonUnderText> listViewOfFile;
    QPointer<O_OListButtonUnderText> listViewOfFileOpen;
    QPointer<O_OListButtonUnderText> listViewOfDevice;
    QPointer<O_OListButtonUnderText> listViewOfEdit;

signals:
    void rootChanged();
    void backgroundChanged();
    void fileButtonChanged();
    void listViewOfFileChanged();
    void listViewOfFileOpenChanged();
    void listViewOfDeviceChanged();
    void listViewOfEditChanged();

public slots:
    void set_root(QQuickItem* value);
    void set_background(QQuickRectangle* value);
    void set_fileButton(O_OButtonUnderText* value);
    void set_listViewOfFile(O_OListButtonUnderText* value);
    void set_listViewOfFileOpen(O_OListButtonUnderText* value);
    void set_listViewOfDevice(O_OListButtonUnderText* value);
    void set_listViewOfEdit(O_OListButtonUnderText* value);

private:
    enum class Press { Pressed, Clicked };
    void setUpList(O_OListButtonUnderText* list, bool visible, const QStringList& sources, const QStringList& actions,
                   Press press, void (PageDesignerToolBar::*operation)(int));
    void historyButtonMade(int index, O_OButtonUnderText* button);
    void followFileButton();
    void fileButtonToggled();
    void showLists(bool folder);
    void viewRule(bool folder);
    DesignerDropArea* dropArea() const;

    QTimer followTimer;
    QPointer<QQuickItem> undoImage;
    QPointer<QQuickItem> redoImage;
};
