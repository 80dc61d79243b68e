/*
 * Checks how definitions kept in one task table reach rows of the other tables. A test fills the
 * definitions table and one or more followers, then triggers the transfer by a direct
 * shortcutVariableToOther(), by an edit that starts the table's propagation timer, or for a single
 * row by shortcutVarRow() or an addition. Timer rows have their detail text replaced, whereas
 * value rows keep their detail and receive the definition under a separate data role. Each test
 * builds its own rig, as there is no init() here.
 */
#include "KTry.h"
#include "TaskProgramRig.h"
#include "WaitLimit.h"

#include <QTest>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTimer>

using Pair = O_OTaskTableModel::Pair;

namespace {
const QString Clue = QStringLiteral("clue");
// The clue sits in a role of its own on the Explain cell, apart from the visible text. An unset
// clue and an empty one both read as an empty string here; rowsLeftAlone() tells them apart with
// isValid().
QString clueOf(const O_OTaskTableModel* table, int row)
{
    return table->data(row, Explain, O_OQTableModel::PLCShortcutVarClew).toString();
}
QString detailOf(const O_OTaskTableModel* table, int row)
{
    return table->data(row, Explain).toString();
}
} // namespace

// The other tasks follow the shortcut-variable definitions: timer rows take
// their timer's definition, value rows carry theirs as clue text, under both
// numberings, 30 ms after the last edit of the definitions.
class tst_O_OTaskTableShortcut : public QObject
{
    Q_OBJECT

private slots:
    void addedTimerRowTakesItsDefinition();
    void definitionEditsReachTheOtherTasks_data();
    void definitionEditsReachTheOtherTasks();
    void removedDefinitionZeroesItsTimers();
    void valueRowsCarryTheLastDefinition_data();
    void valueRowsCarryTheLastDefinition();
    void rowsLeftAlone();
    void shortTextsAreReadWithinBounds();
};

void tst_O_OTaskTableShortcut::addedTimerRowTakesItsDefinition()
{
    TaskProgramRig rig;
    TaskProgramRig::load(rig.table(65), {{"T03  00:01:30.50", ""}, {"Aval07  04.75 V/mA", ""}});
    O_OTaskTableModel* t = rig.table(0);
    // The new row is matched by its name T03 and takes the whole definition text, including its
    // two spaces, without waiting for the timer.
    t->addCommand(QStringLiteral("T03 00:00:00.00"), QString());
    QCOMPARE(detailOf(t, 0), QStringLiteral("T03  00:01:30.50"));
    t->addCommand(QStringLiteral("Wait Aval07>01.00"), QString());
    QCOMPARE(clueOf(t, 1), QStringLiteral("Aval07  04.75 V/mA"));
    // The palette's bare name waits for the attribute panel.
    t->addCommandStr(QStringLiteral("TimerT"));
    QCOMPARE(detailOf(t, 2), QStringLiteral("TimerT"));
}

// The definitions sit in task 65 under one numbering and in task 21 under the other. Task 21 is
// thus an ordinary follower in the first case, and task 65 is left untouched in the second.
void tst_O_OTaskTableShortcut::definitionEditsReachTheOtherTasks_data()
{
    QTest::addColumn<int>("taskType");
    QTest::addColumn<int>("shortcutTask");
    QTest::addColumn<QList<int>>("followers");
    QTest::addColumn<QList<int>>("untouched");
    QTest::newRow("numbering 67") << 67 << 65 << QList<int>{0, 21, 64} << QList<int>{};
    QTest::newRow("numbering 23") << 23 << 21 << QList<int>{0, 20} << QList<int>{22, 40, 65};
}

