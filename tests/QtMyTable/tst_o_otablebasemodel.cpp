/*
 * Checks what O_OTableBaseModel stores, what it announces and how its two header models follow it.
 * The tests rest on one split: the setItem writers and setDataAndEmit send dataChanged, whereas
 * plain setData and setComboBoxData store in silence and so serve to prepare a cell. Combo-box
 * helpers that take only a row work on column 1. Titles are copied into verticalHeaderModel and
 * horizontalHeaderModel, whose own signals are watched. O_OTableGroupModel and
 * O_OGeneralTableModel get shorter checks at the end.
 */
#include "O_OTableBaseModel.h"
#include "O_OGeneralTableModel.h"
#include "O_OTableGroupModel.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QMetaEnum>
#include <QSignalSpy>
#include <QTableWidgetItem>
#include <QTest>

namespace {

// A settings table: names in column 0, editors in column 1.
void size(QTableModel &model, int rows, int columns = 2)
{
    model.setRowCount(rows);
    model.setColumnCount(columns);
}

// Third argument of a recorded dataChanged; the first two are the corner indexes of the changed
// area.
QVector<int> rolesOf(const QList<QVariant> &arguments)
{
    return arguments.at(2).value<QVector<int>>();
}

// Records each virtual call together with objName as it stood at that moment, so a test can see
// both the order of the calls and whether the name was set before them.
class GroupProbe : public O_OTableGroupModel
{
public:
    QStringList calls;
    void createModel() override { calls << "create:" + objName; }
    void menuToModel() override { calls << "menu:" + objName; }
};

} // namespace

// Many checks use bare role numbers; roleNumbers_data pairs each with its name, for example 1001
// with QuickType and 1005 with ComboBoxCurrentIndex.
class tst_O_OTableBaseModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void roleNumbers_data();
    void roleNumbers();
    void roleNames();
    void freshCellIsText();
    void writersAnnounce_data();
    void writersAnnounce();
    void silentWrites();
    void helpersIgnoreMissingCells_data();
    void helpersIgnoreMissingCells();
    void comboBoxCurrentString_data();
    void comboBoxCurrentString();
    void comboBoxCurrentIndex();
    void setComboBoxCurrentString();
    void doubleLimit_data();
    void doubleLimit();
    void editStatus();
    void rowTitlesMirrored();
    void columnTitlesMirroredAndAnnounced_data();
    void columnTitlesMirroredAndAnnounced();
    void headersSurviveSortAndClear();
    void sharedSelection();
    void rowChangedIsSilent();
    void groupModel();
    void generalModel();
    void modelTester();
};

// Spies store signal arguments as variants, so the argument types of headerDataChanged and
// layoutChanged are registered before any test runs.
void tst_O_OTableBaseModel::initTestCase()
{
    qRegisterMetaType<Qt::Orientation>();
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
}

void tst_O_OTableBaseModel::roleNumbers_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("value");
    // The numbers are not continuous: 1008 is followed by 1011. Renumbering an entry would break
    // users that hold the plain number.
    const QList<QPair<QByteArray, int>> roles = {
        {"QuickType", 1001}, {"Text", 1002}, {"InputMask", 1003}, {"ComboBox", 1004},
        {"ComboBoxCurrentIndex", 1005}, {"EditStatus", 1006}, {"Editing", 1007},
        {"Static", 1008}, {"Online", 1011}, {"SignalIntensity", 1012}, {"Item", 1013},
        {"o_oPtr", 1014}, {"IsError", 1015}, {"IsSearch", 1016},
        {"PLCShortcutVarClew", 1017}, {"Last", 1018}};
    for (const auto &role : roles)
        QTest::newRow(role.first.constData()) << role.first << role.second;
}

void tst_O_OTableBaseModel::roleNumbers()
{
    QFETCH(QByteArray, name);
    QFETCH(int, value);
    // QML reads the numbers from either meta-object.
    for (const QMetaObject *meta : {&O_OQTableModel::staticMetaObject, &O_OTableBaseModel::staticMetaObject}) {
        // An enumerator unknown to the meta-object gives index -1 and an invalid QMetaEnum, which
        // the next check reports with the class name.
        const QMetaEnum values = meta->enumerator(meta->indexOfEnumerator("AttributeValueType"));
        QVERIFY2(values.isValid(), meta->className());
        QCOMPARE(values.keyToValue(name.constData()), value);
        // Ties the enumerator to the 16 pairs above: a value added to it fails here until the
        // table names it too.
        QCOMPARE(values.keyCount(), 16);
    }
}

