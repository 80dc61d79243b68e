// The page designer's page and tool bar as the pagedesigner root makes them:
// the application object without a main window, the header and the add
// dialog, every button of every list, the Open and Save As handlers, the
// history tint and the keyboard shortcuts.
#include <QTest>
#include <QPointer>
#include <QSignalSpy>

#include <QFileDialog>
#include <memory>
#include <QKeyEvent>
#include <QMetaEnum>
#include <QMimeData>
#include <QClipboard>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>
#include <QtQuickTemplates2/private/qquicktextfield_p.h>

#include "EventWait.h"
#include "DialogAddFileTask.h"
#include "KTry.h"
#include "PageDesignerRig.h"
#include "PageDesignerRoot.h"
#include "StartOptions.h"
#include "EnumKeys.h"
#include "FastAnimations.h"
#include "TempDocuments.h"
#include "Tr.h"

namespace {

// The tint of a history button that has nothing to do. Written out in numbers because Qt::gray is
// a slightly different colour.
const QColor gray(0x80, 0x80, 0x80);

using Action = PageDesigner::KeyAction;

} // namespace

// Lets a test table hold the action as a column. The macro has to stand at global scope, hence
// outside the unnamed namespace.
Q_DECLARE_METATYPE(PageDesigner::KeyAction)

class tst_PageDesigner : public QObject
{
    Q_OBJECT
    TempDocuments home;
    // Made once and shared by all cases. It is declared after the temporary folder and is
    // therefore destroyed before it, so the folder is still there while the rig goes.
    PageDesignerRig rig;

private slots:
    void initTestCase();
    // Qt Test calls this before every case and also before every row of a table, so each row
    // starts from a reset rig.
    void init();
    void rootHasTheApplicationWithoutItsMainWindow();
    void enumerations_data();
    void enumerations();
    void listsAsConfigured_data();
    void listsAsConfigured();
    void buttonsMadeLaterAreWired();
    void layoutButtonsResetTheMessageMode();
    void editButtonsEditThePage();
    void fileButtonsAddDeleteBackUp();
    void fileButtonShowsTheCanvasOnlyWithAPageOpen();
    void openHandler_data();
    void openHandler();
    void openDialogWiredOncePerOpening();
    void saveAsWithoutPageSaysFileNotOpened();
    void saveAsWritesTheOpenPage();
    void undoRedoTint();
    void headerAndDialogGeometry();
    void addPage_data();
    void addPage();
    void shortcutTable_data();
    void shortcutTable();
    void shortcutsThroughThePage();
    void canvasKeysActAfterTheAddDialog_data();
    void canvasKeysActAfterTheAddDialog();
    void pageNotMadeHereSaysWhyItCannotBeEdited_data();
    void pageNotMadeHereSaysWhyItCannotBeEdited();
    // Has to stay the last slot. Slots run in the order of declaration, and this one deletes the
    // page that the others work on.
    void pageGoneClearsTheReferences();

private:
    void openPage(const QString& fileName, const QString& text);
    // Counts the drag borders, one for each element on the canvas: twoButtonsPage() gives 2, and
    // deleting one of the buttons gives 1.
    int elementCount() const { return rig.area->dragBorders.size(); }
};

void tst_PageDesigner::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    TestSupport::speedUpAnimations();
    // Comes before create(), because the application object has to exist when the page is made and
    // enters itself there.
    PageDesignerRig::startUp();
    QString error;
    QVERIFY2(rig.create(QSize(1280, 720), &error), qPrintable(error));
}

void tst_PageDesigner::init()
{
    // Resets what the last case left: the rig first, then the message text, so that a message
    // found later belongs to the running case. Keys and focus are checked in several cases, and an
    // item has active focus only in an active window, hence the wait at the end.
    rig.reset();
    app->bottomText->clear();
    // A line in the message window brings that window to the front.
    rig.window.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
}

// Opens a page the way the user does. The file is written, the folder list is rebuilt at once
// instead of waiting for its watch, and a double click is raised on the new entry. Stack index 1
// is the canvas and 0 the folder, so on return the page is up and its elements can be edited.
void tst_PageDesigner::openPage(const QString& fileName, const QString& text)
{
    writePage(fileName, text.toUtf8());
    rig.rebuild();
    emit rig.entryOf(fileName)->root->doubleClicked();
    WAIT_COMPARE(rig.stackIndex(), 1);
}

void tst_PageDesigner::rootHasTheApplicationWithoutItsMainWindow()
{
    QVERIFY(app);
    // Both stay null in this root, so code that is shared with the full application must cope
    // without a main window.
    QVERIFY(!app->mainWindow);
    QVERIFY(!app->mainItem);
    QVERIFY(app->bottomWindow);
    QVERIFY(app->bottomText);
    QCOMPARE(app->pageFileDialog.nameFilters(), QStringList{QStringLiteral("Qml files (*.qml)")});
    QCOMPARE(Ui::instance()->engine->rootContext()->contextProperty(QStringLiteral("TR")).value<QObject*>(),
             static_cast<QObject*>(Tr::instance()));
    // The test sets neither reference; they are filled in while the rig makes the page, and
    // pageGoneClearsTheReferences() checks that they are emptied again.
    QCOMPARE(app->pageDesigner.data(), rig.page);
    QCOMPARE(app->designer.data(), rig.designer);
    // A second call keeps the one application object.
    Application* first = app;
    QCOMPARE(Application::forRoot(), first);
    const AppRoot* root = findAppRoot(QStringLiteral("pagedesigner"));
    QVERIFY(root);
    QVERIFY(appRootList().contains(QStringLiteral("pagedesigner")));
}

