/*
 * Works one O_ODataAdmin as an editor for PLC programs: text is parsed into the task tables, the
 * tables are edited and composed back into text, and the text is saved after a delay. The object
 * is built once and shared by all the tests. init() stops a pending save, forgets the file path
 * and empties the tables, but the numbering, the shown task and the pointed devices carry over, so
 * tests set those they depend on and several put them back. Many tests fill a table through
 * fillTable() and compare the texts of its rows, in which the End row is always the last.
 */
#include "ChineseFramedProgram.h"
#include "KTry.h"
#include "O_OCommandTableModel.h"
#include "O_ODataAdmin.h"
#include "O_OPLCDevice.h"
#include "O_OTaskMenu.h"
#include "O_OTaskMenuModel.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"
#include "ReadOnlyFolder.h"
#include "TempDocuments.h"
#include "TestSupport.h"
#include "TimerRestart.h"

#include <QFile>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

namespace {

using K = O_OCommandTableModel;

// Gives a null string when the file cannot be opened, which compares equal to an empty file. The
// file is opened without the Text flag, so line ends arrive as they are stored.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString golden(const QString& name)
{
    return readText(TestSupport::sourceDir() + QStringLiteral("/tests/O_OPLC/data/") + name);
}

// Takes the Explain column of each row, the End row included, so a table without commands gives a
// list with one entry.
QStringList details(O_OTaskTableModel* table)
{
    QStringList list;
    for (int r = 0; r < table->rowCount(); ++r)
        list << table->data(table->index(r, Explain)).toString();
    return list;
}

} // namespace

// The older data object's program: its text both ways, the delayed save to
// the program file, the keys of the page item, the undo state of the shown
// table, the commands a task may hold and the reset of the program.
class tst_O_ODataAdminEditing : public QObject
{
    Q_OBJECT
    TempDocuments m_home;
    // Made in initTestCase() and deleted in cleanupTestCase(), so a test must leave it usable for
    // the next one.
    O_ODataAdmin* admin = nullptr;
    // Stands in for the page item. It is never shown; the tests hand its events to eventFilter()
    // themselves.
    QQuickItem item;
    // What the page gives the tables: their numbers, the numbering in force,
    // the kinds the shown task takes.

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void composeParseCompose_data();
    void composeParseCompose();
    void numberingHeuristic_data();
    void numberingHeuristic();
    void chineseFileReadUnderEnglish();
    void shortcuts_data();
    void shortcuts();
    void keysWithoutShownTableAreSwallowed();
    void undoRedoFollowTheStack();
    void allowedCommands_data();
    void allowedCommands();
    void delayedSaveWritesOnceAfterTheLastChange();
    void failedSaveIsReportedAndKeepsTheFile();
    void clearModelKeepsEndRows();
    void addedCommandKeepsItsText_data();
    void addedCommandKeepsItsText();
    void hostFollowsNumberingShownTaskAndMenu();
    void tableEditByCode_data();
    void tableEditByCode();
    void operationByCodeNotByLabel();
    void openingAnotherProgramSavesThePendingEdit();

private:
    O_OTaskTableModel* fillTable(int task, const QStringList& rows);
};

// The start-up steps come before the constructor, and the tests wait for the numbering to reach
// 67, since a flip still to come would change the meaning of the task numbers.
void tst_O_ODataAdminEditing::initTestCase()
{
    QVERIFY2(m_home.isValid(), qPrintable(m_home.errorString()));
    O_ODataAdmin::startUpSteps = {1, 2, 3, 4};
    admin = new O_ODataAdmin;
    // The start-up flip ends on 67 before any test reads a numbering.
    KTRY_COMPARE(admin->taskType, 67);
    admin->autosaveInterval = 300;
    // Makes this the item whose key presses eventFilter() takes; those of another object pass.
    admin->set_itemPLC(&item);
}