// Compares the whole hash, so an extra name fails as much as a missing one. Besides Qt's six
// default names there are seven of the model's own; Text, Editing, Static and IsError are among
// the numbers that get no name.
void tst_O_OTableBaseModel::roleNames()
{
    O_OTableBaseModel model;
    const QHash<int, QByteArray> names = model.roleNames();
    const QHash<int, QByteArray> expected = {
        {Qt::DisplayRole, "display"}, {Qt::DecorationRole, "decoration"}, {Qt::EditRole, "edit"},
        {Qt::ToolTipRole, "toolTip"}, {Qt::StatusTipRole, "statusTip"}, {Qt::WhatsThisRole, "whatsThis"},
        {1001, "quickType"}, {1003, "inputMask"}, {1004, "comboBox"}, {1005, "comboBoxCurrentIndex"},
        {1006, "editStatus"}, {1011, "online"}, {1012, "signalIntensity"}};
    QCOMPARE(names, expected);
}

// In a table of three rows, cell (2, 1) has no stored QuickType and an empty string as its text.
// Row 3 is already outside: reading gives an invalid variant and writing returns false.
void tst_O_OTableBaseModel::freshCellIsText()
{
    O_OTableBaseModel model;
    size(model, 3);
    QCOMPARE(model.data(2, 1, O_OQTableModel::QuickType), QVariant());
    QCOMPARE(model.data(2, 1), QVariant(QString()));
    QCOMPARE(model.data(3, 0), QVariant());
    QVERIFY(!model.setData(3, 0, "x"));
}

// The roles column is compared in order, so {1001, 0} means type first and display second within
// one signal. The role column names the value that is then read back and compared with stored.
void tst_O_OTableBaseModel::writersAnnounce_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QVector<int>>("roles");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("setItemText") << "text" << QVector<int>({1001, 0}) << 0 << QVariant("abc");
    QTest::newRow("setItemInputMask") << "mask" << QVector<int>({1003}) << 1003 << QVariant("999");
    // Type, current index and entry list go out in a single signal, so a view never hears of new
    // entries with an old index.
    QTest::newRow("setItemComboBox") << "combo" << QVector<int>({1001, 1005, 1004}) << 1004
                                     << QVariant(QStringList({"A", "B"}));
    QTest::newRow("setItemComboBoxCurrentIndex") << "index" << QVector<int>({1005}) << 1005 << QVariant(1);
    QTest::newRow("setDataAndEmit") << "emit" << QVector<int>({1016}) << 1016 << QVariant(true);
}

void tst_O_OTableBaseModel::writersAnnounce()
{
    QFETCH(QString, writer);
    QFETCH(QVector<int>, roles);
    QFETCH(int, role);
    QFETCH(QVariant, stored);
    O_OTableBaseModel model;
    size(model, 3);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The data row picks the call by name. In setItemComboBoxCurrentIndex(2, 1) the second number
    // is the entry, not a column; the signal must still name cell (2, 1). The last branch writes
    // role 1016 through setDataAndEmit.
    if (writer == "text")
        model.setItemText(2, 1, "abc");
    else if (writer == "mask")
        model.setItemInputMask(2, 1, "999");
    else if (writer == "combo")
        model.setItemComboBox(2, 1, {"A", "B"}, 1);
    else if (writer == "index")
        model.setItemComboBoxCurrentIndex(2, 1);
    else
        model.setDataAndEmit(2, 1, true, 1016);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(2, 1));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(2, 1));
    QCOMPARE(rolesOf(changed.at(0)), roles);
    QCOMPARE(model.data(2, 1, role), stored);
    // Writing a text or a combo box also sets the cell's QuickType, to 1002 or 1004, whatever the
    // cell held before.
    if (writer == "text")
        QCOMPARE(model.data(2, 1, 1001), QVariant(1002));
    if (writer == "combo")
        QCOMPARE(model.data(2, 1, 1001), QVariant(1004));
}

