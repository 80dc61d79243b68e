/*
 * Sets up the tool bar's items as they are handed in through the setters, then routes each press
 * by the index of its button to the operation method bound to the list. Layout and edit steps go
 * to the canvas, looked up anew for each press; file steps go to the file object, the page or the
 * shared file dialog, whose choice comes back later through a handler. The file object's path
 * tells whether a page is open, which decides if the canvas may be shown and if Save As may run.
 * Pictures, captions and enumerators must keep one order, since only the index ties them.
 */
#include "PageDesignerToolBar.h"

#include "Application.h"
#include "Designer.h"
#include "FileDialogChoice.h"
#include "DesignerDropArea.h"
#include "FolderDesigner.h"
#include "O_OButtonUnderText.h"
#include "O_OListButtonUnderText.h"
#include "O_OUi.h"
#include "PageDesigner.h"
#include "QtMyFile.h"
#include "Tr.h"

#include <QFileDialog>
#include <QUrl>

#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

namespace {

const QString iconFolder = QStringLiteral("qrc:/QtKorvane/QtKorvane/");
const QString layoutIconFolder = QStringLiteral("qrc:/imagesDesigner/mac/");
const QString qmlEnding = QStringLiteral(".qml");

// Keeps the order of `files`, since a picture's place becomes its button's index: folder "qrc:/a/"
// with {"x.png", "y.png"} gives "qrc:/a/x.png", then "qrc:/a/y.png".
QStringList icons(const QString& folder, const QStringList& files)
{
    QStringList urls;
    for (const QString& file : files)
        urls << folder + file;
    return urls;
}

// The tool bar keeps no flag of its own for this: an empty path in the file object means that no
// page is open.
bool pageOpen()
{
    return !QtMyFile::instance()->absoluteFileNameD.isEmpty();
}

} // namespace

PageDesignerToolBar::PageDesignerToolBar(QObject* parent)
    : QObject(parent)
{
    // A start while the timer waits begins the wait again, so a width and a height change in the
    // same turn of the event loop end in one pass over the lists.
    followTimer.setSingleShot(true);
    followTimer.setInterval(followButtonDelayMs);
    connect(&followTimer, &QTimer::timeout, this, &PageDesignerToolBar::followFileButton);
}

// As in the other setters, the same value again returns early: no signal, and in the setters that
// wire buttons no second connection, which would run an operation twice per press. Null is
// accepted and just clears the pointer.
void PageDesignerToolBar::set_root(QQuickItem* value)
{
    if (root == value)
        return;
    root = value;
    emit rootChanged();
}

void PageDesignerToolBar::set_background(QQuickRectangle* value)
{
    if (background == value)
        return;
    background = value;
    if (background) {
        O_OUi::anchorsFillP(background);
        background->setColor(QColor(QStringLiteral("white")));
    }
    emit backgroundChanged();
}

void PageDesignerToolBar::set_fileButton(O_OButtonUnderText* value)
{
    if (fileButton == value)
        return;
    fileButton = value;
    if (fileButton) {
        if (fileButton->image)
            fileButton->image->setSource(QUrl(iconFolder + QStringLiteral("folder.png")));
        if (fileButton->text)
            fileButton->text->setText(QStringLiteral("ui") + Tr::instance()->file);
        if (QQuickItemDelegate* button = fileButton->root) {
            button->setCheckable(true);
            // Checked before checkedChanged is connected, so this first check does not run
            // fileButtonToggled while lists may still be unset. It agrees with the start state of
            // the lists: both file lists visible, layout and edit hidden.
            button->setChecked(true);
            connect(button, &QQuickItem::widthChanged, &followTimer, qOverload<>(&QTimer::start));
            connect(button, &QQuickItem::heightChanged, &followTimer, qOverload<>(&QTimer::start));
            connect(button, &QQuickAbstractButton::checkedChanged, this, &PageDesignerToolBar::fileButtonToggled);
        }
    }
    emit fileButtonChanged();
}

// The lists' buttons are as large as the file button.
void PageDesignerToolBar::followFileButton()
{
    O_OListButtonUnderText::followButton(fileButton, {listViewOfFile, listViewOfFileOpen, listViewOfDevice, listViewOfEdit});
}

