/*
 * Checks which kinds of command each class of task page accepts, and that edits, numbering and
 * notes cross correctly between the tables on the GUI thread and the document in worker thread 0.
 * The mask and page rules are tried on static functions and on short-lived documents used directly
 * on the test's thread. The other cases share one page object and its live document: they change a
 * table or queue a call to the document, then wait for the effect on the other side. State carries
 * over between them, so each case that edits tables uses numbers no other case edits.
 */
#include "KTry.h"
#include "O_OAttributeTableModel.h"
#include "O_OBlockingCall.h"
#include "O_ODevicePLCPlus.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCTableAll.h"
#include "O_OPLCToolBar.h"
#include "O_OTaskMenu.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"
#include "O_OThread.h"
#include "ThreadCall.h"
#include "ThreadSpy.h"
#include "WaitLimit.h"

#include <QItemSelectionModel>
#include <QJsonDocument>
#include <QThread>
#include <QTest>
#include <QSignalSpy>

using K = O_OCommandTableModel;
using D = O_OPLCDevice;

namespace {

// Runs fn in the document's thread and waits for it.
using TestSupport::inThreadOf;

} // namespace

// The page's program document, tables view and tool bar as far as the task
// tables use them: the kinds each class of task allows, and the wiring from
// the GUI-thread tables to the document in worker thread 0.
class tst_O_OPLCDevice : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the slots in the order declared here, each _data slot before its own case. This
    // one must come first because it sets the page pointer that later cases dereference.
    void initTestCase();
    void classMasks_data();
    void classMasks();
    void shownPageDecides_data();
    void shownPageDecides();
    void nothingBeforeAPageIsKnown();
    void documentLivesInWorkerThread0();
    void tableChangesMarkTheDocument();
    void undoButtonsFollowTheLatestTable();
    void lostCurrentRowEmptiesTheAttributePanel();
    void numberingReachesTheTables();
    void annotationsReachTheTablesOnTheirThread();

private:
    // Null until initTestCase; taken from O_OPLC::instance() and not deleted here.
    O_OPLC* page = nullptr;
};

void tst_O_OPLCDevice::initTestCase()
{
    page = O_OPLC::instance();
    page->init();
    QVERIFY(page->plcDevice && page->tableAll && page->toolBar && page->tableHost);
    // The settings menu stays with the tables; the document only points to it.
    QVERIFY(page->taskMenu);
    QCOMPARE(page->taskMenu->thread(), page->thread());
    QCOMPARE(page->plcDevice->taskMenu.data(), page->taskMenu);
    QCOMPARE(page->tableHost->taskMenu.data(), page->taskMenu);
}

// Each row is one kind, whose number is also its bit position in the class masks. Kind 23 is
// accepted by all four classes listed, kinds 0 and 24 by none of them.
void tst_O_OPLCDevice::classMasks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("ordinary");
    QTest::addColumn<bool>("scan");
    QTest::addColumn<bool>("dater");
    QTest::addColumn<bool>("shortcut");

    QTest::newRow("0 Undefined") << 0 << false << false << false << false;
    QTest::newRow("1 Delay") << 1 << true << false << false << false;
    QTest::newRow("2 Output") << 2 << true << true << false << false;
    QTest::newRow("3 Wait") << 3 << true << false << false << false;
    QTest::newRow("4 Jump") << 4 << true << false << false << false;
    QTest::newRow("5 Loop") << 5 << true << false << false << false;
    QTest::newRow("6 Scan") << 6 << false << true << false << false;
    QTest::newRow("7 If") << 7 << true << false << false << false;
    QTest::newRow("8 Date") << 8 << false << false << true << false;
    QTest::newRow("9 Timer_T") << 9 << true << false << false << false;
    QTest::newRow("10 Counter") << 10 << true << true << false << false;
    QTest::newRow("11 Timer_M") << 11 << true << true << false << false;
    QTest::newRow("12 Coder") << 12 << true << true << false << false;
    QTest::newRow("13 And") << 13 << true << true << false << false;
    QTest::newRow("14 Huo") << 14 << true << true << false << false;
    QTest::newRow("15 TX") << 15 << true << true << false << false;
    QTest::newRow("16 TW") << 16 << true << true << false << false;
    QTest::newRow("17 CombinedOutputY") << 17 << true << true << true << false;
    QTest::newRow("18 Pulse") << 18 << true << true << false << false;
    QTest::newRow("19 TaskControl") << 19 << true << true << true << false;
    QTest::newRow("20 ReadExternalHardware") << 20 << true << false << false << false;
    QTest::newRow("21 ShortcutVariable") << 21 << false << false << false << true;
    QTest::newRow("22 History") << 22 << true << true << false << false;
    QTest::newRow("23 EmptyLine") << 23 << true << true << true << true;
    QTest::newRow("24 End") << 24 << false << false << false << false;
}

