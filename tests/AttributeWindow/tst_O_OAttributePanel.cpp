/*
 * Drives the attribute panel model the way its users do and checks the rows, headers, signals and
 * table texts that come out. A line enters either directly through the rig's take, or by making a
 * row current in a table of the host, which reaches the panel later and so has to be polled for.
 * An edit then takes two steps: a cell is set in column 1, and textChanged, layerChanged or the
 * rig's compose turns the rows back into the line's text. Where a test reads an edit's result at
 * once, it first waits for the compose guard, since an edit too soon after another compose is
 * written late. No panel or table is shared between tests.
 */
#include "AttributePanelRig.h"
#include "KTry.h"
#include "WaitLimit.h"

#include <QTest>
#include <QSignalSpy>
#include <QTranslator>
#include <QVersionNumber>

// The frame of the attribute panel: taking lines from the task tables,
// rebuilds, the compose guard, undo, the version map and the shared number
// composers.
class tst_O_OAttributePanel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these private slots in the order of declaration. A slot ending in _data fills
    // the table for the test of the same name, which then runs once for each row.
    void newLineAgainstParsedLine();
    void linesOfNoKindAndOfTheShortcutTask();
    void selectionMovesThroughTheTables();
    void emptyLineShowsNoRows();
    void clearKeepsTheFlags();
    void rebuildTouchesOnlyRowsBelowItsCombo();
    void sameChoiceComposesWithoutRebuild();
    void oneUndoStepPerCompose();
    void composesInsideTheGuardAreCoalesced();
    void writesIntoTheTableOfTheLine();
    void tablesEnteredLaterAreConnected();
    void versionMapPerSetter_data();
    void versionMapPerSetter();
    void versionMapFollowsTheNumbering();
    void versionLabelRebuildsTheShownKind();
    void headers_data();
    void headers();
    void waitPanelInChinese();
    void judgeVersion_data();
    void judgeVersion();
    void addDataReg_data();
    void addDataReg();
    void addDoubleDataReg_data();
    void addDoubleDataReg();
    void clearContentsBelowRow();
    void negativeArgumentsAreIgnored();
};

namespace {

using K = O_OCommandTableModel;
using Pair = O_OTaskTableModel::Pair;

// Gives versions of exactly two segments. QVersionNumber treats 5.4 and 5.4.0 as different, so the
// expected values have to have the same number of segments as the panel's.
QVersionNumber v(int major, int minor)
{
    return QVersionNumber(major, minor);
}

} // namespace

// Tells a line that holds only its kind's name from one with values to parse. The first shows
// default rows and leaves isAttributeInit false, the second fills the rows and sets it.
void tst_O_OAttributePanel::newLineAgainstParsedLine()
{
    AttributePanelRig rig;
    QSignalSpy init(&rig.panel, &O_OAttributeTableModel::isAttributeInitChanged);
    QSignalSpy kind(&rig.panel, &O_OAttributeTableModel::attributeTypeChanged);

    rig.take(0, AttributePanelRig::nameOf(K::Delay), QStringLiteral("kept in the table"));
    QVERIFY(!rig.panel.isAttributeInit);
    QCOMPARE(kind.count(), 1);
    // The five values are the defaults and the annotation row is empty, although the table holds
    // an annotation for this line.
    QCOMPARE(rig.values(), (QStringList{"Normal Delay", "", "", "", "", ""}));

    rig.take(0, QStringLiteral("Delay  01:02:03.04"), QStringLiteral("shown"));
    QVERIFY(rig.panel.isAttributeInit);
    // Both spies count from before the first take. The flag changed once in all, and the kind was
    // announced only by the first line because the second is a Delay too.
    QCOMPARE(init.count(), 1);
    QCOMPARE(kind.count(), 1);
    QCOMPARE(rig.values().constLast(), QStringLiteral("shown"));
    // The panel remembers its line as a persistent index on the Explain column, which is what lets
    // it find the line again after rows move.
    QCOMPARE(rig.panel.editedIndex, QPersistentModelIndex(rig.program.table(0)->index(0, Explain)));
}