// Runs before each data row too. The timer is stopped first, so that a save left over from the
// test before cannot fire in the middle of this one and write to its file.
void tst_O_ODataAdminEditing::init()
{
    admin->autosaveTimer.stop();
    admin->programFilePath.clear();
    for (O_OTaskTableModel* table : qAsConst(admin->taskTables))
        table->initRow();
}

// The item is a member and outlives the object, so the two are parted before the object is
// deleted.
void tst_O_ODataAdminEditing::cleanupTestCase()
{
    admin->set_itemPLC(nullptr);
    delete admin;
}

// Replaces the commands of one table and returns it. The task has to be 0 to 66, as the table is
// used without a null check. Only the host's shown task is moved, for the time of the insertion,
// and put back; the taskIndex of the data object stays untouched.
O_OTaskTableModel* tst_O_ODataAdminEditing::fillTable(int task, const QStringList& rows)
{
    O_OTaskTableModel* table = admin->taskTables.value(task);
    table->initRow();
    // The host lets a command in by the shown task.
    O_OTaskTableHost* host = admin->tableHost;
    const int shown = host->shownTask();
    host->setShownTask(task);
    // The rows go in as one list and so make one undo step: a single undo takes them all out
    // again.
    QList<O_OTaskTableModel::Pair> commands;
    for (const QString& row : rows)
        commands << qMakePair(row, QString());
    table->addCommand(commands);
    host->setShownTask(shown);
    return table;
}

void tst_O_ODataAdminEditing::composeParseCompose_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("crlf");
    QTest::addColumn<int>("numbering");
    QTest::newRow("numbering 67") << "full67.txt" << false << 67;
    QTest::newRow("numbering 23") << "full23.txt" << false << 23;
    QTest::newRow("numbering 67, CR LF") << "full67.txt" << true << 67;
    QTest::newRow("numbering 23, CR LF") << "full23.txt" << true << 23;
}

// Text is read into the tables and composed back, and has to match line by line. After a CR LF
// reading the result is still compared with the LF text, so no carriage return may get into a
// command.
void tst_O_ODataAdminEditing::composeParseCompose()
{
    QFETCH(QString, file);
    QFETCH(bool, crlf);
    QFETCH(int, numbering);
    const QString text = golden(file);
    // A golden file that could not be read comes back empty, and two empty texts would compare
    // equal.
    QVERIFY(!text.isEmpty());
    QString read = text;
    if (crlf)
        read.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    admin->analysisFileData(read);
    QCOMPARE(admin->taskType, numbering);
    const QString composed = admin->programText();
    QCOMPARE(composed.split('\n'), text.split('\n'));
    // Read again what was composed: the same text once more.
    QString again = composed;
    admin->analysisFileData(again);
    QCOMPARE(admin->programText(), composed);
}

// The texts without commands show what tells the numbering: either the word Task67 or Task23, or
// the header of task 18. That task is ordinary under 67 and a scan task under 23, so "(ScanType)"
// on it means 23 and its absence 67.
void tst_O_ODataAdminEditing::numberingHeuristic_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("numbering");
    const QString end = QStringLiteral("0\tEND\tEND----------------\t\n");
    const QString head = QStringLiteral("Simple PLC All-in-one Machine Programming\nTask\n");
    QTest::newRow("Task67 alone") << "Task67" << 67;
    QTest::newRow("Task23 alone") << "Task23" << 23;
    QTest::newRow("Task:18 ordinary: 67") << head + "Task:18      Run\n" + end << 67;
    QTest::newRow("Task:18 scan: 23") << head + "Task:18(ScanType)Run\n" + end << 23;
    QTest::newRow("a scan task 60 alone does not tell 67") << head + "Task:60(ScanType)Run\n" + end << 23;
}

