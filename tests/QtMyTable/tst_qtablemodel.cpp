/*
 * Exercises QTableModel on its own, with no view attached, through cell and header items, signals,
 * flags, sorting and persistent indexes. A test usually grows an empty model with setRowCount()
 * and setColumnCount(), because that gives the cells items to write to, then does one operation
 * and reads the result back through item(), data() or headerData(). Signal spies are mostly
 * attached after the setup, so their counts cover just the step under test. Items handed out by
 * the take functions belong to the test from then on, which is why they are deleted here.
 */
#include "QTableModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTableWidgetItem>
#include <QTest>

namespace {

using Resize = void (*)(QTableModel &);

// Fills column `column` with the given display texts and tags every row's
// cells and header so a test can tell where each row went.
void fillColumn(QTableModel &model, int column, const QStringList &texts)
{
    // Growing the rows creates the cell and header items used below without a null check, so the
    // caller has to set the column count first. With no columns, item(r, column) would be null.
    model.setRowCount(texts.count());
    for (int r = 0; r < texts.count(); ++r) {
        model.item(r, column)->setText(texts.at(r));
        // The tag goes into each column, so the origin of a row can be read from a column other
        // than the sorted one. After a sort, a UserRole value of 2 in row 0 means that the row
        // started as row 2.
        for (int c = 0; c < model.columnCount(); ++c)
            model.item(r, c)->setData(Qt::UserRole, r);
        model.verticalHeaderItem(r)->setText(QStringLiteral("h%1").arg(r));
    }
}

// Reads through index() and data() rather than item(), so a cell without an item comes out as an
// empty string instead of a null pointer. sortMovesPersistentIndexes() relies on this when it
// expects "a", "b", "".
QStringList columnTexts(const QTableModel &model, int column, int role = Qt::DisplayRole)
{
    QStringList texts;
    for (int r = 0; r < model.rowCount(); ++r)
        texts << model.data(model.index(r, column), role).toString();
    return texts;
}

} // namespace

// Qt Test finds the tests as private slots and runs initTestCase() once before the others. A slot
// whose name ends in _data fills a table, and the slot of the same name without the ending then
// runs once for each row of it, on a fresh model.
class tst_QTableModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void constructorSizesWithoutItems();
    void growingGivesEveryCellAnItem_data();
    void growingGivesEveryCellAnItem();
    void insertAndRemoveBounds_data();
    void insertAndRemoveBounds();
    void insertKeepsCellsInPlace();
    void removeColumnsDeletesTheRightCells();
    void writesAreSilent();
    void setItemDataAnnounces_data();
    void setItemDataAnnounces();
    void clearItemData();
    void headerData();
    void headerItemPlacement();
    void flagsAndDragDrop();
    void setAndTakeItemCheckRowAndColumn_data();
    void setAndTakeItemCheckRowAndColumn();
    void setItemReplacesAndAnnounces();
    void removeItemForgetsWithoutDeleting();
    void sort_data();
    void sort();
    void sortMovesPersistentIndexes();
    void ensureSorted();
    void clearKeepsCounts();
    void modelTester();
};

// QSignalSpy keeps signal arguments as QVariant and can do so only for types known to the meta
// type system. The header spies need the orientation, the layout spies the index list and the
// hint, so this has to come before any of those tests.
void tst_QTableModel::initTestCase()
{
    qRegisterMetaType<Qt::Orientation>();
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
}

// Sizes given to the constructor leave the cells without items, in contrast to growing the table
// later. A section without a header item shows its number counted from one, so section 1 gives 2.
void tst_QTableModel::constructorSizesWithoutItems()
{
    QTableModel model(2, 3, nullptr);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 3);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            QVERIFY(!model.item(r, c));
    QCOMPARE(model.headerData(1, Qt::Horizontal), QVariant(2));
}

void tst_QTableModel::growingGivesEveryCellAnItem_data()
{
    QTest::addColumn<bool>("rowsFirst");
    QTest::newRow("rows then columns") << true;
    QTest::newRow("columns then rows") << false;
}