void tst_O_OTaskTableShortcut::definitionEditsReachTheOtherTasks()
{
    QFETCH(int, taskType);
    QFETCH(int, shortcutTask);
    QFETCH(QList<int>, followers);
    QFETCH(QList<int>, untouched);
    TaskProgramRig rig(taskType);
    O_OTaskTableModel* sv = rig.table(shortcutTask);
    rig.host.setShownTask(shortcutTask);
    TaskProgramRig::load(sv, {{"T03  00:01:30.50", ""}});
    for (int task : followers + untouched)
        TaskProgramRig::load(rig.table(task), {{"T03 00:00:00.00", ""}, {"T04 00:00:00.00", ""}});
    // Called directly, the transfer is done on return. T04 has no definition and ends with a zero
    // time, the same text it was loaded with.
    sv->shortcutVariableToOther();
    for (int task : followers) {
        QCOMPARE(detailOf(rig.table(task), 0), QStringLiteral("T03  00:01:30.50"));
        QCOMPARE(detailOf(rig.table(task), 1), QStringLiteral("T04 00:00:00.00"));
    }

    // attributeToCentral() edits the current row, so the definition has to be made current first.
    TaskProgramRig::makeCurrent(sv, 0);
    QSignalSpy changed(rig.table(followers.first()), &O_OTaskTableModel::hasTableChanged);
    sv->attributeToCentral(sv->index(0, Explain), QStringLiteral("T03  00:02:00.00"), QString());
    QVERIFY(sv->propagationTimer->isActive());
    // The follower still shows the old time: the edit has merely started the timer, which fires
    // once the wait below runs the event loop.
    QCOMPARE(detailOf(rig.table(followers.first()), 0), QStringLiteral("T03  00:01:30.50"));
    KTRY_COMPARE_WITH_TIMEOUT(
        detailOf(rig.table(followers.first()), 0), QStringLiteral("T03  00:02:00.00"), TestSupport::hangLimitMs);
    QVERIFY(!sv->propagationTimer->isActive());
    for (int task : followers)
        QCOMPARE(detailOf(rig.table(task), 0), QStringLiteral("T03  00:02:00.00"));
    for (int task : untouched)
        QCOMPARE(detailOf(rig.table(task), 0), QStringLiteral("T03 00:00:00.00"));
    QCOMPARE(detailOf(sv, 0), QStringLiteral("T03  00:02:00.00"));
    // Followers are rewritten without a change signal and without an undo step, so undo() there
    // cannot bring back an outdated definition.
    QVERIFY(changed.isEmpty());
    QVERIFY(!rig.table(followers.first())->undoStack.canUndo());

    // Undo in the definitions starts no refresh.
    sv->undo();
    QCOMPARE(detailOf(sv, 0), QStringLiteral("T03  00:01:30.50"));
    // The followers therefore keep 00:02:00.00 while the definition is back at 00:01:30.50, until
    // the next transfer.
    QVERIFY(!sv->propagationTimer->isActive());
    QCOMPARE(detailOf(rig.table(followers.first()), 0), QStringLiteral("T03  00:02:00.00"));
}

void tst_O_OTaskTableShortcut::removedDefinitionZeroesItsTimers()
{
    TaskProgramRig rig;
    O_OTaskTableModel* sv = rig.table(65);
    TaskProgramRig::load(sv, {{"T03  00:01:30.50", ""}, {"T05  00:00:10.00", ""}});
    TaskProgramRig::load(rig.table(3), {{"T03  00:01:30.50", ""}, {"T05  00:00:10.00", ""}});
    sv->itemSelectionModel->select(sv->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sv->deleted();
    // The zeroed text has one space after the name and the definition has two, so this is a newly
    // built text and not a trimmed definition. T05 keeps its time because its definition is still
    // there.
    KTRY_COMPARE_WITH_TIMEOUT(detailOf(rig.table(3), 0), QStringLiteral("T03 00:00:00.00"), TestSupport::hangLimitMs);
    QCOMPARE(detailOf(rig.table(3), 1), QStringLiteral("T05  00:00:10.00"));
}

// Definitions are applied from top to bottom and a later match replaces an earlier one: Aval07 is
// defined as 04.75 in row 1 and 09.00 in row 4, so the clue shows 09.00. Marker and number must
// both match, hence nothing for Aval08.
void tst_O_OTaskTableShortcut::valueRowsCarryTheLastDefinition_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("clue");
    QTest::newRow("Aval, lower definition wins") << "Wait Aval07>01.00" << "Aval07  09.00 V/mA";
    QTest::newRow("Cval") << "C05=Cval03" << "Cval03  00000100Ts";
    QTest::newRow("Sval") << "P-X Sval05" << "Sval05  012.50 KHz";
    QTest::newRow("Lval") << "P-X Lval24" << "Lval24  0100.00 mm/[]";
    QTest::newRow("two markers: the later definition") << "Wait Sval05 Aval07" << "Aval07  09.00 V/mA";
    QTest::newRow("another number") << "Wait Aval08>01.00" << "";
    QTest::newRow("M-Ai gets no clue") << "Wait M-Ai00" << "";
}

