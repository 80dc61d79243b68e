// The older PLC programming page as the legacyplc root starts it: the page's
// set-up, the task switcher choosing tables by press, drag and keys under
// both numberings, the page reference the tool bar and switcher use, and
// program files added from the page's dialog.
#include <QtCore/private/qabstractanimation_p.h>
#include <QTest>
#include <QSignalSpy>
#include <QGuiApplication>
#include <QTimer>

#include <QQmlContext>
#include <QQmlEngine>

#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>
#include <QtQuickTemplates2/private/qquicktextfield_p.h>

#include "EventWait.h"
#include "CommandPLC.h"
#include "DialogAddFileTask.h"
#include "Folder.h"
#include "KTry.h"
#include "O_OButtonCenterText.h"
#include "O_OTableMenu.h"
#include "O_OItemDelegateText.h"
#include "PageHeader.h"
#include "PagePointDevice.h"
#include "PageProgramToolBar.h"
#include "PageProgramPLCRig.h"
#include "TempDocuments.h"
#include "Tr.h"
#include "Ui.h"
#include "QmlComponent.h"

namespace {

// Gives the path where the cases look for a program made from the add dialog: "pump" becomes
// pump.txt in the program folder. An empty name yields a path ending in "/.txt", which addDialog()
// still hands to its clean-up.
QString programPath(const QString& name)
{
    return QtMyFile::instance()->genericSaveDir + QLatin1Char('/') + name + QStringLiteral(".txt");
}

QByteArray readFile(const QString& path)
{
    // A file that cannot be opened and a file without content both come back as an empty array, so
    // an empty result does not prove that a file is missing. addDialog() therefore skips the
    // comparison for refused names that have no expected content.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// One page in one window serves the whole class, so the cases leave their state to those after
// them. Qt Test runs the slots in the order declared here, and a case that changes shared state
// (window size, app, the page reference, the wait times) puts it back before it ends.
class tst_PageProgramPLC : public QObject
{
    Q_OBJECT
    TempDocuments home;
    // Declared after home, so the documents folder is set up before the rig is constructed and
    // outlives it on the way down.
    PageProgramPLCRig rig;

private slots:
    void initTestCase();
    void init();
    void rootRowStartsThePage();
    void pageSetUp();
    void settingAHeldValueEmitsNothing();
    // Has to stay ahead of the cases that call showProgramming(): it expects the folder still in
    // front, at index 0, and the table stack still on no table.
    void tableStackStartsOnNoTableThenTheChosenRow();
    void choosingARowShowsItsTable_data();
    void choosingARowShowsItsTable();
    void upAndDownKeys_data();
    void upAndDownKeys();
    void pressAndDragChooseRowsAndToggles();
    void pressOnARowWithoutControllerIsSkipped();
    void rowBackgroundFollowsItsMarks();
    void pageReferenceWithAndWithoutApplication();
    void addDialog_data();
    void addDialog();
    void addDialogFollowsTheRoot();
    void addDialogTakesTheNameAtOnce_data();
    void addDialogTakesTheNameAtOnce();
    void pointDeviceBackButtonReturns();
    void pointDeviceWaitsForTheFactory_data();
    void pointDeviceWaitsForTheFactory();
};

void tst_PageProgramPLC::initTestCase()
{
    // A failure in initTestCase() makes Qt Test skip the remaining cases, so nothing runs against
    // a documents folder that could not be made.
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    // The dialog's and the views' transitions at twenty times their pace:
    // the cases wait for where they end.
    QUnifiedTimer::instance()->setSlowModeEnabled(true);
    // Qt divides the elapsed time by this factor while slow mode is on: 1 / 0.05 = 20, so a
    // transition of 200 ms is over after about 10 ms.
    QUnifiedTimer::instance()->setSlowdownFactor(0.05);
    PageProgramPLCRig::startUp();
    QString error;
    QVERIFY2(rig.start(&error), qPrintable(error));
}

void tst_PageProgramPLC::init()
{
    // Runs before each case and each data row. Several cases check that a refusal shows in the
    // message window, or that none does, so text left from an earlier row would spoil both checks.
    app->bottomText->clear();
}

void tst_PageProgramPLC::rootRowStartsThePage()
{
    QVERIFY(appRootList().contains(QStringLiteral("legacyplc")));
    QCOMPARE(rig.window->size(), QSize(1280, 720));
    // The root has the application object without a main window, and the
    // older data object published to the documents.
    QVERIFY(app);
    // The cases of this class run without a main window, so what they reach through app is the
    // message window and the page reference.
    QVERIFY(!app->mainWindow);
    QVERIFY(app->bottomText);
    QVERIFY(O_ODataAdmin::dataAdmin);
    // The documents find the data object under this context name. It has to be the same object as
    // the static pointer, or QML and C++ would work on two different sets of data.
    QCOMPARE(Ui::instance()->engine->rootContext()->contextProperty(QStringLiteral("dataAdmin")).value<QObject*>(),
             static_cast<QObject*>(O_ODataAdmin::dataAdmin));
    // The page is registered in the application object, and current() must hand out that same
    // page. pageReferenceWithAndWithoutApplication() takes this link apart.
    QCOMPARE(app->plcPage.data(), rig.page);
    QCOMPARE(PageProgramPLC::current(), rig.page);
    QCOMPARE(rig.view->width(), 1280.0);
}

void tst_PageProgramPLC::pageSetUp()
{
    PageProgramPLC* page = rig.page;
    // The parts are checked before use because the comparisons below dereference them; a failed
    // QVERIFY leaves the case here instead of crashing further down.
    QVERIFY(page->headerRowLayout && page->plcStackLayout && page->folder && page->commandPLC);
    QVERIFY(page->tableStackLayout && page->tableMenu && page->dialogAddFileTask && page->pageProgramToolBar);
    // QCOMPARE compares doubles with a relative tolerance, so the last digits of this number do
    // not decide the result.
    QCOMPARE(page->headerRowLayout->height(), 62.400000000000006);
    QCOMPARE(page->headerRowLayout->width(), rig.view->width());
    // Folder, programming area, firmware page; the folder first.
    QCOMPARE(page->plcStackLayout->property("count").toInt(), 3);
    // 66 task tables and the settings-menu table last.
    QCOMPARE(page->tableSize, 66);
    // 66 task tables plus the menu table make 67 entries with indexes 0 to 66, which puts the menu
    // table at index 66. choosingARowShowsItsTable() relies on that number.
    QCOMPARE(page->tableStackLayout->property("count").toInt(), 67);
    QCOMPARE(page->tableMenu->root()->parentItem(), page->tableStackLayout.data());
    QCOMPARE(page->tableStackLayout->childItems().last(), page->tableMenu->root());
    // The page is the view's shown page; the point-device page is there but
    // hidden.
    QCOMPARE(rig.view->currentItem, rig.view->childItems().value(0));
    // Waited for because the page builds its point-device page later, once the shared QML
    // component is free; pointDeviceWaitsForTheFactory() covers that wait.
    WAIT_VERIFY(page->pagePointDevice);
    QVERIFY(!page->pagePointDevice->isVisible());
    QCOMPARE(page->pagePointDevice->opacity(), 0.0);
    QCOMPARE(page->pagePointDevice->parentItem(), rig.view);
    // Switcher header and its Def/Wrk pair.
    SwitchTask* switcher = rig.switcher;
    QCOMPARE(switcher->headerText->text(), QStringLiteral("Task"));
    QCOMPARE(switcher->defaultB->root->text(), QStringLiteral("Def"));
    QCOMPARE(switcher->workingB->root->text(), QStringLiteral("Wrk"));
    // rgb() leaves out the alpha value, so this compares red, green and blue and nothing else.
    QCOMPARE(switcher->defaultB->normalColor.rgb(), QColor(255, 210, 127).rgb());
    QCOMPARE(switcher->workingB->pressedColor, QColor(255, 140, 0));
    // The cache buffer is the distance beyond the visible part in which the list view keeps
    // delegates. At 30 per row, 67 rows take 2010 without spacing, far less than 10000, so rows
    // out of sight can have their controllers too.
    QCOMPARE(switcher->listView->cacheBuffer(), 10000);
    // An interactive list would take a vertical drag for scrolling. Here a drag has to choose
    // rows, as pressAndDragChooseRowsAndToggles() does.
    QVERIFY(!switcher->listView->isInteractive());
    QCOMPARE(rig.row(0)->text->text(), QStringLiteral("Task:00"));
    QCOMPARE(rig.row(0)->run->root->text(), QStringLiteral("Rn"));
    QCOMPARE(rig.row(0)->stop->root->text(), QStringLiteral("Stp"));
    QCOMPARE(rig.row(0)->stop->normalColor, QColor(240, 128, 128));
    QCOMPARE(rig.row(0)->root->height(), 30.0);
    QCOMPARE(rig.row(0)->root->width(), switcher->listView->width());
}

void tst_PageProgramPLC::settingAHeldValueEmitsNothing()
{
    PageProgramPLC* page = rig.page;
    QSignalSpy stack(page, &PageProgramPLC::tableStackLayoutChanged);
    QSignalSpy size(page, &PageProgramPLC::tableSizeChanged);
    QSignalSpy root(page, &PageProgramPLC::rootChanged);
    // The setters get back the value they already hold. A change signal here would make bindings
    // and connected slots run again for nothing.
    page->set_tableStackLayout(page->tableStackLayout);
    page->set_tableSize(page->tableSize);
    page->set_root(page->root);
    // The counts are added up, so one emission from one of the three setters is enough to fail.
    QCOMPARE(stack.count() + size.count() + root.count(), 0);
    QSignalSpy header(rig.switcher, &SwitchTask::headerChanged);
    rig.switcher->set_header(rig.switcher->header);
    QCOMPARE(header.count(), 0);
}

void tst_PageProgramPLC::tableStackStartsOnNoTableThenTheChosenRow()
{
    // Hidden behind the folder, the stack shows no table.
    QCOMPARE(rig.page->plcStackLayout->property("currentIndex").toInt(), 0);
    // -1 is the stack's index for "no table". It is waited for because the index may settle after
    // the page has been set up.
    WAIT_COMPARE(rig.tableIndex(), -1);
    // Shown, it brings up the table of row 0.
    rig.showProgramming();
    WAIT_COMPARE(rig.tableIndex(), 0);
}

void tst_PageProgramPLC::choosingARowShowsItsTable_data()
{
    QTest::addColumn<int>("numbering");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("table");
    // Under numbering 23 the list ends at row 22. Row 5 is task 5, but rows 19, 21 and 22 lie 44
    // below their table: 19 + 44 = 63, 21 + 44 = 65, 22 + 44 = 66. Under numbering 67 the row and
    // the table are the same number.
    QTest::newRow("23: task 5") << 23 << 5 << 5;
    QTest::newRow("23: row 19 is task 63") << 23 << 19 << 63;
    QTest::newRow("23: row 21 is task 65") << 23 << 21 << 65;
    QTest::newRow("23: the menu row shows the menu table") << 23 << 22 << 66;
    QTest::newRow("67: task 22") << 67 << 22 << 22;
    QTest::newRow("67: task 63") << 67 << 63 << 63;
    QTest::newRow("67: the menu row shows the menu table") << 67 << 66 << 66;
}

void tst_PageProgramPLC::choosingARowShowsItsTable()
{
    QFETCH(int, numbering);
    QFETCH(int, row);
    QFETCH(int, table);
    rig.showProgramming();
    // The numbering is set before the row is looked up, because row 66 exists under 67 and not
    // under 23.
    rig.setNumbering(numbering);
    QVERIFY(rig.row(row));
    rig.row(row)->root->setChecked(true);
    // Compared without waiting: checking the row has to change the table within the same call.
    QCOMPARE(rig.tableIndex(), table);
    O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    // Index 66 is the menu table and not a task, so it shows in menuVisible, and taskIndex is
    // compared for the tables below 66 alone.
    QCOMPARE(admin->menuVisible, table == 66);
    if (table < 66)
        QCOMPARE(admin->taskIndex, table);
    // The menu table is shown for the menu row only.
    QCOMPARE(rig.page->tableMenu->root()->isVisible(), table == 66);
}

void tst_PageProgramPLC::upAndDownKeys_data()
{
    QTest::addColumn<int>("from");
    // The key is kept as an int in the data table and turned back into a Qt::Key where it is
    // clicked.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("down from row 3") << 3 << int(Qt::Key_Down) << 4;
    QTest::newRow("up from row 3") << 3 << int(Qt::Key_Up) << 2;
    QTest::newRow("up on the first row stays") << 0 << int(Qt::Key_Up) << 0;
    // Row 22 is the last one under numbering 23. A step past either end has to leave the choice
    // where it is, not wrap round or clear it.
    QTest::newRow("down on the last row stays") << 22 << int(Qt::Key_Down) << 22;
}

void tst_PageProgramPLC::upAndDownKeys()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    rig.showProgramming();
    rig.setNumbering(23);
    rig.row(from)->root->setChecked(true);
    // The checked row and the list's current index are two separate states. Both are set to the
    // starting row, so the key's step does not depend on what the row before left behind.
    rig.switcher->listView->setCurrentIndex(from);
    rig.switcher->root->forceActiveFocus();
    // The window passes a key to the item with active focus, so the click below has to wait until
    // the switcher has it.
    WAIT_VERIFY(rig.switcher->root->hasActiveFocus());
    QTest::keyClick(rig.window, Qt::Key(key));
    QCOMPARE(rig.switcher->listView->currentIndex(), to);
    QVERIFY(rig.row(to)->root->isChecked());
    // The last row is the menu row, so row 22 stands for table 66; the other target rows 4, 2 and
    // 0 are their own table numbers.
    QCOMPARE(rig.tableIndex(), to == 22 ? 66 : to);
    // Another key passes on to the page.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // The filter is called directly. False means the event is not consumed, and Qt then delivers
    // it to the receiver as usual.
    QVERIFY(!rig.switcher->eventFilter(rig.switcher->root, &other));
}

void tst_PageProgramPLC::pressAndDragChooseRowsAndToggles()
{
    rig.showProgramming();
    rig.setNumbering(23);
    rig.listAtTop();
    SwitchTask* switcher = rig.switcher;
    // The column edges come from the laid-out rows. Positions worked out before the layout is done
    // could miss the columns.
    WAIT_VERIFY(switcher->runColumnRight > switcher->runColumnLeft);
    // Half way to the left edge of the run column lies on the label. The next two points lie 2
    // inside the run column and 4 past its right edge, where the stop column is hit.
    const qreal labelX = switcher->runColumnLeft / 2.0;
    const qreal runX = switcher->runColumnLeft + 2;
    const qreal stopX = switcher->runColumnRight + 4;

    // A press on the label chooses the row only.
    rig.row(2)->stop->root->setChecked(true);
    // A press without a release: the button stays down through the two moves below, which makes
    // them a drag. The release comes at the end of the case.
    QTest::mousePress(rig.window, Qt::LeftButton, Qt::NoModifier, rig.rowPoint(2, labelX));
    QVERIFY(rig.row(2)->root->isChecked());
    QCOMPARE(switcher->listView->currentIndex(), 2);
    QCOMPARE(rig.tableIndex(), 2);
    QVERIFY(rig.row(2)->stop->root->isChecked());
    QVERIFY(switcher->root->hasActiveFocus());
    // Dragging over the list moves the choice and sets the toggle under it.
    QTest::mouseMove(rig.window, rig.rowPoint(5, runX));
    WAIT_VERIFY(rig.row(5)->root->isChecked());
    QCOMPARE(rig.tableIndex(), 5);
    QVERIFY(rig.row(5)->run->root->isChecked());
    QTest::mouseMove(rig.window, rig.rowPoint(6, stopX));
    WAIT_VERIFY(rig.row(6)->root->isChecked());
    QVERIFY(rig.row(6)->stop->root->isChecked());
    // Run and stop exclude each other, so dragging onto stop has to leave run unchecked in the
    // same row.
    QVERIFY(!rig.row(6)->run->root->isChecked());
    QTest::mouseRelease(rig.window, Qt::LeftButton, Qt::NoModifier, rig.rowPoint(6, stopX));
    QCOMPARE(rig.tableIndex(), 6);
}

void tst_PageProgramPLC::pressOnARowWithoutControllerIsSkipped()
{
    rig.showProgramming();
    rig.setNumbering(23);
    rig.listAtTop();
    SwitchTask* switcher = rig.switcher;
    rig.row(1)->root->setChecked(true);
    switcher->listView->setCurrentIndex(1);
    // The list shows row 4, but its controller has left the map.
    const QPoint onRow4 = rig.rowPoint(4, 2);
    // take() removes the entry without deleting the controller, so the same pointer can go back
    // into the map at the end for the cases that follow.
    SwitchTaskItem* held = switcher->items.take(4);
    QVERIFY(held);
    QTest::mouseClick(rig.window, Qt::LeftButton, Qt::NoModifier, onRow4);
    // The list's index, the checked row and the table have to stay on row 1 together. A press that
    // moved one of them would leave the switcher and the table stack in disagreement.
    QCOMPARE(switcher->listView->currentIndex(), 1);
    QVERIFY(rig.row(1)->root->isChecked());
    QCOMPARE(rig.tableIndex(), 1);
    switcher->items.insert(4, held);
}

void tst_PageProgramPLC::rowBackgroundFollowsItsMarks()
{
    rig.setNumbering(23);
    rig.row(0)->root->setChecked(true);
    SwitchTaskItem* row = rig.row(3);
    // The marks are added one by one to show their order of precedence: searched covers error, and
    // checked covers both. Row 3 holds the three marks at once before they are taken off.
    row->setError(true);
    QCOMPARE(row->background->color(), QColor(240, 128, 128));
    row->setSearched(true);
    QCOMPARE(row->background->color(), QColor(255, 215, 0));
    row->root->setChecked(true);
    QCOMPARE(row->background->color(), QColor(30, 144, 255));
    // The rows exclude each other, so checking row 0 unchecks row 3. Together with the two cleared
    // marks this brings row 3 back to white.
    rig.row(0)->root->setChecked(true);
    row->setError(false);
    row->setSearched(false);
    QCOMPARE(row->background->color(), QColor(Qt::white));
}

void tst_PageProgramPLC::pageReferenceWithAndWithoutApplication()
{
    QCOMPARE(PageProgramPLC::current(), rig.page);
    {
        // Under a root without an application object the page keeps its own
        // reference, and clears it when it goes.
        Application* held = app;
        app = nullptr;
        auto* own = new PageProgramPLC;
        QCOMPARE(PageProgramPLC::current(), own);
        delete own;
        QCOMPARE(PageProgramPLC::current(), nullptr);
        app = held;
    }
    QCOMPARE(PageProgramPLC::current(), rig.page);
    {
        // Constructing a page already makes it the application's page, in place of the rig's.
        auto* second = new PageProgramPLC;
        QCOMPARE(app->plcPage.data(), second);
        delete second;
        // A page gone leaves no reference; the switcher checks and does
        // nothing.
        QCOMPARE(app->plcPage.data(), nullptr);
        QCOMPARE(PageProgramPLC::current(), nullptr);
        // Has no page to work on, so it has to return without dereferencing the reference.
        rig.switcher->switchTask(3);
    }
    // Deleting the second page left the reference null and did not bring the rig's page back. The
    // cases below need it, so it is set by hand.
    app->plcPage = rig.page;
}

void tst_PageProgramPLC::addDialog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("refusal");
    // Entry 0 writes the header Task67 and entry 1 writes Task23: the number in the file is the
    // count of rows, two more than the highest task number 65 or 21.
    QTest::newRow("Task65 makes numbering 67") << "pump" << 0 << QByteArray("Task67") << QString();
    QTest::newRow("Task21 makes numbering 23") << "valve" << 1 << QByteArray("Task23") << QString();
    QTest::newRow("a name with a full stop") << "my.file" << 0 << QByteArray()
                                             << Tr::instance()->fileNameNotContains_;
    QTest::newRow("an empty name") << "" << 1 << QByteArray() << Tr::instance()->fileNameNotContains_;
    // The entry chosen would write "Task23", so a file still reading "Task67 kept" shows that the
    // existing program was not overwritten.
    QTest::newRow("a name that exists") << "kept" << 1 << QByteArray("Task67 kept")
                                        << "A program file of this name exists already: kept";
}

