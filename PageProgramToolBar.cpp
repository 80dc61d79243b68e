#include "PageProgramToolBar.h"

#include "Application.h"
#include "DialogAddFileTask.h"
#include "FileDialogChoice.h"
#include "Folder.h"
#include "O_OButtonUnderText.h"
#include "O_ODataAdmin.h"
#include "O_OListButtonUnderText.h"
#include "O_OPLCDevice.h"
#include "O_OTextFit.h"
#include "O_OUi.h"
#include "PageProgramPLC.h"
#include "QtMyFile.h"
#include "Tr.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QtQuickTemplates2/private/qquickpage_p.h>

namespace {

const QString programIconFolder = QStringLiteral("qrc:/QtKorvane/QtKorvane/");
const QString programEnding = QStringLiteral(".txt");
const QColor untinted(Qt::transparent);
const QColor disabledTint(128, 128, 128);
const QColor alertTint(255, 0, 0);

QStringList programIcons(const QStringList& files)
{
    QStringList urls;
    for (const QString& file : files)
        urls << programIconFolder + file;
    return urls;
}

bool programOpen()
{
    return !QtMyFile::instance()->absoluteFileName.isEmpty();
}

// The page's tables are the data object's; it holds the open program.
O_ODataAdmin* programHolder()
{
    return O_ODataAdmin::dataAdmin;
}

O_OButtonUnderText* buttonOf(O_OListButtonUnderText* list, int index)
{
    return list ? list->buttons.value(index) : nullptr;
}

void showButton(O_OButtonUnderText* button, const QString& icon, const QColor& tint, const QString& label)
{
    if (!button)
        return;
    if (button->image) {
        if (!icon.isEmpty())
            button->image->setSource(QUrl(programIconFolder + icon));
        button->image->setColor(tint);
    }
    if (button->text && !label.isEmpty())
        button->text->setText(label);
}

} // namespace

PageProgramToolBar::PageProgramToolBar(QObject* parent)
    : QObject(parent)
{
    connect(QtMyFile::instance(), &QtMyFile::absoluteFileNameChanged, this, &PageProgramToolBar::programOpenChanged);
    connect(this, &PageProgramToolBar::programOpenChanged, this, [this] { showEditState(SaveNow); });
    followProgramHolder();
    followTimer.setSingleShot(true);
    followTimer.setInterval(followButtonDelayMs);
    connect(&followTimer, &QTimer::timeout, this, &PageProgramToolBar::followFileButton);
}

PageProgramToolBar::~PageProgramToolBar() = default;

void PageProgramToolBar::set_root(QQuickPage* value)
{
    if (root == value)
        return;
    root = value;
    emit rootChanged();
}

void PageProgramToolBar::set_background(QQuickRectangle* value)
{
    if (background == value)
        return;
    background = value;
    if (background) {
        O_OUi::anchorsFillP(background);
        background->setColor(QColor(255, 255, 255));
    }
    emit backgroundChanged();
}

void PageProgramToolBar::set_fileButton(O_OButtonUnderText* value)
{
    if (fileButton == value)
        return;
    fileButton = value;
    fileButtonInit();
    emit fileButtonChanged();
}

void PageProgramToolBar::fileButtonInit()
{
    if (!fileButton)
        return;
    if (fileButton->image)
        fileButton->image->setSource(QUrl(programIconFolder + QStringLiteral("folder.png")));
    if (fileButton->text)
        fileButton->text->setText(Tr::instance()->file);
    QQuickItemDelegate* button = fileButton->root;
    if (!button)
        return;
    button->setCheckable(true);
    button->setChecked(true);
    // A timer, never a wait inside the setter: the lists may come later and
    // take the size when they are handed over.
    connect(button, &QQuickItem::widthChanged, &followTimer, qOverload<>(&QTimer::start));
    connect(button, &QQuickItem::heightChanged, &followTimer, qOverload<>(&QTimer::start));
    connect(button, &QQuickAbstractButton::checkedChanged, this, &PageProgramToolBar::fileButtonToggled);
    followTimer.start();
}

// Every list button is square and as large as the file button.
void PageProgramToolBar::followFileButton()
{
    O_OListButtonUnderText::followButton(fileButton, {listViewOfFile, listViewOfFileOpen, listViewOfDevice, listViewOfEdit});
}

void PageProgramToolBar::fileButtonToggled()
{
    QQuickItemDelegate* button = fileButton ? fileButton->root : nullptr;
    if (!button)
        return;
    const bool fileMode = button->isChecked();
    // The programming area has nothing to show while no program is open.
    if (!fileMode && !programOpen()) {
        button->setChecked(true);
        return;
    }
    showLists(fileMode);
    showView(fileMode);
}