// Checked stands for the folder, unchecked for the canvas. The lists and the stack are switched
// together from this one state, so they cannot show different sides.
void PageDesignerToolBar::fileButtonToggled()
{
    QQuickItemDelegate* button = fileButton ? fileButton->root : nullptr;
    if (!button)
        return;
    const bool folder = button->isChecked();
    // The canvas has nothing to show while no page is open.
    if (!folder && !pageOpen()) {
        // Checking the button again emits checkedChanged and so enters this method a second time,
        // now with `folder` true; that inner call sets the lists. The return keeps the outer call
        // from then switching them to the canvas side.
        button->setChecked(true);
        return;
    }
    showLists(folder);
    viewRule(folder);
}

void PageDesignerToolBar::showLists(bool folder)
{
    // The first group belongs to the folder side, the second to the canvas side; a new list has to
    // join one of them here and the list in followFileButton.
    O_OListButtonUnderText::showFace(folder, {listViewOfFile, listViewOfFileOpen}, {listViewOfDevice, listViewOfEdit});
}

// Moves the stack to the folder (0) or the canvas (1). Without an open page, or before the page
// and its stack exist, the index is left as it is.
void PageDesignerToolBar::viewRule(bool folder)
{
    PageDesigner* page = app ? app->pageDesigner.data() : nullptr;
    if (page && page->stackLayout && pageOpen())
        page->stackLayout->setProperty("currentIndex", folder ? 0 : 1);
}

// The shared set-up of the four lists. `operation` is a member pointer that the handler keeps by
// value and calls with the button's index, so one handler serves the whole list.
void PageDesignerToolBar::setUpList(O_OListButtonUnderText* list, bool visible, const QStringList& sources,
                                    const QStringList& actions, Press press,
                                    void (PageDesignerToolBar::*operation)(int))
{
    list->present(visible, sources, actions);
    list->wireButtons(this,
                      press == Press::Pressed ? O_OListButtonUnderText::Trigger::Pressed
                                              : O_OListButtonUnderText::Trigger::Clicked,
                      [this, operation](int index) { (this->*operation)(index); });
}

void PageDesignerToolBar::set_listViewOfFile(O_OListButtonUnderText* value)
{
    if (listViewOfFile == value)
        return;
    listViewOfFile = value;
    if (value) {
        const Tr* tr = Tr::instance();
        // The trash can has a picture but no word, so no button.
        setUpList(value, true,
                  icons(iconFolder, {QStringLiteral("addBlue.png"), QStringLiteral("deleteFile.png"),
                                     QStringLiteral("backup.png"), QStringLiteral("TrashCan.png")}),
                  {tr->add, tr->Delete, tr->backup}, Press::Pressed, &PageDesignerToolBar::fileOperation);
    }
    emit listViewOfFileChanged();
}

void PageDesignerToolBar::set_listViewOfFileOpen(O_OListButtonUnderText* value)
{
    if (listViewOfFileOpen == value)
        return;
    listViewOfFileOpen = value;
    if (value) {
        const Tr* tr = Tr::instance();
        setUpList(value, true, icons(iconFolder, {QStringLiteral("openFile.png"), QStringLiteral("SaveAs.png")}),
                  {tr->joined(tr->open, tr->file), tr->saveAs}, Press::Pressed,
                  &PageDesignerToolBar::fileOpenOperation);
    }
    emit listViewOfFileOpenChanged();
}

void PageDesignerToolBar::set_listViewOfDevice(O_OListButtonUnderText* value)
{
    if (listViewOfDevice == value)
        return;
    listViewOfDevice = value;
    if (value) {
        const Tr* tr = Tr::instance();
        QStringList sources = icons(layoutIconFolder,
                                    {QStringLiteral("edithlayout.png"), QStringLiteral("editvlayout.png"),
                                     QStringLiteral("editgrid.png"), QStringLiteral("edithlayoutsplit.png"),
                                     QStringLiteral("editvlayoutsplit.png"), QStringLiteral("editbreaklayout.png")});
        // The run picture lies in the other folder, so it is appended after the six layout
        // pictures: it gets index 6, which is Run, and must stay last as its caption does.
        sources << iconFolder + QStringLiteral("forceRun.png");
        setUpList(value, false, sources,
                  // Two words set apart in English, so that each caption can
                  // take a line per word.
                  {tr->joined(tr->row, tr->layout), tr->joined(tr->column, tr->layout),
                   tr->joined(tr->grid, tr->layout), tr->joined(tr->horizontal, tr->spliter),
                   tr->joined(tr->vertical, tr->spliter), tr->joined(tr->Break, tr->layout), tr->run},
                  Press::Clicked, &PageDesignerToolBar::uiOperation);
    }
    emit listViewOfDeviceChanged();
}