// Whichever dimension comes second has to create all six items: the first call still works on a
// table with no cells, and the second must cover the whole of the other dimension and not just one
// line.
void tst_QTableModel::growingGivesEveryCellAnItem()
{
    QFETCH(bool, rowsFirst);
    QTableModel model(0, 0, nullptr);
    if (rowsFirst) {
        model.setRowCount(3);
        model.setColumnCount(2);
    } else {
        model.setColumnCount(2);
        model.setRowCount(3);
    }
    // Six distinct pointers in the set prove that no two cells share an item, which a plain null
    // check would miss.
    QSet<QTableWidgetItem *> items;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            QTableWidgetItem *cell = model.item(r, c);
            QVERIFY2(cell, qPrintable(QStringLiteral("cell %1,%2 has no item").arg(r).arg(c)));
            QCOMPARE(cell->data(Qt::DisplayRole), QVariant(QString()));
            items.insert(cell);
        }
    }
    QCOMPARE(items.count(), 6);
    // An existing header item with no text yields an empty string, not the section number. Once
    // the item is taken away, section 0 falls back to 1, and that fallback holds for the display
    // role alone: the tool tip stays an invalid QVariant, as does any role asked of a section
    // outside the table.
    QCOMPARE(model.headerData(0, Qt::Vertical), QVariant(QString()));
    delete model.takeVerticalHeaderItem(0);
    QCOMPARE(model.headerData(0, Qt::Vertical), QVariant(1));
    QCOMPARE(model.headerData(0, Qt::Vertical, Qt::ToolTipRole), QVariant());
    QCOMPARE(model.headerData(3, Qt::Vertical), QVariant());
    QCOMPARE(model.headerData(-1, Qt::Horizontal), QVariant());
}

// Inserting is allowed at an index equal to the count, which appends, but not beyond it: 2 is
// accepted and 3 refused. A removal has to fit entirely, so first 1 with count 2 ends at 3 and is
// refused rather than cut short. A count of zero is refused in both directions.
void tst_QTableModel::insertAndRemoveBounds_data()
{
    QTest::addColumn<bool>("insert");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("result");
    // A 2 x 2 table.
    QTest::newRow("append row") << true << true << 2 << 1 << true;
    QTest::newRow("row past the end") << true << true << 3 << 1 << false;
    QTest::newRow("zero rows") << true << true << 0 << 0 << false;
    QTest::newRow("negative row") << true << true << -1 << 1 << false;
    QTest::newRow("append column") << true << false << 2 << 2 << true;
    QTest::newRow("column past the end") << true << false << 3 << 1 << false;
    QTest::newRow("remove beyond rows") << false << true << 1 << 2 << false;
    QTest::newRow("remove all rows") << false << true << 0 << 2 << true;
    QTest::newRow("remove zero columns") << false << false << 0 << 0 << false;
    QTest::newRow("remove last column") << false << false << 1 << 1 << true;
}

void tst_QTableModel::insertAndRemoveBounds()
{
    QFETCH(bool, insert);
    QFETCH(bool, rows);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(bool, result);
    QTableModel model(0, 0, nullptr);
    model.setRowCount(2);
    model.setColumnCount(2);
    // The spies follow the direction under test, rows or columns, and go on after the table is
    // grown, so the growth itself is not counted.
    QSignalSpy inserted(&model, rows ? &QAbstractItemModel::rowsInserted
                                     : &QAbstractItemModel::columnsInserted);
    QSignalSpy removed(&model, rows ? &QAbstractItemModel::rowsRemoved
                                    : &QAbstractItemModel::columnsRemoved);
    const bool done = insert ? (rows ? model.insertRows(first, count) : model.insertColumns(first, count))
                             : (rows ? model.removeRows(first, count) : model.removeColumns(first, count));
    QCOMPARE(done, result);
    // A refused call must change nothing. Of the accepted ones, inserting two columns gives 2 + 2
    // = 4 and removing both rows gives 2 - 2 = 0, in which case the item loop at the end has
    // nothing to visit.
    const int change = result ? (insert ? count : -count) : 0;
    QCOMPARE(rows ? model.rowCount() : model.columnCount(), 2 + change);
    // One call announces its whole block once, however many rows or columns it covers, and a
    // refused call announces nothing.
    QCOMPARE(inserted.count(), result && insert ? 1 : 0);
    QCOMPARE(removed.count(), result && !insert ? 1 : 0);
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            QVERIFY(model.item(r, c));
}