void tst_O_ODataAdminEditing::numberingHeuristic()
{
    QFETCH(QString, text);
    QFETCH(int, numbering);
    QSignalSpy changed(admin, &O_ODataAdmin::taskTypeChanged);
    const int before = admin->taskType;
    admin->analysisFileData(text);
    QCOMPARE(admin->taskType, numbering);
    // The object keeps the numbering of the row before, so the expected count depends on it. In a
    // full run the test before ends on 23, the rows ask for 67, 23, 67, 23, 23, and the signals
    // number 1, 1, 1, 1, 0.
    QCOMPARE(changed.size(), before == numbering ? 0 : 1);
    for (O_OTaskTableModel* table : qAsConst(admin->taskTables))
        QCOMPARE(table->rowCount(), 1);
}

// Puts each golden text into its Chinese frame, reads that and composes again. Both numberings are
// tried, because the numbering too has to be recognised from the Chinese wording.
void tst_O_ODataAdminEditing::chineseFileReadUnderEnglish()
{
    for (const QString& name : {QStringLiteral("full67.txt"), QStringLiteral("full23.txt")}) {
        const QString english = golden(name);
        QString chinese = TestSupport::chineseFramedProgram(english);
        admin->analysisFileData(chinese);
        // Written as today, in English: nothing of the program was lost.
        QCOMPARE(admin->programText().split('\n'), english.split('\n'));
    }
}

// The last column is the whole table afterwards, End row included. The test looks for the word
// "redoes" in the row name to decide whether to undo first, so renaming a row can change what it
// does.
void tst_O_ODataAdminEditing::shortcuts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("after");
    const QString end = QStringLiteral("END----------------");
    const QStringList two{"Jump 001", "Jump 002", end};
    // The two rows came in one step.
    QTest::newRow("Control+Z undoes") << int(Qt::Key_Z) << int(Qt::ControlModifier) << QStringList{end};
    QTest::newRow("Control+Shift+Z redoes (after an undo)")
            << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier) << two;
    QTest::newRow("Control+Y redoes (after an undo)") << int(Qt::Key_Y) << int(Qt::ControlModifier) << two;
    QTest::newRow("Control+A then Delete leaves End") << int(Qt::Key_A) << int(Qt::ControlModifier) << QStringList{end};
    QTest::newRow("Backspace does nothing") << int(Qt::Key_Backspace) << 0 << two;
    QTest::newRow("a letter does nothing") << int(Qt::Key_Z) << 0 << two;
}

void tst_O_ODataAdminEditing::shortcuts()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, after);
    // The keys act on the shown table, so the task filled below has to be the shown one.
    admin->set_taskIndex(3);
    O_OTaskTableModel* table = fillTable(3, {"Jump 001", "Jump 002"});
    // The view's selection, for Control+A and Delete.
    table->setItemSelectionModel(new QItemSelectionModel(table, table));
    const bool redo = QByteArray(QTest::currentDataTag()).contains("redoes");
    if (redo)
        table->undo();
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    // True means the press is consumed. That also holds for Backspace and a plain letter, although
    // they change nothing.
    QVERIFY(admin->eventFilter(&item, &press));
    if (key == Qt::Key_A) {
        // Control+A alone only selects. The Delete that follows removes the selected commands, and
        // the End row stays although it was selected with them.
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QVERIFY(admin->eventFilter(&item, &del));
    }
    QCOMPARE(details(table), after);
    // Keys of other objects, and other events, go on.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QObject elsewhere;
    QVERIFY(!admin->eventFilter(&elsewhere, &other));
    QEvent release(QEvent::KeyRelease);
    QVERIFY(!admin->eventFilter(&item, &release));
}

// There is no table 80, so no table is shown. The press is still consumed, and handling it must
// not touch a null table.
void tst_O_ODataAdminEditing::keysWithoutShownTableAreSwallowed()
{
    admin->set_taskIndex(80);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(admin->eventFilter(&item, &press));
}

