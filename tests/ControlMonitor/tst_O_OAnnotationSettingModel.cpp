// The annotation pages of the control monitor's three grids: keys and
// defaults, save to the real settings store, a new model reading them back
// into its table and the grid's interfaces, and the rules on what a stored
// group must look like to be taken over.
#include "KTry.h"
#include "O_OAnnotationSettingModel.h"
#include "O_ODataAdmin.h"
#include "O_OMySql2.h"
#include "O_OSwitchControlQmlInterface.h"
#include "O_OSwitchInputQmlInterface.h"
#include "O_OSwitchInputSettingModel.h"
#include "O_OSwitchOutputSettingModel.h"
#include "O_OTaskControlQmlInterface.h"
#include "O_OTaskSettingModel.h"
#include "QtMyFile.h"
#include "TempDocuments.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <memory>
#include <vector>

namespace {
// Passed through the test tables as plain int, so the switches below compare it against int; Tasks
// is whatever is neither Inputs nor Outputs.
enum Grid { Inputs, Outputs, Tasks };

// Hands out a fresh model behind the base pointer, so one test body can serve three grids. Tasks
// takes the default branch, which also gives any other int a return value.
std::unique_ptr<O_OAnnotationSettingModel> makeModel(int grid)
{
    switch (grid) {
    case Inputs:
        return std::make_unique<O_OSwitchInputSettingModel>();
    case Outputs:
        return std::make_unique<O_OSwitchOutputSettingModel>();
    default:
        return std::make_unique<O_OTaskSettingModel>();
    }
}

// The grid's cells, made in index order as the documents make them.
std::vector<std::unique_ptr<O_OPointQmlInterface>> makeGrid(int grid, int count)
{
    // The vector owns the points. A point joins the data object's list when constructed and leaves
    // it when destroyed, so a caller must hold the vector for as long as the model should find a
    // grid.
    std::vector<std::unique_ptr<O_OPointQmlInterface>> points;
    for (int i = 0; i < count; ++i) {
        if (grid == Inputs) {
            auto* point = new O_OSwitchInputQmlInterface;
            // The index goes in while the concrete type is still known, and before the caller
            // attaches any spy, so the signals it raises for default texts are not counted by the
            // tests.
            point->setIndex(i);
            points.emplace_back(point);
        } else if (grid == Outputs) {
            auto* point = new O_OSwitchControlQmlInterface;
            point->setIndex(i);
            points.emplace_back(point);
        } else {
            auto* point = new O_OTaskControlQmlInterface;
            point->setIndex(i);
            points.emplace_back(point);
        }
    }
    return points;
}

// Reads a cell as the table shows it: column 0 holds the key, column 1 the annotation.
QString text(const O_OAnnotationSettingModel& model, int row, int column)
{
    return model.data(row, column, Qt::DisplayRole).toString();
}

// Counts records whose key matches an SQL Like pattern, for example Y% for the output rows. A
// failed query gives -1, so it cannot pass for an empty store.
int storedKeys(const QString& pattern)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("Select Count(*) From KeyValue Where Key Like ?"));
    query.addBindValue(pattern);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

// Writes one record straight to the store, past the model. A failing QVERIFY leaves only this
// helper: the failure is recorded, but the calling test runs on.
void store(const QString& key, const QString& value)
{
    QVERIFY(O_OMySql2::saveTableKeyValue(key, value));
}
} // namespace

// One temporary home, one store and one data object serve the whole run; only the KeyValue records
// are reset between cases. Models and points are local to a test, so nothing but the store can
// carry a text from one model to the next.
class tst_O_OAnnotationSettingModel : public QObject
{
    Q_OBJECT
    TempDocuments m_home;
    // Made in initTestCase once the store is open, and declared after m_home so that it is
    // destroyed before it.
    std::unique_ptr<O_ODataAdmin> m_admin;

private slots:
    void initTestCase();
    void init();