void PageDesignerToolBar::set_listViewOfEdit(O_OListButtonUnderText* value)
{
    if (listViewOfEdit == value)
        return;
    listViewOfEdit = value;
    if (value)
        initListViewOfEdit();
    emit listViewOfEditChanged();
}

// Can also be called from QML, where the list may not be set yet; hence the null check here
// besides the one in the setter.
void PageDesignerToolBar::initListViewOfEdit()
{
    O_OListButtonUnderText* list = listViewOfEdit;
    if (!list)
        return;
    const Tr* tr = Tr::instance();
    setUpList(list, false,
              icons(iconFolder, {QStringLiteral("undo.png"), QStringLiteral("redo.png"), QStringLiteral("copy.png"),
                                 QStringLiteral("cut.png"), QStringLiteral("paste.png"),
                                 QStringLiteral("delete.png")}),
              {tr->undo, tr->redo, tr->copy, tr->cut, tr->paste, tr->Delete}, Press::Pressed,
              &PageDesignerToolBar::editOperation);
    // Undo and Redo need more than a press handler: their pictures are picked up here as the
    // buttons are made.
    list->forEachButton(this, [this](int index, O_OButtonUnderText* button) { historyButtonMade(index, button); });
}

// Undo and Redo start gray: a page just opened has no history.
void PageDesignerToolBar::historyButtonMade(int index, O_OButtonUnderText* button)
{
    if (!button || !button->image || (index != Undo && index != Redo))
        return;
    // The picture is remembered before linking, because the canvas may not exist yet; a later call
    // of linkHistoryImages can then still hand it over.
    button->image->setColor(QColor(QStringLiteral("gray")));
    (index == Undo ? undoImage : redoImage) = button->image.data();
    linkHistoryImages();
}

// May be called repeatedly and in any order with the making of the buttons. A picture not known
// yet is skipped, so it does not clear one the canvas already has: after Undo is made only that
// one is passed, after Redo both.
void PageDesignerToolBar::linkHistoryImages()
{
    DesignerDropArea* area = dropArea();
    if (!area)
        return;
    if (undoImage)
        area->undoImage = undoImage;
    if (redoImage)
        area->redoImage = redoImage;
}

// Null as long as the application object, its designer or the designer's canvas is missing;
// callers must check. The result is not kept, so a canvas that was replaced is not used by
// mistake.
DesignerDropArea* PageDesignerToolBar::dropArea() const
{
    Designer* designer = app ? app->designer.data() : nullptr;
    return designer ? designer->designerDropArea.data() : nullptr;
}

// TrashCan has an enumerator but no case, so its index falls to the default and does nothing, like
// an index out of range.
void PageDesignerToolBar::fileOperation(int index)
{
    QtMyFile* files = QtMyFile::instance();
    switch (index) {
    case Add:
        if (PageDesigner* page = app ? app->pageDesigner.data() : nullptr)
            page->openAddDialog();
        break;
    case Delete:
        files->moveToTrash(1);
        break;
    case Backup:
        files->fileBackup(1);
        break;
    default:
        break;
    }
}

void PageDesignerToolBar::fileOpenOperation(int index)
{
    if (!app)
        return;
    // One dialog serves both opening and saving, so each branch sets title, accept mode and file
    // mode anew; a setting left out would carry over from the previous use.
    QFileDialog* dialog = &app->pageFileDialog;
    if (index == OpenFile) {
        const Tr* tr = Tr::instance();
        dialog->setWindowTitle(QStringLiteral("ui ") + tr->joined(tr->open, tr->file));
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        // Wired before the dialog opens, and anew for each opening. open() returns at once, so the
        // choice is handled in the callback and not after this call.
        wireOpenDialog(dialog);
        dialog->open();
        return;
    }
    if (index != SaveAs)
        return;
    // Save As writes the content of the open page, so without one the user gets a message instead
    // of the dialog.
    if (!pageOpen()) {
        app->messageMode = 0;
        app->popUpMessage(0, Tr::instance()->fileNotOpen);
        return;
    }
    dialog->setWindowTitle(Tr::instance()->saveAs);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    wireSaveAsDialog(dialog);
    dialog->open();
}