// The programming face shows the controller list while the program is
// read, the edit list while it is edited.
void PageProgramToolBar::showLists(bool fileMode)
{
    O_OListButtonUnderText::showFace(fileMode, {listViewOfFile, listViewOfFileOpen}, {});
    if (!fileMode)
        O_OListButtonUnderText::showFace(editing, {listViewOfEdit}, {listViewOfDevice});
    else
        O_OListButtonUnderText::showFace(false, {listViewOfDevice, listViewOfEdit}, {});
    const bool devices = !fileMode && !editing;
    if (showsDevices != devices) {
        showsDevices = devices;
        emit devicesShownChanged();
    }
}

bool PageProgramToolBar::isProgramOpen()
{
    return programOpen();
}

void PageProgramToolBar::set_editing(bool value)
{
    if (editing == value)
        return;
    editing = value;
    QQuickItemDelegate* button = fileButton ? fileButton->root : nullptr;
    if (button)
        showLists(button->isChecked());
    emit editingChanged();
}

void PageProgramToolBar::showView(bool fileMode)
{
    PageProgramPLC* page = PageProgramPLC::current();
    if (!page)
        return;
    if (!programOpen() && page->folder)
        page->folder->refresh();
    if (page->plcStackLayout)
        page->plcStackLayout->setProperty("currentIndex", fileMode ? 0 : 1);

}

void PageProgramToolBar::setUpList(O_OListButtonUnderText* list, bool visible, const QStringList& sources,
                                   const QStringList& actions, Press press,
                                   void (PageProgramToolBar::*operation)(int))
{
    list->present(visible, sources, actions);
    list->wireButtons(this,
                      press == Press::Pressed ? O_OListButtonUnderText::Trigger::Pressed
                                              : O_OListButtonUnderText::Trigger::Clicked,
                      [this, operation](int index) { (this->*operation)(index); });
    followFileButton();
}

void PageProgramToolBar::set_listViewOfFile(O_OListButtonUnderText* value)
{
    if (listViewOfFile == value)
        return;
    listViewOfFile = value;
    listViewOfFileInit();
    emit listViewOfFileChanged();
}

void PageProgramToolBar::listViewOfFileInit()
{
    if (!listViewOfFile)
        return;
    const Tr* tr = Tr::instance();
    // The trash can has a picture but no word, so no button.
    setUpList(listViewOfFile, true,
              programIcons({QStringLiteral("addBlue.png"), QStringLiteral("deleteFile.png"),
                            QStringLiteral("backup.png"), QStringLiteral("TrashCan.png")}),
              {tr->add, tr->Delete, tr->backup}, Press::Pressed, &PageProgramToolBar::fileOperation);
}

void PageProgramToolBar::set_listViewOfFileOpen(O_OListButtonUnderText* value)
{
    if (listViewOfFileOpen == value)
        return;
    listViewOfFileOpen = value;
    listViewOfFileOpenInit();
    emit listViewOfFileOpenChanged();
}

void PageProgramToolBar::listViewOfFileOpenInit()
{
    if (!listViewOfFileOpen)
        return;
    const Tr* tr = Tr::instance();
    setUpList(listViewOfFileOpen, true, programIcons({QStringLiteral("openFile.png"), QStringLiteral("SaveAs.png")}),
              {tr->joined(tr->open, tr->file), tr->saveAs}, Press::Pressed, &PageProgramToolBar::fileOpenOperation);
}

void PageProgramToolBar::set_listViewOfDevice(O_OListButtonUnderText* value)
{
    if (listViewOfDevice == value)
        return;
    listViewOfDevice = value;
    listViewOfDeviceInit();
    emit listViewOfDeviceChanged();
}