    void keysAndDefaults_data();
    void keysAndDefaults();
    void firstLoadWaitsForThePage();
    void closedPageLoadsNothing();
    void saveThenNewModelRefreshes_data();
    void saveThenNewModelRefreshes();
    void savingTwiceKeepsOneRecordPerRow();
    void groupNeedsExactlyAllPoints_data();
    void groupNeedsExactlyAllPoints();
    void numberPastTheGridEndsSwitchGroup();
    void tasksFromTwentyUpLandOnSlot19();
    void shortGridIsLeftAloneByTheTable();
};

// Checks the temporary home first, then sets up the file object, the store and last the data
// object that the points register with. If a check fails here, Qt Test runs none of the test
// functions.
void tst_O_OAnnotationSettingModel::initTestCase()
{
    QVERIFY2(m_home.isValid(), qPrintable(m_home.errorString()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    QVERIFY(O_OMySql2::instance()->keyValue);
    m_admin = std::make_unique<O_ODataAdmin>();
}

// Runs before each data row as well as each plain test. A group is accepted by its number of keys,
// so leftovers would change the result: one stray X…BreakD record turns a valid 32 into a refused
// 33.
void tst_O_OAnnotationSettingModel::init()
{
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("Delete From KeyValue")));
}

// A point takes two rows, off or stop first: row = 2 * index + state. Input 31 on is 2 * 31 + 1 =
// 63, and 32 points make 64 rows. Both rows of a point start with the same default text.
void tst_O_OAnnotationSettingModel::keysAndDefaults_data()
{
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("annotation");

    QTest::newRow("input 0 off") << int(Inputs) << 64 << 0 << "X00BreakD" << "X00";
    QTest::newRow("input 31 on") << int(Inputs) << 64 << 63 << "X31Through" << "X31";
    QTest::newRow("output 5 off") << int(Outputs) << 64 << 10 << "Y05OFF" << "Y05";
    QTest::newRow("output 5 on") << int(Outputs) << 64 << 11 << "Y05ON" << "Y05";
    QTest::newRow("task 18 stop") << int(Tasks) << 40 << 36 << "Task18Stop" << "Task18";
    // Tasks have 20 slots and so 40 rows, but the last slot carries number 20: rows 38 and 39
    // belong to Task20.
    QTest::newRow("slot 19 is task 20") << int(Tasks) << 40 << 38 << "Task20Stop" << "Task20";
    QTest::newRow("task 20 run") << int(Tasks) << 40 << 39 << "Task20Run" << "Task20";
}

void tst_O_OAnnotationSettingModel::keysAndDefaults()
{
    QFETCH(int, grid);
    QFETCH(int, rows);
    QFETCH(int, row);
    QFETCH(QString, key);
    QFETCH(QString, annotation);

    const auto model = makeModel(grid);
    QCOMPARE(model->rowCount(), rows);
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(text(*model, row, 0), key);
    QCOMPARE(text(*model, row, 1), annotation);
    // The annotation column must report the plain text editor type.
    QCOMPARE(model->data(row, 1, O_OTableBaseModel::QuickType).toInt(), int(O_OTableBaseModel::Text));
    // The grid offers no task 19.
    for (int r = 0; r < model->rowCount(); ++r)
        QVERIFY2(!text(*model, r, 0).startsWith(QLatin1String("Task19")), qPrintable(text(*model, r, 0)));
}

// A new model shows defaults at first and loads the stored texts later from the event loop. The
// test needs no refresh call; it compares once before the loop runs and once while waiting.
void tst_O_OAnnotationSettingModel::firstLoadWaitsForThePage()
{
    // All 32 off keys are needed, since an incomplete group is not taken over. The on group stays
    // empty, which does not hold back the off group.
    for (int k = 0; k < 32; ++k)
        store(QStringLiteral("X%1BreakD").arg(k, 2, 10, QLatin1Char('0')), QStringLiteral("stored %1").arg(k));
    const auto model = makeModel(Inputs);
    // Row 6 is 2 * 3 + 0, the off row of X03. Nothing may run the event loop between making the
    // model and this line, or the stored text could already be there.
    QCOMPARE(text(*model, 6, 1), QStringLiteral("X03"));
    KTRY_COMPARE(text(*model, 6, 1), QStringLiteral("stored 3"));
}