void tst_PageDesigner::enumerations_data()
{
    QTest::addColumn<QString>("enumeration");
    QTest::addColumn<QStringList>("keys");
    // The order of the keys is the point. The cases use these values as places in the button
    // lists, such as DeleteEdit = 5 for the sixth edit button. TrashCan has a value but no button,
    // as the file list shows only three.
    QTest::newRow("file") << "FileOperation" << QStringList{"Add", "Delete", "Backup", "TrashCan"};
    QTest::newRow("file-open") << "FileOpenOperation" << QStringList{"OpenFile", "SaveAs"};
    QTest::newRow("edit") << "EditOperation" << QStringList{"Undo", "Redo", "Copy", "Cut", "Paste", "DeleteEdit"};
    QTest::newRow("ui") << "UiOperation"
                        << QStringList{"RowLayout", "ColumnLayout", "GridLayout", "HorizontalSpliter",
                                       "VerticalSpliter", "BreakLayout", "Run"};
}

// Published to QML with the class, valued by their place.
void tst_PageDesigner::enumerations()
{
    QFETCH(QString, enumeration);
    QFETCH(QStringList, keys);
    // The keys come sorted by value, so two entries swapped in the enumeration fail here before
    // they make a button do another one's work.
    QCOMPARE(TestSupport::enumKeysByValue(PageDesignerToolBar::staticMetaObject, qPrintable(enumeration)), keys);
}

void tst_PageDesigner::listsAsConfigured_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("firstIcon");
    // True for the lists shown beside the folder, false for those that belong to the canvas. The
    // check relies on init() having put the folder in front.
    QTest::addColumn<bool>("visibleWithFolder");
    QTest::newRow("file") << "listViewOfFile" << QStringList{"Add", "Delete", "Backup"}
                          << "qrc:/QtKorvane/QtKorvane/addBlue.png" << true;
    QTest::newRow("file-open") << "listViewOfFileOpen" << QStringList{"Open File", "Save As"}
                               << "qrc:/QtKorvane/QtKorvane/openFile.png" << true;
    QTest::newRow("layout") << "listViewOfDevice"
                            << QStringList{"Row Layout", "Column Layout", "Grid Layout", "Horizontal Spliter",
                                           "Vertical Spliter", "Break Layout", "Run"}
                            << "qrc:/imagesDesigner/mac/edithlayout.png" << false;
    QTest::newRow("edit") << "listViewOfEdit" << QStringList{"Undo", "Redo", "Copy", "Cut", "Paste", "Delete"}
                          << "qrc:/QtKorvane/QtKorvane/undo.png" << false;
}

// One button per word, each with its picture, each as large as the file
// button; the folder's lists show, the canvas's do not.
void tst_PageDesigner::listsAsConfigured()
{
    QFETCH(QString, list);
    QFETCH(QStringList, words);
    QFETCH(QString, firstIcon);
    QFETCH(bool, visibleWithFolder);
    // The list is fetched by its property name, so this also fails if the property is no longer
    // published under that name.
    auto* buttons = rig.toolBar->property(qPrintable(list)).value<O_OListButtonUnderText*>();
    QVERIFY(buttons);
    QCOMPARE(buttons->actions, words);
    QCOMPARE(buttons->sources.value(0), firstIcon);
    // Checked before any page is opened; opening one turns the visibility of all four lists round.
    QCOMPARE(buttons->root->isVisible(), visibleWithFolder);
    QCOMPARE(buttons->root->orientation(), QQuickListView::Horizontal);
    QVERIFY(buttons->root->clip());
    // The canvas's lists make their buttons once they show.
    if (!visibleWithFolder)
        openPage(QStringLiteral("shown.qml"), twoButtonsPage());
    WAIT_COMPARE(buttons->buttons.size(), words.size());
    // The file button sets the measure. Its size is read only after the buttons are there, and the
    // first button may still be on its way to that size, so the comparison waits.
    const QSizeF square = rig.fileButton()->size();
    WAIT_COMPARE(buttons->buttons.value(0)->root->size(), square);
    for (int i = 0; i < words.size(); ++i) {
        QCOMPARE(buttons->buttons.value(i)->text->text(), words.at(i));
        QCOMPARE(buttons->buttons.value(i)->image->source().toString(), buttons->sources.at(i));
        // Whole within its box, not cut to "ColumnL…" with a tooltip.
        QQuickText* caption = buttons->buttons.value(i)->text;
        // Kept in a variable of its own because the checks below take a bare pointer to the text
        // for their failure message.
        const QByteArray word = words.at(i).toUtf8();
        // A caption that has not been laid out yet has no width and would count as not truncated,
        // so a width above zero is asked for as well.
        KTRY_VERIFY2(caption->width() > 0 && !caption->truncated(), word.constData());
        // Half a pixel is allowed for rounding in the text layout.
        QVERIFY2(caption->contentWidth() <= caption->width() + 0.5, word.constData());
        QVERIFY2(caption->contentHeight() <= caption->height() + 0.5, word.constData());
    }
    QCOMPARE(rig.fileButton()->width(), rig.fileButton()->height());
}

