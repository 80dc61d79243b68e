// The PLC tool bar on the real page in an offscreen window: its two faces,
// the looks its state flags give its buttons, the file and edit actions, and
// what the device buttons do while no controller is connected.
#include "KTry.h"
#include "PlcPageRig.h"
#include "ThreadFlush.h"
#include "WaitLimit.h"

#include "Folder.h"
#include "O_OLayout.h"
#include "O_OPLCToolBar2.h"

#include <QDir>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QItemSelectionModel>
#include <QSignalSpy>

#include <memory>

namespace {
using Row = O_OPLCToolBar::Row;
// Expected tints, compared as exact colours. The untinted look is a fully transparent colour with
// alpha 0, not white or black.
const QColor gray(0x80, 0x80, 0x80);
const QColor red(0xff, 0x00, 0x00);
const QColor green(0x00, 0x80, 0x00);
const QColor normal(Qt::transparent);

// The checked and highlighted state of the folder button lives in its background item, not in the
// button itself. The cast yields null for a background of another type, and the tests use the
// result without checking it, so a change of that type must be followed here.
QQuickItemDelegate* folderControl(O_OPLCToolBar* bar)
{
    return qobject_cast<QQuickItemDelegate*>(bar->folderButton->background);
}
} // namespace

// The slots share one rig and run in the order they are declared, so state carries over from test
// to test. The first four need a page without a program. workFace then opens "bar67", and the
// later tests build on it. A test that changes a flag, the current page or a button look has to
// put it back, or a later test sees it.
class tst_PlcToolBar : public QObject
{
    Q_OBJECT
    std::unique_ptr<PlcPageRig> rig;