void PageDesignerToolBar::wireOpenDialog(QFileDialog* dialog)
{
    connectChoiceOnce(dialog, this, [this](const QString& path) { openChosenPage(path); });
}

void PageDesignerToolBar::wireSaveAsDialog(QFileDialog* dialog)
{
    connectChoiceOnce(dialog, this, [this](const QString& path) { saveChosenPage(path); });
}

// The page's name is the last part of the path: "/tmp/ui/Main.qml" is cut to "Main.qml" before
// pageName takes it. The full path goes along, since the name alone would mean the page in the
// pages folder.
void PageDesignerToolBar::openChosenPage(const QString& path)
{
    const QString name = FolderDesigner::pageName(path.section(QLatin1Char('/'), -1));
    if (name.isEmpty())
        return;
    PageDesigner::openPage(name, path);
}

bool PageDesignerToolBar::saveChosenPage(const QString& path)
{
    DesignerDropArea* area = dropArea();
    if (path.isEmpty() || !area || !pageOpen())
        return false;
    // The test is case-sensitive: "Main" becomes "Main.qml" and "Main.qml" stays, but "Main.QML"
    // becomes "Main.QML.qml".
    const QString target = path.endsWith(qmlEnding) ? path : path + qmlEnding;
    // The write comes before the designer leaves its page, so a failed write changes nothing in
    // the designer. Only then is the old page left and the new file opened, in that order, as
    // openPage writes the page shown before.
    if (!QtMyFile::instance()->fileSaveInPath(area->getUiDatas().toUtf8(), target))
        return false;
    // As the PLC tab's Save As: the page saved is the one edited from now
    // on; the page left keeps what it held, its edit being whole here.
    if (Designer* designer = app ? app->designer.data() : nullptr)
        designer->leaveForSavedAs();
    // A target without a name, such as "/tmp/.qml", counts as success: the file is written, but no
    // page is opened for it.
    const QString name = FolderDesigner::pageName(target.section(QLatin1Char('/'), -1));
    return name.isEmpty() || PageDesigner::openPage(name, target);
}

// Without a canvas the press is dropped silently, as in uiOperation.
void PageDesignerToolBar::editOperation(int index)
{
    DesignerDropArea* area = dropArea();
    if (!area)
        return;
    switch (index) {
    case Undo:
        area->undo();
        break;
    case Redo:
        area->redo();
        break;
    case Copy:
        area->copy();
        break;
    case Cut:
        area->cut();
        break;
    case Paste:
        area->paste();
        break;
    case DeleteEdit:
        area->deleted();
        break;
    default:
        break;
    }
}

void PageDesignerToolBar::uiOperation(int index)
{
    // Set before the canvas is looked up, so the mode is reset even when there is no canvas and
    // the operation itself is dropped.
    if (app)
        app->messageMode = 0;
    DesignerDropArea* area = dropArea();
    if (!area)
        return;
    switch (index) {
    case RowLayout:
        area->rowLayout();
        break;
    case ColumnLayout:
        area->columnLayout();
        break;
    case GridLayout:
        area->gridLayout();
        break;
    case HorizontalSpliter:
        area->horizontalSpliter();
        break;
    case VerticalSpliter:
        area->verticalSpliter();
        break;
    case BreakLayout:
        area->breakLayout();
        break;
    case Run:
        area->runScript();
        break;
    default:
        break;
    }
}

QQuickItem* PageDesignerToolBar::getRoot() const
{
    return root;
}

QQuickRectangle* PageDesignerToolBar::getBackground() const
{
    return background;
}

O_OButtonUnderText* PageDesignerToolBar::getFileButton() const
{
    return fileButton;
}

O_OListButtonUnderText* PageDesignerToolBar::getListViewOfFile() const
{
    return listViewOfFile;
}

O_OListButtonUnderText* PageDesignerToolBar::getListViewOfFileOpen() const
{
    return listViewOfFileOpen;
}

O_OListButtonUnderText* PageDesignerToolBar::getListViewOfDevice() const
{
    return listViewOfDevice;
}

O_OListButtonUnderText* PageDesignerToolBar::getListViewOfEdit() const
{
    return listViewOfEdit;
}