void PageProgramToolBar::listViewOfDeviceInit()
{
    if (!listViewOfDevice)
        return;
    const Tr* tr = Tr::instance();
    setUpList(listViewOfDevice, false,
              programIcons({QStringLiteral("pointDevice.png"), QStringLiteral("DetectConnection.png"),
                            QStringLiteral("downloadCurrent.png"), QStringLiteral("downloadNonEmpty.png"),
                            QStringLiteral("downloadAll.png"), QStringLiteral("upload.png"),
                            QStringLiteral("forceRun.png"), QStringLiteral("clear.png"), QStringLiteral("restart.png"),
                            QStringLiteral("ScreenOpen.png"), QStringLiteral("calibrationTime.png"),
                            QStringLiteral("FirmwareUpdate.png")}),
              {tr->pointDevice, tr->detectConnection, tr->downloadCurrent, tr->downloadNonEmpty, tr->downloadAll,
               tr->uploadTask, tr->forceRun, tr->format, tr->restart, tr->joined(tr->screen, tr->open),
               tr->joined(tr->calibration, tr->time), tr->joined(tr->firmware, tr->update)},
              Press::Clicked, &PageProgramToolBar::plcOperation);
    // Screen and Download All show their flags from the start, however late
    // the list makes them.
    listViewOfDevice->forEachButton(this, [this](int index, O_OButtonUnderText*) {
        if (index == Screen)
            setScreenIsOpened();
        else if (index == DownloadAll)
            setDownloading();
    });
}

void PageProgramToolBar::set_listViewOfEdit(O_OListButtonUnderText* value)
{
    if (listViewOfEdit == value)
        return;
    listViewOfEdit = value;
    listViewOfEditInit();
    emit listViewOfEditChanged();
}

void PageProgramToolBar::listViewOfEditInit()
{
    if (!listViewOfEdit)
        return;
    const Tr* tr = Tr::instance();
    setUpList(listViewOfEdit, false,
              programIcons({QStringLiteral("undo.png"), QStringLiteral("redo.png"), QStringLiteral("copy.png"),
                            QStringLiteral("cut.png"), QStringLiteral("paste.png"), QStringLiteral("delete.png"),
                            QStringLiteral("save.png"), QStringLiteral("disconnected.png")}),
              {tr->undo, tr->redo, tr->copy, tr->cut, tr->paste, tr->Delete, tr->saveNow,
               tr->joined(tr->close, QStringLiteral("COM"))},
              Press::Pressed, &PageProgramToolBar::editOperation);
    listViewOfEdit->forEachButton(this, [this](int index, O_OButtonUnderText* button) { editButtonMade(index, button); });
}

// Undo, Redo, Save Now and the port button show whether they act; a state
// set before the list made its button is shown as it arrives.
void PageProgramToolBar::editButtonMade(int index, O_OButtonUnderText*)
{
    showEditState(index);
}

// Undo and Redo look as the shown table's history allows: drawn grey while
// they acted, they told the user there was nothing to undo.
void PageProgramToolBar::followProgramHolder()
{
    O_ODataAdmin* admin = programHolder();
    if (!admin)
        return;
    connect(admin, &O_ODataAdmin::canUndoChanged, this, [this, admin] { setUndo(admin->getCanUndo()); });
    connect(admin, &O_ODataAdmin::canRedoChanged, this, [this, admin] { setRedo(admin->getCanRedo()); });
    undoEnabled = admin->getCanUndo();
    redoEnabled = admin->getCanRedo();
}

void PageProgramToolBar::showEditState(int index)
{
    O_OButtonUnderText* button = buttonOf(listViewOfEdit, index);
    switch (index) {
    case Undo:
        showButton(button, QString(), undoEnabled ? untinted : disabledTint, QString());
        break;
    case Redo:
        showButton(button, QString(), redoEnabled ? untinted : disabledTint, QString());
        break;
    case SaveNow:
        // Save Now writes whenever a program is open, edited or not.
        showButton(button, QString(), programOpen() ? untinted : disabledTint, QString());
        break;
    case CloseCOM: {
        // A port's path ("pts/5") is one word of the caption.
        const QString port
                = serialOpen && !serialPortName.isEmpty() ? O_OTextFit::captionName(serialPortName) : QStringLiteral("COM");
        showButton(button, QString(), serialOpen ? untinted : disabledTint, Tr::instance()->joined(Tr::instance()->close, port));
        break;
    }
    default:
        break;
    }
}

void PageProgramToolBar::setUndo(bool enabled)
{
    undoEnabled = enabled;
    showEditState(Undo);
}

void PageProgramToolBar::setRedo(bool enabled)
{
    redoEnabled = enabled;
    showEditState(Redo);
}

void PageProgramToolBar::setSerialPort(bool open, const QString& portName)
{
    serialOpen = open;
    serialPortName = portName;
    showEditState(CloseCOM);
}

void PageProgramToolBar::setScreenIsOpened()
{
    const Tr* tr = Tr::instance();
    O_OButtonUnderText* button = buttonOf(listViewOfDevice, Screen);
    if (screenIsOpened)
        showButton(button, QStringLiteral("ScreenOpen.png"), untinted, tr->joined(tr->screen, tr->open));
    else
        showButton(button, QStringLiteral("ScreenClose.png"), alertTint, tr->joined(tr->screen, tr->close));
}