    // Takes the name without its suffix: "bar67" gives genericSaveDir + "/bar67.txt".
    QString programPath(const QString& name) const
    {
        return QtMyFile::instance()->genericSaveDir + QLatin1Char('/') + name + QStringLiteral(".txt");
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Before any program is open.
    void startFace();
    void folderStaysWithoutProgram();
    void saveAsWithoutProgram();
    void devicesWithoutDriver();
    // With a program open.
    void workFace();
    void downloadingLook();
    void screenLook();
    void debugLook();
    void monitorLook();
    void firmwareLook();
    void saveNowFollowsMark();
    void serialPortButton();
    void editButtons();
    void deleteAndBackup();
    void openByHand_data();
    void openByHand();
    void secondToolBar_data();
    void secondToolBar();
};

void tst_PlcToolBar::initTestCase()
{
    // One rig serves the whole run. Rebuilding it per test would lose the program that workFace
    // opens.
    rig = std::make_unique<PlcPageRig>();
    QVERIFY(QTest::qWaitForWindowExposed(rig->window));
    QVERIFY(rig->page->folder);
    // The widget dialog, not the platform's: the tests choose a file for it.
    app->programFileDialog.setOption(QFileDialog::DontUseNativeDialog);
}

void tst_PlcToolBar::cleanupTestCase()
{
    // Ends the rig inside the test run, while the application object still exists.
    rig.reset();
}

// Without a program the folder button is checked, which means the file face: file rows shown,
// device rows hidden and page 0 of the content view.
void tst_PlcToolBar::startFace()
{
    O_OPLCToolBar* bar = rig->bar;
    QVERIFY(folderControl(bar)->isChecked());
    QVERIFY(folderControl(bar)->isHighlighted());
    QCOMPARE(bar->folderButton->text->text(), Tr::instance()->file);
    QVERIFY(bar->fileRows->isVisible());
    QVERIFY(!bar->deviceRows->isVisible());
    QCOMPARE(rig->page->contentView->currentIndex, 0);
    const Tr* w = Tr::instance();
    // A list view makes its buttons some time after it is shown, so button() can still give null.
    // Waiting for the last button read below covers the text checks that follow.
    KTRY_VERIFY_WITH_TIMEOUT(bar->button(Row::FileOpenRow, 1), TestSupport::hangLimitMs);
    const QStringList shown{rig->text(Row::FileAddRow, 0), rig->text(Row::FileAddRow, 1), rig->text(Row::FileAddRow, 2),
                            rig->text(Row::FileOpenRow, 0), rig->text(Row::FileOpenRow, 1)};
    QCOMPARE(shown, (QStringList{w->add, w->Delete, w->backup, "Open File", w->saveAs}));
    QCOMPARE(rig->image(Row::FileAddRow, 0), QStringLiteral("addBlue.png"));
    // Each picture is a resource of the program.
    for (const char* name : {"folder.png", "stop.png", "canceled.png", "StopDebug.png", "ScreenClose.png"})
        QVERIFY2(QFile::exists(QStringLiteral(":/QtKorvane/QtKorvane/") + QLatin1String(name)), name);
}

// With no program there is no work page to go to, so unchecking the folder button is undone at
// once. The check comes directly after the call, without waiting, so the undoing has to stay
// synchronous.
void tst_PlcToolBar::folderStaysWithoutProgram()
{
    // The precondition of this test: it fails here if an earlier slot has already opened a
    // program.
    QVERIFY(QtMyFile::instance()->absoluteFileName.isEmpty());
    folderControl(rig->bar)->setChecked(false);
    QVERIFY(folderControl(rig->bar)->isChecked());
    QVERIFY(rig->bar->fileRows->isVisible());
    QVERIFY(!rig->bar->deviceRows->isVisible());
    QCOMPARE(rig->page->contentView->currentIndex, 0);
}

void tst_PlcToolBar::saveAsWithoutProgram()
{
    // Remembers how many messages exist before the click, so that the same text from an earlier
    // step cannot satisfy the wait. The other message tests do the same.
    const int from = rig->messages.size();
    QVERIFY(rig->click(Row::FileOpenRow, 1));
    QVERIFY(rig->waitMessage(Tr::instance()->fileNotOpen, from));
    QVERIFY(!app->programFileDialog.isVisible());
}

void tst_PlcToolBar::devicesWithoutDriver()
{
    QVERIFY(!rig->current());
    // The device row exists even while the file face shows.
    KTRY_VERIFY_WITH_TIMEOUT(rig->bar->button(Row::PLCRow, 13), TestSupport::hangLimitMs);
    // Button 13 is the firmware upgrade. It needs a detected PLC, so here it only gives advice and
    // the page stays at 0.
    int from = rig->messages.size();
    QVERIFY(rig->click(Row::PLCRow, 13));
    QVERIFY(rig->waitMessage(
            QStringLiteral("Please click [detect connection] first and use [firmware upgrade] after detecting PLC."), from));
    QCOMPARE(rig->page->contentView->currentIndex, 0);
    // Any other operation only starts the serial search (here over no port),
    // and remembers nothing.
    from = rig->messages.size();
    QVERIFY(rig->click(Row::PLCRow, 2));
    QVERIFY(rig->waitMessage(QStringLiteral("No available com ports。"), from));
    // The document works on its own thread, so its field is read there instead of directly from
    // the test thread.
    QCOMPARE(inWorker([this] { return rig->document->searchPending; }), 1);
    QVERIFY(!rig->current());
}

// Opening a program turns the bar to its work face: the folder button is unchecked, the device
// rows replace the file rows and the content view goes to page 1. The program stays open for the
// tests that follow.
void tst_PlcToolBar::workFace()
{
    QVERIFY(rig->openProgram(QStringLiteral("bar67"), 67));
    O_OPLCToolBar* bar = rig->bar;
    QVERIFY(!folderControl(bar)->isChecked());
    QVERIFY(!folderControl(bar)->isHighlighted());
    QVERIFY(!bar->fileRows->isVisible());
    QVERIFY(bar->deviceRows->isVisible());
    QCOMPARE(rig->page->contentView->currentIndex, 1);
    KTRY_VERIFY_WITH_TIMEOUT(bar->button(Row::EditRow, 7) && bar->button(Row::DebugRow, 8), TestSupport::hangLimitMs);
    // Nothing to undo, redo or save and no open port: these four start gray.
    for (int index : {0, 1, 6, 7})
        QCOMPARE(rig->tint(Row::EditRow, index), gray);
    QCOMPARE(rig->text(Row::EditRow, 7), Tr::instance()->joined(Tr::instance()->close, QStringLiteral("COM")));
    QVERIFY(!bar->listView(Row::DebugRow)->isVisible());
    // Starts at 1 because button 0 switches debugging itself and has its own look. The buttons
    // after it are gray until debugging is on.
    for (int index = 1; index <= 8; ++index)
        QCOMPARE(rig->tint(Row::DebugRow, index), gray);
    // The step button repeats while it is held down. The debug switch must not, or one long press
    // would toggle it several times.
    QVERIFY(rig->control(Row::DebugRow, 1)->autoRepeat());
    QVERIFY(!rig->control(Row::DebugRow, 0)->autoRepeat());
    // The folder button leads back to the file list and again to the work.
    folderControl(bar)->setChecked(true);
    QVERIFY(bar->fileRows->isVisible());
    QCOMPARE(rig->page->contentView->currentIndex, 0);
    // The same call that is undone without a program is accepted now, because there is work to
    // return to.
    folderControl(bar)->setChecked(false);
    QCOMPARE(rig->page->contentView->currentIndex, 1);
}

void tst_PlcToolBar::downloadingLook()
{
    O_OPLCToolBar* bar = rig->bar;
    // setDownloading() takes no argument and draws the look from the flag, so the flag has to be
    // set first. The screen, debug and firmware looks work the same way.
    bar->downloading = true;
    bar->setDownloading();
    QCOMPARE(rig->image(Row::PLCRow, 4), QStringLiteral("stop.png"));
    QCOMPARE(rig->tint(Row::PLCRow, 4), red);
    QCOMPARE(rig->text(Row::PLCRow, 4), QStringLiteral("Stop Download"));
    // Download NonEmpty keeps its look.
    QCOMPARE(rig->image(Row::PLCRow, 3), QStringLiteral("downloadNonEmpty.png"));
    bar->downloading = false;
    bar->setDownloading();
    QCOMPARE(rig->image(Row::PLCRow, 4), QStringLiteral("downloadAll.png"));
    QCOMPARE(rig->tint(Row::PLCRow, 4), normal);
    QCOMPARE(rig->text(Row::PLCRow, 4), Tr::instance()->downloadAll);
}

void tst_PlcToolBar::screenLook()
{
    O_OPLCToolBar* bar = rig->bar;
    // The screen counts as open from the start, so this test goes to closed first and ends with
    // the flag as it found it.
    QVERIFY(bar->screenIsOpened);
    bar->screenIsOpened = false;
    bar->setScreenIsOpened();
    QCOMPARE(rig->image(Row::PLCRow, 11), QStringLiteral("ScreenClose.png"));
    QCOMPARE(rig->tint(Row::PLCRow, 11), red);
    QCOMPARE(rig->text(Row::PLCRow, 11), QStringLiteral("Screen Close"));
    bar->screenIsOpened = true;
    bar->setScreenIsOpened();
    QCOMPARE(rig->image(Row::PLCRow, 11), QStringLiteral("ScreenOpen.png"));
    QCOMPARE(rig->text(Row::PLCRow, 11), QStringLiteral("Screen Open"));
}

// Debugging changes two rows at once: the debug buttons lose their gray, while device button 7
// turns gray until debugging ends.
void tst_PlcToolBar::debugLook()
{
    O_OPLCToolBar* bar = rig->bar;
    const Tr* w = Tr::instance();
    bar->debugIsOpened = true;
    bar->setDebugIsOpened();
    QCOMPARE(rig->image(Row::DebugRow, 0), QStringLiteral("StopDebug.png"));
    QCOMPARE(rig->text(Row::DebugRow, 0), w->joined(w->stop, w->debug));
    QCOMPARE(rig->tint(Row::DebugRow, 5), normal);
    QCOMPARE(rig->tint(Row::PLCRow, 7), gray);
    bar->debugIsOpened = false;
    bar->setDebugIsOpened();
    QCOMPARE(rig->image(Row::DebugRow, 0), QStringLiteral("Debug.png"));
    QCOMPARE(rig->text(Row::DebugRow, 0), w->joined(w->stepDB, w->debug));
    QCOMPARE(rig->tint(Row::DebugRow, 5), gray);
    QCOMPARE(rig->tint(Row::PLCRow, 7), normal);
}

// Unlike the other looks, the monitor setter takes the new state as its argument. An open monitor
// locks most of the bar, and closing it must unlock the bar again.
void tst_PlcToolBar::monitorLook()
{
    O_OPLCToolBar* bar = rig->bar;
    const Tr* w = Tr::instance();
    // Counts from before the monitor opens, so the total of 1 at the end covers the whole
    // sequence: opening, setting the debug flag by hand and closing together give one signal.
    QSignalSpy debugChanged(bar, &O_OPLCToolBar::debugIsOpenedChanged);
    bar->setMonitorIsOpened(true);
    QCOMPARE(rig->image(Row::PLCRow, 8), QStringLiteral("canceled.png"));
    QCOMPARE(rig->tint(Row::PLCRow, 8), red);
    QCOMPARE(rig->text(Row::PLCRow, 8), w->joined(w->close, w->monitor));
    for (int index = 0; index < 14; ++index) {
        // Of the 14 device buttons only 7, 8, 11 and 12 stay usable. Button 8 has to be among
        // them, since it is the one that closes the monitor.
        const bool stays = index == 7 || index == 8 || index == 11 || index == 12;
        QCOMPARE(rig->bar->button(Row::PLCRow, index)->isEnabled(), stays);
    }
    for (int index = 0; index < 8; ++index) {
        QVERIFY(!rig->bar->button(Row::EditRow, index)->isEnabled());
        QCOMPARE(rig->tint(Row::EditRow, index), gray);
    }
    QVERIFY(!bar->folderButton->isEnabled());
    // Leaving the monitor ends debugging too.
    bar->debugIsOpened = true;
    bar->setDebugIsOpened();
    bar->setMonitorIsOpened(false);
    QVERIFY(!bar->debugIsOpened);
    QCOMPARE(debugChanged.count(), 1);
    QCOMPARE(rig->image(Row::DebugRow, 0), QStringLiteral("Debug.png"));
    QCOMPARE(rig->image(Row::PLCRow, 8), QStringLiteral("Monitor.png"));
    QVERIFY(rig->bar->button(Row::PLCRow, 1)->isEnabled());
    QVERIFY(rig->bar->button(Row::EditRow, 7)->isEnabled());
    QVERIFY(bar->folderButton->isEnabled());
}

// During a firmware update only button 13 of the device row stays enabled. In the edit row the
// save button (6) is locked, but the port button (7) is not.
void tst_PlcToolBar::firmwareLook()
{
    O_OPLCToolBar* bar = rig->bar;
    bar->isFirmwareUpdate = true;
    bar->setFirmwareIsUpdate();
    for (int index = 0; index <= 12; ++index)
        QVERIFY(!bar->button(Row::PLCRow, index)->isEnabled());
    QVERIFY(bar->button(Row::PLCRow, 13)->isEnabled());
    QVERIFY(!bar->button(Row::EditRow, 6)->isEnabled());
    QVERIFY(bar->button(Row::EditRow, 7)->isEnabled());
    bar->isFirmwareUpdate = false;
    bar->setFirmwareIsUpdate();
    QVERIFY(bar->button(Row::PLCRow, 0)->isEnabled());
    QCOMPARE(rig->tint(Row::PLCRow, 0), normal);
}

void tst_PlcToolBar::saveNowFollowsMark()
{
    // A long interval keeps an automatic save from clearing the mark before the button is pressed.
    rig->document->autoSaveInterval = 60000;
    O_OTaskTableModel* table = rig->page->tableAll->tables.value(0);
    table->addCommandStr(QStringLiteral("Delay"));
    // The tint follows the unsaved mark with a delay, so it is polled: green after the edit, gray
    // again once the press has saved.
    KTRY_COMPARE_WITH_TIMEOUT(rig->tint(Row::EditRow, 6), green, TestSupport::hangLimitMs);
    QVERIFY(rig->press(Row::EditRow, 6));
    KTRY_COMPARE_WITH_TIMEOUT(rig->tint(Row::EditRow, 6), gray, TestSupport::hangLimitMs);
    QVERIFY(!rig->document->hasUnsavedChanges());
}

void tst_PlcToolBar::serialPortButton()
{
    O_OPLCToolBar* bar = rig->bar;
    // The label joins the word for close with the port name. Without a port the name falls back to
    // "COM", as the end of this test shows.
    bar->setSerialPort(true, QStringLiteral("ttyUSB0"));
    QCOMPARE(rig->text(Row::EditRow, 7), Tr::instance()->joined(Tr::instance()->close, QStringLiteral("ttyUSB0")));
    QCOMPARE(rig->tint(Row::EditRow, 7), normal);
    // No driver: the button only turns gray.
    QVERIFY(rig->press(Row::EditRow, 7));
    QCOMPARE(rig->text(Row::EditRow, 7), Tr::instance()->joined(Tr::instance()->close, QStringLiteral("COM")));
    QCOMPARE(rig->tint(Row::EditRow, 7), gray);
}

// Button 5 deletes the selected rows, 0 undoes and 1 redoes. The row count of table 2 goes 2, then
// 1 after the delete, 2 after undo, 1 after redo and 2 after the last undo.
void tst_PlcToolBar::editButtons()
{
    rig->page->tableAll->setCurrentIndex(2);
    O_OTaskTableModel* table = rig->page->tableAll->tables.value(2);
    // Leaves the table with a single row, so one added command makes the 2 rows expected below.
    table->initRow();
    table->addCommandStr(QStringLiteral("Delay"));
    QCOMPARE(table->rowCount(), 2);
    table->itemSelectionModel->select(table->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(rig->press(Row::EditRow, 5));
    QCOMPARE(table->rowCount(), 1);
    KTRY_COMPARE_WITH_TIMEOUT(rig->tint(Row::EditRow, 0), normal, TestSupport::hangLimitMs);
    QVERIFY(rig->press(Row::EditRow, 0));
    QCOMPARE(table->rowCount(), 2);
    QVERIFY(rig->press(Row::EditRow, 1));
    QCOMPARE(table->rowCount(), 1);
    QVERIFY(rig->press(Row::EditRow, 0));
    QCOMPARE(table->rowCount(), 2);
    // The settings menu page has no table: nothing happens.
    rig->page->tableAll->setCurrentIndex(66);
    // The last undo left a redo waiting in table 2. A press that still reached that table would
    // take it to 1 row.
    QVERIFY(rig->press(Row::EditRow, 1));
    QCOMPARE(table->rowCount(), 2);
    // Back to the first table, so that later tests do not start on the settings page.
    rig->page->tableAll->setCurrentIndex(0);
}

// Delete and backup act on the program selected in the file list, not on the open one, so each
// step sets the selection first.
void tst_PlcToolBar::deleteAndBackup()
{
    QtMyFile* files = QtMyFile::instance();
    QVERIFY(files->fileAdd(QStringLiteral("spare"), 67));
    const Tr* w = Tr::instance();

    // The open program is refused and stays where it is.
    files->set_selectFileName(QStringLiteral("bar67"));
    int from = rig->messages.size();
    QVERIFY(rig->click(Row::FileAddRow, 1));
    QVERIFY(rig->waitMessage(QStringLiteral("The open program cannot be deleted: bar67"), from));
    QVERIFY(QFile::exists(programPath(QStringLiteral("bar67"))));

    // Another program goes to the Trash, and the user is told.
    files->set_selectFileName(QStringLiteral("spare"));
    from = rig->messages.size();
    QVERIFY(rig->click(Row::FileAddRow, 1));
    QVERIFY(rig->waitMessage(w->Delete + w->success + QStringLiteral(":spare"), from));
    QVERIFY(!QFile::exists(programPath(QStringLiteral("spare"))));

    // A backup of the selected program, reported.
    files->set_selectFileName(QStringLiteral("bar67"));
    // The backup's own name is not checked, only that the folder gains exactly one file.
    const int before = QDir(files->genericSaveDir).entryList(QDir::Files).size();
    from = rig->messages.size();
    QVERIFY(rig->click(Row::FileAddRow, 2));
    QVERIFY(rig->waitMessage(w->backup + w->success + QStringLiteral(":bar67"), from));
    QCOMPARE(QDir(files->genericSaveDir).entryList(QDir::Files).size(), before + 1);
}

// The second column is the program name expected after the file is opened.
void tst_PlcToolBar::openByHand_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("program");

    QTest::newRow("lower-case suffix cut") << "byhand.txt" << "byhand";
    // Cut case-sensitively: the name keeps an upper-case suffix.
    QTest::newRow("upper-case suffix kept") << "BYHAND.TXT" << "BYHAND.TXT";
}

// Opens a file from outside the save folder through the dialog, then chooses the same file again.
// The first choice has to load it, the second must not.
void tst_PlcToolBar::openByHand()
{
    QFETCH(QString, fileName);
    QFETCH(QString, program);
    // A program elsewhere, with one line in task 4.
    const QString folder = rig->home.home() + QStringLiteral("/elsewhere");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QLatin1Char('/') + fileName;
    // The result is not checked, because the second data row comes here when "handsource" already
    // exists. The copy below fails if the source is not there.
    QtMyFile::instance()->fileAdd(QStringLiteral("handsource"), 67);
    // QFile::copy does not overwrite, so a file left at the target has to go first.
    QFile::remove(path);
    QVERIFY(QFile::copy(programPath(QStringLiteral("handsource")), path));
    O_OTaskTableModel* table = rig->page->tableAll->tables.value(4);
    table->initRow();
    // The signal comes from the document's thread. The spy is set up before the click so that a
    // quick opening is not missed.
    TestSupport::ThreadSpy opened(rig->document, &O_OPLCDevice::opened);
    QVERIFY(rig->click(Row::FileOpenRow, 0));
    QCOMPARE(app->programFileDialog.acceptMode(), QFileDialog::AcceptOpen);
    KTRY_VERIFY_WITH_TIMEOUT(app->programFileDialog.isVisible(), TestSupport::hangLimitMs);
    // Stands in for the user's choice. Rejecting the dialog afterwards closes it without a second
    // selection.
    emit app->programFileDialog.fileSelected(path);
    app->programFileDialog.reject();
    KTRY_VERIFY_WITH_TIMEOUT(opened.count() > 0, TestSupport::hangLimitMs);
    QtMyFile* files = QtMyFile::instance();
    QCOMPARE(files->absoluteFileName, path);
    QCOMPARE(files->currentFileName, program);
    // The path chosen by hand is used up by the opening. It must be empty again afterwards.
    QVERIFY(files->absoluteFileNameByHand.isEmpty());
    QVERIFY(!folderControl(rig->bar)->isChecked());

    // Choosing the open program again leaves every table as it is.
    table->addCommandStr(QStringLiteral("Delay"));
    QCOMPARE(table->rowCount(), 2);
    opened.clear();
    QVERIFY(rig->click(Row::FileOpenRow, 0));
    QCOMPARE(app->programFileDialog.acceptMode(), QFileDialog::AcceptOpen);
    KTRY_VERIFY_WITH_TIMEOUT(app->programFileDialog.isVisible(), TestSupport::hangLimitMs);
    emit app->programFileDialog.fileSelected(path);
    app->programFileDialog.reject();
    // An opening would have been queued to the document's thread and its
    // signal back here: both have run.
    for (int round = 0; round < 2; ++round)
        QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    QCOMPARE(opened.count(), 0);
    QCOMPARE(table->rowCount(), 2);
}

// An operation of -1 means the button does nothing in that state. Only button 0 has an operation
// both with and without debugging.
void tst_PlcToolBar::secondToolBar_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("image");
    QTest::addColumn<int>("whileDebugging");
    QTest::addColumn<int>("otherwise");