// Counterpart of writersAnnounce: both calls store their value but send no dataChanged. Index 3 is
// kept although the cell has no entry list, so the range is not checked on writing.
void tst_O_OTableBaseModel::silentWrites()
{
    O_OTableBaseModel model;
    size(model, 3);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(2, 1, "value"));
    model.setComboBoxData(2, 3);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(model.data(2, 1), QVariant("value"));
    QCOMPARE(model.getItemComboBoxCurrentIndex(2), 3);
}

void tst_O_OTableBaseModel::helpersIgnoreMissingCells_data()
{
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<int>("row");
    // clear drops the cell items but keeps the rows, so row 0 is inside the table and still has
    // nothing to write to.
    QTest::newRow("cell emptied by clear") << true << 0;
    QTest::newRow("row outside the table") << false << 7;
    QTest::newRow("negative row") << false << -1;
}

// Every helper must return quietly when its cell has no item. Getters then answer with -1 or an
// empty string, and no dataChanged may be sent.
void tst_O_OTableBaseModel::helpersIgnoreMissingCells()
{
    QFETCH(bool, cleared);
    QFETCH(int, row);
    O_OTableBaseModel model;
    size(model, 2);
    if (cleared)
        model.clear();
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setItemText(row, 1, "t");
    model.setItemInputMask(row, 1, "9");
    model.setItemComboBox(row, 1, {"A"}, 0);
    model.setItemComboBoxCurrentIndex(row, 0);
    model.setItemComboBoxCurrentString(row, "A");
    model.setComboBoxData(row, 0);
    QCOMPARE(model.doubleLimitToQString(9, 0, 1, 0, row), QString());
    // The model acts on its own signals, so these emits run its edit-status handling for a missing
    // cell as well.
    emit model.firstEnter(row, 1);
    emit model.editFinish(row, 1);
    model.setDataAndEmit(row, 5, 1, 1016);
    model.setDataChanged(row, 0, row, 5);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(model.getItemComboBoxCurrentIndex(row), -1);
    QCOMPARE(model.getItemComboBoxCurrentString(row), QString());
    // After clear there may be no item at (0, 1), which the first half accepts. For rows 7 and -1
    // an item may be there, and it must have no type, which shows that no write strayed into row
    // 0.
    QVERIFY(!model.item(0, 1) || model.data(0, 1, 1001).isNull());
}

// Of the indexes without an entry only -1 falls back to the first one; -2, -100 and 5 give an
// empty string.
void tst_O_OTableBaseModel::comboBoxCurrentString_data()
{
    QTest::addColumn<QVariant>("index");
    QTest::addColumn<QString>("expected");
    QTest::newRow("current entry") << QVariant(1) << "B";
    QTest::newRow("-1 shows the first entry") << QVariant(-1) << "A";
    QTest::newRow("past the entries") << QVariant(5) << "";
    QTest::newRow("below -1 names no entry") << QVariant(-2) << "";
    QTest::newRow("far below -1") << QVariant(-100) << "";
    // An invalid variant would convert to the number 0 and so to A; the empty result shows that a
    // missing index is told apart from index 0.
    QTest::newRow("no index stored") << QVariant() << "";
}

void tst_O_OTableBaseModel::comboBoxCurrentString()
{
    QFETCH(QVariant, index);
    QFETCH(QString, expected);
    O_OTableBaseModel model;
    size(model, 1);
    model.setItemComboBox(0, 1, {"A", "B"}, 1);
    // Replaces index 1 directly, which allows values such as -100 or an invalid variant to reach
    // the getter.
    model.setData(0, 1, index, O_OQTableModel::ComboBoxCurrentIndex);
    QCOMPARE(model.getItemComboBoxCurrentString(0), expected);
}

// An untouched cell reports -1, the same number that shows the first entry once a list is there:
// with A and B stored, index 1 reads as B and -1 as A.
void tst_O_OTableBaseModel::comboBoxCurrentIndex()
{
    O_OTableBaseModel model;
    size(model, 2);
    QCOMPARE(model.getItemComboBoxCurrentIndex(1), -1);
    model.setItemComboBox(1, 1, {"A"}, 0);
    QCOMPARE(model.getItemComboBoxCurrentIndex(1), 0);
    model.setItemComboBox(0, 1, {"A", "B"}, 1);
    QCOMPARE(model.getItemComboBoxCurrentString(0), QStringLiteral("B"));
    model.setComboBoxData(0, -1);
    QCOMPARE(model.getItemComboBoxCurrentString(0), QStringLiteral("A"));
}

