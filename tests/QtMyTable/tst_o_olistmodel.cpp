/*
 * Pins down a one-column list model of strings: which calls succeed, what text is left and which
 * signals are sent. Each test builds its own O_OListModel, so none depends on another's data; only
 * the meta-type registration in initTestCase is shared. The table-driven edits compare the
 * returned bool with the strings left behind, since a refused call must leave the list as it was.
 * Where signals matter, a QSignalSpy or QAbstractItemModelTester is attached before the call under
 * test, because neither sees earlier signals.
 */
#include "O_OListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

class tst_O_OListModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void setRowCount();
    void dataRoles_data();
    void dataRoles();
    void setData_data();
    void setData();
    void setItemData_data();
    void setItemData();
    void insertRemoveBounds_data();
    void insertRemoveBounds();
    void moveRows_data();
    void moveRows();
    void sort_data();
    void sort();
    void flagsAndSibling();
    void modelTester();
};

// Runs once before the other slots. The layoutChanged spy in sort stores the signal's arguments as
// variants, which needs both types known to the meta-type system.
void tst_O_OListModel::initTestCase()
{
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
}

// Growing adds empty strings, shrinking cuts from the end, and a negative count changes nothing.
void tst_O_OListModel::setRowCount()
{
    O_OListModel model;
    model.setRowCount(3);
    QCOMPARE(model.stringList(), QStringList({"", "", ""}));
    model.setData(model.index(0), "keep");
    model.setRowCount(1);
    QCOMPARE(model.stringList(), QStringList({"keep"}));
    model.setRowCount(-1);
    QCOMPARE(model.rowCount(), 1);
}

void tst_O_OListModel::dataRoles_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("display") << int(Qt::DisplayRole) << QVariant("alpha");
    QTest::newRow("edit") << int(Qt::EditRole) << QVariant("alpha");
    QTest::newRow("tool tip") << int(Qt::ToolTipRole) << QVariant();
}

void tst_O_OListModel::dataRoles()
{
    QFETCH(int, role);
    QFETCH(QVariant, expected);
    O_OListModel model({"alpha"});
    QCOMPARE(model.data(model.index(0), role), expected);
    // Row 1 is past the single entry, so there is no cell to read and the result is an invalid
    // variant.
    QCOMPARE(model.data(model.index(1), role), QVariant());
    const QMap<int, QVariant> both = {{Qt::DisplayRole, "alpha"}, {Qt::EditRole, "alpha"}};
    QCOMPARE(model.itemData(model.index(0)), both);
    QVERIFY(model.itemData(QModelIndex()).isEmpty());
}

void tst_O_OListModel::setData_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("announcements");
    // Writing the stored value again succeeds but announces nothing, which spares views a needless
    // update.
    QTest::newRow("same string") << QVariant("alpha") << int(Qt::EditRole) << true << 0;
    QTest::newRow("new string") << QVariant("omega") << int(Qt::DisplayRole) << true << 1;
    QTest::newRow("number becomes text") << QVariant(12) << int(Qt::EditRole) << true << 1;
    QTest::newRow("other role") << QVariant("x") << int(Qt::ToolTipRole) << false << 0;
}

void tst_O_OListModel::setData()
{
    QFETCH(QVariant, value);
    QFETCH(int, role);
    QFETCH(bool, result);
    QFETCH(int, announcements);
    O_OListModel model({"alpha"});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QCOMPARE(model.setData(model.index(0), value, role), result);
    QCOMPARE(changed.count(), announcements);
    if (announcements) {
        QCOMPARE(model.stringList().at(0), value.toString());
        // Both roles show the same string, so a write through either one announces both.
        QCOMPARE(changed.at(0).at(2).value<QVector<int>>(), QVector<int>({Qt::DisplayRole, Qt::EditRole}));
    }
}

void tst_O_OListModel::setItemData_data()
{
    // QVariantMap keys are strings, so roles are written as text: 0 is display, 2 is edit and 3 is
    // the tool tip.
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("stored");
    QTest::newRow("empty map") << QVariantMap() << false << "alpha";
    // One role that cannot be stored refuses the whole map; the display value beside it is not
    // written either.
    QTest::newRow("holds a tool tip") << QVariantMap{{"0", "x"}, {"3", "tip"}} << false << "alpha";
    QTest::newRow("edit wins over display") << QVariantMap{{"0", "d"}, {"2", "e"}} << true << "e";
    QTest::newRow("display only") << QVariantMap{{"0", "d"}} << true << "d";
}

void tst_O_OListModel::setItemData()
{
    QFETCH(QVariantMap, values);
    QFETCH(bool, result);
    QFETCH(QString, stored);
    QMap<int, QVariant> roles;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        roles.insert(it.key().toInt(), it.value());
    O_OListModel model({"alpha"});
    QCOMPARE(model.setItemData(model.index(0), roles), result);
    QCOMPARE(model.stringList().at(0), stored);
}

void tst_O_OListModel::insertRemoveBounds_data()
{
    QTest::addColumn<bool>("insert");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("expected");
    const QStringList unchanged = {"a", "b"};
    QTest::newRow("insert in the middle") << true << 1 << 2 << QStringList({"a", "", "", "b"});
    // Row 2 equals the row count and appends; row 3 would leave a gap and is refused.
    QTest::newRow("append") << true << 2 << 1 << QStringList({"a", "b", ""});
    QTest::newRow("insert past the end") << true << 3 << 1 << unchanged;
    QTest::newRow("insert none") << true << 0 << 0 << unchanged;
    QTest::newRow("remove first") << false << 0 << 1 << QStringList({"b"});
    // Two rows from row 1 would reach past a list of two; the call is refused whole and b stays.
    QTest::newRow("remove beyond the end") << false << 1 << 2 << unchanged;
    QTest::newRow("remove at negative row") << false << -1 << 1 << unchanged;
}