// A list that makes its buttons anew, long after it was set up: the new
// buttons act at once.
void tst_PageDesigner::buttonsMadeLaterAreWired()
{
    openPage(QStringLiteral("p.qml"), twoButtonsPage());
    O_OListButtonUnderText* edit = rig.toolBar->listViewOfEdit;
    WAIT_COMPARE(edit->buttons.size(), 6);
    // Watches one of the old buttons. The pointer turns null when that button is destroyed, which
    // tells the old set of six from the new one.
    QPointer<O_OButtonUnderText> before = edit->buttons.value(PageDesignerToolBar::DeleteEdit);
    // The words are copied first, since the next call empties the list they come from.
    const QStringList words = edit->actions;
    edit->set_actions({});
    edit->set_actions(words);
    // Without this wait the count of six below could be met by the buttons that are about to go.
    WAIT_VERIFY(before.isNull());
    WAIT_COMPARE(edit->buttons.size(), 6);
    rig.area->selectedAll();
    // Raised on a new button straight away. Both elements were selected, so if the button is wired
    // none is left.
    emit edit->buttons.value(PageDesignerToolBar::DeleteEdit)->root->pressed();
    QCOMPARE(elementCount(), 0);
    // The new pictures are the ones the history tints.
    QCOMPARE(rig.area->undoImage.data(), edit->buttons.value(PageDesignerToolBar::Undo)->image.data());
}

void tst_PageDesigner::layoutButtonsResetTheMessageMode()
{
    openPage(QStringLiteral("p.qml"), twoButtonsPage());
    O_OListButtonUnderText* layout = rig.toolBar->listViewOfDevice;
    // Seven buttons, six of them layouts. Run is the last value, so the loop below covers exactly
    // the layouts and starts nothing.
    WAIT_COMPARE(layout->buttons.size(), 7);
    // Nothing selected: the layouts change nothing, the mode goes back all the same.
    for (int i = 0; i < PageDesignerToolBar::Run; ++i) {
        // Set to 1 again in every round, so that each button has to do the reset itself and cannot
        // live on the one before.
        app->messageMode = 1;
        emit layout->buttons.value(i)->root->clicked();
        QCOMPARE(app->messageMode.load(), 0);
    }
    // The page's text is unchanged after all six, which shows that a layout needs a selection.
    QCOMPARE(rig.area->getUiDatas(), twoButtonsPage());
    // A press alone does nothing: the layout list acts on a click.
    app->messageMode = 1;
    emit layout->buttons.value(PageDesignerToolBar::RowLayout)->root->pressed();
    QCOMPARE(app->messageMode.load(), 1);

    // With both buttons selected the same click does lay them out, and the page's text gains the
    // layout.
    rig.area->selectedAll();
    emit layout->buttons.value(PageDesignerToolBar::RowLayout)->root->clicked();
    QVERIFY(rig.area->getUiDatas().contains(QStringLiteral("RowLayout")));
}

void tst_PageDesigner::editButtonsEditThePage()
{
    openPage(QStringLiteral("p.qml"), twoButtonsPage());
    O_OListButtonUnderText* edit = rig.toolBar->listViewOfEdit;
    WAIT_COMPARE(edit->buttons.size(), 6);
    // The button is looked up at each press, so the lambda holds no pointer to a button that may
    // have been replaced. The edit list acts on the press, unlike the layout list.
    auto press = [edit](int index) { emit edit->buttons.value(index)->root->pressed(); };
    // The count runs 2, then 1 after Delete, 2 after Undo, 1 after Redo. Copy and Paste of the one
    // that is left give 2, and Cut with everything selected gives 0.
    rig.selectElement(0);
    press(PageDesignerToolBar::DeleteEdit);
    QCOMPARE(elementCount(), 1);
    press(PageDesignerToolBar::Undo);
    QCOMPARE(elementCount(), 2);
    press(PageDesignerToolBar::Redo);
    QCOMPARE(elementCount(), 1);
    rig.area->selectedAll();
    press(PageDesignerToolBar::Copy);
    press(PageDesignerToolBar::Paste);
    QCOMPARE(elementCount(), 2);
    rig.area->selectedAll();
    press(PageDesignerToolBar::Cut);
    QCOMPARE(elementCount(), 0);
}

void tst_PageDesigner::fileButtonsAddDeleteBackUp()
{
    writePage(QStringLiteral("keep.qml"), "k");
    rig.rebuild();
    O_OListButtonUnderText* file = rig.toolBar->listViewOfFile;
    WAIT_COMPARE(file->buttons.size(), 3);
    // Add does nothing to the folder by itself; it only opens this dialog. The dialog is closed
    // again, and its work is checked in addPage().
    QQuickDialog* dialog = rig.page->dialogAddFileTask->get_root();
    emit file->buttons.value(PageDesignerToolBar::Add)->root->pressed();
    WAIT_VERIFY(dialog->isVisible());
    dialog->close();
    WAIT_VERIFY(!dialog->isVisible());

    // A single click selects the entry, where a double click would open it. Backup and Delete both
    // act on this selection, so it has to survive the backup.
    emit rig.entryOf(QStringLiteral("keep.qml"))->root->clicked();
    emit file->buttons.value(PageDesignerToolBar::Backup)->root->pressed();
    // The backup gets the number in brackets before the suffix: keep.qml becomes keep(1).qml in
    // the same folder.
    QVERIFY(QFileInfo::exists(pagePath(QStringLiteral("keep(1).qml"))));
    emit file->buttons.value(PageDesignerToolBar::Delete)->root->pressed();
    QVERIFY(!QFileInfo::exists(pagePath(QStringLiteral("keep.qml"))));
    // Delete moves the page into the trash folder, where it keeps its name.
    QVERIFY(QFileInfo::exists(QtMyFile::instance()->genericTrashDir + QStringLiteral("/keep.qml")));
    // The folder follows through its watch.
    WAIT_COMPARE(rig.folder->fileInfoSize, QList<int>{1});
}