// The match is case-sensitive: on finds no entry, so index 0 stays and nothing is announced. On
// stands at 1 and 2, and the first match, 1, is taken.
void tst_O_OTableBaseModel::setComboBoxCurrentString()
{
    O_OTableBaseModel model;
    size(model, 1);
    model.setItemComboBox(0, 1, {"Off", "On", "On"}, 0);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setItemComboBoxCurrentString(0, "on");
    QCOMPARE(changed.count(), 0);
    QCOMPARE(model.getItemComboBoxCurrentIndex(0), 0);
    model.setItemComboBoxCurrentString(0, "On");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(rolesOf(changed.at(0)), QVector<int>({1005}));
    QCOMPARE(model.getItemComboBoxCurrentIndex(0), 1);
}

// The limit passed is 99.99, with two digits before and two after the point: 3.5 is filled up to
// 03.50, 150 is cut to 99.99, and text that is no number counts as zero.
void tst_O_OTableBaseModel::doubleLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("padded") << "3.5" << "03.50";
    QTest::newRow("above max") << "150" << "99.99";
    QTest::newRow("not a number") << "abc" << "00.00";
}

void tst_O_OTableBaseModel::doubleLimit()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    O_OTableBaseModel model;
    size(model, 1);
    // Stored without a signal and before the spy starts, so the one announcement counted below
    // comes from the limiting call.
    model.setData(0, 1, text);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The result is returned and also written back to column 1 of the row given last, with the
    // cell marked as text.
    QCOMPARE(model.doubleLimitToQString(99.99, 0, 2, 2, 0), expected);
    QCOMPARE(model.data(0, 1), QVariant(expected));
    QCOMPARE(model.data(0, 1, 1001), QVariant(1002));
    QCOMPARE(changed.count(), 1);
}

// firstEnter sets the status to 1007 and announces it. editing sends nothing, and editFinish sets
// 1008 in silence, so the count stays at 1 and a view sees the end of editing only when it reads
// the cell again.
void tst_O_OTableBaseModel::editStatus()
{
    O_OTableBaseModel model;
    size(model, 2);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    emit model.firstEnter(1, 1);
    QCOMPARE(model.data(1, 1, O_OQTableModel::EditStatus), QVariant(1007));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(rolesOf(changed.at(0)), QVector<int>({1006}));
    emit model.editing(1, 1);
    emit model.editFinish(1, 1);
    QCOMPARE(model.data(1, 1, O_OQTableModel::EditStatus), QVariant(1008));
    QCOMPARE(changed.count(), 1);
}

void tst_O_OTableBaseModel::rowTitlesMirrored()
{
    O_OTableBaseModel model;
    O_OTableBaseModel *rows = model.verticalHeaderModel;
    QVERIFY(rows);
    // Header models have no header models of their own; otherwise creating one would go on
    // creating others.
    QVERIFY(!rows->verticalHeaderModel && !rows->horizontalHeaderModel);
    size(model, 3);
    QCOMPARE(rows->rowCount(), 3);
    QCOMPARE(rows->columnCount(), 1);

    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    auto *title = new QTableWidgetItem("Second");
    // The title now carries two values, its text and the IsError mark. Each is copied with its own
    // signal, hence the count of 2 below, in the order display, then 1015.
    title->setData(O_OQTableModel::IsError, true);
    model.setVerticalHeaderItem(1, title);
    QCOMPARE(changed.count(), 2);
    for (const auto &arguments : changed)
        QCOMPARE(arguments.at(0).toModelIndex(), rows->index(1, 0));
    QCOMPARE(rolesOf(changed.at(0)), QVector<int>({0}));
    QCOMPARE(rolesOf(changed.at(1)), QVector<int>({1015}));
    QCOMPARE(rows->data(1, 0), QVariant("Second"));
    QCOMPARE(rows->data(1, 0, 1015), QVariant(true));

    // Removing table row 0 removes title row 0 with it, so Second moves from row 1 to row 0.
    model.removeRows(0, 1);
    QCOMPARE(rows->rowCount(), 2);
    QCOMPARE(rows->data(0, 0), QVariant("Second"));
}