void tst_O_OPLCDevice::classMasks()
{
    QFETCH(int, kind);
    QFETCH(bool, ordinary);
    QFETCH(bool, scan);
    QFETCH(bool, dater);
    QFETCH(bool, shortcut);
    // Shifts the bit of this kind down to bit 0. For kind 6 only the scan mask may have bit 6
    // (value 64) set, so 64 >> 6 & 1 gives 1 there and 0 for the other classes.
    auto allows = [kind](D::TableClass c) { return bool((D::classMask(c) >> kind) & 1u); };
    QCOMPARE(allows(D::Ordinary), ordinary);
    QCOMPARE(allows(D::ScanClass), scan);
    QCOMPARE(allows(D::DaterClass), dater);
    QCOMPARE(allows(D::ShortcutVariableClass), shortcut);
    // These three classes have no column because they must refuse every kind in the table, the
    // empty line included.
    QCOMPARE(allows(D::SystemTimeClass), false);
    QCOMPARE(allows(D::MenuClass), false);
    QCOMPARE(allows(D::NoClass), false);
}

void tst_O_OPLCDevice::shownPageDecides_data()
{
    // The same class sits on different pages under the two numberings: the dater is page 64 under
    // 67 but page 20 under 23, the definitions 65 and 21. The rows therefore pair a numbering with
    // a page.
    QTest::addColumn<int>("taskType");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("67: ordinary 59 takes a delay") << 67 << 59 << int(K::Delay) << true;
    QTest::newRow("67: scan 61 takes a scan") << 67 << 61 << int(K::Scan) << true;
    // The empty line is the strictest probe for a page that takes nothing, since the ordinary,
    // scan, dater and definitions classes all accept it.
    QTest::newRow("67: system time 63 takes nothing") << 67 << 63 << int(K::EmptyLine) << false;
    QTest::newRow("67: dater 64 takes no output") << 67 << 64 << int(K::Output) << false;
    QTest::newRow("67: definitions 65") << 67 << 65 << int(K::ShortcutVariable) << true;
    QTest::newRow("67: menu 66 takes nothing") << 67 << 66 << int(K::EmptyLine) << false;
    QTest::newRow("67: no page counts as ordinary") << 67 << -1 << int(K::Delay) << true;
    QTest::newRow("23: scan 18") << 23 << 18 << int(K::Scan) << true;
    QTest::newRow("23: system time 19 takes nothing") << 23 << 19 << int(K::EmptyLine) << false;
    QTest::newRow("23: dater 20") << 23 << 20 << int(K::Date) << true;
    QTest::newRow("23: definitions 21") << 23 << 21 << int(K::ShortcutVariable) << true;
    QTest::newRow("23: menu slot 22 takes nothing") << 23 << 22 << int(K::EmptyLine) << false;
    QTest::newRow("23: unused page 40 takes nothing") << 23 << 40 << int(K::Delay) << false;
    // Page 0 is ordinary, so only the kind being out of range can cause the refusal in this row
    // and the next.
    QTest::newRow("kind beyond 24") << 67 << 0 << 25 << false;
    QTest::newRow("negative kind") << 67 << 0 << -1 << false;
}

void tst_O_OPLCDevice::shownPageDecides()
{
    QFETCH(int, taskType);
    QFETCH(int, shown);
    QFETCH(int, kind);
    QFETCH(bool, allowed);
    // A separate document on the test's own thread, so its numbering and page can be set by plain
    // calls instead of being queued to a worker.
    D document(page);
    document.setTaskType(taskType);
    document.setShownPage(shown);
    QCOMPARE(document.limitAttributeType(kind), allowed);
    // The table by page must agree with the document's answer, for page -1 too. qMax keeps the
    // shift count from going negative, which would be undefined; kind -1 then reads bit 0, and the
    // range test after it turns the result to false.
    QCOMPARE(D::allowedKindsByPage(taskType).value(shown) >> qMax(kind, 0) & 1u && kind >= 0 && kind <= 24, allowed);
}