void tst_PageDesigner::fileButtonShowsTheCanvasOnlyWithAPageOpen()
{
    // Without an open page there is no canvas to show, so the button goes back to checked by
    // itself and the folder stays in front.
    rig.fileButton()->setChecked(false);
    QVERIFY(rig.fileButton()->isChecked());
    QCOMPARE(rig.stackIndex(), 0);
    QVERIFY(rig.toolBar->listViewOfFile->root->isVisible());
    QVERIFY(!rig.toolBar->listViewOfEdit->root->isVisible());

    openPage(QStringLiteral("p.qml"), twoButtonsPage());
    // Opening a page releases the button without anyone pressing it; the lists then change sides
    // with it.
    QVERIFY(!rig.fileButton()->isChecked());
    QVERIFY(!rig.toolBar->listViewOfFile->root->isVisible());
    QVERIFY(!rig.toolBar->listViewOfFileOpen->root->isVisible());
    QVERIFY(rig.toolBar->listViewOfDevice->root->isVisible());
    QVERIFY(rig.toolBar->listViewOfEdit->root->isVisible());
    // On the canvas the page has the keys.
    WAIT_VERIFY(rig.pageItem->hasActiveFocus());

    // Checking the button is the way back from the canvas to the folder.
    rig.fileButton()->setChecked(true);
    QCOMPARE(rig.stackIndex(), 0);
    QVERIFY(rig.toolBar->listViewOfFileOpen->root->isVisible());
    QVERIFY(!rig.toolBar->listViewOfDevice->root->isVisible());
}

void tst_PageDesigner::openHandler_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "outside.qml" << true << "outside";
    // Only the last suffix is taken off: x.qml.qml gives the name x.qml. For a file called just
    // .qml nothing is left as a name, so it is refused.
    QTest::newRow(".qml twice") << "x.qml.qml" << true << "x.qml";
    QTest::newRow(".qml alone") << ".qml" << false << "";
}

// The page chosen in the dialog is read from that very path.
void tst_PageDesigner::openHandler()
{
    QFETCH(QString, fileName);
    QFETCH(bool, opens);
    QFETCH(QString, name);
    // A folder outside the pages folder, removed again with everything in it at the end of the
    // row.
    QTemporaryDir elsewhere;
    const QString path = elsewhere.filePath(fileName);
    writeFileAt(path, twoButtonsPage().toUtf8());
    QFile file(path);
    // A page of the same name in the pages folder must not be the one read.
    writePage(QStringLiteral("x.qml"), QByteArray());
    QtMyFile* files = QtMyFile::instance();

    rig.toolBar->openChosenPage(path);
    if (!opens) {
        // A refusal has to leave no trace: no open file, no file chosen by hand, and the folder
        // still in front.
        QCOMPARE(files->absoluteFileNameD, QString());
        QCOMPARE(files->selectFileNameByHandD, QString());
        QCOMPARE(rig.stackIndex(), 0);
        return;
    }
    QCOMPARE(files->currentFileNameD, name);
    // The whole path is kept and not only the name, as the page lies outside the pages folder.
    QCOMPARE(files->absoluteFileNameD, path);
    QCOMPARE(rig.area->getUiDatas(), twoButtonsPage());
    WAIT_COMPARE(rig.stackIndex(), 1);
    // Its edits go back to that path.
    rig.area->selectedAll();
    rig.area->deleted();
    // Saved by a direct call, so the test need not wait for the designer's save timer.
    rig.designer->saveQmlFile();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), rig.area->getUiDatas());
}

// Each opening wires the dialog once; a cancelled one leaves nothing behind.
void tst_PageDesigner::openDialogWiredOncePerOpening()
{
    QTemporaryDir elsewhere;
    const QString path = elsewhere.filePath(QStringLiteral("chosen.qml"));
    writeFileAt(path, twoButtonsPage().toUtf8());
    // The dialog is never shown. Its signals are emitted by hand, which allows orders that a user
    // could hardly produce.
    QFileDialog dialog;
    QtMyFile* files = QtMyFile::instance();

    rig.toolBar->wireOpenDialog(&dialog);
    // A cancel has to undo the wiring, so the file reported after it is ignored and no page is
    // open.
    emit dialog.finished(QDialog::Rejected);
    emit dialog.fileSelected(path);
    QCOMPARE(files->absoluteFileNameD, QString());

    // The same dialog is wired a second time after the cancel. One choice then gives one change of
    // the file name.
    rig.toolBar->wireOpenDialog(&dialog);
    QSignalSpy names(files, &QtMyFile::absoluteFileNameDChanged);
    emit dialog.fileSelected(path);
    emit dialog.finished(QDialog::Accepted);
    QCOMPARE(files->absoluteFileNameD, path);
    QCOMPARE(names.count(), 1);
    // After the dialog has finished, its wiring is gone, so a further choice changes nothing.
    emit dialog.fileSelected(elsewhere.filePath(QStringLiteral("other.qml")));
    QCOMPARE(files->absoluteFileNameD, path);
}