void tst_O_OListModel::insertRemoveBounds()
{
    QFETCH(bool, insert);
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(QStringList, expected);
    O_OListModel model({"a", "b"});
    const bool done = insert ? model.insertRows(row, count) : model.removeRows(row, count);
    // Success is derived from the data: the call must return true exactly when the list should
    // differ from its start.
    QCOMPARE(done, expected != QStringList({"a", "b"}));
    QCOMPARE(model.stringList(), expected);
}

// The destination is the row before which the block lands, counted before the move. Moving row 0
// to 2 puts alpha in front of gamma, giving beta, alpha, gamma; destination 3 means the end.
void tst_O_OListModel::moveRows_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("destination");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("expected");
    const QStringList start = {"alpha", "beta", "gamma"};
    // Destination 1 is the place straight behind row 0, where alpha already stands, so nothing
    // would move and the call returns false.
    QTest::newRow("onto its own place") << 0 << 1 << 1 << false << start;
    QTest::newRow("down one") << 0 << 1 << 2 << true << QStringList({"beta", "alpha", "gamma"});
    QTest::newRow("last to first") << 2 << 1 << 0 << true << QStringList({"gamma", "alpha", "beta"});
    QTest::newRow("two rows to the end") << 0 << 2 << 3 << true << QStringList({"gamma", "alpha", "beta"});
    QTest::newRow("two rows to the top") << 1 << 2 << 0 << true << QStringList({"beta", "gamma", "alpha"});
    QTest::newRow("past the end") << 0 << 1 << 4 << false << start;
    QTest::newRow("no rows") << 0 << 0 << 2 << false << start;
}

void tst_O_OListModel::moveRows()
{
    QFETCH(int, source);
    QFETCH(int, count);
    QFETCH(int, destination);
    QFETCH(bool, result);
    QFETCH(QStringList, expected);
    O_OListModel model({"alpha", "beta", "gamma"});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.moveRows(QModelIndex(), source, count, QModelIndex(), destination), result);
    QCOMPARE(model.stringList(), expected);
}

void tst_O_OListModel::sort_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("alphaRow");
    QTest::newRow("descending") << int(Qt::DescendingOrder) << QStringList({"gamma", "beta", "alpha"}) << 2;
    // The comparison is case-sensitive: upper-case Z comes before lower-case a, so Zeta leads and
    // alpha ends in row 1.
    QTest::newRow("ascending, upper case first")
            << int(Qt::AscendingOrder) << QStringList({"Zeta", "alpha", "beta", "gamma"}) << 1;
}

void tst_O_OListModel::sort()
{
    QFETCH(int, order);
    QFETCH(QStringList, expected);
    QFETCH(int, alphaRow);
    QStringList strings = {"beta", "alpha", "gamma"};
    if (order == Qt::AscendingOrder)
        strings << "Zeta";
    O_OListModel model(strings);
    // Held across the sort: the model must move persistent indexes along with their strings, or
    // selections and open editors would point at other entries.
    QPersistentModelIndex onAlpha(model.index(1));
    QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);
    // Column 5 does not exist in a list; the sort takes place all the same.
    model.sort(5, Qt::SortOrder(order));
    QCOMPARE(model.stringList(), expected);
    QCOMPARE(onAlpha.row(), alphaRow);
    QCOMPARE(onAlpha.data().toString(), QStringLiteral("alpha"));
    QCOMPARE(changed.count(), 1);
}

void tst_O_OListModel::flagsAndSibling()
{
    O_OListModel model({"a", "b"});
    const Qt::ItemFlags cell = model.flags(model.index(0));
    QVERIFY(cell & Qt::ItemIsEditable && cell & Qt::ItemIsDragEnabled && cell & Qt::ItemIsDropEnabled);
    // A drop between entries or on empty space arrives with an invalid index, so drops must be
    // allowed there.
    QCOMPARE(int(model.flags(QModelIndex())),
             int(Qt::ItemIsDropEnabled));
    QVERIFY(model.supportedDropActions() & Qt::MoveAction);
    QCOMPARE(model.sibling(1, 0, model.index(0)), model.index(1));
    QVERIFY(!model.sibling(1, 1, model.index(0)).isValid());
    QVERIFY(!model.sibling(2, 0, model.index(0)).isValid());
    QVERIFY(!model.sibling(0, 0, QModelIndex()).isValid());
}

// The tester does the checking as signals arrive; no final strings are compared. The rows 4, 3, 2,
// 1 sort to 1, 2, 3, 4, the move makes 3, 4, 1, 2 and the removal leaves 3, 2 before x and y
// replace them.
void tst_O_OListModel::modelTester()
{
    O_OListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRowCount(4);
    for (int r = 0; r < 4; ++r)
        model.setData(model.index(r), QString::number(4 - r));
    model.sort(0);
    model.moveRows(QModelIndex(), 0, 2, QModelIndex(), 4);
    model.removeRows(1, 2);
    model.setStringList({"x", "y"});
    model.setRowCount(0);
}

QTEST_GUILESS_MAIN(tst_O_OListModel)
#include "tst_o_olistmodel.moc"