// The text of a cell is its row digit followed by its column digit. Inserting a column at 1 turns
// "00", "01" into "00", "", "01", and the row inserted at 1 then pushes "10", "", "11" down to row
// 2.
void tst_QTableModel::insertKeepsCellsInPlace()
{
    QTableModel model(0, 0, nullptr);
    model.setRowCount(2);
    model.setColumnCount(2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            model.item(r, c)->setText(QStringLiteral("%1%2").arg(r).arg(c));
    QVERIFY(model.insertColumns(1, 1));
    QVERIFY(model.insertRows(1, 1));
    const QStringList expected[] = {{"00", "", "01"}, {"", "", ""}, {"10", "", "11"}};
    for (int r = 0; r < 3; ++r) {
        QStringList row;
        for (int c = 0; c < 3; ++c)
            row << model.item(r, c)->text();
        QCOMPARE(row, expected[r]);
    }
    // The lookup from item to index must give the new place: the item that holds "11" started at
    // 1,1 and now sits at 2,2.
    QCOMPARE(model.index(model.item(2, 2)), model.index(2, 2));
}

// Taking columns 1 and 2 out of four leaves the old columns 0 and 3. The second row shows that the
// cut is made in each row separately, as "13" has to end up in column 1 of row 1.
void tst_QTableModel::removeColumnsDeletesTheRightCells()
{
    QTableModel model(0, 0, nullptr);
    model.setRowCount(2);
    model.setColumnCount(4);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            model.item(r, c)->setText(QStringLiteral("%1%2").arg(r).arg(c));
    QVERIFY(model.removeColumns(1, 2));
    QCOMPARE(columnTexts(model, 0), QStringList({"00", "10"}));
    QCOMPARE(columnTexts(model, 1), QStringList({"03", "13"}));
}

// Neither setData() on the model nor on an item emits dataChanged, unlike setItemData(), so
// whoever writes this way gets no notice from the model. The value is stored all the same and
// reads back under the edit role.
void tst_QTableModel::writesAreSilent()
{
    QTableModel model(0, 0, nullptr);
    model.setRowCount(1);
    model.setColumnCount(1);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(model.index(0, 0), "x"));
    model.item(0, 0)->setData(Qt::UserRole, 5);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(model.data(model.index(0, 0), Qt::EditRole), QVariant("x"));

    // Clearing the contents takes the items out of the cells. Both write paths must then return
    // false and leave the cell empty instead of creating an item to hold the value.
    model.clearContents();
    QVERIFY(!model.setData(model.index(0, 0), "y"));
    QVERIFY(!model.item(0, 0));
    QVERIFY(!model.setItemData(model.index(0, 0), {{Qt::DisplayRole, "y"}}));
    QVERIFY(!model.item(0, 0));
    QCOMPARE(model.data(model.index(0, 0)), QVariant());
}

void tst_QTableModel::setItemDataAnnounces_data()
{
    // QVariantMap has string keys, so the roles are written as text: "0" is display, "2" edit and
    // "3" tool tip. The test turns them back into integers before the call.
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<int>("announcements");
    QTest::addColumn<QVector<int>>("roles");
    // The target cell already shows "same". Display and edit share one stored value in a
    // QTableWidgetItem, so writing the same edit value changes nothing and no signal is due.
    QTest::newRow("edit value equal to display") << QVariantMap{{"2", "same"}} << 0 << QVector<int>();
    // Because that value is shared, a write to either role is announced with both, display first
    // and edit second.
    QTest::newRow("edit value differs")
            << QVariantMap{{"2", "new"}} << 1 << QVector<int>({Qt::DisplayRole, Qt::EditRole});
    QTest::newRow("tool tip and display")
            << QVariantMap{{"0", "new"}, {"3", "tip"}} << 1
            << QVector<int>({Qt::DisplayRole, Qt::EditRole, Qt::ToolTipRole});
}