void tst_PageDesigner::saveAsWithoutPageSaysFileNotOpened()
{
    QSignalSpy raised(app, &Application::popUpMsgBottom);
    // Pressed with the folder in front and no page open. The message is raised at once, while its
    // text may reach the window later and is waited for.
    emit rig.toolBar->listViewOfFileOpen->buttons.value(PageDesignerToolBar::SaveAs)->root->pressed();
    // A line that brings the message window to the front.
    QCOMPARE(raised.count(), 1);
    KTRY_VERIFY2(app->bottomText->text().contains(QStringLiteral("File not opened")),
                 qPrintable(app->bottomText->text()));
}

void tst_PageDesigner::saveAsWritesTheOpenPage()
{
    openPage(QStringLiteral("p.qml"), twoButtonsPage());
    // The edit is made but not yet saved to p.qml, so the canvas and the file differ. Only then
    // can the checks below tell which of the two is copied.
    rig.area->selectedAll();
    rig.area->deleted();
    const QString edited = rig.area->getUiDatas();
    QTemporaryDir elsewhere;
    QFileDialog dialog;
    rig.toolBar->wireSaveAsDialog(&dialog);
    // The name is given without a suffix, and the file is written as copy.qml.
    emit dialog.fileSelected(elsewhere.filePath(QStringLiteral("copy")));
    emit dialog.finished(QDialog::Accepted);
    QFile copy(elsewhere.filePath(QStringLiteral("copy.qml")));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(copy.readAll()), edited);
    // The designer goes on with the page saved, as the PLC tab does; the
    // page left keeps what it had.
    QCOMPARE(QtMyFile::instance()->absoluteFileNameD, copy.fileName());
    // The designer's own file has to move together with the shared name, or later edits would
    // still go to the old page.
    QCOMPARE(rig.designer->pageFile, copy.fileName());
    QCOMPARE(rig.area->getUiDatas(), edited);
    // The edit went into the copy alone: p.qml still has both buttons.
    QCOMPARE(QString::fromUtf8(readPage(QStringLiteral("p.qml"))), twoButtonsPage());
}

void tst_PageDesigner::undoRedoTint()
{
    openPage(QStringLiteral("p.qml"), twoButtonsPage());
    O_OListButtonUnderText* edit = rig.toolBar->listViewOfEdit;
    WAIT_COMPARE(edit->buttons.size(), 6);
    QQuickColorImage* undo = edit->buttons.value(PageDesignerToolBar::Undo)->image;
    QQuickColorImage* redo = edit->buttons.value(PageDesignerToolBar::Redo)->image;
    // A freshly opened page has no history, so both are gray. A transparent colour means that the
    // picture is shown untinted, which is how Copy always stays here, having no history to follow.
    QCOMPARE(undo->color(), gray);
    QCOMPARE(redo->color(), gray);
    QCOMPARE(edit->buttons.value(PageDesignerToolBar::Copy)->image->color(), QColor(Qt::transparent));
    // One edit gives Undo something to do and leaves Redo gray. Taking the edit back turns the two
    // round.
    rig.area->selectedAll();
    rig.area->deleted();
    QCOMPARE(undo->color(), QColor(Qt::transparent));
    QCOMPARE(redo->color(), gray);
    rig.area->undo();
    QCOMPARE(undo->color(), gray);
    QCOMPARE(redo->color(), QColor(Qt::transparent));
}

void tst_PageDesigner::headerAndDialogGeometry()
{
    QCOMPARE(rig.page->headerRowLayout->height(), PageDesigner::headerHeight);
    // The rig was made 1280 wide and the header takes the full width.
    QCOMPARE(rig.page->headerRowLayout->width(), 1280.0);
    DialogAddFileTask* add = rig.page->dialogAddFileTask;
    QQuickDialog* dialog = add->get_root();
    QCOMPARE(dialog->title(), QStringLiteral("Add ui File"));
    // It asks for what it adds: a page.
    QCOMPARE(add->get_textField()->placeholderText(), Tr::instance()->pleaseEnterThePagesName);
    QVERIFY(!add->get_textFileTpye()->isVisible());
    QVERIFY(!add->get_deviceComboBox()->isVisible());
    QCOMPARE(dialog->x(), 0.0);

    // An open dialog shows where it is put.
    dialog->open();
    WAIT_VERIFY(dialog->isOpened());
    // Only the page is resized, not the window. At 1000 by 600 the dialog is 1000 wide, starts an
    // eighth of the height down (600 / 8 = 75) and is half the height tall (600 / 2 = 300).
    rig.pageItem->setSize(QSizeF(1000, 600));
    QCOMPARE(rig.page->headerRowLayout->width(), 1000.0);
    QCOMPARE(dialog->width(), 1000.0);
    QCOMPARE(dialog->y(), 75.0);
    QCOMPARE(dialog->height(), 300.0);
    // Back to the size the rig was made with; half of 720 is 360.
    rig.pageItem->setSize(QSizeF(1280, 720));
    QCOMPARE(dialog->height(), 360.0);
    dialog->close();
    WAIT_VERIFY(!dialog->isVisible());
}