void tst_O_OPLCDevice::nothingBeforeAPageIsKnown()
{
    // A document never told of a page refuses even a delay, unlike one told page -1, which counts
    // as ordinary.
    D document(page);
    QVERIFY(!document.limitAttributeType(K::Delay));
    QVERIFY(!document.enbaleLimitButton(QStringLiteral("Delay")));
    document.setShownPage(0);
    QVERIFY(document.enbaleLimitButton(QStringLiteral("Delay")));
    QVERIFY(!document.enbaleLimitButton(QStringLiteral("Scan")));
    // Without a page object a known page number is not enough: page 0 would otherwise allow the
    // delay.
    D orphan(nullptr);
    orphan.setShownPage(0);
    QVERIFY(!orphan.limitAttributeType(K::Delay));
}

void tst_O_OPLCDevice::documentLivesInWorkerThread0()
{
    QCOMPARE(page->plcDevice->thread(), O_OThread::i(0));
    // Tables exist for tasks 0 to 65 only; page 66, the menu under numbering 67, has none.
    QCOMPARE(page->tableAll->tables.size(), 66);
    QCOMPARE(page->tableHost->tables().size(), 66);
    for (int task = 0; task <= 65; ++task) {
        QCOMPARE(page->tableAll->tables.value(task)->taskNumber, task);
        QCOMPARE(page->tableAll->tables.value(task)->thread(), QThread::currentThread());
    }
    // The attribute model is reached through the document but stays on the GUI thread, so the
    // cases here may call it directly.
    QCOMPARE(page->plcDevice->attributeModel->thread(), QThread::currentThread());
    // Asked in the document's own thread. A yes also shows that the live document already knows
    // its page, since one without a page refuses everything.
    QVERIFY(inThreadOf(page->plcDevice, [this] { return page->plcDevice->limitAttributeType(K::Delay); }));
}

void tst_O_OPLCDevice::tableChangesMarkTheDocument()
{
    // The spy is in place before the edit, so the signal can't slip by unseen.
    TestSupport::ThreadSpy marked(page->plcDevice, &O_OPLCDevice::fileChangedChanged);
    page->tableAll->tables.value(3)->addCommandStr(QStringLiteral("Delay"));
    // The edit happens on this thread and the mark in the worker, so the result has to be waited
    // for.
    KTRY_COMPARE_WITH_TIMEOUT(marked.count(), 1, TestSupport::hangLimitMs);
    QVERIFY(inThreadOf(page->plcDevice, [this] { return page->plcDevice->fileChanged; }));
}

void tst_O_OPLCDevice::undoButtonsFollowTheLatestTable()
{
    O_OTaskTableModel* a = page->tableAll->tables.value(1);
    O_OTaskTableModel* b = page->tableAll->tables.value(2);
    a->addCommandStr(QStringLiteral("Loop"));
    QVERIFY(page->toolBar->isUndoEnabled());
    // The one command is all this table has to undo, so a single undo must disable the button; an
    // earlier edit of table 1 would break this check.
    a->undo();
    QVERIFY(!page->toolBar->isUndoEnabled());
    QVERIFY(page->toolBar->isRedoEnabled());
    // The second table's state now shows, its empty redo included.
    b->addCommandStr(QStringLiteral("Jump"));
    QVERIFY(page->toolBar->isUndoEnabled());
    QVERIFY(!page->toolBar->isRedoEnabled());
}