// first and last bound the announced columns. A new title touches only its own column; inserting
// or removing announces the whole row as it is afterwards: 3 + 1 columns give 0 to 3, 3 - 1 give 0
// to 1.
void tst_O_OTableBaseModel::columnTitlesMirroredAndAnnounced_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("new title item") << "item" << 1 << 1;
    QTest::newRow("column inserted") << "insert" << 0 << 3;
    QTest::newRow("column removed") << "remove" << 0 << 1;
}

void tst_O_OTableBaseModel::columnTitlesMirroredAndAnnounced()
{
    QFETCH(QString, change);
    QFETCH(int, first);
    QFETCH(int, last);
    O_OTableBaseModel model;
    O_OTableBaseModel *columns = model.horizontalHeaderModel;
    QVERIFY(columns);
    size(model, 2, 3);
    QCOMPARE(columns->rowCount(), 1);
    QCOMPARE(columns->columnCount(), 3);
    // Titles C0 to C2 make a shift visible. They are set through the items before the spy starts
    // and need setColumnCount to have created those items.
    for (int c = 0; c < 3; ++c)
        model.horizontalHeaderItem(c)->setText(QStringLiteral("C%1").arg(c));
    QSignalSpy changed(columns, &QAbstractItemModel::dataChanged);
    QStringList expected;
    if (change == "item") {
        model.setHorizontalHeaderItem(1, new QTableWidgetItem("Value"));
        expected = QStringList({"", "Value", ""});
    } else if (change == "insert") {
        model.insertColumns(1, 1);
        expected = QStringList({"C0", "", "C1", "C2"});
    } else {
        model.removeColumns(0, 1);
        expected = QStringList({"C1", "C2"});
    }
    QStringList mirrored;
    for (int c = 0; c < columns->columnCount(); ++c)
        mirrored << columns->data(0, c).toString();
    // For a replaced title only column 1 is compared, because its neighbours keep C0 and C2 while
    // the expected list holds blanks there.
    if (change != "item")
        QCOMPARE(mirrored, expected);
    else
        QCOMPARE(mirrored.at(1), expected.at(1));
    // The header view reads the titles again only when told.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), columns->index(0, first));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), columns->index(0, last));
    // Only the display role is required here; the signal may list others.
    QVERIFY(rolesOf(changed.at(0)).contains(Qt::DisplayRole));
}

// The cells 3, 2, 1 are sorted so that 1 comes first, then emptied. Neither step may alter the
// title Name or the number of title rows, nor make a header model announce a change.
void tst_O_OTableBaseModel::headersSurviveSortAndClear()
{
    O_OTableBaseModel model;
    size(model, 3);
    model.setHorizontalHeaderItem(0, new QTableWidgetItem("Name"));
    for (int r = 0; r < 3; ++r)
        model.setItemText(r, 0, QString::number(3 - r));
    QSignalSpy rowsChanged(model.verticalHeaderModel, &QAbstractItemModel::dataChanged);
    QSignalSpy columnsChanged(model.horizontalHeaderModel, &QAbstractItemModel::dataChanged);
    model.sort(0);
    QCOMPARE(model.data(0, 0), QVariant("1"));
    model.clear();
    QCOMPARE(model.horizontalHeaderModel->data(0, 0), QVariant("Name"));
    QCOMPARE(model.verticalHeaderModel->rowCount(), 3);
    QCOMPARE(rowsChanged.count(), 0);
    QCOMPARE(columnsChanged.count(), 0);
}