// Covers the two cases where the text does not decide the kind by itself: a text that fits no
// kind, and a task that imposes one.
void tst_O_OAttributePanel::linesOfNoKindAndOfTheShortcutTask()
{
    AttributePanelRig rig;
    rig.take(0, QStringLiteral("what is this"), QStringLiteral("note"));
    QCOMPARE(rig.panel.rowCount(), 0);
    QCOMPARE(rig.panel.attributeType, int(K::Undefined));
    // An unrecognised line keeps the parentheses with nothing in them. A cleared panel has the
    // plain word instead, as clearKeepsTheFlags checks.
    QCOMPARE(rig.panel.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Attribute()"));

    // In the shortcut-variable task every line is a shortcut variable.
    rig.take(65, QStringLiteral("Delay  01:02:03.04"), QStringLiteral("note"));
    QCOMPARE(rig.panel.attributeType, int(K::ShortcutVariable));
    QCOMPARE(rig.values(), (QStringList{"Current Time", "note"}));
    // Under numbering 23 it is task 21.
    AttributePanelRig rig23(23);
    rig23.take(21, QStringLiteral("Aval03  12.50 V/mA"));
    QCOMPARE(rig23.panel.attributeType, int(K::ShortcutVariable));
    // Under this numbering 65 is no longer the shortcut task, so the same text is judged by its
    // own form and comes out as And.
    rig23.take(65, QStringLiteral("Aval03  12.50 V/mA"));
    QCOMPARE(rig23.panel.attributeType, int(K::And));
}

// Follows one line from selection through two edits to the move onto the next line, with the
// signals and table texts at each stage.
void tst_O_OAttributePanel::selectionMovesThroughTheTables()
{
    AttributePanelRig rig;
    rig.panel.setHost(&rig.program.host);
    O_OTaskTableModel* table = rig.program.table(0);
    TaskProgramRig::load(table, {Pair("Delay  01:02:03.04", "a"), Pair("T05  00:00:00.00", "b")});
    QSignalSpy changed(&rig.panel, &O_OAttributeTableModel::changedChanged);

    TaskProgramRig::makeCurrent(table, 0);
    KTRY_COMPARE_WITH_TIMEOUT(rig.panel.attributeType, int(K::Delay), TestSupport::hangLimitMs);
    QCOMPARE(rig.values().constLast(), QStringLiteral("a"));

    // With the guard passed, the next textChanged composes at once, so the table can be read below
    // without polling.
    rig.waitGuard();
    rig.panel.setItemText(1, 1, QStringLiteral("7"));
    rig.panel.textChanged(1, 1);
    QVERIFY(rig.panel.changed);
    QCOMPARE(changed.count(), 1);
    // The typed 7 comes out padded to two digits, and the other three fields are composed again
    // from their rows unchanged.
    QCOMPARE(rig.text(0), QStringLiteral("Delay  07:02:03.04"));

    // A second change right after the first, then the cursor moves on: the
    // line is written before the next one is shown.
    rig.panel.setItemText(2, 1, QStringLiteral("9"));
    rig.panel.textChanged(2, 1);
    TaskProgramRig::makeCurrent(table, 1);
    KTRY_COMPARE_WITH_TIMEOUT(rig.panel.attributeType, int(K::Timer_T), TestSupport::hangLimitMs);
    QCOMPARE(rig.text(0), QStringLiteral("Delay  07:09:03.04"));
    QCOMPARE(rig.text(0, 0, Annotation), QStringLiteral("a"));
    QVERIFY(!rig.panel.changed);
    // One signal for the flag going up at the first edit and one for it going down on the new
    // line. The second edit adds none, as the flag was already set.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(rig.values(), (QStringList{"05", "b"}));
}

// The tables announce an empty line too (their current-row slot does): it
// shows no rows, after the line before it was written.
void tst_O_OAttributePanel::emptyLineShowsNoRows()
{
    AttributePanelRig rig;
    rig.panel.setHost(&rig.program.host);
    O_OTaskTableModel* table = rig.program.table(0);
    TaskProgramRig::load(table, {Pair("Jump  Hn ====012", ""), Pair("", "")});
    TaskProgramRig::makeCurrent(table, 0);
    KTRY_COMPARE_WITH_TIMEOUT(rig.panel.attributeType, int(K::Jump), TestSupport::hangLimitMs);
    rig.waitGuard();
    // The target is padded to three digits when written, so 20 gives 020 in the line checked at
    // the end.
    rig.panel.setItemText(1, 1, QStringLiteral("20"));
    rig.panel.textChanged(1, 1);
    TaskProgramRig::makeCurrent(table, 1);
    KTRY_COMPARE_WITH_TIMEOUT(rig.panel.attributeType, int(K::EmptyLine), TestSupport::hangLimitMs);
    // An empty line has a kind of its own, EmptyLine, apart from the Undefined of a text that is
    // not recognised.
    QCOMPARE(rig.panel.rowCount(), 0);
    QCOMPARE(rig.text(0), QStringLiteral("Jump  Hn ====020"));
}

// Clearing drops the rows, the kind and the index of the line, but neither changed nor
// isAttributeInit is reset by it.
void tst_O_OAttributePanel::clearKeepsTheFlags()
{
    AttributePanelRig rig;
    rig.take(0, QStringLiteral("Loop  010Hn0005Ts"));
    // Sets changed before the clear; otherwise the check that the flag survives would prove
    // nothing. The parsed line has already set isAttributeInit.
    rig.panel.textChanged(0, 1);
    QSignalSpy kind(&rig.panel, &O_OAttributeTableModel::attributeTypeChanged);
    rig.panel.clear();
    QCOMPARE(rig.panel.rowCount(), 0);
    QCOMPARE(rig.panel.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Attribute"));
    QCOMPARE(rig.panel.attributeType, int(K::Undefined));
    QCOMPARE(kind.count(), 1);
    QVERIFY(!rig.panel.editedIndex.isValid());
    QVERIFY(rig.panel.changed);
    QVERIFY(rig.panel.isAttributeInit);
}

// Switches combo choices so that the row count stays the same, shrinks and grows, and checks which
// values stay in place and where the annotation ends up.
void tst_O_OAttributePanel::rebuildTouchesOnlyRowsBelowItsCombo()
{
    AttributePanelRig rig;
    rig.take(0, QStringLiteral("Loop  010Hn0005Ts"), QStringLiteral("note"));
    // The spies start after the line is taken, so they see only what the combo switch announces
    // and not the first build of the rows.
    QSignalSpy cells(&rig.panel, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&rig.panel, &QAbstractItemModel::rowsRemoved);
    rig.panel.setItemComboBoxCurrentIndexAndChanged(1, 1);
    QVERIFY(!cells.isEmpty());
    // qAsConst keeps the range loop from detaching, and so copying, the spy's list.
    for (const QList<QVariant>& args : qAsConst(cells))
        QVERIFY2(args.at(0).toModelIndex().row() >= 1, "a row above the combo was announced");
    // The row below the combo is given its new name in place: the line keeps four rows, and its
    // value 0005 stays under the name Cval.
    QCOMPARE(removed.count(), 0);
    QCOMPARE(rig.rows(), (QStringList{"Line Number:|010", "UseVariable|Cval", "Cval:|0005", "User Annotation:|note"}));
    QVERIFY(!rig.panel.changed);

    // A rebuild that shrinks the rows: the annotation moves up with the last
    // row and no value becomes the annotation.
    rig.take(0, QStringLiteral("Delay  01:02:03.04"), QStringLiteral("note"));
    // Goes from six rows to three. The 01 of the first time field stays in row 1 and now counts as
    // the M number, which is why the line composes to Delay==M01.
    rig.panel.layerChanged(0, 1);
    QCOMPARE(rig.rows(), (QStringList{"Delay Mode:|Use M TimerCounter", "M TimerCounter:|01", "User Annotation:|note"}));
    QVERIFY(rig.panel.changed);
    QCOMPARE(rig.compose(0), QStringLiteral("Delay==M01"));
    QCOMPARE(rig.text(0, 0, Annotation), QStringLiteral("note"));
    // Growing again: the row that held the annotation starts empty.
    rig.panel.layerChanged(0, 0);
    // Row 1 still has its 01, but 02 to 04 went with the removed rows. Row 2, which held the
    // annotation, is blank, and the note is last again.
    QCOMPARE(rig.values(), (QStringList{"Normal Delay", "01", "", "", "", "note"}));
}

// Choosing the entry that is already chosen must not rebuild the rows, yet it still composes, so a
// value set beforehand reaches the table.
void tst_O_OAttributePanel::sameChoiceComposesWithoutRebuild()
{
    AttributePanelRig rig;
    rig.take(0, QStringLiteral("Jump  Hn ====C05"), QStringLiteral("n"));
    rig.waitGuard();
    rig.panel.setItemText(1, 1, QStringLiteral("7"));
    QSignalSpy inserted(&rig.panel, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&rig.panel, &QAbstractItemModel::rowsRemoved);
    // The C05 operand means row 0 already stands at choice 1. The 7 set above is written as C07,
    // and changed stays false, unlike after a real switch of the choice.
    rig.panel.layerChanged(0, 1);
    QCOMPARE(inserted.count() + removed.count(), 0);
    QVERIFY(!rig.panel.changed);
    QCOMPARE(rig.text(0), QStringLiteral("Jump  Hn ====C07"));
}

// The line's text and its annotation lie in two cells, but one compose has to write both as a
// single undo step.
void tst_O_OAttributePanel::oneUndoStepPerCompose()
{
    AttributePanelRig rig;
    rig.take(0, QStringLiteral("HistoryX05    -Open"), QStringLiteral("old"));
    QUndoStack& stack = rig.program.table(0)->undoStack;
    // Counted after the line is taken, so steps pushed while loading it do not matter.
    const int before = stack.count();
    rig.panel.setItemText(1, 1, QStringLiteral("9"));
    rig.panel.setItemText(3, 1, QStringLiteral("new"));
    QCOMPARE(rig.compose(0), QStringLiteral("HistoryX09    -Open"));
    QCOMPARE(stack.count(), before + 1);
    // Composing the same rows again writes nothing.
    rig.compose(0);
    QCOMPARE(stack.count(), before + 1);
    // A single undo brings back both the old text and the old annotation, which shows that they
    // were pushed together.
    stack.undo();
    QCOMPARE(rig.text(0), QStringLiteral("HistoryX05    -Open"));
    QCOMPARE(rig.text(0, 0, Annotation), QStringLiteral("old"));
}

// A compose that comes within the guard time of the last one is put off rather than run, so quick
// edits end up in one later write.
void tst_O_OAttributePanel::composesInsideTheGuardAreCoalesced()
{
    AttributePanelRig rig;
    rig.take(0, QStringLiteral("Delay  01:02:03.04"));
    QUndoStack& stack = rig.program.table(0)->undoStack;
    const int before = stack.count();
    rig.waitGuard();
    rig.panel.setItemText(1, 1, QStringLiteral("5"));
    rig.panel.textChanged(1, 1);
    QCOMPARE(rig.text(0), QStringLiteral("Delay  05:02:03.04"));
    // The guard is taken as 3 ms. On a slow machine it may have passed already, and then the
    // second edit is written at once, so the check for an unchanged line is made only when time is
    // left.
    const bool insideGuard = rig.panel.composeTimer.nsecsElapsed() < 3000000;
    rig.panel.setItemText(2, 1, QStringLiteral("6"));
    rig.panel.textChanged(2, 1);
    if (insideGuard)
        QCOMPARE(rig.text(0), QStringLiteral("Delay  05:02:03.04"));
    // Not dropped: written once the guard has passed, with both changes.
    KTRY_COMPARE_WITH_TIMEOUT(rig.text(0), QStringLiteral("Delay  05:06:03.04"), TestSupport::hangLimitMs);
    // One step for the first edit and one for the late write.
    QCOMPARE(stack.count(), before + 2);
}

// An edit belongs to the line the panel shows, not to the task the host shows at that moment.
void tst_O_OAttributePanel::writesIntoTheTableOfTheLine()
{
    AttributePanelRig rig;
    rig.panel.setHost(&rig.program.host);
    O_OTaskTableModel* table = rig.program.table(3);
    TaskProgramRig::load(table, {Pair("T05  00:00:00.00", "")});
    TaskProgramRig::makeCurrent(table, 0);
    KTRY_COMPARE_WITH_TIMEOUT(rig.panel.attributeType, int(K::Timer_T), TestSupport::hangLimitMs);
    rig.waitGuard();
    // The user switches to another task; the edit is committed before the
    // new table's current row reaches the panel.
    O_OTaskTableModel* other = rig.program.table(5);
    rig.program.host.setShownTask(5);
    // Both tasks hold the same text, so only the table that changes can tell where the edit went.
    TaskProgramRig::load(other, {Pair("T05  00:00:00.00", "")});
    TaskProgramRig::makeCurrent(other, 0);
    rig.panel.setItemText(0, 1, QStringLiteral("9"));
    rig.panel.textChanged(0, 1);
    // Read without running the event loop: the panel has not yet heard of the new current row and
    // still edits the line in task 3.
    QCOMPARE(rig.text(3), QStringLiteral("T09  00:00:00.00"));
    QCOMPARE(rig.text(5), QStringLiteral("T05  00:00:00.00"));
    // Only now are events handled, and the panel moves on to the other table.
    KTRY_COMPARE_WITH_TIMEOUT(rig.panel.editedIndex.model(), other, TestSupport::hangLimitMs);

    // A line moved by an insert above it keeps receiving its edits.
    other->stackInsertRows(0, 1);
    rig.waitGuard();
    rig.panel.setItemText(0, 1, QStringLiteral("11"));
    rig.panel.textChanged(0, 1);
    // The line started in row 0 and the insert pushed it to row 1, where the edit has to land.
    QCOMPARE(rig.text(5, 1), QStringLiteral("T11  00:00:00.00"));
}

// A table given to the host after setHost has to reach the panel just like those that were there
// before.
void tst_O_OAttributePanel::tablesEnteredLaterAreConnected()
{
    AttributePanelRig rig;
    rig.panel.setHost(&rig.program.host);
    auto* late = new O_OTaskTableModel(&rig.program.host);
    // The number is set before the table is added, so the host gets it with its task already
    // known.
    late->taskNumber = 7;
    rig.program.host.addTable(late);
    TaskProgramRig::load(late, {Pair("Coder1          Set0", "late")});
    TaskProgramRig::makeCurrent(late, 0);
    KTRY_COMPARE_WITH_TIMEOUT(rig.panel.attributeType, int(K::Coder), TestSupport::hangLimitMs);
    QCOMPARE(rig.panel.editedIndex.model(), late);
    QCOMPARE(rig.values(), (QStringList{"1", "late"}));
}

void tst_O_OAttributePanel::versionMapPerSetter_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<QVersionNumber>("others");
    QTest::addColumn<QVersionNumber>("output");
    QTest::addColumn<QVersionNumber>("counter");

    QTest::newRow("4.8") << "4.8" << v(4, 8) << v(4, 8) << v(4, 8);
    QTest::newRow("5.4") << "5.4" << v(4, 8) << v(4, 8) << v(5, 4);
    QTest::newRow("5.5") << "5.5" << v(4, 8) << v(5, 5) << v(5, 4);
    QTest::newRow("latest") << "latest" << v(4, 8) << v(5, 5) << v(5, 4);
    QTest::newRow("one version for all") << "5.3" << v(5, 3) << v(5, 3) << v(5, 3);
}

void tst_O_OAttributePanel::versionMapPerSetter()
{
    QFETCH(QString, setter);
    QFETCH(QVersionNumber, others);
    QFETCH(QVersionNumber, output);
    QFETCH(QVersionNumber, counter);

    O_OAttributeTableModel panel;
    // No row expects 9.9, so an entry that a setter failed to overwrite would show up.
    panel.setVersion(v(9, 9));
    if (setter == "4.8")
        panel.setVersion4_8();
    else if (setter == "5.4")
        panel.setVersion5_4();
    else if (setter == "5.5")
        panel.setVersion5_5();
    else if (setter == "latest")
        panel.setVersionLatest();
    else
        panel.setVersion(QVersionNumber::fromString(setter));
    QCOMPARE(panel.versionMap.size(), 21);
    for (int kind = K::Delay; kind <= K::ShortcutVariable; ++kind) {
        // A kind without an entry would give a null version, which equals none of the expected
        // ones, so the loop also proves that each of these kinds has an entry.
        const QVersionNumber expected = kind == K::Output ? output : kind == K::Counter ? counter : others;
        QCOMPARE(panel.versionMap.value(kind), expected);
    }
    QVERIFY(!panel.versionMap.contains(K::History));
    // Only kinds with an entry can be set one by one.
    panel.setVersion(int(K::History), v(5, 0));
    QVERIFY(!panel.versionMap.contains(K::History));
    panel.setVersion(int(K::Counter), v(5, 0));
    QCOMPARE(panel.versionMap.value(K::Counter), v(5, 0));
}

// The task numbering of the host chooses the versions: 23 goes with the 4.8 forms, 67 with the
// latest ones.
void tst_O_OAttributePanel::versionMapFollowsTheNumbering()
{
    AttributePanelRig rig;
    rig.panel.setHost(&rig.program.host);
    QCOMPARE(rig.panel.versionMap.value(K::Counter), v(5, 4));
    QCOMPARE(rig.panel.versionMap.value(K::Output), v(5, 5));
    rig.program.setTaskType(23);
    // Read straight after the numbering changes, with no polling, so the map has to be updated
    // within that call.
    QCOMPARE(rig.panel.versionMap.value(K::Counter), v(4, 8));
    QCOMPARE(rig.panel.versionMap.value(K::Output), v(4, 8));
    rig.program.setTaskType(67);
    QCOMPARE(rig.panel.versionMap.value(K::Counter), v(5, 4));
    QCOMPARE(rig.panel.versionMap.value(K::Output), v(5, 5));
}

// Sets a version from its label text. The version goes to the kind on show, whose rows and header
// are then rebuilt.
void tst_O_OAttributePanel::versionLabelRebuildsTheShownKind()
{
    AttributePanelRig rig;
    rig.take(0, QStringLiteral("C05=C06"));
    QCOMPARE(rig.panel.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Attribute(CounterC)V5.4"));
    rig.panel.setVersion(QStringLiteral("<=(V5.0)"));
    QCOMPARE(rig.panel.versionMap.value(K::Counter), v(5, 0));
    QCOMPARE(rig.panel.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Attribute(CounterC)V5.0"));
    // A label that names a range counts as its lower end, here 5.1.
    rig.panel.setVersion(QStringLiteral("V5.1~V5.3"));
    QCOMPARE(rig.panel.versionMap.value(K::Counter), v(5, 1));

    // A Delay line keeps its annotation through the rebuild to defaults.
    rig.take(0, QStringLiteral("Delay  01:02:03.04"), QStringLiteral("mine"));
    rig.panel.setVersion(QStringLiteral(">=(V5.3)"));
    QCOMPARE(rig.panel.versionMap.value(K::Delay), v(5, 3));
    // The parsed 01 to 04 are gone, because the rebuild starts from the kind's defaults and does
    // not parse the line again.
    QCOMPARE(rig.values(), (QStringList{"Normal Delay", "", "", "", "", "mine"}));

    // Nothing shown: the entry of kind 0 is added, no rows come.
    rig.panel.clear();
    rig.panel.setVersion(QStringLiteral(">=(V5.3)"));
    // Setting by label adds a missing entry, whereas the setter that takes a kind number ignores a
    // kind without one, as versionMapPerSetter checks for History.
    QCOMPARE(rig.panel.versionMap.value(K::Undefined), v(5, 3));
    QCOMPARE(rig.panel.rowCount(), 0);
}

// Of these kinds only the counter shows its version behind the parentheses.
void tst_O_OAttributePanel::headers_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("header");

    QTest::newRow("delay") << 0 << "Delay  01:02:03.04" << "Attribute(Delay)";
    QTest::newRow("timer T") << 0 << "T05  00:00:00.00" << "Attribute(TimerT)";
    QTest::newRow("tw") << 0 << "TW=01    CH005 ON 485-1" << "Attribute(TW-CMD)";
    QTest::newRow("dater") << 64 << "DYear 2023-2025" << "Attribute(Dater)";
    QTest::newRow("counter has its version") << 0 << "C05=C06" << "Attribute(CounterC)V5.4";
}

void tst_O_OAttributePanel::headers()
{
    QFETCH(int, task);
    QFETCH(QString, detail);
    QFETCH(QString, header);

    AttributePanelRig rig;
    QSignalSpy announced(&rig.panel, &QAbstractItemModel::headerDataChanged);
    rig.take(task, detail);
    QCOMPARE(rig.panel.headerData(0, Qt::Horizontal).toString(), header);
    QCOMPARE(rig.panel.headerData(1, Qt::Horizontal).toString(), QStringLiteral("AttributeValue"));
    // Views read the header again only when told, so the change of kind has to be announced.
    QVERIFY(!announced.isEmpty());
}

// The panel's own words come from the word table: no English word beside
// the Chinese kind name.
void tst_O_OAttributePanel::waitPanelInChinese()
{
    QTranslator words;
    QVERIFY2(words.load(QStringLiteral(KORVANE_TR_QM)), KORVANE_TR_QM);
    // Installed before the rig is built, so the panel finds the words from its first row and
    // header on.
    QVERIFY(QCoreApplication::installTranslator(&words));
    AttributePanelRig rig;
    rig.take(0, QStringLiteral("等待  X31==   ON"));
    const QString header = rig.panel.headerData(0, Qt::Horizontal).toString();
    const QString valueHeader = rig.panel.headerData(1, Qt::Horizontal).toString();
    const QStringList names = rig.names();
    // Switches the line to its analog input form, whose rows have other names, so a second list of
    // names is collected.
    rig.apply({QStringLiteral("0#1")});
    const QStringList analogNames = rig.names();
    // All texts are already held in local variables, so the translator can go before the checks,
    // any of which leaves the test at once when it fails.
    QCoreApplication::removeTranslator(&words);
    QVERIFY2(header.startsWith(QStringLiteral("属性(")), qPrintable(header));
    QCOMPARE(valueHeader, QStringLiteral("属性值"));
    for (const char* name : {"等待模式:", "开关量输入X:", "开关量输入模式:", "持续秒数:", "用户注释:"})
        QVERIFY2(names.contains(QString::fromUtf8(name)), qPrintable(header + " " + names.join(QLatin1String(" | "))));
    for (const char* name : {"模拟量输入Ai:", "模拟量输入模式:"})
        QVERIFY2(analogNames.contains(QString::fromUtf8(name)), qPrintable(analogNames.join(QLatin1String(" | "))));
}

// A null version means the text is not a counter line. For counters the text after C05 decides:
// without an = at index 3 it is 4.8, a plain comparison needs 5.1, and speed, analog or NTC
// operands need 5.3.
void tst_O_OAttributePanel::judgeVersion_data()
{
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QVersionNumber>("version");

    QTest::newRow("not a counter") << "Delay  01:02:03.04" << QVersionNumber();
    QTest::newRow("output") << "Output Y00" << QVersionNumber();
    QTest::newRow("short counter") << "C05" << v(4, 8);
    QTest::newRow("no = at index 3") << "C05 Add" << v(4, 8);
    QTest::newRow("comparison") << "C05=C06" << v(5, 1);
    QTest::newRow("rotation speed") << "C05=Rev Speed0+0001.00" << v(5, 3);
    QTest::newRow("revolve speed") << "C05=RevolveSpeed" << v(5, 3);
    QTest::newRow("analog input") << "C05=Ai0" << v(5, 3);
    QTest::newRow("ntc") << "C05=NTC1" << v(5, 3);
}

void tst_O_OAttributePanel::judgeVersion()
{
    QFETCH(QString, detail);
    QFETCH(QVersionNumber, version);
    QCOMPARE(O_OAttributeTableModel::judgeVersion(detail), version);
}

// Lists what is appended to the line apart from what the cell holds afterwards. A register is
// trimmed and put in capitals only in the line, while a number is padded or clamped in both
// places.
void tst_O_OAttributePanel::addDataReg_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("appended");
    QTest::addColumn<QString>("cellAfter");

    QTest::newRow("register kept as typed") << " b7 " << 99 << "B7" << " b7 ";
    QTest::newRow("number padded") << "5" << 99 << "05" << "05";
    QTest::newRow("number clamped") << "40" << 31 << "31" << "31";
    QTest::newRow("F is no register") << "F1" << 99 << "00" << "00";
    QTest::newRow("three characters") << "B71" << 99 << "00" << "00";
    // U+0663 is the Arabic-Indic digit three. It counts as a decimal digit, so the register is
    // accepted and passed on as typed, not turned into an ASCII 3.
    QTest::newRow("other decimal digit") << QString("A") + QChar(0x0663) << 99 << QString("A") + QChar(0x0663)
                                         << QString("A") + QChar(0x0663);
}

void tst_O_OAttributePanel::addDataReg()
{
    QFETCH(QString, cell);
    QFETCH(int, max);
    QFETCH(QString, appended);
    QFETCH(QString, cellAfter);

    O_OAttributeTableModel panel;
    panel.setRowCount(2);
    panel.setItemText(0, 1, cell);
    // Starts with a character of its own to show that the composer appends and does not overwrite.
    QString out = QStringLiteral(">");
    panel.addDataReg(out, max, 0);
    QCOMPARE(out, ">" + appended);
    QCOMPARE(panel.data(0, 1, Qt::DisplayRole).toString(), cellAfter);
}

// Here a space inside the register is dropped as well, so "c 3" gives C3. Text that is no unsigned
// number gives 00, and so does a negative one, while a number above the maximum gives the maximum.
void tst_O_OAttributePanel::addDoubleDataReg_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("max");
    QTest::addColumn<QString>("appended");

    QTest::newRow("register") << "c 3" << 23.0 << "C3";
    QTest::newRow("number") << "7" << 23.0 << "07";
    QTest::newRow("clamped") << "61" << 59.0 << "59";
    QTest::newRow("not a number") << "x" << 59.0 << "00";
    QTest::newRow("empty") << "" << 59.0 << "00";
    QTest::newRow("negative is no unsigned number") << "-5" << 59.0 << "00";
}