void PageProgramToolBar::setDownloading()
{
    const Tr* tr = Tr::instance();
    O_OButtonUnderText* button = buttonOf(listViewOfDevice, DownloadAll);
    if (downloading)
        showButton(button, QStringLiteral("stop.png"), alertTint, tr->joined(tr->stop, tr->download));
    else
        showButton(button, QStringLiteral("downloadAll.png"), untinted, tr->downloadAll);
}

void PageProgramToolBar::plcOperation(int)
{
    // This page reaches no controller: the older main window's PLC tab
    // carries the operations out on the devices pointed there.
    tell(QCoreApplication::translate("PageProgramToolBar",
                                     "This window reaches no controller: run the operation from the PLC tab of the "
                                     "older main window (--app legacy)."));
}

void PageProgramToolBar::editOperation(int operation)
{
    // The six table edits by the code the data object's edit takes.
    static const char* const codes[] = {"Undo", "Redo", "Copy", "Cut", "Paste", "Delete"};
    O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    if (operation >= Undo && operation <= DeleteEdit) {
        if (!admin || !programOpen() || !admin->currentTable()) {
            tell(Tr::instance()->fileNotOpen);
            return;
        }
        admin->tableEdit(QString::fromLatin1(codes[operation]));
        return;
    }
    if (operation == SaveNow) {
        // The open program is also saved by itself shortly after each edit.
        if (!admin || !programOpen()) {
            tell(Tr::instance()->fileNotOpen);
            return;
        }
        // Held or not, the user's save writes; a failure is said by the
        // data object.
        if (admin->saveNow())
            tell(Tr::instance()->fileSavedText(admin->programFilePath));
        return;
    }
    tell(QCoreApplication::translate("PageProgramToolBar", "No serial port is open on this page."));
}

void PageProgramToolBar::fileOperation(int operation)
{
    QtMyFile* files = QtMyFile::instance();
    const Tr* tr = Tr::instance();
    PageProgramPLC* page = PageProgramPLC::current();
    switch (operation) {
    case Add: {
        QQuickDialog* dialog = page && page->dialogAddFileTask ? page->dialogAddFileTask->get_root() : nullptr;
        if (dialog)
            dialog->open();
        break;
    }
    case Delete:
        deleteSelected();
        break;
    case Backup: {
        const QString name = files->selectFileName;
        tell(tr->backup + (!name.isEmpty() && files->fileBackup(0) ? tr->success : tr->fail) + QLatin1Char(':')
             + name);
        if (page && page->folder)
            page->folder->refresh();
        break;
    }
    default:
        break;
    }
}

// The selected program goes to the Trash. When it is the open one, its
// pending edit goes along, and then the page no longer holds it: no file is
// open and the tables are empty, so no later save brings the file back.
void PageProgramToolBar::deleteSelected()
{
    QtMyFile* files = QtMyFile::instance();
    const Tr* tr = Tr::instance();
    const QString name = files->selectFileName;
    if (name.isEmpty()) {
        tell(tr->Delete + tr->fail);
        return;
    }
    O_ODataAdmin* admin = programHolder();
    const bool open = programOpen() && name == files->currentFileName;
    // The pending edit goes along into the Trash, or into a copy beside it
    // where its file cannot take it; on no file, the program stays.
    if (open && admin && !admin->leaveOpenFile()) {
        tell(tr->Delete + tr->fail + QLatin1Char(':') + name);
        return;
    }
    const bool moved = files->moveToTrash(0);
    tell(tr->Delete + (moved ? tr->success : tr->fail) + QLatin1Char(':') + name);
    if (moved) {
        if (open) {
            if (admin)
                admin->openProgramFile(QString());
            files->set_currentFileName(QString());
            files->set_absoluteFileName(QString());
        }
        files->set_selectFileName(QString());
    }
    if (PageProgramPLC* page = PageProgramPLC::current())
        if (page->folder)
            page->folder->refresh();
}

QFileDialog* PageProgramToolBar::programFileDialog()
{
    if (app)
        return &app->programFileDialog;
    if (!ownFileDialog) {
        // As the application sets up its own: programs are text files.
        ownFileDialog = std::make_unique<QFileDialog>();
        ownFileDialog->setNameFilter(QStringLiteral("Text files (*.txt)"));
        ownFileDialog->setViewMode(QFileDialog::Detail);
        ownFileDialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    }
    return ownFileDialog.get();
}