void tst_PageProgramPLC::addDialog()
{
    QFETCH(QString, name);
    QFETCH(int, entry);
    QFETCH(QByteArray, file);
    QFETCH(QString, refusal);
    {
        // Written anew for each row, since the end of the case may remove it. The block closes the
        // file, and so flushes it, before the dialog looks at the folder.
        QFile kept(programPath(QStringLiteral("kept")));
        QVERIFY(kept.open(QIODevice::WriteOnly | QIODevice::Truncate));
        kept.write("Task67 kept");
    }
    DialogAddFileTask* dialog = rig.page->dialogAddFileTask;
    dialog->get_root()->open();
    WAIT_VERIFY(dialog->get_root()->isOpened());
    dialog->get_deviceComboBox()->setCurrentIndex(entry);
    dialog->get_textField()->setText(name);
    dialog->get_root()->accept();
    if (refusal.isEmpty()) {
        // The file is read straight after accept(), so it has to be written within that call,
        // before the dialog has finished closing.
        QCOMPARE(readFile(programPath(name)), file);
        QVERIFY(app->bottomText->text().isEmpty());
        WAIT_VERIFY(!dialog->get_root()->isVisible());
    } else {
        if (!file.isEmpty())
            QCOMPARE(readFile(programPath(name)), file);
        // The refusal reaches the message window and the dialog, which opens
        // again with the name kept.
        KTRY_VERIFY2(app->bottomText->text().contains(refusal), qPrintable(app->bottomText->text()));
        QVERIFY(dialog->get_textAttention()->text().contains(refusal));
        WAIT_VERIFY(dialog->get_root()->isOpened());
        QCOMPARE(dialog->get_textField()->text(), name);
        dialog->get_root()->close();
        WAIT_VERIFY(!dialog->get_root()->isVisible());
    }
    // The user's next Add starts a new name: nothing of the last one is
    // left to be typed onto, and the rule stands alone.
    dialog->get_root()->open();
    WAIT_VERIFY(dialog->get_root()->isOpened());
    QCOMPARE(dialog->get_textField()->text(), QString());
    QCOMPARE(dialog->get_textAttention()->text(), Tr::instance()->fileNameNotContains_);
    dialog->get_root()->close();
    WAIT_VERIFY(!dialog->get_root()->isVisible());
    // Leaves the folder without this row's program. Where a refused name made no file, remove()
    // just returns false.
    QFile::remove(programPath(name));
}

