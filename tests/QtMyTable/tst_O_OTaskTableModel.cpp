/*
 * Drives one task table through loading, adding, pasting, attribute edits, removal, undo,
 * selection and search, and compares its cells, row numbers and signals with expected values.
 * init() builds a fresh rig for each test function or data row and makes its table 5 both the
 * tested table and the shown task; cleanup() drops the rig again. Rows mostly enter through
 * TaskProgramRig::load(), which leaves the undo stack empty, so later steps can be counted from
 * zero. The clipboard lies outside the rig and outlives it, so tests that depend on its content
 * write it first.
 */
#include "KTry.h"
#include "O_OTaskTableItem.h"
#include "O_OTaskTableRegister.h"
#include "TaskProgramRig.h"
#include "WaitLimit.h"

#include <QClipboard>
#include <QTableWidgetItem>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTimer>

using K = O_OCommandTableModel;
using Pair = O_OTaskTableModel::Pair;

namespace {
// Text of the End row in column Explain; column Command holds just END. Finding it in the last row
// shows that an edit left the End row at the bottom.
const QString EndDetail = QStringLiteral("END----------------");
// The text carries a table number, so it matches limits hit through t, which is table 5.
const QString RowLimit5 = QStringLiteral("Task5:Cannot Exceed 180 Line");
// Expected on top of the limit message when a refused addition held more than one row; a refused
// single command gives the limit message alone.
const QString PasteFail = QStringLiteral("PasteFail");

// TAB separates detail from annotation and LF ends a row. Tests that expect copy() or cut() to
// write nothing put a known word here first, since otherwise an unchanged clipboard could not be
// told from a rewritten one.
void setClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

// Reads the same mode that setClipboard() writes; on X11 the mouse selection is a separate buffer
// and would not show the copied text.
QString clipboard()
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}
} // namespace

// One task table through its edits: End row and numbering, the row limit,
// insert positions, the two macros and their undo, removal, clipboard,
// search and error marks. Every table runs under QAbstractItemModelTester.
class tst_O_OTaskTableModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newTableHoldsTheEndRow();
    void numberingSkipsEmptyLines();
    void fullTableNumbersUpTo179();
    void overfullTableIsCutAboveTheEndRow();
    void wholesaleRewrites();
    // Qt Test finds a _data slot by its name and runs the matching test once per row, with init()
    // and cleanup() around each run. Renaming one slot without the other breaks the pair.
    void wholesaleRewritesDropTheUndoHistory_data();
    void wholesaleRewritesDropTheUndoHistory();

    void addPosition_data();
    void addPosition();
    void rowLimit_data();
    void rowLimit();
    void pasteIsOneStep();
    void pastedKindsTheShownPageRefuses();
    void shortcutVariableTaskNamesEveryRow();
    void attributeToCentral();
    void attributeToCentralRefusals_data();
    void attributeToCentralRefusals();
    void removalAndItsUndo();
    void removalTakesWholeRowsOfAnySelection();
    void undoKeepsTheAttributePanelQuiet();
    void undoAvailabilityReachesTheHost();
    void invalidCurrentRowClearsThePanel();

    void copyOrdersRowsAndReadsWholeRows();
    void pasteParsesClipboardLines_data();
    void pasteParsesClipboardLines();
    void cutNeedsACurrentRow();
    void selectionMoves();
    void selectionModelConnectionsAreNotDoubled();
    void search();
    void errorMarksFollowTheRows();
    void registeredForQml();
    void cellStateShadesRows();

private:
    // Holds the host, the tables and the recorded limit and mode messages of the running test;
    // empty between cleanup() and the next init().
    std::unique_ptr<TaskProgramRig> rig;
    // Table 5 of rig, fetched anew by init(); not to be used once cleanup() has destroyed the rig.
    O_OTaskTableModel* t = nullptr;
};

// The shown task is set to match t because the page shown by the host, not the table itself,
// decides which commands an addition accepts; pastedKindsTheShownPageRefuses() relies on that
// difference.
void tst_O_OTaskTableModel::init()
{
    rig.reset(new TaskProgramRig);
    t = rig->table(5);
    rig->host.setShownTask(5);
}

// Qt Test calls this after a failed test too, so rows and undo steps of one test do not reach the
// next.
void tst_O_OTaskTableModel::cleanup()
{
    rig.reset();
}