// A model destroyed before its delayed load is due must not touch the points. The proof is a
// count: one load announces the text of a point once, so a second load would make it two.
void tst_O_OAnnotationSettingModel::closedPageLoadsNothing()
{
    for (int j = 0; j < 20; ++j)
        store(QStringLiteral("Task%1Run").arg(j == 19 ? 20 : j, 2, 10, QLatin1Char('0')), QStringLiteral("running"));
    const auto points = makeGrid(Tasks, 20);
    QSignalSpy changed(points[4].get(), &O_OPointQmlInterface::annotation1Changed);
    // Made and destroyed within one statement, before the event loop gets a turn.
    makeModel(Tasks).reset();
    // Made later, loads later: the closed page's load would have come first.
    const auto open = makeModel(Tasks);
    // Row 9 is 2 * 4 + 1, the run row of task 4, the same point the spy watches.
    KTRY_COMPARE(text(*open, 9, 1), QStringLiteral("running"));
    QCOMPARE(changed.count(), 1);
}

// The points column is the full size of the grid, 32 or 20. The values carry quotes, non-Latin
// text and SQL syntax, which must come back unchanged as data.
void tst_O_OAnnotationSettingModel::saveThenNewModelRefreshes_data()
{
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("value");

    QTest::newRow("input 5 off, quotes") << int(Inputs) << 32 << 10 << "pump's \"main\" valve";
    QTest::newRow("output 31 on") << int(Outputs) << 32 << 63 << "fan 'B'";
    QTest::newRow("output 5 on, Chinese") << int(Outputs) << 32 << 11 << "水泵 运行";
    QTest::newRow("task 20 stop") << int(Tasks) << 20 << 38 << "filling stopped";
    QTest::newRow("task 3 run, SQL text") << int(Tasks) << 20 << 7 << "x'); Drop Table KeyValue; --";
}

// Saves through one model and reads back through another. Row / 2 is the point and row % 2 its
// state, so row 63 is point 31, on. At the end row ^ 1 flips the state: 10 becomes 11, the other
// row of the same point.
void tst_O_OAnnotationSettingModel::saveThenNewModelRefreshes()
{
    QFETCH(int, grid);
    QFETCH(int, points);
    QFETCH(int, row);
    QFETCH(QString, value);

    {
        const auto grid1 = makeGrid(grid, points);
        const auto model = makeModel(grid);
        // Only this row is edited, but save writes the untouched rows too, which makes the group
        // complete enough to be loaded again.
        model->setItemText(row, 1, value);
        model->save();
        // The grid from before the model was made must show the new text as soon as save returns,
        // without a reload.
        const O_OPointQmlInterface* saved = grid1[size_t(row / 2)].get();
        QCOMPARE(row % 2 ? saved->annotation1 : saved->annotation0, value);
    }
    // The first grid and model are gone by now. These points start with default texts, so the
    // saved value can only reach them from the store.
    const auto points2 = makeGrid(grid, points);
    O_OPointQmlInterface* point = points2[size_t(row / 2)].get();
    QSignalSpy annotation0(point, &O_OPointQmlInterface::annotation0Changed);
    QSignalSpy annotation1(point, &O_OPointQmlInterface::annotation1Changed);
    QSignalSpy shown(point, &O_OPointQmlInterface::annotationChanged);

    const auto model = makeModel(grid);
    // Refresh loads at once, unlike the delayed first load, so the comparisons follow without
    // waiting.
    model->refresh();
    QCOMPARE(text(*model, row, 1), value);
    QCOMPARE(row % 2 ? point->annotation1 : point->annotation0, value);
    // Picks the signal of the edited state. The number of emissions is left open; only the last
    // one has to carry the saved text.
    QSignalSpy& changed = row % 2 ? annotation1 : annotation0;
    QVERIFY(!changed.isEmpty());
    QCOMPARE(changed.last().at(0).toString(), value);
    QVERIFY(!shown.isEmpty());
    // The neighbour of the same point kept its default.
    QCOMPARE(text(*model, row ^ 1, 1), point->defaultText());
}