// canUndo and canRedo follow the undo stack of the shown table: an edit sets them without a change
// of task, edits in other tables do not, and changing the task reads them anew.
void tst_O_ODataAdminEditing::undoRedoFollowTheStack()
{
    admin->set_taskIndex(1);
    // Filled with no rows while another task is shown, so that task 2 starts without history.
    O_OTaskTableModel* table = fillTable(2, {});
    admin->set_taskIndex(2);
    QCOMPARE(admin->canUndo, false);
    QCOMPARE(admin->canRedo, false);
    QSignalSpy undoChanged(admin, &O_ODataAdmin::canUndoChanged);
    // An edit of the shown table, with no change of task.
    table->addCommand(QStringLiteral("Jump 001"), QString());
    QCOMPARE(admin->canUndo, true);
    QCOMPARE(undoChanged.size(), 1);
    table->undo();
    QCOMPARE(admin->canUndo, false);
    QCOMPARE(admin->canRedo, true);
    // Another table's edits leave the buttons alone.
    fillTable(4, {"Jump 001"});
    QCOMPARE(admin->canUndo, false);
    // A task whose table has history shows it at once.
    admin->set_taskIndex(4);
    QCOMPARE(admin->canUndo, true);
    QCOMPARE(admin->canRedo, false);
}

// The same kind of task has a different number in each numbering. From the system time on they lie
// 44 apart: 63 and 19, 64 and 20, 65 and 21, 66 and 22.
void tst_O_ODataAdminEditing::allowedCommands_data()
{
    QTest::addColumn<int>("numbering");
    QTest::addColumn<int>("task");
    QTest::addColumn<QList<int>>("allowed");
    const QList<int> ordinary{K::Delay, K::Output, K::Wait, K::Jump, K::Loop, K::If, K::Timer_T, K::Counter,
                              K::Timer_M, K::Coder, K::And, K::Huo, K::TX, K::TW, K::CombinedOutputY, K::Pulse,
                              K::TaskControl, K::ReadExternalHardware, K::EmptyLine};
    // Against an ordinary task, a scan task gains Scan and loses Delay, Wait, Jump, Loop, If,
    // Timer_T and ReadExternalHardware.
    const QList<int> scan{K::Output, K::Scan, K::Counter, K::Timer_M, K::Coder, K::And, K::Huo, K::TX, K::TW,
                          K::CombinedOutputY, K::Pulse, K::TaskControl, K::EmptyLine};
    const QList<int> dater{K::Date, K::CombinedOutputY, K::TaskControl, K::EmptyLine};
    const QList<int> shortcut{K::ShortcutVariable, K::EmptyLine};
    QTest::newRow("67, task 0") << 67 << 0 << ordinary;
    QTest::newRow("67, task 18 is ordinary") << 67 << 18 << ordinary;
    QTest::newRow("67, task 59") << 67 << 59 << ordinary;
    QTest::newRow("67, scan 61") << 67 << 61 << scan;
    QTest::newRow("67, system time 63") << 67 << 63 << QList<int>();
    QTest::newRow("67, dater 64") << 67 << 64 << dater;
    QTest::newRow("67, shortcut 65") << 67 << 65 << shortcut;
    QTest::newRow("67, 66") << 67 << 66 << QList<int>();
    QTest::newRow("23, task 17") << 23 << 17 << ordinary;
    QTest::newRow("23, scan 18") << 23 << 18 << scan;
    QTest::newRow("23, system time 19") << 23 << 19 << QList<int>();
    QTest::newRow("23, dater 20") << 23 << 20 << dater;
    QTest::newRow("23, shortcut 21") << 23 << 21 << shortcut;
    QTest::newRow("23, 22") << 23 << 22 << QList<int>();
}

void tst_O_ODataAdminEditing::allowedCommands()
{
    QFETCH(int, numbering);
    QFETCH(int, task);
    QFETCH(QList<int>, allowed);
    admin->set_taskType(numbering);
    admin->set_taskIndex(task);
    // The range runs from -1 to 25 to take in values that no list names; these have to be refused
    // like a kind the task does not take.
    for (int kind = -1; kind <= 25; ++kind)
        QVERIFY2(admin->limitAttributeType(kind) == allowed.contains(kind), qPrintable(QString::number(kind)));
    // The palette asks by name.
    QCOMPARE(admin->enbaleLimitButton(K::attributeTypeEnumToString(K::Scan)), allowed.contains(K::Scan));
    QCOMPARE(admin->enbaleLimitButton(K::attributeTypeEnumToString(K::Delay)), allowed.contains(K::Delay));
    // The numbering outlives this test, and later ones count on task 65 holding the shortcut
    // variables.
    admin->set_taskType(67);
}