void tst_PageProgramPLC::addDialogFollowsTheRoot()
{
    QQuickDialog* dialog = rig.page->dialogAddFileTask->get_root();
    QCOMPARE(dialog->x(), 0.0);
    rig.window->resize(1000, 640);
    WAIT_COMPARE(rig.view->width(), 1000.0);
    WAIT_COMPARE(rig.view->height(), 640.0);
    // A closed popup reports the place of its last showing.
    dialog->open();
    WAIT_VERIFY(dialog->isOpened());
    QCOMPARE(dialog->width(), 1000.0);
    // With a height of 640 the dialog starts an eighth down, at 80, and takes half the height,
    // 320, so it ends at 400.
    QCOMPARE(dialog->y(), 640 * 0.125);
    QCOMPARE(dialog->height(), 320.0);
    dialog->close();
    WAIT_VERIFY(!dialog->isVisible());
    QCOMPARE(rig.page->headerRowLayout->width(), 1000.0);
    // The window goes back to its usual size, and the wait lets the view follow before the next
    // case starts.
    rig.window->resize(1280, 720);
    WAIT_COMPARE(rig.view->width(), 1280.0);
}

void tst_PageProgramPLC::addDialogTakesTheNameAtOnce_data()
{
    QTest::addColumn<bool>("refusedFirst");
    QTest::newRow("a new file") << false;
    QTest::newRow("opened again after a refusal") << true;
}