void tst_O_OTaskTableShortcut::valueRowsCarryTheLastDefinition()
{
    QFETCH(QString, row);
    QFETCH(QString, clue);
    TaskProgramRig rig;
    O_OTaskTableModel* sv = rig.table(65);
    TaskProgramRig::load(sv, {{"Sval05  012.50 KHz", ""}, {"Aval07  04.75 V/mA", ""}, {"Cval03  00000100Ts", ""},
                              {"Lval24  0100.00 mm/[]", ""}, {"Aval07  09.00 V/mA", ""}, {"M-Ai00  00.00 V/mA ", ""}});
    O_OTaskTableModel* t = rig.table(10);
    TaskProgramRig::load(t, {{row, ""}});
    // An old clue is planted so that a row without a match passes only if the transfer actively
    // clears it.
    t->setDataAndEmit(0, Explain, QStringLiteral("stale"), O_OQTableModel::PLCShortcutVarClew);
    sv->shortcutVariableToOther();
    QCOMPARE(clueOf(t, 0), clue);

    // One row brought up to date on its own gives the same clue.
    t->setDataAndEmit(0, Explain, QString(), O_OQTableModel::PLCShortcutVarClew);
    t->shortcutVarRow(0);
    QCOMPARE(clueOf(t, 0), clue);
}

void tst_O_OTaskTableShortcut::rowsLeftAlone()
{
    TaskProgramRig rig;
    O_OTaskTableModel* sv = rig.table(65);
    TaskProgramRig::load(sv, {{"T03  00:01:30.50", ""}, {"Aval07  04.75 V/mA", ""}, {"", ""},
                              {"ShortcutVariable", ""}});
    O_OTaskTableModel* t = rig.table(1);
    // TimerT begins with a T like a timer row but has no number or time, and Wait names no value;
    // both must stay as they are.
    TaskProgramRig::load(t, {{"TimerT", ""}, {"", ""}, {"Wait", ""}});
    const QStringList before = TaskProgramRig::column(t, Explain);
    const QStringList definitions = TaskProgramRig::column(sv, Explain);
    sv->shortcutVariableToOther();
    QCOMPARE(TaskProgramRig::column(t, Explain), before);
    // isValid() is stricter than comparing with an empty string: no clue may have been written to
    // these rows at all.
    for (int r = 0; r < t->rowCount(); ++r)
        QVERIFY(!t->data(r, Explain, O_OQTableModel::PLCShortcutVarClew).isValid());
    QCOMPARE(TaskProgramRig::column(sv, Explain), definitions);
    // The definitions table is not a follower of itself, so its rows carry no clues; the expected
    // list is one empty string per row.
    QCOMPARE(TaskProgramRig::column(sv, Explain, O_OQTableModel::PLCShortcutVarClew),
             QStringList(QVector<QString>(sv->rowCount()).toList()));
}

void tst_O_OTaskTableShortcut::shortTextsAreReadWithinBounds()
{
    TaskProgramRig rig;
    O_OTaskTableModel* sv = rig.table(65);
    // These texts end before the usual name and number are complete, so reading a fixed number of
    // characters would run past their end.
    TaskProgramRig::load(sv, {{"T", ""}, {"Aval", ""}, {"Aval0", ""}, {"T1:.", ""}});
    O_OTaskTableModel* t = rig.table(2);
    TaskProgramRig::load(t, {{"T:.", ""}, {"Wait Aval", ""}, {"Wait Aval0", ""}});
    sv->shortcutVariableToOther();
    // The first three characters are taken as the timer name, here T:. itself, and a zero time is
    // appended because no definition matches.
    QCOMPARE(detailOf(t, 0), QStringLiteral("T:. 00:00:00.00"));
    QCOMPARE(clueOf(t, 1), QStringLiteral("Aval"));
    QCOMPARE(clueOf(t, 2), QStringLiteral("Aval0"));
    t->shortcutVarRow(0);
    t->shortcutVarRow(1);
    // The table has four rows, so row 7 does not exist; the call has to return without touching a
    // cell.
    t->shortcutVarRow(7);
}

QTEST_MAIN(tst_O_OTaskTableShortcut)
#include "tst_O_OTaskTableShortcut.moc"