void tst_PageDesigner::addPage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("created");
    QTest::addColumn<QString>("attention");
    // The rule is the standing text of the dialog and is there after an accepted name too. Only a
    // name that exists already puts a line of its own in front of it.
    const QString rule = Tr::instance()->fileNameNotContains_;
    QTest::newRow("new") << "fresh" << true << rule;
    QTest::newRow("dot") << "a.b" << false << rule;
    QTest::newRow("empty") << "" << false << rule;
    QTest::newRow("slash") << "a/b" << false << rule;
    QTest::newRow("existing") << "old" << false << "A page file of this name exists already: old\n" + rule;
}

// Through the dialog as the user accepts it: a refused name says why, and an
// existing file stays as it was.
void tst_PageDesigner::addPage()
{
    QFETCH(QString, name);
    QFETCH(bool, created);
    QFETCH(QString, attention);
    // Written for every row, so that the folder holds one file before the dialog is used. The
    // count at the end is then 2 for a created page and 1 for a refused name.
    writePage(QStringLiteral("old.qml"), "keep");
    DialogAddFileTask* add = rig.page->dialogAddFileTask;
    QQuickDialog* dialog = add->get_root();
    rig.page->openAddDialog();
    WAIT_VERIFY(dialog->isOpened());
    add->get_textField()->setText(name);
    // The spy starts after the first opening has finished, so the one signal it may see is the
    // dialog opening again.
    QSignalSpy opened(dialog, &QQuickPopup::opened);
    dialog->accept();
    QCOMPARE(add->get_textAttention()->text(), attention);
    if (created) {
        QVERIFY(QFileInfo::exists(pagePath(name + QStringLiteral(".qml"))));
        // A new page starts as an empty file.
        QCOMPARE(readPage(name + QStringLiteral(".qml")), QByteArray());
    } else {
        // Opened again with the name kept, for the user to mend.
        WAIT_COMPARE(opened.count(), 1);
        QCOMPARE(add->get_textField()->text(), name);
    }
    QCOMPARE(readPage(QStringLiteral("old.qml")), QByteArray("keep"));
    QCOMPARE(QDir(QtMyFile::instance()->saveDirD).entryList(QDir::Files).size(), created ? 2 : 1);
    dialog->close();
    WAIT_VERIFY(!dialog->isVisible());
}

void tst_PageDesigner::shortcutTable_data()
{
    QTest::addColumn<int>("key");
    // The modifiers are kept as plain numbers, which a table column takes without a further type,
    // and are turned back into flags by the case.
    QTest::addColumn<int>("modifierBits");
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("consumed");
    // Without Ctrl only Delete acts, and other keys pass on. With Ctrl each key listed is kept
    // from going further, even where it has no action, as for Ctrl+Q. Shift matters for Z alone,
    // where it turns undo into redo, and Alt added to Ctrl+Z changes nothing.
    const int none = 0;
    const int ctrl = Qt::ControlModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << none << Action::Deleted << true;
    QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier)
                                  << Action::Deleted << true;
    QTest::newRow("A passes") << int(Qt::Key_A) << none << Action::None << false;
    QTest::newRow("Shift+Z passes") << int(Qt::Key_Z) << int(Qt::ShiftModifier) << Action::None
                                    << false;
    QTest::newRow("Backspace passes") << int(Qt::Key_Backspace) << none << Action::None << false;
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << ctrl << Action::SelectAll << true;
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl << Action::Copy << true;
    QTest::newRow("Ctrl+Shift+C") << int(Qt::Key_C) << ctrlShift << Action::Copy << true;
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << ctrl << Action::Paste << true;
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << ctrl << Action::Cut << true;
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl << Action::Undo << true;
    QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << ctrlShift << Action::Redo << true;
    QTest::newRow("Ctrl+Alt+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::AltModifier)
                                << Action::Undo << true;
    QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << ctrl << Action::Redo << true;
    QTest::newRow("Ctrl+Shift+Y") << int(Qt::Key_Y) << ctrlShift << Action::Redo << true;
    QTest::newRow("Ctrl+Q swallowed") << int(Qt::Key_Q) << ctrl << Action::None << true;
    QTest::newRow("Ctrl+Delete swallowed") << int(Qt::Key_Delete) << ctrl << Action::None << true;
    QTest::newRow("Ctrl+S swallowed") << int(Qt::Key_S) << ctrl << Action::None << true;
}

void tst_PageDesigner::shortcutTable()
{
    QFETCH(int, key);
    QFETCH(int, modifierBits);
    const Qt::KeyboardModifiers modifiers(modifierBits);
    QFETCH(Action, action);
    QFETCH(bool, consumed);
    // Starts as the opposite of what is expected, so a call that forgets to set it fails.
    bool kept = !consumed;
    QCOMPARE(PageDesigner::keyAction(key, modifiers, &kept), action);
    QCOMPARE(kept, consumed);
    // The page's filter keeps exactly those keys.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    // The filter is called directly. A return of true means that the key stops here and does not
    // reach the item.
    QCOMPARE(rig.page->eventFilter(rig.pageItem, &press), consumed);
    // Releases and other objects' keys pass.
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QVERIFY(!rig.page->eventFilter(rig.pageItem, &release));
    QVERIFY(!rig.page->eventFilter(rig.page->stackLayout, &press));
}