void tst_QTableModel::setItemDataAnnounces()
{
    QFETCH(QVariantMap, values);
    QFETCH(int, announcements);
    QFETCH(QVector<int>, roles);
    QMap<int, QVariant> map;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        map.insert(it.key().toInt(), it.value());
    QTableModel model(0, 0, nullptr);
    model.setRowCount(2);
    model.setColumnCount(2);
    model.item(1, 1)->setText("same");
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The call reports success even when the values match and nothing is announced; the return
    // value tells that the cell could take the data, not that it changed.
    QVERIFY(model.setItemData(model.index(1, 1), map));
    QCOMPARE(changed.count(), announcements);
    if (announcements) {
        QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1, 1));
        QCOMPARE(changed.at(0).at(2).value<QVector<int>>(), roles);
    }
}

// The first clear empties the item and announces it. The second finds nothing left to clear, so it
// still returns true but stays silent. An invalid index, or a cell whose item has been taken,
// gives false, and reading such a cell yields an empty map.
void tst_QTableModel::clearItemData()
{
    QTableModel model(0, 0, nullptr);
    model.setRowCount(1);
    model.setColumnCount(2);
    model.item(0, 0)->setText("a");
    model.item(0, 0)->setData(Qt::UserRole, 7);
    QCOMPARE(model.itemData(model.index(0, 0)).value(Qt::UserRole), QVariant(7));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.clearItemData(model.index(0, 0)));
    QCOMPARE(changed.count(), 1);
    QVERIFY(model.itemData(model.index(0, 0)).isEmpty());
    QVERIFY(model.clearItemData(model.index(0, 0)));
    QCOMPARE(changed.count(), 1);
    QVERIFY(!model.clearItemData(QModelIndex()));
    delete model.takeItem(0, 1);
    QVERIFY(!model.clearItemData(model.index(0, 1)));
    QVERIFY(model.itemData(model.index(0, 1)).isEmpty());
}

// setHeaderData() writes into an existing header item without a signal. It refuses sections
// outside the table, and also section 0 once its item is gone, where it must not create a new one.
void tst_QTableModel::headerData()
{
    QTableModel model(0, 0, nullptr);
    model.setRowCount(2);
    model.setColumnCount(2);
    QSignalSpy header(&model, &QAbstractItemModel::headerDataChanged);
    QVERIFY(model.setHeaderData(1, Qt::Horizontal, "B"));
    QCOMPARE(model.headerData(1, Qt::Horizontal), QVariant("B"));
    QCOMPARE(header.count(), 0);
    QVERIFY(!model.setHeaderData(2, Qt::Horizontal, "C"));
    QVERIFY(!model.setHeaderData(-1, Qt::Vertical, "C"));
    delete model.takeHorizontalHeaderItem(0);
    QVERIFY(!model.setHeaderData(0, Qt::Horizontal, "A"));
    QVERIFY(!model.horizontalHeaderItem(0));
    QVERIFY(!model.horizontalHeaderItem(5));
}

// Placing a header item is announced with its orientation and section. While the header holds the
// item, bit 128 is set in its flags, and taking the item clears that bit again.
void tst_QTableModel::headerItemPlacement()
{
    QTableModel model(0, 0, nullptr);
    model.setRowCount(2);
    model.setColumnCount(2);
    QSignalSpy header(&model, &QAbstractItemModel::headerDataChanged);
    auto *title = new QTableWidgetItem("Row 1");
    model.setVerticalHeaderItem(1, title);
    QCOMPARE(header.count(), 1);
    QCOMPARE(header.at(0).at(0).value<Qt::Orientation>(), Qt::Vertical);
    QCOMPARE(header.at(0).at(1).toInt(), 1);
    QVERIFY(int(title->flags()) & 128);
    // Two calls that must do nothing: placing the item where it already is, and placing one past
    // the last section. The model must not adopt the second item, which lives on the stack and
    // would otherwise be deleted twice.
    model.setVerticalHeaderItem(1, title);
    QTableWidgetItem outside;
    model.setVerticalHeaderItem(2, &outside);
    QCOMPARE(header.count(), 1);

    // A changed header item is announced at its header slot.
    model.itemChanged(title);
    QCOMPARE(header.count(), 2);

    // Unlike taking a cell item, taking a header item sends no signal: the count stays at 2. The
    // caller owns the item afterwards.
    QTableWidgetItem *taken = model.takeVerticalHeaderItem(1);
    QCOMPARE(taken, title);
    QVERIFY(!(int(taken->flags()) & 128));
    QCOMPARE(header.count(), 2);
    delete taken;
}