void PageProgramToolBar::fileOpenOperation(int operation)
{
    const Tr* tr = Tr::instance();
    if (operation == OpenFile) {
        QFileDialog* dialog = programFileDialog();
        dialog->setWindowTitle(tr->joined(tr->open, tr->file));
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        connectChoiceOnce(dialog, this, [this](const QString& path) { openProgram(path); });
        dialog->open();
        return;
    }
    if (operation != SaveAs)
        return;
    if (!programOpen()) {
        tell(tr->fileNotOpen);
        return;
    }
    QFileDialog* dialog = programFileDialog();
    dialog->setWindowTitle(tr->saveAs);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    connectChoiceOnce(dialog, this, [this](const QString& path) { saveProgramAs(path); });
    dialog->open();
}

QString PageProgramToolBar::programName(const QString& path)
{
    return O_OPLCDevice::programNameOfPath(path);
}

bool PageProgramToolBar::openProgram(const QString& path)
{
    const QString name = programName(path);
    if (name.isEmpty())
        return false;
    O_ODataAdmin* admin = programHolder();
    // A file that is not there leaves the open program as it is.
    const QFileInfo chosen(path);
    if (!admin || !chosen.isFile() || !chosen.isReadable()) {
        tell(Tr::instance()->openFile + Tr::instance()->fail + QLatin1Char(':') + path);
        return false;
    }
    // Chosen by hand; once read it is the open program, which the file store
    // keeps apart from a choice by hand.
    QtMyFile* files = QtMyFile::instance();
    files->set_selectFileNameByHand(name);
    files->set_absoluteFileNameByHand(path);
    return openInDataObject(name, path);
}

bool PageProgramToolBar::openListedProgram(const QString& name)
{
    QtMyFile* files = QtMyFile::instance();
    const QString folder = files->genericSaveDir;
    if (name.isEmpty() || folder.isEmpty() || !programHolder()) {
        tell(Tr::instance()->openFile + Tr::instance()->fail + QLatin1Char(':') + name);
        return false;
    }
    files->set_selectFileNameByHand(QString());
    return openInDataObject(name, folder + QLatin1Char('/') + name + programEnding);
}

bool PageProgramToolBar::openInDataObject(const QString& name, const QString& path)
{
    O_ODataAdmin* admin = programHolder();
    QtMyFile* files = QtMyFile::instance();
    // Refused (no program, or the open program's edit on no file), the
    // program open before stays open, and the page as it is.
    if (!admin || !admin->openProgramFile(path))
        return false;
    files->set_currentFileName(name);
    files->set_absoluteFileName(path);
    // The tables show the program: programming mode.
    if (fileButton && fileButton->root)
        fileButton->root->setChecked(false);
    return true;
}

bool PageProgramToolBar::saveProgramAs(const QString& path)
{
    if (path.isEmpty())
        return false;
    O_ODataAdmin* admin = programHolder();
    if (!admin || !programOpen()) {
        tell(Tr::instance()->fileNotOpen);
        return false;
    }
    const QString target = path.endsWith(programEnding) ? path : path + programEnding;
    // Written through a temporary file: a failed write leaves what was there.
    QtMyFile* files = QtMyFile::instance();
    if (!files->fileSaveInPath(admin->programText(), target)) {
        tell(tr("The program could not be saved to %1").arg(target));
        return false;
    }
    tell(Tr::instance()->fileSavedText(target));
    // The copy is the open program from now on; the file left keeps its
    // pending edit where it can take it.
    if (!admin->openSavedAs(target))
        return false;
    files->set_currentFileName(programName(target));
    files->set_absoluteFileName(target);
    return true;
}

void PageProgramToolBar::tell(const QString& text)
{
    if (!app) {
        // A root without the application has no message window.
        qWarning().noquote() << text;
        return;
    }
    app->messageMode = 0;
    app->popUpMessage(0, text);
}

QQuickPage* PageProgramToolBar::getRoot() const
{
    return root;
}

QQuickRectangle* PageProgramToolBar::getBackground() const
{
    return background;
}

O_OButtonUnderText* PageProgramToolBar::getFileButton() const
{
    return fileButton;
}

O_OListButtonUnderText* PageProgramToolBar::getListViewOfFile() const
{
    return listViewOfFile;
}

O_OListButtonUnderText* PageProgramToolBar::getListViewOfFileOpen() const
{
    return listViewOfFileOpen;
}

O_OListButtonUnderText* PageProgramToolBar::getListViewOfDevice() const
{
    return listViewOfDevice;
}

O_OListButtonUnderText* PageProgramToolBar::getListViewOfEdit() const
{
    return listViewOfEdit;
}