// A new table already holds one row. The End row is numbered 0 and counts towards
// numberedRowCount, so the limit of 180 leaves room for 179 commands.
void tst_O_OTaskTableModel::newTableHoldsTheEndRow()
{
    QCOMPARE(t->rowCount(), 1);
    QCOMPARE(t->columnCount(), 3);
    QCOMPARE(t->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Command"));
    QCOMPARE(t->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Explain in detail"));
    QCOMPARE(t->headerData(2, Qt::Horizontal).toString(), QStringLiteral("User Annotation"));
    QCOMPARE(TaskProgramRig::headers(t), QStringList{"0"});
    QCOMPARE(t->data(0, Command).toString(), QStringLiteral("END"));
    QCOMPARE(t->data(0, Explain).toString(), EndDetail);
    QCOMPARE(t->data(0, Annotation).toString(), QString());
    QCOMPARE(t->numberedRowCount, 1);
    QVERIFY(!t->undoStack.canUndo());
    QVERIFY(!t->propagationTimer->isActive());
    QCOMPARE(t->propagationTimer->interval(), 30);
}

void tst_O_OTaskTableModel::numberingSkipsEmptyLines()
{
    TaskProgramRig::load(t, {{"Delay 00:00:01.00", ""}, {"", ""}, {"Output Y00 ON", ""}});
    // Row 1 is the empty line. The marker text shows that numbering leaves such a header untouched
    // instead of clearing it, while the rows around it get 0, 1 and 2.
    t->verticalHeaderItem(1)->setText(QStringLiteral("keep"));
    t->modifyVerticalHeader();
    QCOMPARE(TaskProgramRig::headers(t), (QStringList{"0", "keep", "1", "2"}));
    // Counts the numbered rows, End included, so it is one more than the highest number shown.
    QCOMPARE(t->numberedRowCount, 3);
}

// The limit applies to numbered rows and not to rowCount(): 179 commands and End make 180,
// numbered 0 to 179, and the two empty lines bring the table to 182 rows without a limit message.
void tst_O_OTaskTableModel::fullTableNumbersUpTo179()
{
    QList<Pair> rows = TaskProgramRig::commands(179);
    rows.insert(10, Pair());
    rows.insert(50, Pair());
    TaskProgramRig::load(t, rows);
    QCOMPARE(t->numberedRowCount, 180);
    QCOMPARE(TaskProgramRig::headers(t).last(), QStringLiteral("179"));
    QCOMPARE(t->rowCount(), 182);
    QCOMPARE(rig->rowLimit.count(), 0);
}

// 185 commands and End would be 186 rows. Commands 179 to 184 are dropped and End closes up to row
// 179, so row 178 still holds its own command; the message comes once for the whole cut, not once
// per dropped row.
void tst_O_OTaskTableModel::overfullTableIsCutAboveTheEndRow()
{
    TaskProgramRig::load(t, TaskProgramRig::commands(185));
    QCOMPARE(rig->rowLimit.count(), 1);
    QCOMPARE(rig->rowLimit.first().first().toString(), RowLimit5);
    QCOMPARE(t->numberedRowCount, 180);
    QCOMPARE(t->rowCount(), 180);
    QCOMPARE(t->data(179, Explain).toString(), EndDetail);
    QCOMPARE(t->data(178, Explain).toString(), TaskProgramRig::commands(185).at(178).first);
    QCOMPARE(TaskProgramRig::headers(t).last(), QStringLiteral("179"));
}

void tst_O_OTaskTableModel::wholesaleRewrites()
{
    TaskProgramRig::load(t, {{"Delay 00:00:01.00", "a"}, {"Output Y00 ON", "b"}, {"", "c"}, {"Jump 001", "d"}});
    // Gives the End row a note so that the clearExcludeEnd() check further down has something to
    // lose: that call keeps the row but wipes its annotation.
    t->setItemText(4, Annotation, QStringLiteral("end note"));

    O_OTaskTableModel* copy = rig->table(6);
    copy->copyFrom(t);
    QCOMPARE(copy->rowCount(), 5);
    for (int c = 0; c < 3; ++c)
        QCOMPARE(TaskProgramRig::column(copy, c), TaskProgramRig::column(t, c));
    // copyFrom() takes over the cells but not the row numbers; the headers stay blank until the
    // table is numbered.
    QCOMPARE(TaskProgramRig::headers(copy), (QStringList{"", "", "", "", ""}));
    QCOMPARE(copy->data(0, Explain, O_OQTableModel::QuickType).toInt(), int(O_OQTableModel::Text));

    t->clearExcludeEnd();
    QCOMPARE(t->rowCount(), 1);
    QCOMPARE(t->data(0, Explain).toString(), EndDetail);
    QCOMPARE(t->data(0, Annotation).toString(), QString());

    // Unlike copyFrom(), initRow() leaves its remaining row numbered.
    copy->initRow();
    QCOMPARE(copy->rowCount(), 1);
    QCOMPARE(TaskProgramRig::headers(copy), QStringList{"0"});
}

void tst_O_OTaskTableModel::wholesaleRewritesDropTheUndoHistory_data()
{
    QTest::addColumn<int>("rewrite");
    QTest::newRow("initRow") << 0;
    QTest::newRow("clearExcludeEnd") << 1;
    QTest::newRow("copyFrom") << 2;
}

// An undo after a file was opened would replay rows of the old program.
void tst_O_OTaskTableModel::wholesaleRewritesDropTheUndoHistory()
{
    // Table 9 is fresh and holds just its End row, so copyFrom() ends in the same state as the
    // other two rewrites and the checks below fit all three.
    QFETCH(int, rewrite);
    t->addCommand(TaskProgramRig::commands(3));
    QVERIFY(t->undoStack.canUndo());
    // Created after addCommand(), so the recorded signals come from the rewrite and not from the
    // first undo step.
    QSignalSpy canUndo(&rig->host, &O_OTaskTableHost::canUndoChanged);
    if (rewrite == 0)
        t->initRow();
    else if (rewrite == 1)
        t->clearExcludeEnd();
    else
        t->copyFrom(rig->table(9));
    QVERIFY(!t->undoStack.canUndo());
    QVERIFY(!canUndo.isEmpty());
    QCOMPARE(canUndo.last().first().toBool(), false);
    // With the history gone, undo() must not bring back or remove rows; the single End row stays.
    t->undo();
    QCOMPARE(t->rowCount(), 1);
    QCOMPARE(t->data(0, Explain).toString(), EndDetail);
}

// An insert goes below the current row, except at End, where it takes End's place and pushes it
// down. With three commands, current row 1 gives row 2 and current row 3 gives row 3; End moves to
// row 4 in both cases.
void tst_O_OTaskTableModel::addPosition_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("expected");
    QTest::newRow("no current row: row 0") << -1 << 0;
    QTest::newRow("middle row: right below it") << 1 << 2;
    QTest::newRow("End row: right above it") << 3 << 3;
    QTest::newRow("first row") << 0 << 1;
}

void tst_O_OTaskTableModel::addPosition()
{
    QFETCH(int, current);
    QFETCH(int, expected);
    TaskProgramRig::load(t, TaskProgramRig::commands(3));
    // For -1 the table keeps the state after load(), which has no current row.
    if (current >= 0)
        TaskProgramRig::makeCurrent(t, current);
    QSignalSpy changed(t, &O_OTaskTableModel::hasTableChanged);
    t->addCommandStr(QStringLiteral("Loop"));
    QCOMPARE(t->rowCount(), 5);
    QCOMPARE(t->data(expected, Explain).toString(), QStringLiteral("Loop"));
    // The Command cell is the first word of the detail, so a bare name appears in both columns.
    QCOMPARE(t->data(expected, Command).toString(), QStringLiteral("Loop"));
    // The new row becomes current, so that a following addition lands right below it.
    QCOMPARE(TaskProgramRig::currentRow(t), expected);
    QCOMPARE(t->data(4, Explain).toString(), EndDetail);
    QCOMPARE(TaskProgramRig::headers(t), (QStringList{"0", "1", "2", "3", "4"}));
    QCOMPARE(changed.count(), 1);
    // Inserting the row, filling its cells and renumbering count as a single undo step.
    QCOMPARE(t->undoStack.count(), 1);
    QCOMPARE(t->undoStack.text(0), QStringLiteral("addCommand"));
}

// Column existing leaves out the End row while the row labels count it: 177 commands are 178
// numbered rows. Three more would make 181 and are refused; two more make exactly 180 and fit. At
// 180 an empty line still fits because it takes no number.
void tst_O_OTaskTableModel::rowLimit_data()
{
    QTest::addColumn<int>("existing");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("refusalMessage");

    const QStringList three{"Delay 00:00:01.00", "Delay 00:00:02.00", "Delay 00:00:03.00"};
    QTest::newRow("178 numbered, three more refused") << 177 << three << false << true;
    QTest::newRow("178 numbered, two more accepted") << 177 << QStringList(three.mid(0, 2)) << true << false;
    QTest::newRow("180 numbered, an empty line accepted") << 179 << QStringList{""} << true << false;
    QTest::newRow("180 numbered, a command refused") << 179 << QStringList{"Loop"} << false << false;
    QTest::newRow("180 numbered, an empty line then a command") << 179 << QStringList{"", "Loop"} << false << true;
}

void tst_O_OTaskTableModel::rowLimit()
{
    QFETCH(int, existing);
    QFETCH(QStringList, added);
    QFETCH(bool, accepted);
    QFETCH(bool, refusalMessage);
    TaskProgramRig::load(t, TaskProgramRig::commands(existing));
    const int rows = t->rowCount();
    QList<Pair> pairs;
    for (const QString& detail : added)
        pairs << Pair(detail, QStringLiteral("note"));
    // The whole list is judged before a row goes in. In the last data row the empty line would fit
    // by itself, yet it is refused together with the command behind it.
    t->addCommand(pairs);
    if (accepted) {
        QCOMPARE(t->rowCount(), rows + added.size());
        QVERIFY(t->numberedRowCount <= 180);
        QVERIFY(rig->rowLimit.isEmpty());
        QVERIFY(rig->modeMessage.isEmpty());
        return;
    }
    QCOMPARE(t->rowCount(), rows);
    // A refused addition leaves no step behind, so a later undo() cannot act on rows that were
    // never inserted.
    QVERIFY(!t->undoStack.canUndo());
    QCOMPARE(rig->rowLimit.count(), 1);
    QCOMPARE(rig->rowLimit.first().first().toString(), RowLimit5);
    QCOMPARE(rig->modeMessage.count(), refusalMessage ? 1 : 0);
    if (refusalMessage)
        QCOMPARE(rig->modeMessage.first().first().toString(), PasteFail);
}

void tst_O_OTaskTableModel::pasteIsOneStep()
{
    TaskProgramRig::load(t, TaskProgramRig::commands(2));
    // The fourth line begins with a TAB: its detail is empty, but its annotation still makes it a
    // row.
    setClipboard("Output Y00 ON\ta\nOutput Y01 ON\tb\nWait X00 ON\tc\n\td\nJump 001\te\n");
    TaskProgramRig::makeCurrent(t, 0);
    t->paste();
    QCOMPARE(t->rowCount(), 8);
    QCOMPARE(TaskProgramRig::column(t, Explain).mid(1, 5),
             (QStringList{"Output Y00 ON", "Output Y01 ON", "Wait X00 ON", "", "Jump 001"}));
    QCOMPARE(TaskProgramRig::column(t, Annotation).mid(1, 5), (QStringList{"a", "b", "c", "d", "e"}));
    QCOMPARE(TaskProgramRig::column(t, Command).mid(1, 5), (QStringList{"Output", "Output", "Wait", "", "Jump"}));
    // The pasted block, rows 1 to 5, ends up selected with its last row current, so pasting again
    // would continue below it.
    QCOMPARE(t->itemSelectionModel->selectedRows(Explain).size(), 5);
    QCOMPARE(TaskProgramRig::currentRow(t), 5);

    // One undo() takes back five rows at once, and one redo() returns them with their annotations.
    t->undo();
    QCOMPARE(t->rowCount(), 3);
    QCOMPARE(TaskProgramRig::column(t, Explain), (QStringList{"Delay 00:00:00.00", "Delay 00:00:01.00", EndDetail}));
    t->redo();
    QCOMPARE(t->rowCount(), 8);
    QCOMPARE(TaskProgramRig::column(t, Annotation).mid(1, 5), (QStringList{"a", "b", "c", "d", "e"}));
    // Row 4 is the pasted empty line and has no number, so the count goes on with 4 in row 5 and
    // reaches 6 at End.
    QCOMPARE(TaskProgramRig::headers(t), (QStringList{"0", "1", "2", "3", "", "4", "5", "6"}));
}

void tst_O_OTaskTableModel::pastedKindsTheShownPageRefuses()
{
    O_OTaskTableModel* dater = rig->table(64);
    rig->host.setShownTask(64);
    setClipboard("Output Y00 ON\tnote\nDater 01\tday\n");
    dater->paste();
    // The refused Output line is not skipped: its row and annotation stay and just the detail and
    // the command are blanked, so pasted lines keep their number and order.
    QCOMPARE(TaskProgramRig::column(dater, Explain), (QStringList{"", "Dater 01", EndDetail}));
    QCOMPARE(TaskProgramRig::column(dater, Command), (QStringList{"", "Dater", "END"}));
    QCOMPARE(TaskProgramRig::column(dater, Annotation), (QStringList{"note", "day", ""}));

    // Page 63 (system time) and the settings page take nothing.
    rig->host.setShownTask(63);
    // t is still table 5, where Delay is accepted elsewhere in these tests; it is the shown page
    // that turns the added row into an empty one.
    t->addCommandStr(QStringLiteral("Delay"));
    QCOMPARE(t->data(0, Explain).toString(), QString());
}

void tst_O_OTaskTableModel::shortcutVariableTaskNamesEveryRow()
{
    O_OTaskTableModel* sv = rig->table(65);
    rig->host.setShownTask(65);
    setClipboard("Aval07 04.75 V/mA\t\nT03  00:01:30.50\t\n");
    sv->paste();
    // In this task the Command cell does not follow the first word of the detail; both a value and
    // a timer definition get the same fixed name.
    QCOMPARE(TaskProgramRig::column(sv, Command), (QStringList{"ShortcutVariable", "ShortcutVariable", "END"}));
    // Editing the definitions starts the timer; without an event loop running here it cannot fire
    // before the check.
    QVERIFY(sv->propagationTimer->isActive());
}

void tst_O_OTaskTableModel::attributeToCentral()
{
    TaskProgramRig::load(t, {{"Delay 00:00:01.00", ""}, {"Output Y00 ON", ""}});
    TaskProgramRig::makeCurrent(t, 0);
    t->setIsError(0, true);
    // The text 00:02 occurs in the new detail 00:00:02.00 but not in the old 00:00:01.00. The edit
    // therefore has to work out the search mark again, just as it has to drop the error mark set
    // above.
    t->setSearchText(QStringLiteral("00:02"));
    QSignalSpy changed(t, &O_OTaskTableModel::hasTableChanged);
    QSignalSpy layout(t, &O_OTaskTableModel::forceLayout);
    QVERIFY(t->attributeToCentral(t->index(0, Explain), QStringLiteral("Delay 00:00:02.00"), QStringLiteral("wait")));
    QCOMPARE(t->data(0, Explain).toString(), QStringLiteral("Delay 00:00:02.00"));
    QCOMPARE(t->data(0, Annotation).toString(), QStringLiteral("wait"));
    // Detail and annotation both change, but they are reported as one change and undone as one
    // step.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(layout.count(), 1);
    QVERIFY(!t->data(0, Explain, O_OQTableModel::IsError).toBool());
    QVERIFY(t->data(0, Explain, O_OQTableModel::IsSearch).toBool());
    QCOMPARE(t->undoStack.count(), 1);
    QCOMPARE(t->undoStack.text(0), QStringLiteral("attributeToCentral"));
    t->undo();
    QCOMPARE(t->data(0, Explain).toString(), QStringLiteral("Delay 00:00:01.00"));
    QCOMPARE(t->data(0, Annotation).toString(), QString());
}

// The loaded rows are Delay, Loop and an empty line, with row 0 current. An edit is taken for the
// current row and its own kind; the rows here break one condition at a time, or change nothing.
void tst_O_OTaskTableModel::attributeToCentralRefusals_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("annotation");
    // Only a change of kind is a refusal the panel must explain.
    QTest::addColumn<bool>("kept");

    QTest::newRow("another kind") << 0 << 0 << "Output Y00 ON" << "" << false;
    QTest::newRow("nothing changes") << 0 << 0 << "Delay 00:00:01.00" << "" << true;
    QTest::newRow("another row holding a kind's name") << 1 << 0 << "Loop 001 0001" << "" << true;
    QTest::newRow("another row that is empty") << 2 << 0 << "" << "note" << true;
    QTest::newRow("index of no row") << 9 << 0 << "Delay 00:00:05.00" << "" << true;
}