// 63 is the sum of the Qt item flags from 1 to 32: selectable, editable, drag, drop, checkable and
// enabled. A cell without an item reports the same value, while the invalid index offers just the
// drop flag.
void tst_QTableModel::flagsAndDragDrop()
{
    QTableModel model(0, 0, nullptr);
    model.setRowCount(1);
    model.setColumnCount(2);
    QCOMPARE(int(model.flags(QModelIndex())), int(Qt::ItemIsDropEnabled));
    QCOMPARE(int(model.flags(model.index(0, 0))), 63);
    delete model.takeItem(0, 1);
    QCOMPARE(int(model.flags(model.index(0, 1))), 63);
    // In spite of the drag and drop flags above, the model itself offers no formats, no mime data
    // and no drop action.
    QVERIFY(model.mimeTypes().isEmpty());
    QVERIFY(!model.mimeData({model.index(0, 0)}));
    QCOMPARE(int(model.supportedDropActions()), int(Qt::IgnoreAction));
}

// Row and column have to be checked separately. In a table three columns wide, row 0 and column 5
// give 0 * 3 + 5 = 5, the same flat position as row 1 and column 2, so a check on the product
// alone would overwrite the cell that holds "kept".
void tst_QTableModel::setAndTakeItemCheckRowAndColumn_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("inside");
    QTest::newRow("last cell") << 2 << 2 << true;
    QTest::newRow("column past the end wraps into the next row") << 0 << 5 << false;
    QTest::newRow("negative column") << 1 << -1 << false;
    QTest::newRow("row past the end") << 3 << 0 << false;
}

void tst_QTableModel::setAndTakeItemCheckRowAndColumn()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, inside);
    QTableModel model(0, 0, nullptr);
    model.setRowCount(3);
    model.setColumnCount(3);
    model.item(1, 2)->setText("kept");
    model.item(1, 0)->setText("kept too");
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    auto *placed = new QTableWidgetItem("placed");
    model.setItem(row, column, placed);
    QCOMPARE(model.item(1, 2)->text(), QStringLiteral("kept"));
    QCOMPARE(model.item(1, 0)->text(), QStringLiteral("kept too"));
    QCOMPARE(changed.count(), inside ? 1 : 0);
    // A refused item is not adopted, so the test deletes it. Taking from the same position must
    // also give null, leave the neighbours alone and send nothing.
    if (!inside) {
        delete placed;
        QVERIFY(!model.takeItem(row, column));
        QVERIFY(model.item(1, 2));
        QVERIFY(model.item(1, 0));
        QCOMPARE(changed.count(), 0);
        return;
    }
    // Placing and taking announce the cell once each, which makes two signals. After the take the
    // item has no place in the table, so its lookup gives an invalid index.
    QCOMPARE(model.index(placed), model.index(row, column));
    QTableWidgetItem *taken = model.takeItem(row, column);
    QCOMPARE(taken, placed);
    QVERIFY(!model.item(row, column));
    QCOMPARE(changed.count(), 2);
    QVERIFY(!model.index(taken).isValid());
    delete taken;
}