// Each change starts the delay anew, so a run of edits ends in one write. Nothing is saved before
// the delay is over, and afterwards the timer rests until the next change.
void tst_O_ODataAdminEditing::delayedSaveWritesOnceAfterTheLastChange()
{
    const QString path = m_home.documents() + QStringLiteral("/older.txt");
    admin->programFilePath = path;
    fillTable(0, {"Jump 001"});
    QSignalSpy saved(admin, &O_ODataAdmin::programSaved);
    admin->hasTableChanged();
    QVERIFY(admin->autosaveTimer.isActive());
    // A second change before the first would have saved: the delay starts again.
    QVERIFY(TestSupport::startsAfresh(admin->autosaveTimer, [&] { admin->hasTableChanged(); }));
    // A restart must use the full autosaveInterval, here 300, and not what was left of the first
    // delay.
    QCOMPARE(admin->autosaveTimer.interval(), admin->autosaveInterval);
    QVERIFY(saved.isEmpty());
    KTRY_COMPARE(saved.size(), 1);
    QCOMPARE(readText(path), admin->programText());
    QVERIFY(readText(path).contains(QStringLiteral("\tJump 001\t")));
    QVERIFY(!admin->autosaveTimer.isActive());
}

// Calls the save directly, without the timer. A save that fails gives one message naming the path,
// no programSaved signal, and leaves the old content whole, so the file must not be emptied before
// the new text can be written.
void tst_O_ODataAdminEditing::failedSaveIsReportedAndKeepsTheFile()
{
    const QString folder = m_home.documents() + QStringLiteral("/locked");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/older.txt");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old program");
    }
    ReadOnlyFolder lock(folder);
    // Where the folder cannot be locked the save would succeed and the checks below would mean
    // nothing.
    if (!lock.isLocked())
        QSKIP(qPrintable(lock.reason()));
    admin->programFilePath = path;
    QSignalSpy messages(admin, &O_OData::popUpMessage);
    QSignalSpy saved(admin, &O_ODataAdmin::programSaved);
    admin->centralToFile();
    QVERIFY(saved.isEmpty());
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().first().toString().contains(path));
    QCOMPARE(readText(path), QStringLiteral("old program"));
}

// clearModel() empties the tables and puts a new menu in place of the old one, so admin->taskMenu
// has to be read again afterwards. The page attached to the old menu must be carried over.
void tst_O_ODataAdminEditing::clearModelKeepsEndRows()
{
    fillTable(0, {"Jump 001", "Jump 002"});
    fillTable(65, {"Jump 001"});
    O_OTaskMenuModel page;
    page.setMenu(admin->taskMenu);
    admin->taskMenu->pageSystem = &page;
    // A mark on the old menu: reading 0 afterwards shows that the defaults are new and not carried
    // over.
    admin->taskMenu->taskDefault[3] = 1;
    admin->clearModel();
    for (O_OTaskTableModel* table : qAsConst(admin->taskTables))
        QCOMPARE(details(table), QStringList{QStringLiteral("END----------------")});
    // The page moved to the new menu with its defaults.
    QCOMPARE(admin->taskMenu->pageSystem, &page);
    QCOMPARE(page.menu(), admin->taskMenu);
    QCOMPARE(admin->taskMenu->taskDefault.value(3), ushort(0));
    // The page is a local and dies here while the menu lives on, so the menu has to let go of it.
    admin->taskMenu->pageSystem = nullptr;
}