void tst_O_OTaskTableModel::attributeToCentralRefusals()
{
    QFETCH(int, row);
    QFETCH(int, current);
    QFETCH(QString, detail);
    QFETCH(QString, annotation);
    QFETCH(bool, kept);
    TaskProgramRig::load(t, {{"Delay 00:00:01.00", ""}, {"Loop", ""}, {"", ""}});
    TaskProgramRig::makeCurrent(t, current);
    const QStringList before = TaskProgramRig::column(t, Explain);
    QSignalSpy changed(t, &O_OTaskTableModel::hasTableChanged);
    QCOMPARE(t->attributeToCentral(t->index(row, Explain), detail, annotation), kept);
    QCOMPARE(TaskProgramRig::column(t, Explain), before);
    // The column compared above is Explain. An annotation written by mistake, as in the case with
    // a note, would show up in this spy and in the undo stack.
    QVERIFY(changed.isEmpty());
    QVERIFY(!t->undoStack.canUndo());

    O_OTaskTableModel* other = rig->table(6);
    TaskProgramRig::load(other, {{"Delay 00:00:01.00", ""}});
    // The index has a valid row that is also the current row of t, so it can be turned down only
    // because it belongs to another model.
    t->attributeToCentral(other->index(0, Explain), QStringLiteral("Delay 00:00:09.00"), QString());
    QCOMPARE(other->data(0, Explain).toString(), QStringLiteral("Delay 00:00:01.00"));
}