    QTest::newRow("debug") << 0 << "Debug.png" << int(O_ODevice::PLCDebugStop) << int(O_ODevice::PLCDebugRun);
    QTest::newRow("up") << 1 << "Down1.png" << int(O_ODevice::PLCBackStep) << -1;
    QTest::newRow("down") << 2 << "Up1.png" << int(O_ODevice::PLCNextStep) << -1;
    QTest::newRow("quicken") << 3 << "Quicken.png" << int(O_ODevice::PLCQuicken) << -1;
}

void tst_PlcToolBar::secondToolBar()
{
    QFETCH(int, index);
    QFETCH(QString, image);
    QFETCH(int, whileDebugging);
    QFETCH(int, otherwise);
    // Its buttons run debug operations, never a file action.
    QCOMPARE(O_OPLCToolBarItem2::operation(index, true), whileDebugging);
    QCOMPARE(O_OPLCToolBarItem2::operation(index, false), otherwise);
    // The bar lives on the stack with no owner, so it goes at the end of each data row. The
    // window's content item is only its visual parent.
    O_OPLCToolBar2 bar(nullptr, rig->window->contentItem());
    // A list view creates only the items that fit its area, so without a size there would be no
    // button to find.
    bar.setSize(QSizeF(400, 60));
    auto* view = bar.findChild<QQuickListView*>();
    QVERIFY(view);
    KTRY_VERIFY_WITH_TIMEOUT(view->itemAtIndex(index), TestSupport::hangLimitMs);
    auto* item = qobject_cast<O_OPLCToolBarItem2*>(view->itemAtIndex(index));
    QVERIFY(item && item->button);
    QCOMPARE(item->button->image->source().toString(), O_OPLCToolBar::imageUrl(image));
}

QTEST_MAIN(tst_PlcToolBar)
#include "tst_plctoolbar.moc"