// Saving writes every row, edited or not: 32 outputs with two states give 64 records. A second
// save must replace them; adding instead would give 128.
void tst_O_OAnnotationSettingModel::savingTwiceKeepsOneRecordPerRow()
{
    const auto model = makeModel(Outputs);
    model->save();
    model->setItemText(0, 1, QStringLiteral("second"));
    model->save();
    QCOMPARE(storedKeys(QStringLiteral("Y%")), 64);
    QCOMPARE(O_OMySql2::getTableKeyValue(QStringLiteral(" where Key = 'Y00OFF'")).value(QStringLiteral("Y00OFF")),
             QStringLiteral("second"));
}

// Off and on keys form separate groups, each judged by its own count: 32 for inputs, 20 for tasks.
// One group may be refused while the other is applied.
void tst_O_OAnnotationSettingModel::groupNeedsExactlyAllPoints_data()
{
    QTest::addColumn<int>("grid");
    QTest::addColumn<QStringList>("offKeys");
    QTest::addColumn<QStringList>("onKeys");
    QTest::addColumn<bool>("offApplied");
    QTest::addColumn<bool>("onApplied");

    QStringList inputsOff, inputsOn, tasksStop, tasksRun;
    for (int k = 0; k < 32; ++k) {
        inputsOff << QStringLiteral("X%1BreakD").arg(k, 2, 10, QLatin1Char('0'));
        inputsOn << QStringLiteral("X%1Through").arg(k, 2, 10, QLatin1Char('0'));
    }
    for (int j = 0; j < 20; ++j) {
        const int task = j == 19 ? 20 : j;
        tasksStop << QStringLiteral("Task%1Stop").arg(task, 2, 10, QLatin1Char('0'));
        tasksRun << QStringLiteral("Task%1Run").arg(task, 2, 10, QLatin1Char('0'));
    }
    // mid(1) drops the key of point 0, leaving 31 on keys, one too few.
    QTest::newRow("inputs 32 off, 31 on") << int(Inputs) << inputsOff << QStringList(inputsOn.mid(1)) << true << false;
    // Appends to a copy, so inputsOff itself keeps its 32 keys. The extra key fits the group's
    // naming but no point, and still spoils the count.
    QTest::newRow("inputs 33 off (one foreign), 32 on")
        << int(Inputs) << (QStringList(inputsOff) << QStringLiteral("XAllBreakD")) << inputsOn << false << true;
    QTest::newRow("tasks 19 stop, 20 run") << int(Tasks) << QStringList(tasksStop.mid(1)) << tasksRun << false << true;
    QTest::newRow("tasks 20 and 20") << int(Tasks) << tasksStop << tasksRun << true << true;
    QTest::newRow("empty store") << int(Tasks) << QStringList() << QStringList() << false << false;
}

// Looks at rows 2 and 3, off and on of point 1. The short lists lack only point 0, so a default
// text here shows that the group was refused as a whole, not that this key was missing.
void tst_O_OAnnotationSettingModel::groupNeedsExactlyAllPoints()
{
    QFETCH(int, grid);
    QFETCH(QStringList, offKeys);
    QFETCH(QStringList, onKeys);
    QFETCH(bool, offApplied);
    QFETCH(bool, onApplied);

    for (const QString& key : offKeys)
        store(key, QStringLiteral("stored off"));
    for (const QString& key : onKeys)
        store(key, QStringLiteral("stored on"));
    const auto model = makeModel(grid);
    // Read before refresh, while the table still holds defaults; both rows of a point share that
    // text.
    const QString defaultText = text(*model, 2, 1);
    model->refresh();
    QCOMPARE(text(*model, 2, 1), offApplied ? QStringLiteral("stored off") : defaultText);
    QCOMPARE(text(*model, 3, 1), onApplied ? QStringLiteral("stored on") : defaultText);
}