// Table and row titles use one and the same selection model, so selecting row 1 in the table marks
// its title too. The column titles have a separate one that is bound to no model; with a shared
// one, a selected table row would also select a row of titles.
void tst_O_OTableBaseModel::sharedSelection()
{
    O_OTableBaseModel model;
    size(model, 3);
    QVERIFY(model.itemSelectionModel);
    QCOMPARE(model.itemSelectionModel->model(), &model);
    QCOMPARE(model.verticalHeaderModel->itemSelectionModel, model.itemSelectionModel);
    QItemSelectionModel *columnSelection = model.horizontalHeaderModel->itemSelectionModel;
    QVERIFY(columnSelection);
    QVERIFY(!columnSelection->model());
    model.itemSelectionModel->select(model.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(model.verticalHeaderModel->itemSelectionModel->isRowSelected(1, QModelIndex()));
    QVERIFY(!columnSelection->isRowSelected(0, QModelIndex()));

    // With false as second argument the model is built without a selection model and without
    // header models, so users of such a model must expect null pointers.
    O_OTableBaseModel bare(nullptr, false);
    QVERIFY(!bare.itemSelectionModel && !bare.horizontalHeaderModel && !bare.verticalHeaderModel);
}

// Setting the property changes the public member as well but sends no rowChangedChanged; a binding
// on it is not evaluated again.
void tst_O_OTableBaseModel::rowChangedIsSilent()
{
    O_OTableBaseModel model;
    QSignalSpy notify(&model, &O_OTableBaseModel::rowChangedChanged);
    QVERIFY(model.setProperty("rowChanged", true));
    QCOMPARE(model.property("rowChanged"), QVariant(true));
    QVERIFY(model.rowChanged);
    QCOMPARE(notify.count(), 0);
}

// The two columns are there without any call to set them. setTaskMenuModel is invoked by name,
// which needs it to be known to the meta-object; it must store the name first, then call
// createModel, then menuToModel.
void tst_O_OTableBaseModel::groupModel()
{
    GroupProbe model;
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.horizontalHeaderModel->columnCount(), 2);
    QVERIFY(QMetaObject::invokeMethod(&model, "setTaskMenuModel", Q_ARG(QString, "menu1")));
    QCOMPARE(model.calls, QStringList({"create:menu1", "menu:menu1"}));
}

void tst_O_OTableBaseModel::generalModel()
{
    O_OGeneralTableModel model;
    // Offset equal to count means that the class adds no enumerator of its own and uses the
    // inherited ones.
    QCOMPARE(model.metaObject()->enumeratorOffset(), model.metaObject()->enumeratorCount());
    QVERIFY(model.itemSelectionModel);
    // Two members share this name. The cast reaches the one of the base class, which stays null,
    // while the one used through the derived type is set.
    QVERIFY(!static_cast<O_OQTableModel &>(model).itemSelectionModel);
    QVERIFY(qobject_cast<O_OGeneralTableModel *>(model.horizontalHeaderModel));
    QCOMPARE(model.verticalHeaderModel->itemSelectionModel, model.itemSelectionModel);
    size(model, 2);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy titles(model.horizontalHeaderModel, &QAbstractItemModel::dataChanged);
    model.setItemText(1, 1, "x");
    model.setHorizontalHeaderItem(0, new QTableWidgetItem("Name"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(titles.count(), 1);
    QCOMPARE(model.horizontalHeaderModel->data(0, 0), QVariant("Name"));
    // Once cleared, cell (1, 1) has no item, and row 5 was never in the table; both writes are
    // dropped and the count stays at 1.
    model.clear();
    model.setItemText(1, 1, "y");
    model.setComboBoxData(5, 1);
    QCOMPARE(changed.count(), 1);
}

// The testers are attached while the table is empty, so each later change is checked in the table
// and in both header models. From 4 rows and 3 columns it goes to 2 rows, then to 5 and 2 columns,
// and at last to none.
void tst_O_OTableBaseModel::modelTester()
{
    O_OTableBaseModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester rows(model.verticalHeaderModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester columns(model.horizontalHeaderModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
    size(model, 4, 3);
    model.setItemText(0, 1, "b");
    model.setItemComboBox(1, 1, {"A", "B"}, 0);
    emit model.firstEnter(2, 1);
    model.setHorizontalHeaderItem(2, new QTableWidgetItem("T"));
    model.setVerticalHeaderItem(3, new QTableWidgetItem("R"));
    model.sort(1, Qt::DescendingOrder);
    model.removeRows(1, 2);
    model.insertColumns(0, 2);
    model.removeColumns(1, 3);
    model.clear();
    model.setRowCount(0);
    model.setColumnCount(0);
}

// Table items are plain data holders and no widget is created, so an application object without a
// GUI is enough.
QTEST_GUILESS_MAIN(tst_O_OTableBaseModel)
#include "tst_o_otablebasemodel.moc"