// The name is what the dialog asks for: it is typed at once, without a
// click into its field, when the dialog opens and when it opens again with
// a refused name to mend; closed, the keys are the page's again.
void tst_PageProgramPLC::addDialogTakesTheNameAtOnce()
{
    QFETCH(bool, refusedFirst);
    DialogAddFileTask* dialog = rig.page->dialogAddFileTask;
    QQuickDialog* root = dialog->get_root();
    QQuickTextField* field = dialog->get_textField();
    rig.window->requestActivate();
    KTRY_COMPARE(QGuiApplication::focusWindow(), rig.window);
    // The page had the keys: closed, the dialog gives them back to it.
    rig.view->forceActiveFocus();
    root->open();
    WAIT_VERIFY(root->isOpened());
    QString typed;
    if (refusedFirst) {
        // The full stop gets the name refused, and the dialog opens again with "my." still in the
        // field.
        field->setText(QStringLiteral("my."));
        root->accept();
        KTRY_VERIFY2(app->bottomText->text().contains(Tr::instance()->fileNameNotContains_),
                     qPrintable(app->bottomText->text()));
        WAIT_VERIFY(root->isOpened());
        QCOMPARE(field->text(), QStringLiteral("my."));
        // Letters go in at the cursor. With the cursor at the end, typing "pump" after "my." gives
        // "my.pump", which the comparison below expects.
        field->setCursorPosition(field->text().size());
        typed = field->text();
        // The message window came forward with the refusal: the user is
        // back in the page's window.
        rig.window->requestActivate();
        KTRY_COMPARE(QGuiApplication::focusWindow(), rig.window);
    }
    KTRY_VERIFY(field->hasActiveFocus());
    // The keys go to the window and not to the field, so they arrive in the field only if the
    // dialog gave it the focus.
    for (const char letter : {'p', 'u', 'm', 'p'})
        QTest::keyClick(rig.window, letter);
    QCOMPARE(field->text(), typed + QStringLiteral("pump"));
    root->close();
    WAIT_VERIFY(!root->isVisible());
    // Back in the page's window (the message window may have come forward
    // since), the keys are the page's.
    rig.window->requestActivate();
    KTRY_COMPARE(QGuiApplication::focusWindow(), rig.window);
    QVERIFY(rig.view->hasActiveFocus());
}