void tst_O_OAnnotationSettingModel::numberPastTheGridEndsSwitchGroup()
{
    // Off: X00…X30 and X40 are 32 keys; X40 ends the group after X30, so
    // X31 keeps its default.
    for (int k = 0; k < 31; ++k)
        store(QStringLiteral("X%1BreakD").arg(k, 2, 10, QLatin1Char('0')), QStringLiteral("off %1").arg(k));
    // The 32nd off key: without it the group would be refused for its count and X30 would keep its
    // default too.
    store(QStringLiteral("X40BreakD"), QStringLiteral("past the grid"));
    // Here k = 6 is stored as X32, so X06 is missing. With X31 below, that makes 32 on keys again.
    // X32 is written before X31, so the result depends on key order, not on the order of saving.
    for (int k = 0; k < 31; ++k)
        store(QStringLiteral("X%1Through").arg(k == 6 ? 32 : k, 2, 10, QLatin1Char('0')), QStringLiteral("on %1").arg(k));
    store(QStringLiteral("X31Through"), QStringLiteral("on 31"));

    const auto model = makeModel(Inputs);
    model->refresh();
    QCOMPARE(text(*model, 2 * 30, 1), QStringLiteral("off 30"));
    QCOMPARE(text(*model, 2 * 31, 1), QStringLiteral("X31"));
    // On: X00…X05, X07…X31 and X32 in key order; X32 ends the group last.
    QCOMPARE(text(*model, 2 * 5 + 1, 1), QStringLiteral("on 5"));
    QCOMPARE(text(*model, 2 * 6 + 1, 1), QStringLiteral("X06"));
    QCOMPARE(text(*model, 2 * 31 + 1, 1), QStringLiteral("on 31"));
}

// Stop keys 00 to 17 plus 20 and 25 make the required 20. Numbers 20 and 25 both go to the last
// slot, row 38, and the later key wins. Task 18 has no record, so row 36 keeps its default.
void tst_O_OAnnotationSettingModel::tasksFromTwentyUpLandOnSlot19()
{
    for (int j = 0; j < 18; ++j)
        store(QStringLiteral("Task%1Stop").arg(j, 2, 10, QLatin1Char('0')), QStringLiteral("stop %1").arg(j));
    store(QStringLiteral("Task20Stop"), QStringLiteral("stop 20"));
    store(QStringLiteral("Task25Stop"), QStringLiteral("stop 25"));
    const auto points = makeGrid(Tasks, 20);
    const auto model = makeModel(Tasks);
    model->refresh();
    QCOMPARE(text(*model, 38, 1), QStringLiteral("stop 25"));
    QCOMPARE(points[19]->annotation0, QStringLiteral("stop 25"));
    QCOMPARE(text(*model, 36, 1), QStringLiteral("Task18"));
}

void tst_O_OAnnotationSettingModel::shortGridIsLeftAloneByTheTable()
{
    // A grid that made only some of its cells: the table and the store take
    // every row, the missing points are skipped.
    const auto points = makeGrid(Outputs, 3);
    const auto model = makeModel(Outputs);
    // Row 63 is Y31 on, whose point does not exist in this grid of three.
    model->setItemText(63, 1, QStringLiteral("last"));
    model->save();
    QCOMPARE(storedKeys(QStringLiteral("Y%")), 64);
    const auto model2 = makeModel(Outputs);
    model2->refresh();
    QCOMPARE(text(*model2, 63, 1), QStringLiteral("last"));
    // Both texts of this point are still Y02, so the comparison holds whatever its status.
    QCOMPARE(points[2]->getAnnotation(), QStringLiteral("Y02"));
}

// Supplies main and the application object whose event loop the delayed loads need. The moc
// include below is required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_O_OAnnotationSettingModel)
#include "tst_O_OAnnotationSettingModel.moc"