// The last row is the refusal: task 64 takes no Delay under numbering 67. The table still grows by
// a row, but one with neither text nor code.
void tst_O_ODataAdminEditing::addedCommandKeepsItsText_data()
{
    QTest::addColumn<int>("numbering");
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("stored");

    QTest::newRow("67: Delay in task 3") << 67 << 3 << int(K::Delay) << true;
    QTest::newRow("23: Wait in task 17") << 23 << 17 << int(K::Wait) << true;
    QTest::newRow("67: shortcut variable in task 65") << 67 << 65 << int(K::ShortcutVariable) << true;
    QTest::newRow("67: Delay refused by the dater 64") << 67 << 64 << int(K::Delay) << false;
}

// The palette's command name goes into the shown task with its controller
// code, as far as that task takes the kind.
void tst_O_ODataAdminEditing::addedCommandKeepsItsText()
{
    QFETCH(int, numbering);
    QFETCH(int, task);
    QFETCH(int, kind);
    QFETCH(bool, stored);
    // Both are set before the command is added, since together they decide which kinds are taken.
    admin->set_taskType(numbering);
    admin->set_taskIndex(task);
    // Listens at the host, through which a table reports its edits; the armed timer below shows
    // that the report gets through to the data object as well.
    QSignalSpy changed(admin->tableHost, &O_OTaskTableHost::hasTableChanged);
    const QString name = K::attributeTypeEnumToString(K::AttributeType(kind));
    admin->addCommand(name);
    O_OTaskTableModel* table = admin->taskTables.value(task);
    // init() left only the End row, so the new row is row 0 and the End row has moved to 1. This
    // holds for a refused command too.
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->data(table->index(0, Explain)).toString(), stored ? name : QString());
    QCOMPARE(table->data(table->index(0, Command)).toString().isEmpty(), !stored);
    QCOMPARE(changed.size(), 1);
    // Every edit arms the delayed save.
    QVERIFY(admin->autosaveTimer.isActive());
    admin->set_taskType(67);
    admin->set_taskIndex(0);
}

// The tables ask the host and not the data object, so a change of numbering, shown task or menu
// has to reach the host at once.
void tst_O_ODataAdminEditing::hostFollowsNumberingShownTaskAndMenu()
{
    O_OTaskTableHost* host = admin->tableHost;
    QVERIFY(host);
    QCOMPARE(host->tables().size(), 67);
    QCOMPARE(host->table(21)->taskNumber, 21);
    admin->set_taskType(23);
    QCOMPARE(host->taskType(), 23);
    // The shortcut variables lie in task 21 under numbering 23 and in task 65 under 67, so the
    // same table changes its role when the numbering changes.
    QVERIFY(admin->taskTables.value(21)->isShortcutVariableTask());
    QVERIFY(!admin->taskTables.value(65)->isShortcutVariableTask());
    admin->set_taskType(67);
    QVERIFY(admin->taskTables.value(65)->isShortcutVariableTask());
    admin->set_taskIndex(9);
    QCOMPARE(host->shownTask(), 9);
    admin->set_taskIndex(0);
    admin->clearModel();
    // clearModel() has replaced the menu; a host that kept the old one would work with a menu no
    // longer in use.
    QCOMPARE(host->taskMenu.data(), admin->taskMenu);
}

// Undo and Delete end in the same table by different ways: one takes back the last insertion, the
// other removes the current row, which holds that same command. The third row passes the Chinese
// label for undo, which is not a code and changes nothing.
void tst_O_ODataAdminEditing::tableEditByCode_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("after");

    const QString end = QStringLiteral("END----------------");
    QTest::newRow("Undo") << "Undo" << QStringList{"Jump 001", end};
    QTest::newRow("Delete") << "Delete" << QStringList{"Jump 001", end};
    QTest::newRow("translated label does nothing") << QString::fromUtf8("撤销")
                                                   << QStringList{"Jump 001", "Jump 002", end};
    QTest::newRow("unknown does nothing") << "Rename" << QStringList{"Jump 001", "Jump 002", end};
}