void tst_PageProgramPLC::pointDeviceBackButtonReturns()
{
    WAIT_VERIFY(rig.page->pagePointDevice);
    QQuickItem* page = rig.view->childItems().value(0);
    rig.view->push(rig.page->pagePointDevice);
    QCOMPARE(rig.view->currentItem, rig.page->pagePointDevice.data());
    auto* back = qobject_cast<QQuickAbstractButton*>(rig.page->pagePointDevice->pageHeader->back->background);
    QVERIFY(back);
    // The signal is emitted directly, so this checks the way back from the button's handler and
    // not the button's place on the screen.
    emit back->clicked();
    QCOMPARE(rig.view->currentItem, page);
}

void tst_PageProgramPLC::pointDeviceWaitsForTheFactory_data()
{
    QTest::addColumn<bool>("freedInTime");
    QTest::newRow("the factory frees: the page is built") << true;
    QTest::newRow("the factory stays busy: the wait ends") << false;
}

void tst_PageProgramPLC::pointDeviceWaitsForTheFactory()
{
    QFETCH(bool, freedInTime);
    // A step of 20 ms and a limit of 5 end the wait after about 5 × 20 = 100 ms, so the row in
    // which the factory stays busy finishes quickly.
    PageProgramPLC::setPointDeviceWait(20, 5);
    Ui* ui = Ui::instance();
    ui->component->setData("import QtQuick 2.15\nItem {}\n", QUrl());
    // beginCreate() without completeCreate() leaves the shared component in the middle of a
    // creation, and QQmlComponent cannot begin another until that one is completed. This is what
    // keeps the factory busy. The object belongs to the caller, hence the unique_ptr.
    std::unique_ptr<QObject> pending(ui->component->beginCreate(ui->engine->rootContext()));
    QVERIFY(ui->component->isCompletePending());
    O_OStackLayoutView view;
    QQuickItem content(&view);
    PageProgramPLC page;
    page.set_root(&view);
    // set_root() has already returned with the view on its first page, although the point-device
    // page cannot be built yet.
    QCOMPARE(view.currentItem, &content);
    QVERIFY(!page.pagePointDevice);
    // The pending wait shows as one timer that is a direct child of the page; timers deeper in the
    // tree are left out of the count.
    QCOMPARE(page.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    if (freedInTime) {
        ui->component->completeCreate();
        WAIT_VERIFY(page.pagePointDevice);
        QCOMPARE(page.pagePointDevice->parentItem(), &view);
    } else {
        // Five steps later the wait is over, and says so.
        WAIT_COMPARE(page.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly).size(), 0);
        QVERIFY(!page.pagePointDevice);
        QVERIFY(app->bottomText->text().contains(QStringLiteral("point-device page was not built")));
        // Completes the held creation in this branch as well, or the shared component would stay
        // blocked for later users.
        ui->component->completeCreate();
    }
    QVERIFY(!ui->component->isCompletePending());
    // The wait times are static and apply to pages made afterwards, so the normal values are put
    // back.
    PageProgramPLC::setPointDeviceWait(PageProgramPLC::pointDeviceWaitMs, PageProgramPLC::pointDeviceWaitLimit);
    // The local page took over the reference when it was constructed; the rig's page gets it back.
    app->plcPage = rig.page;
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it
// for the slots to be found.
QTEST_MAIN(tst_PageProgramPLC)
#include "tst_pageprogramplc.moc"