void tst_O_OPLCDevice::lostCurrentRowEmptiesTheAttributePanel()
{
    O_OAttributeTableModel* panel = page->plcDevice->attributeModel;
    // Gives the panel rows and a kind, so that emptying it is a visible change.
    panel->setRowCount(4);
    panel->attributeType = K::Delay;
    O_OTaskTableModel* t = page->tableAll->tables.value(4);
    t->addCommandStr(QStringLiteral("Delay"));
    // Created after the command is added, so only what clearSelection causes is counted.
    QSignalSpy kindChanged(panel, &O_OAttributeTableModel::attributeTypeChanged);
    t->clearSelection();
    QCOMPARE(panel->rowCount(), 0);
    QCOMPARE(panel->attributeType, int(K::Undefined));
    QCOMPARE(kindChanged.count(), 1);
    // Emptying takes away the rows but must leave the column header.
    QCOMPARE(panel->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Attribute"));
}

void tst_O_OPLCDevice::numberingReachesTheTables()
{
    O_OPLCDevice* document = page->plcDevice;
    // Queued because the document belongs to the worker; the table host follows later, hence the
    // wait.
    QMetaObject::invokeMethod(document, [document] { document->setTaskType(23); }, Qt::QueuedConnection);
    KTRY_COMPARE_WITH_TIMEOUT(page->tableHost->taskType(), 23, TestSupport::hangLimitMs);
    page->tableAll->setCurrentIndex(21);
    QVERIFY(page->tableAll->isShortCutVar());
    // The tables view knows its page at once, but the document learns of it from another thread,
    // so its answer is polled.
    KTRY_VERIFY_WITH_TIMEOUT(inThreadOf(document, [document] {
                                 return document->limitAttributeType(K::ShortcutVariable);
                             }),
                             1000);
    // Under numbering 23 page 20 is the dater: an output pastes as an empty
    // line carrying its note.
    page->tableAll->setCurrentIndex(20);
    QVERIFY(page->tableAll->isDaterVisible());
    O_OTaskTableModel* dater = page->tableAll->tables.value(20);
    dater->addCommand(QStringLiteral("Output Y00 ON"), QStringLiteral("note"));
    QCOMPARE(dater->data(0, Explain).toString(), QString());
    QCOMPARE(dater->data(0, Annotation).toString(), QStringLiteral("note"));

    QMetaObject::invokeMethod(document, [document] { document->setTaskType(67); }, Qt::QueuedConnection);
    KTRY_COMPARE_WITH_TIMEOUT(page->tableHost->taskType(), 67, TestSupport::hangLimitMs);
    // Page 66 is the menu under this numbering and therefore no valid task. The case then leaves
    // numbering 67 and page 0 behind for the one after it.
    page->tableAll->setCurrentIndex(66);
    QVERIFY(page->tableAll->isMenuVisible());
    QVERIFY(!page->tableAll->isValidTask());
    page->tableAll->setCurrentIndex(0);
    QVERIFY(page->tableAll->isValidTask());
}

// The driver in worker thread 0 hands each table a copy of what it read; the
// table writes it on its own thread.
void tst_O_OPLCDevice::annotationsReachTheTablesOnTheirThread()
{
    // Created here but moved to a worker at once; from then on it is used and deleted only in that
    // thread.
    auto* driver = new O_ODevicePLCPlus;
    O_OThread::moveToThread(driver);
    O_OTaskTableModel* t = page->tableAll->tables.value(6);
    QThread* writer = nullptr;
    // A direct connection runs the lambda in whichever thread emits the signal, so writer records
    // who really changed the table. A queued one would report the test's thread regardless.
    connect(t, &QAbstractItemModel::dataChanged, this, [&writer] { writer = QThread::currentThread(); },
            Qt::DirectConnection);
    // Copied on the GUI thread, so the worker doesn't read the view's own map while it may be in
    // use here.
    const QMap<int, O_OTaskTableModel*> tables = page->tableAll->tables;
    O_OThread::doing(driver, [driver, tables] {
        // The outer key is the task and the inner one the row: task 6, row 0, the cell checked
        // below.
        driver->annotationDocument = QJsonDocument::fromJson(R"({"ANT":{"6":{"0":"from the controller"}}})");
        driver->annotationsToTables(tables);
    });
    KTRY_COMPARE_WITH_TIMEOUT(
        t->data(0, Annotation).toString(), QStringLiteral("from the controller"), TestSupport::hangLimitMs);
    QCOMPARE(writer, QThread::currentThread());
    // Deletes the driver in its own thread and waits, so nothing of it is still running when the
    // case returns.
    O_OBlockingCall::run(driver, [driver] { delete driver; });
}

// The cases run on the main thread, which makes QThread::currentThread() in them the GUI thread
// the tables are compared with.
QTEST_MAIN(tst_O_OPLCDevice)
#include "tst_O_OPLCDevice.moc"