// Keys typed into the window reach the canvas through the page.
void tst_PageDesigner::shortcutsThroughThePage()
{
    openPage(QStringLiteral("p.qml"), twoButtonsPage());
    // Keys go to the item with active focus, so typing before the page has it would be lost.
    WAIT_VERIFY(rig.pageItem->hasActiveFocus());
    // The count falls to 1 with Delete, is 2 after Ctrl+Z and 1 after Ctrl+Shift+Z. Ctrl+Z and
    // Ctrl+Y together end at 1 again, which shows both ways of redoing.
    rig.selectElement(0);
    QTest::keyClick(&rig.window, Qt::Key_Delete);
    QCOMPARE(elementCount(), 1);
    QTest::keyClick(&rig.window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(elementCount(), 2);
    QTest::keyClick(&rig.window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(elementCount(), 1);
    QTest::keyClick(&rig.window, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&rig.window, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(elementCount(), 1);
    QTest::keyClick(&rig.window, Qt::Key_A, Qt::ControlModifier);
    // A swallowed key must leave the selection alone as well: the Ctrl+X that follows still cuts
    // what Ctrl+A selected.
    QTest::keyClick(&rig.window, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(elementCount(), 1);
    QTest::keyClick(&rig.window, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(elementCount(), 0);
    QTest::keyClick(&rig.window, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(elementCount(), 1);
}

void tst_PageDesigner::canvasKeysActAfterTheAddDialog_data()
{
    QTest::addColumn<QString>("closing");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Escape") << "escape";
    // A refused name opens the dialog again: its second closing still
    // gives the keys back to the canvas.
    QTest::newRow("a refused name, then Cancel") << "refused";
}

// With a page on the canvas the Add dialog opened and closed: the canvas
// takes Delete, undo, redo and copy again, without a click.
void tst_PageDesigner::canvasKeysActAfterTheAddDialog()
{
    QFETCH(QString, closing);
    openPage(QStringLiteral("p.qml"), twoButtonsPage());
    WAIT_VERIFY(rig.pageItem->hasActiveFocus());
    DialogAddFileTask* add = rig.page->dialogAddFileTask;
    QQuickDialog* dialog = add->get_root();
    rig.page->openAddDialog();
    WAIT_VERIFY(dialog->isOpened());
    // The field having the keys shows that they really left the page; otherwise the check after
    // the closing would prove nothing.
    WAIT_VERIFY(add->get_textField()->hasActiveFocus());
    if (closing == QLatin1String("refused")) {
        // The slash makes the dialog refuse the name and open again. The signal tells this second
        // opening from the first, and the focus has to be back in the field before the dialog is
        // closed for good.
        QSignalSpy opened(dialog, &QQuickPopup::opened);
        add->get_textField()->setText(QStringLiteral("a/b"));
        dialog->accept();
        WAIT_COMPARE(opened.count(), 1);
        WAIT_VERIFY(add->get_textField()->hasActiveFocus());
    }
    // Escape is typed into the window and finds the dialog through the focus. The other two rows
    // close it by reject().
    if (closing == QLatin1String("escape"))
        QTest::keyClick(&rig.window, Qt::Key_Escape);
    else
        dialog->reject();
    WAIT_VERIFY(!dialog->isVisible());
    QCOMPARE(rig.stackIndex(), 1);
    // Fetched only to name the item that holds the keys if the check fails.
    QQuickItem* focused = rig.window.activeFocusItem();
    QVERIFY2(rig.pageItem->hasActiveFocus(),
             focused ? focused->metaObject()->className() : "the keys are with nothing");

    // Each key is tried once more after the dialog: the count runs 1, 2, 1 with Delete, undo and
    // Ctrl+Y, then over 2 back to 1 with undo and Ctrl+Shift+Z.
    rig.selectElement(0);
    QTest::keyClick(&rig.window, Qt::Key_Delete);
    QCOMPARE(elementCount(), 1);
    QTest::keyClick(&rig.window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(elementCount(), 2);
    QTest::keyClick(&rig.window, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(elementCount(), 1);
    QTest::keyClick(&rig.window, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&rig.window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(elementCount(), 1);
    // Emptied first, so that text left from an earlier copy cannot pass for this one.
    QGuiApplication::clipboard()->clear();
    rig.selectElement(0);
    QTest::keyClick(&rig.window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY2(QGuiApplication::clipboard()->text().contains(rig.elementId(0)),
             qPrintable(QGuiApplication::clipboard()->text()));
}

void tst_PageDesigner::pageNotMadeHereSaysWhyItCannotBeEdited_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("said");
    QTest::newRow("a page written by hand") << "import QtQuick 2.15\nItem { Rectangle { width: 50; height: 50 } }"
                                            << true;
    // The empty text makes the case use twoButtonsPage(), a page that does carry the markers.
    QTest::newRow("a page made here") << QString() << false;
}

// A page without the designer's markers is shown and runs, but nothing in it
// can be selected and a dropped element finds no place: the user is told,
// on opening and on each drop and paste that cannot be.
void tst_PageDesigner::pageNotMadeHereSaysWhyItCannotBeEdited()
{
    QFETCH(QString, text);
    QFETCH(bool, said);
    const QString why = DesignerDropArea::notDesignerPageText();
    openPage(QStringLiteral("p.qml"), text.isEmpty() ? twoButtonsPage() : text);
    QCOMPARE(app->bottomText->text().contains(why), said);
    // The message shown on opening is removed, so that the next check sees only what the drop
    // says.
    app->bottomText->clear();
    const QString before = rig.area->getUiDatas();
    // The drop event keeps just a pointer to this data, so it has to live until the event has been
    // handled.
    QMimeData button;
    button.setData(QStringLiteral("QtItem"), QByteArrayLiteral("Button"));
    QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &button, Qt::LeftButton, Qt::NoModifier);
    // Delivered at once, so the message and the page's text can be compared right after it.
    QCoreApplication::sendEvent(rig.area->quickDropArea, &drop);
    QCOMPARE(app->bottomText->text().contains(why), said);
    // One flag answers both questions: where the reason is given the page stays as it was, and
    // where it is not given the button has gone in and the text differs.
    QCOMPARE(rig.area->getUiDatas() == before, said);
    if (!said)
        return;
    // A copy made on a page of this designer, pasted there: refused, said.
    app->bottomText->clear();
    // What a copy in this designer looks like: a JSON object whose first key is the version,
    // followed by one entry for each element with its text between markers. A well-formed copy is
    // used so that the refusal comes from the page and not from the clipboard.
    QGuiApplication::clipboard()->setText(
            QStringLiteral("{\"%1\":1,\"button9\":\"/*{button9*/Button{id:button9;}/*button9}*/\"}").arg(Ui::uiVersion));
    rig.area->paste();
    QVERIFY(app->bottomText->text().contains(why));
    QCOMPARE(rig.area->getUiDatas(), before);
}

// Last: the page goes, and with it the application's references; the root
// makes a page designer of its own that the application then refers to.
void tst_PageDesigner::pageGoneClearsTheReferences()
{
    openPage(QStringLiteral("p.qml"), twoButtonsPage());
    // Leaves an edit that has not been saved, so that the page goes with work still pending. Its
    // text is taken now, since the area goes with the page.
    rig.area->selectedAll();
    rig.area->deleted();
    const QString edited = rig.area->getUiDatas();
    delete rig.pageItem;
    // The rig must not go on holding a pointer to the deleted item.
    rig.pageItem = nullptr;
    QVERIFY(app->pageDesigner.isNull());
    QVERIFY(app->designer.isNull());
    // The pending edit was written as the page went.
    QCOMPARE(readPage(QStringLiteral("p.qml")), edited.toUtf8());

    // The root is found by name and started as the program would start it. The test owns what it
    // returns, so resetting this pointer ends the window and everything in it.
    std::unique_ptr<QObject> made(findAppRoot(QStringLiteral("pagedesigner"))->start({}));
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->title(), Tr::instance()->pageDesigner);
    QVERIFY(app->pageDesigner);
    QVERIFY(app->designer);
    // The new drop area has to refer to the new designer and not to the one deleted above.
    QCOMPARE(app->designer->designerDropArea->designer.data(), app->designer.data());
    // Its own page, opened by its own folder; the window going writes the
    // edit that waits for its save.
    FolderDesigner* folder = window->contentItem()->findChild<FolderDesigner*>();
    QVERIFY(folder);
    writePage(QStringLiteral("root.qml"), twoButtonsPage().toUtf8());
    // Two files, p.qml from the first half and root.qml just written. The folder notices the new
    // one through the event loop, so the count is waited for.
    KTRY_COMPARE(folder->sections.value(0).fileItems.size(), 2);
    // The page's row, once it is listed and its name shown: until then the
    // row, its item or its name may not be there yet.
    const auto pageItem = [folder]() -> FolderItem* {
        // A file not listed yet gives -1, and a row without an item gives null, so the function
        // answers null until everything is there and can be asked again and again.
        const int row = folder->fileInfos.value(0).indexOf(QFileInfo(pagePath(QStringLiteral("root.qml"))));
        FolderItem* item = row < 0 ? nullptr : folder->sections.value(0).fileItems.value(row);
        return item && item->fileName && !item->fileName->text().isEmpty() ? item : nullptr;
    };
    KTRY_VERIFY(pageItem());
    // The item is looked up anew here, as the list may have been rebuilt since the wait.
    emit pageItem()->root->doubleClicked();
    DesignerDropArea* area = app->designer->designerDropArea;
    QCOMPARE(area->getUiDatas(), twoButtonsPage());
    area->selectedAll();
    area->deleted();
    // The running timer proves that the edit is not in the file yet. Without this check the last
    // comparison could pass through an ordinary save.
    QVERIFY(app->designer->saveTimer.isActive());
    // Read before the window goes, as the area goes with it.
    const QByteArray afterEdit = area->getUiDatas().toUtf8();
    window->close();
    // Closing only hides the window; this destroys it, and with it the page and the designer, so
    // both references are empty afterwards.
    made.reset();
    QCOMPARE(readPage(QStringLiteral("root.qml")), afterEdit);
    QVERIFY(app->pageDesigner.isNull());
    QVERIFY(app->designer.isNull());
}

// File dialogs are widgets and need a QApplication, which this macro makes when the Widgets module
// is linked.
QTEST_MAIN(tst_PageDesigner)
#include "tst_pagedesigner.moc"