// Builds two commands of which only the second can be undone. The first is added by its kind and
// then given the text "Jump 001", and the undo stack is cleared after that. Row 0 is current when
// "Jump 002" goes in, and row 1 is made current as the target for Delete.
void tst_O_ODataAdminEditing::tableEditByCode()
{
    QFETCH(QString, edit);
    QFETCH(QStringList, after);
    admin->set_taskIndex(4);
    O_OTaskTableModel* table = admin->taskTables.value(4);
    QItemSelectionModel selection(table);
    table->setItemSelectionModel(&selection);
    admin->addCommand(K::attributeTypeEnumToString(K::Jump));
    table->attributeToCentral(table->index(0, 0), QStringLiteral("Jump 001"), QString());
    selection.setCurrentIndex(table->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Without this, the first command and its text would be further steps on the stack, and the
    // test would not start from a single one.
    table->undoStack.clear();
    table->addCommand(QStringLiteral("Jump 002"), QString());
    selection.setCurrentIndex(table->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    admin->tableEdit(edit);
    QCOMPARE(details(table), after);
    // The selection model is a local and is destroyed on return, while the table goes on to the
    // next data row.
    table->setItemSelectionModel(nullptr);
    admin->set_taskIndex(0);
}

// The labels are shown translated; the operation is chosen by its code.
void tst_O_ODataAdminEditing::operationByCodeNotByLabel()
{
    // With two devices pointed, a recognised upload answers with its refusal and starts nothing.
    // An empty answer therefore means that the label was not recognised as an operation.
    admin->pointDevice(QStringLiteral("COM9"));
    admin->pointDevice(QStringLiteral("COM8"));
    QCOMPARE(admin->operationOfPLC(QString::fromUtf8("获取程序")), QString());
    QVERIFY(admin->operationOfPLC(QStringLiteral("Upload Task")).contains(QStringLiteral("Only one device")));
    // The list of pointed devices belongs to the shared object and init() does not empty it.
    admin->clearDevice(QStringLiteral("COM9"));
    admin->clearDevice(QStringLiteral("COM8"));
}

// Opening another file first writes a pending edit to the old path and then replaces the tables.
// Closing with an empty path drops the pending edit instead, and a file that cannot be read gives
// false and one message.
void tst_O_ODataAdminEditing::openingAnotherProgramSavesThePendingEdit()
{
    const QString first = m_home.documents() + QStringLiteral("/first.txt");
    const QString second = m_home.documents() + QStringLiteral("/second.txt");
    QFile file(second);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(golden(QStringLiteral("full67.txt")).toUtf8());
    file.close();
    admin->programFilePath = first;
    fillTable(2, {"Jump 001"});
    admin->hasTableChanged();
    QVERIFY(admin->openProgramFile(second));
    QVERIFY(readText(first).contains(QStringLiteral("Jump 001")));
    QCOMPARE(admin->programFilePath, second);
    // A timer still running would fire with the new path in force and write to the file just
    // opened.
    QVERIFY(!admin->autosaveTimer.isActive());
    QCOMPARE(details(admin->taskTables.value(5)).value(0), QStringLiteral("Wait X00 ON"));
    // Closed: nothing written back, the tables empty.
    fillTable(5, {"Jump 001"});
    admin->hasTableChanged();
    // Taken while an edit is pending, so the comparison after closing shows that it was not
    // written.
    const QString before = readText(second);
    QVERIFY(admin->openProgramFile(QString()));
    QCOMPARE(admin->programFilePath, QString());
    QVERIFY(!admin->autosaveTimer.isActive());
    QCOMPARE(readText(second), before);
    QCOMPARE(details(admin->taskTables.value(5)), QStringList{QStringLiteral("END----------------")});
    // A file that cannot be read is said.
    QSignalSpy messages(admin, &O_OData::popUpMessage);
    QVERIFY(!admin->openProgramFile(m_home.documents() + QStringLiteral("/missing.txt")));
    QCOMPARE(messages.size(), 1);
}

// The macro creates the application object before the test object, which the QQuickItem member
// needs.
QTEST_MAIN(tst_O_ODataAdminEditing)
#include "tst_o_odataadminediting.moc"