void tst_O_OAttributePanel::addDoubleDataReg()
{
    QFETCH(QString, text);
    QFETCH(double, max);
    QFETCH(QString, appended);

    O_OAttributeTableModel panel;
    QString out;
    // The text comes in as an argument and not from a cell, so the panel needs no rows.
    panel.addDoubleDataReg(out, max, 0, 2, 0, text);
    QCOMPARE(out, appended);
}

// The given row itself is kept. With the last row nothing lies below, so nothing changes; with row
// 2, rows 3 to 5 are blanked, the annotation among them, but not removed.
void tst_O_OAttributePanel::clearContentsBelowRow()
{
    AttributePanelRig rig;
    rig.take(0, QStringLiteral("Delay  01:02:03.04"), QStringLiteral("n"));
    const QStringList before = rig.values();
    rig.panel.clearContentsBelowRow(rig.panel.rowCount() - 1);
    QCOMPARE(rig.values(), before);
    rig.panel.clearContentsBelowRow(2);
    QCOMPARE(rig.values(), (QStringList{"Normal Delay", "01", "02", "", "", ""}));
}

// A view can report row or column -1 when nothing is chosen. Such calls must neither alter the
// rows nor set changed.
void tst_O_OAttributePanel::negativeArgumentsAreIgnored()
{
    AttributePanelRig rig;
    rig.take(0, QStringLiteral("Coder1          Set0"));
    const QStringList before = rig.rows();
    rig.panel.layerChanged(-1, 0);
    rig.panel.layerChanged(0, -1);
    rig.panel.textChanged(-1, 1);
    rig.panel.textChanged(0, -1);
    QCOMPARE(rig.rows(), before);
    QVERIFY(!rig.panel.changed);
}

// Creates the application object that the translator and the polling waits rely on. The class is
// declared in a source file, so its moc code has to be included below it.
QTEST_MAIN(tst_O_OAttributePanel)
#include "tst_O_OAttributePanel.moc"