// Placing the same item twice counts as one change. The list of roles in the signal is empty,
// which in Qt means that any role may have changed. Placing null empties the cell.
void tst_QTableModel::setItemReplacesAndAnnounces()
{
    QTableModel model(0, 0, nullptr);
    model.setRowCount(2);
    model.setColumnCount(2);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    auto *placed = new QTableWidgetItem("p");
    model.setItem(1, 0, placed);
    model.setItem(1, 0, placed);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1, 0));
    QVERIFY(changed.at(0).at(2).value<QVector<int>>().isEmpty());
    // Writing through setItemData announces the placed item at its cell.
    QVERIFY(model.setItemData(model.index(1, 0), {{Qt::DisplayRole, "q"}}));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toModelIndex(), model.index(1, 0));
    model.setItem(1, 0, nullptr);
    QVERIFY(!model.item(1, 0));
}

// removeItem() makes the model drop its pointer and announce the place, but leaves the item alive.
// The scoped pointers are declared after the model and so delete the items before it is destroyed;
// a pointer still held by then would dangle.
void tst_QTableModel::removeItemForgetsWithoutDeleting()
{
    QTableModel model(0, 0, nullptr);
    model.setRowCount(2);
    model.setColumnCount(2);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy header(&model, &QAbstractItemModel::headerDataChanged);
    QScopedPointer<QTableWidgetItem> cell(model.item(1, 1));
    model.removeItem(cell.data());
    QVERIFY(!model.item(1, 1));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1, 1));
    QScopedPointer<QTableWidgetItem> title(model.horizontalHeaderItem(1));
    model.removeItem(title.data());
    QVERIFY(!model.horizontalHeaderItem(1));
    QCOMPARE(header.count(), 1);
    QCOMPARE(header.at(0).at(0).value<Qt::Orientation>(), Qt::Horizontal);
}

// sourceRows gives, for each row after the sort, the row it came from. For "c", "a", "b" ascending
// this is 1, 2, 0.
void tst_QTableModel::sort_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("sorted");
    QTest::addColumn<QList<int>>("sourceRows");
    QTest::newRow("ascending") << QStringList({"c", "a", "b"}) << int(Qt::AscendingOrder)
                               << QStringList({"a", "b", "c"}) << QList<int>({1, 2, 0});
    QTest::newRow("descending") << QStringList({"a", "c", "b"}) << int(Qt::DescendingOrder)
                                << QStringList({"c", "b", "a"}) << QList<int>({1, 2, 0});
    // Descending order must be a stable sort of its own and not a reversed ascending one:
    // reversing would give the source rows 3, 1, 2, 0 instead of 1, 3, 0, 2.
    QTest::newRow("descending keeps equal rows in order")
            << QStringList({"x", "y", "x", "y"}) << int(Qt::DescendingOrder)
            << QStringList({"y", "y", "x", "x"}) << QList<int>({1, 3, 0, 2});
    QTest::newRow("ascending keeps equal rows in order")
            << QStringList({"y", "x", "y", "x"}) << int(Qt::AscendingOrder)
            << QStringList({"x", "x", "y", "y"}) << QList<int>({1, 3, 0, 2});
}

void tst_QTableModel::sort()
{
    QFETCH(QStringList, texts);
    QFETCH(int, order);
    QFETCH(QStringList, sorted);
    QFETCH(QList<int>, sourceRows);
    QTableModel model(0, 0, nullptr);
    model.setColumnCount(2);
    fillColumn(model, 1, texts);
    QSignalSpy about(&model, &QAbstractItemModel::layoutAboutToBeChanged);
    QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);
    model.sort(1, Qt::SortOrder(order));
    QCOMPARE(columnTexts(model, 1), sorted);
    QStringList tags;
    for (int r = 0; r < model.rowCount(); ++r) {
        // The tag is read from column 0 although column 1 was sorted, which shows that the other
        // cells of a row travel along.
        QCOMPARE(model.item(r, 0)->data(Qt::UserRole).toInt(), sourceRows.at(r));
        // Only the cells move; the row titles stay.
        QCOMPARE(model.verticalHeaderItem(r)->text(), QStringLiteral("h%1").arg(r));
    }
    // The two layout signals have to come as a pair, once per sort. The hint is the second
    // argument of layoutChanged.
    QCOMPARE(about.count(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(1).value<QAbstractItemModel::LayoutChangeHint>(),
             QAbstractItemModel::VerticalSortHint);
}