void tst_O_OTaskTableModel::removalAndItsUndo()
{
    TaskProgramRig::load(t, TaskProgramRig::commands(6));
    const QStringList before = TaskProgramRig::column(t, Explain);
    // Rows 3 to 5 are the last commands; End is row 6, and after the removal it stands in row 3.
    for (int r = 3; r <= 5; ++r)
        t->itemSelectionModel->select(t->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QSignalSpy changed(t, &O_OTaskTableModel::hasTableChanged);
    t->deleted();
    QCOMPARE(t->rowCount(), 4);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(TaskProgramRig::headers(t), (QStringList{"0", "1", "2", "3"}));
    // The last command row becomes current once the view has the removal.
    KTRY_COMPARE_WITH_TIMEOUT(TaskProgramRig::currentRow(t), 2, TestSupport::hangLimitMs);

    // Undo restores the selection along with the rows: three rows selected, the last of them
    // current.
    t->undo();
    QCOMPARE(TaskProgramRig::column(t, Explain), before);
    QCOMPARE(t->itemSelectionModel->selectedRows(Explain).size(), 3);
    QCOMPARE(TaskProgramRig::currentRow(t), 5);

    // Nothing selected: nothing to remove, no step recorded.
    t->clearSelection();
    // The step count is taken after undo(), as undone steps stay on the stack for redo();
    // comparing with zero would be wrong here.
    const int steps = t->undoStack.count();
    t->deleted();
    QCOMPARE(t->rowCount(), 7);
    QCOMPARE(t->undoStack.count(), steps);
}

// A selection of single cells from different rows removes exactly those rows;
// the End row is never removed.
void tst_O_OTaskTableModel::removalTakesWholeRowsOfAnySelection()
{
    TaskProgramRig::load(t, {{"Delay 00:00:01.00", "a"}, {"Output Y00 ON", "b"}, {"Jump 001", "c"}, {"Loop", "d"}});
    auto* sel = t->itemSelectionModel;
    // One cell each in three rows and three different columns; the last one lies in the End row,
    // row 4.
    sel->select(t->index(1, Explain), QItemSelectionModel::Select);
    sel->select(t->index(3, Annotation), QItemSelectionModel::Select);
    sel->select(t->index(4, Command), QItemSelectionModel::Select);
    t->copy();
    // Row 3 was selected by its annotation cell, yet its detail is copied as well: a selected cell
    // stands for its whole row.
    QCOMPARE(clipboard(), QStringLiteral("Output Y00 ON\tb\nLoop\td\n"));
    t->deleted();
    QCOMPARE(TaskProgramRig::column(t, Explain), (QStringList{"Delay 00:00:01.00", "Jump 001", EndDetail}));
    QCOMPARE(TaskProgramRig::column(t, Annotation), (QStringList{"a", "c", ""}));
    t->undo();
    QCOMPARE(TaskProgramRig::column(t, Annotation), (QStringList{"a", "b", "c", "d", ""}));
    // The undo also has to bring back column Command and keep the two rows at their old places, 1
    // and 3.
    QCOMPARE(TaskProgramRig::column(t, Command), (QStringList{"Delay", "Output", "Jump", "Loop", "END"}));
}

void tst_O_OTaskTableModel::undoKeepsTheAttributePanelQuiet()
{
    TaskProgramRig::load(t, TaskProgramRig::commands(4));
    TaskProgramRig::makeCurrent(t, 1);
    t->itemSelectionModel->select(t->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    t->deleted();
    // Created after deleted(), so signals sent during the removal are not counted. undo() moves
    // the current row, which would normally emit currentRowChanged and overwrite the attribute
    // panel.
    QSignalSpy rowChanged(t, &O_OTaskTableModel::currentRowChanged);
    t->undo();
    QVERIFY(TaskProgramRig::currentRow(t) >= 0);
    QVERIFY(rowChanged.isEmpty());
    // The switch that silences the row signals has to be on again after undo(); otherwise the
    // panel would stop following the selection for good, which the next move checks.
    QVERIFY(t->rowSignalsEnabled);
    TaskProgramRig::makeCurrent(t, 0);
    QCOMPARE(rowChanged.count(), 1);
    const QList<QVariant> args = rowChanged.first();
    QCOMPARE(args.at(2).toString(), QStringLiteral("Delay 00:00:00.00"));
}

void tst_O_OTaskTableModel::undoAvailabilityReachesTheHost()
{
    // The spies watch the host, not a table: it passes on the undo state of whichever table was
    // edited, here first table 5 and then table 6.
    QSignalSpy canUndo(&rig->host, &O_OTaskTableHost::canUndoChanged);
    QSignalSpy canRedo(&rig->host, &O_OTaskTableHost::canRedoChanged);
    t->addCommandStr(QStringLiteral("Loop"));
    QCOMPARE(canUndo.last().first().toBool(), true);
    t->undo();
    QCOMPARE(canUndo.last().first().toBool(), false);
    QCOMPARE(canRedo.last().first().toBool(), true);
    rig->table(6)->addCommandStr(QStringLiteral("Jump"));
    QCOMPARE(canUndo.last().first().toBool(), true);

    // Nothing to undo: the rows are renumbered and the change is signalled.
    QSignalSpy changed(rig->table(7), &O_OTaskTableModel::hasTableChanged);
    rig->table(7)->undo();
    rig->table(7)->redo();
    QCOMPARE(changed.count(), 2);
}

void tst_O_OTaskTableModel::invalidCurrentRowClearsThePanel()
{
    QSignalSpy cleared(&rig->host, &O_OTaskTableHost::currentRowCleared);
    TaskProgramRig::load(t, TaskProgramRig::commands(2));
    TaskProgramRig::makeCurrent(t, 0);
    QVERIFY(cleared.isEmpty());
    // Clearing the selection also leaves the table without a current row, and that is what the
    // host reports.
    t->clearSelection();
    QCOMPARE(cleared.count(), 1);
}

void tst_O_OTaskTableModel::copyOrdersRowsAndReadsWholeRows()
{
    TaskProgramRig::load(t, {{"r0", ""}, {"r1", ""}, {"Delay 00:00:02.00", "two"}, {"r3", ""}, {"r4", ""},
                             {"Output Y05 ON", "five"}, {"", "empty"}});
    auto* sel = t->itemSelectionModel;
    // Selected in the order 5, 2, 6, so the expected text shows that copy() sorts by row and does
    // not follow the order of selection.
    sel->select(t->index(5, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sel->select(t->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sel->select(t->index(6, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    setClipboard(QStringLiteral("untouched"));
    t->copy();
    // Row 6 has no detail but is still copied, with a leading TAB that paste() reads back as an
    // empty line.
    QCOMPARE(clipboard(), QStringLiteral("Delay 00:00:02.00\ttwo\nOutput Y05 ON\tfive\n\tempty\n"));

    // Only cells of column Command: nothing to copy.
    sel->clear();
    sel->select(t->index(1, Command), QItemSelectionModel::Select);
    setClipboard(QStringLiteral("untouched"));
    t->copy();
    QCOMPARE(clipboard(), QStringLiteral("untouched"));
}

// The table holds just its End row and nothing is current, so pasted rows start at row 0. A line
// counts as a row if it contains a TAB; the first TAB ends the detail and what follows is the
// annotation.
void tst_O_OTaskTableModel::pasteParsesClipboardLines_data()
{
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QStringList>("details");
    QTest::addColumn<QStringList>("annotations");

    QTest::newRow("empty detail pastes an empty line") << "\tnote\n" << QStringList{""} << QStringList{"note"};
    // A note with a TAB of its own keeps its rest, the TAB blanked.
    QTest::newRow("three fields: the note keeps the third") << "Jump 001\tn\textra\n" << QStringList{"Jump 001"}
                                                            << QStringList{"n extra"};
    QTest::newRow("trailing LF, no empty row") << "Jump 001\tn\n" << QStringList{"Jump 001"} << QStringList{"n"};
    QTest::newRow("no LF at the end") << "Jump 001\tn" << QStringList{"Jump 001"} << QStringList{"n"};
    QTest::newRow("lines without TAB skipped") << "hello\nJump 001\tn\nworld" << QStringList{"Jump 001"}
                                               << QStringList{"n"};
    QTest::newRow("CR LF: no CR in the annotation") << "Jump 001\tn\r\nLoop\tm\r\n"
                                                    << QStringList{"Jump 001", "Loop"} << QStringList{"n", "m"};
    QTest::newRow("no TAB at all") << "hello\nworld\n" << QStringList{} << QStringList{};
    QTest::newRow("empty clipboard") << "" << QStringList{} << QStringList{};
}

void tst_O_OTaskTableModel::pasteParsesClipboardLines()
{
    QFETCH(QString, clip);
    QFETCH(QStringList, details);
    QFETCH(QStringList, annotations);
    setClipboard(clip);
    t->paste();
    QCOMPARE(TaskProgramRig::column(t, Explain), details + QStringList{EndDetail});
    QCOMPARE(TaskProgramRig::column(t, Annotation), annotations + QStringList{""});
    // A clipboard without usable lines must not leave an empty step on the undo stack.
    QCOMPARE(t->undoStack.canUndo(), !details.isEmpty());
}

void tst_O_OTaskTableModel::cutNeedsACurrentRow()
{
    TaskProgramRig::load(t, TaskProgramRig::commands(3));
    // select() marks the row without making it current, which is exactly the state in which cut()
    // has to do nothing.
    t->itemSelectionModel->select(t->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    setClipboard(QStringLiteral("untouched"));
    t->cut();
    QCOMPARE(t->rowCount(), 4);
    QCOMPARE(clipboard(), QStringLiteral("untouched"));

    // selectedRow() also sets the current row, so the same cut() now copies and removes row 1.
    t->selectedRow(1);
    t->cut();
    QCOMPARE(clipboard(), QStringLiteral("Delay 00:00:01.00\t\n"));
    QCOMPARE(t->rowCount(), 3);
}

// Commands are rows 0 to 2 and End is row 3. down() starts at row 0 when nothing is current and
// stops at 2; up() stops at 0 and does nothing without a current row. The End row cannot be
// reached this way.
void tst_O_OTaskTableModel::selectionMoves()
{
    TaskProgramRig::load(t, TaskProgramRig::commands(3));
    t->down();
    QCOMPARE(TaskProgramRig::currentRow(t), 0);
    t->up();
    QCOMPARE(TaskProgramRig::currentRow(t), 0);
    t->down();
    t->down();
    QCOMPARE(TaskProgramRig::currentRow(t), 2);
    t->down();
    QCOMPARE(TaskProgramRig::currentRow(t), 2);
    t->up();
    QCOMPARE(TaskProgramRig::currentRow(t), 1);
    t->clearSelection();
    t->up();
    QCOMPARE(TaskProgramRig::currentRow(t), -1);

    t->selectedAll();
    QCOMPARE(t->itemSelectionModel->selectedRows(0).size(), 3);
    QVERIFY(!t->itemSelectionModel->isRowSelected(3, QModelIndex()));
    // A negative row is brought up to the first row instead of clearing the selection.
    t->selectedRow(-4);
    QCOMPARE(TaskProgramRig::currentRow(t), 0);

    O_OTaskTableModel* empty = rig->table(8);
    empty->selectedAll();
    QVERIFY(!empty->itemSelectionModel->hasSelection());
}

// Repeated calls replace the earlier connection: one signal per change.
void tst_O_OTaskTableModel::selectionModelConnectionsAreNotDoubled()
{
    TaskProgramRig::load(t, TaskProgramRig::commands(3));
    t->setItemSelectionModel(t->itemSelectionModel);
    t->setItemSelectionModel(t->itemSelectionModel);
    QSignalSpy rowChanged(t, &O_OTaskTableModel::currentRowChanged);
    QSignalSpy changed(t, &O_OTaskTableModel::hasTableChanged);
    TaskProgramRig::makeCurrent(t, 1);
    QCOMPARE(rowChanged.count(), 1);

    t->connectRowChanged();
    t->connectRowChanged();
    t->setItemSelectionModel(t->itemSelectionModel);
    rowChanged.clear();
    TaskProgramRig::makeCurrent(t, 2);
    // One move now gives two signals, against one before: connectRowChanged() adds a connection of
    // its own, and calling it twice does not add a second.
    QCOMPARE(rowChanged.count(), 2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(rowChanged.last().at(2).toString(), QStringLiteral("Delay 00:00:02.00"));
}

void tst_O_OTaskTableModel::search()
{
    TaskProgramRig::load(t, {{"Delay 00:00:01.00", "delay note"}, {"Output Y00 ON", ""}});
    QSignalSpy searched(t, &O_OTaskTableModel::isSearchedChanged);
    t->setSearchText(QStringLiteral("Delay"));
    QVERIFY(t->isSearched);
    QCOMPARE(searched.count(), 1);
    QVERIFY(t->data(0, Command, O_OQTableModel::IsSearch).toBool());
    QVERIFY(t->data(0, Explain, O_OQTableModel::IsSearch).toBool());
    // The note reads delay in lower case and the search text does not, so the cell stays unmarked;
    // the search for output below fails on case in the same way.
    QVERIFY(!t->data(0, Annotation, O_OQTableModel::IsSearch).toBool());
    QVERIFY(!t->data(1, Explain, O_OQTableModel::IsSearch).toBool());

    t->setSearchText(QStringLiteral("Delay"));
    // Setting the same text again still signals, so a listener must not take the signal as proof
    // of a change.
    QCOMPARE(searched.count(), 2);

    t->setSearchText(QStringLiteral("output"));
    QVERIFY(!t->isSearched);
    QVERIFY(!t->data(1, Explain, O_OQTableModel::IsSearch).toBool());

    t->setSearchText(QStringLiteral("Delay"));
    searched.clear();
    // Text of blanks alone ends the search and removes the old marks.
    t->setSearchText(QStringLiteral("   "));
    QVERIFY(!t->isSearched);
    QCOMPARE(searched.count(), 1);
    for (int c = 0; c < 3; ++c)
        QVERIFY(!t->data(0, c, O_OQTableModel::IsSearch).toBool());

    // A pasted row is searched as it arrives.
    t->setSearchText(QStringLiteral("Y07"));
    setClipboard(QStringLiteral("Output Y07 ON\t\n"));
    t->paste();
    QVERIFY(t->isSearched);
    QVERIFY(t->data(0, Explain, O_OQTableModel::IsSearch).toBool());
}

void tst_O_OTaskTableModel::errorMarksFollowTheRows()
{
    TaskProgramRig::load(t, {{"Delay 00:00:01.00", ""}, {"Delay 00:00:02.00", ""}, {"Jump 001", ""}});
    QSignalSpy errorChanged(t, &O_OTaskTableModel::isErrorChanged);
    t->setIsError(0, true);
    t->setIsError(1, true);
    QVERIFY(t->isError);
    // The table signals when its overall state flips, not for each marked row: two marks give one
    // signal.
    QCOMPARE(errorChanged.count(), 1);
    QVERIFY(t->headerData(1, Qt::Vertical, O_OQTableModel::IsError).toBool());
    QVERIFY(t->data(1, Annotation, O_OQTableModel::IsError).toBool());
    QVERIFY(t->verticalHeaderModel->data(1, 0, O_OQTableModel::IsError).toBool());

    // The user fixes one row: the other still shows red, so does the task.
    TaskProgramRig::makeCurrent(t, 0);
    t->attributeToCentral(t->index(0, Explain), QStringLiteral("Delay 00:00:03.00"), QString());
    QVERIFY(!t->data(0, Explain, O_OQTableModel::IsError).toBool());
    QVERIFY(t->isError);

    // Removing the other marked row leaves no mark.
    t->clearSelection();
    t->itemSelectionModel->select(t->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    t->deleted();
    QVERIFY(!t->isError);
    // The second signal belongs to the removal of the last mark; correcting row 0 sent none
    // because row 1 was still marked.
    QCOMPARE(errorChanged.count(), 2);
    // Undoing the removal brings the row back without its mark.
    t->undo();
    QVERIFY(!t->isError);
    QVERIFY(!t->data(1, Explain, O_OQTableModel::IsError).toBool());
}

void tst_O_OTaskTableModel::registeredForQml()
{
    registerO_OTaskTableTypes();
    // The second call checks that registering twice does no harm.
    registerO_OTaskTableTypes();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import O_OTaskTableModel 1.0\nO_OTaskTableModel {}", QUrl());
    // Declared after engine and component, so the created table is destroyed before them.
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto* table = qobject_cast<O_OTaskTableModel*>(object.get());
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->data(0, Explain).toString(), EndDetail);
}

// Odd rows get the darker shade, even rows and the unset row -1 the lighter one.
void tst_O_OTaskTableModel::cellStateShadesRows()
{
    O_OTaskTableItem item;
    QCOMPARE(item.getImplicitWidth(), 300);
    QCOMPARE(item.getImplicitHeight(), 30);
    QCOMPARE(item.getRow(), -1);
    QCOMPARE(item.getBackgroundColor(), QColor(0xD0, 0xE1, 0xFF));
    QSignalSpy background(&item, &O_OTaskTableItem::backgroundColorChanged);
    QSignalSpy row(&item, &O_OTaskTableItem::rowChanged);
    item.setRow(3);
    QCOMPARE(item.getBackgroundColor(), QColor(0x89, 0xB3, 0xFF));
    item.setRow(3);
    QCOMPARE(row.count(), 1);
    item.setRow(4);
    QCOMPARE(item.getBackgroundColor(), QColor(0xD0, 0xE1, 0xFF));
    item.setRow(6);
    // Going from row 4 to row 6 keeps the shade, so the colour signals twice, for rows 3 and 4,
    // while the row signals three times.
    QCOMPARE(background.count(), 2);
    QCOMPARE(row.count(), 3);
}

// Creates the application object that the clipboard and the QML engine need. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_O_OTaskTableModel)
#include "tst_O_OTaskTableModel.moc"