// Persistent indexes must follow their cells: "a" goes from row 2 to 0, and the cell without an
// item from row 1 to 2. The second has no item to be tracked by, so the model has to carry it over
// by its row.
void tst_QTableModel::sortMovesPersistentIndexes()
{
    QTableModel model(0, 0, nullptr);
    model.setColumnCount(1);
    fillColumn(model, 0, {"b", "c", "a"});
    // An emptied cell sorts after every item.
    delete model.takeItem(1, 0);
    QPersistentModelIndex onA(model.index(2, 0));
    QPersistentModelIndex onEmpty(model.index(1, 0));
    model.sort(0, Qt::AscendingOrder);
    QCOMPARE(onA.row(), 0);
    QCOMPARE(onEmpty.row(), 2);
    QVERIFY(!model.item(2, 0));
    QCOMPARE(columnTexts(model, 0), QStringList({"a", "b", ""}));
}

// The text "d" alone is out of place. It moves from row 1 to 3, and "b" and "c" each move up by
// one. In contrast to sort(), the row title moves too, so "h1" ends up at row 3.
void tst_QTableModel::ensureSorted()
{
    QTableModel model(0, 0, nullptr);
    model.setColumnCount(2);
    fillColumn(model, 0, {"a", "d", "b", "c"});
    QPersistentModelIndex onD(model.index(1, 1));
    QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);
    model.ensureSorted(0, Qt::AscendingOrder, 0, 3);
    QCOMPARE(columnTexts(model, 0), QStringList({"a", "b", "c", "d"}));
    // Whole rows move: header and the second column go with the sorted cell.
    QCOMPARE(model.verticalHeaderItem(3)->text(), QStringLiteral("h1"));
    QCOMPARE(model.item(3, 1)->data(Qt::UserRole).toInt(), 1);
    QCOMPARE(onD.row(), 3);
    QCOMPARE(changed.count(), 1);
    // A second call on rows already in order must not announce a layout change.
    model.ensureSorted(0, Qt::AscendingOrder, 0, 3);
    QCOMPARE(changed.count(), 1);
}

// clear() drops cell and header items in one model reset but keeps the size of the table, so the
// header shows section numbers again.
void tst_QTableModel::clearKeepsCounts()
{
    QTableModel model(0, 0, nullptr);
    model.setRowCount(2);
    model.setColumnCount(2);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.clear();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 2);
    QVERIFY(!model.item(0, 0));
    QVERIFY(!model.verticalHeaderItem(0));
    QCOMPARE(model.headerData(1, Qt::Horizontal), QVariant(2));
    QVERIFY(!model.createItem()->text().size());
}

// QAbstractItemModelTester listens to the signals of the model and checks its consistency as they
// arrive, with failures reported as test failures. It has to be attached before the first change.
// The sequence then runs through growing, sorting, inserting, removing, placing and clearing, and
// ends by shrinking to nothing.
void tst_QTableModel::modelTester()
{
    QTableModel model(0, 0, nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRowCount(4);
    model.setColumnCount(3);
    fillColumn(model, 1, {"d", "b", "c", "a"});
    model.sort(1, Qt::DescendingOrder);
    model.ensureSorted(1, Qt::AscendingOrder, 0, 3);
    model.insertRows(1, 2);
    model.removeColumns(0, 1);
    model.setItem(0, 0, new QTableWidgetItem("x"));
    delete model.takeItem(1, 1);
    model.setItemData(model.index(0, 1), {{Qt::EditRole, "e"}});
    model.clearItemData(model.index(0, 0));
    model.setHorizontalHeaderItem(0, new QTableWidgetItem("T"));
    model.clearContents();
    model.clear();
    model.setRowCount(0);
    model.setColumnCount(0);
}

QTEST_GUILESS_MAIN(tst_QTableModel)
#include "tst_qtablemodel.moc"
