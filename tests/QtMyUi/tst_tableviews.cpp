/*
 * Tests list delegates and table views for row reuse, hit testing, scrolling to a row, refresh on
 * model changes, automatic height and header layout. Small probe types record what the views do to
 * them: FilledRow keeps the entry it last filled itself with, CountingCell counts its refreshes,
 * and GridModel supplies a grid that can be resized or announce changes on demand. Most table
 * cases call makeTable(), show the window and wait for topRow() to become 0 before they measure
 * anything. Cells are 50 x 30 with 1-pixel gaps, so rows start every 31 pixels, and the expected
 * positions follow from that.
 */
#include "KTry.h"
#include "La.h"
#include "O_OListViewItem.h"
#include "O_OTableBasic.h"
#include "O_OTableLeft.h"
#include "O_OTableTop.h"
#include "O_OTableTopLeft.h"
#include "QtMyUiViewsRegister.h"
#include "WaitLimit.h"

#include <QAbstractTableModel>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {
// A list delegate that remembers the entry it filled itself with.
class FilledRow : public O_OListViewItem
{
    Q_OBJECT
public:
    explicit FilledRow(QQuickItem* parent = nullptr) : O_OListViewItem(parent)
    {
        // The first rule is for the width, which follows the view, the second for the height,
        // fixed at 30. The list test checks both, also after the view is resized.
        setLayout(new La(La::Fill), new La(La::Fixed, 30));
    }
    // Is -1 while the row holds no entry, so a row that comes back from the pool without being
    // filled again cannot pass for a correct one.
    int filled = -1;
    int pooledCount = 0;
    // Counts completed delegates across all views. The test resets it after the first rows exist,
    // so that only rows made while scrolling count.
    static int instances;
    void reused() override { filled = index(); }
    void pooled() override { ++pooledCount; filled = -1; }
    // The base class has to finish its own completion first, so its call must stay in this
    // override.
    void componentComplete() override { O_OListViewItem::componentComplete(); ++instances; }
};
int FilledRow::instances = 0;

// A table cell that counts how often it read its cell.
class CountingCell : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QObject* modelItem MEMBER modelItem)
public:
    // TableView takes column widths and row heights from the implicit size of its delegates, so
    // these two numbers fix the geometry that the position tests calculate with.
    explicit CountingCell(QQuickItem* parent = nullptr) : QQuickItem(parent) { setImplicitSize(50, 30); }
    // Receives the delegate's model object through "modelItem: model". row() and column() read the
    // position from it and give -1 while it is unset.
    QObject* modelItem = nullptr;
    int reads = 0;
    int row() const { return modelItem ? modelItem->property("row").toInt() : -1; }
    int column() const { return modelItem ? modelItem->property("column").toInt() : -1; }
public slots:
    // A slot, so that it can also be invoked by name through the meta-object. The tests compare
    // differences in reads, not absolute counts.
    void reused() { ++reads; }
};

class GridModel : public QAbstractTableModel
{
public:
    GridModel(int rows, int columns) : rowTotal(rows), columnTotal(columns) {}
    int rowCount(const QModelIndex& = QModelIndex()) const override { return rowTotal; }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return columnTotal; }
    // The role is ignored. Row 2, column 1 gives 201, so the values differ between cells as long
    // as there are at most 100 columns.
    QVariant data(const QModelIndex& index, int) const override { return index.row() * 100 + index.column(); }
    // Announces a change without altering any value, which is enough to see which cells get
    // refreshed.
    void changed(int r0, int c0, int r1, int c1) { emit dataChanged(index(r0, c0), index(r1, c1)); }
    // Uses a full model reset instead of inserting or removing rows, so an attached view starts
    // over.
    void resize(int rows) { beginResetModel(); rowTotal = rows; endResetModel(); }
    int rowTotal;
    int columnTotal;
};
}

class tst_TableViews : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listDelegatesFillTheirRow();
    void cellAtPos_data();
    void cellAtPos();
    void itemAtCellTakesRowFirst();
    void noLoadedCell();
    void positionViewAtRow_data();
    void positionViewAtRow();
    void positionViewAtRowEndsWithoutLoadedRows();
    void ensureRowVisible_data();
    void ensureRowVisible();
    void dataChangedRefreshesLoadedCells();
    void autoHeight();
    void headerCombinations();

private:
    O_OTableBasic* makeTable(int rows, int columns);

    // Declared before the window, so it is destroyed after the window and the QML items in it.
    QQmlEngine engine;
    // Also owns the table made by makeTable(), through the QObject parent.
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<GridModel> model;
};

void tst_TableViews::initTestCase()
{
    // The backend has to be chosen before the first window is used. Software rendering lets the
    // tests run without a graphics driver.
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    registerQtMyUiViewTypes();
    qmlRegisterType<FilledRow>("FilledRow", 1, 0, "FilledRow");
    qmlRegisterType<CountingCell>("CountingCell", 1, 0, "CountingCell");
}

// Replaces the window and the model of the previous case and returns a 200 x 100 table in a window
// that is not yet shown, or null if the QML fails to load. The caller must not delete the table.
O_OTableBasic* tst_TableViews::makeTable(int rows, int columns)
{
    // Comes before the model is replaced: the old window takes the old table with it, so that
    // table is gone before its model is.
    window.reset(new QQuickWindow);
    window->resize(300, 200);
    model.reset(new GridModel(rows, columns));
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.12\nimport O_OTableBasic 1.0\nimport CountingCell 1.0\n"
                      "O_OTableBasic { width: 200; height: 100; delegate: CountingCell { modelItem: model } }",
                      QUrl());
    auto table = qobject_cast<O_OTableBasic*>(component.create());
    if (!table) {
        qWarning() << component.errors();
        return nullptr;
    }
    // Both parents are needed: the parent item puts the table into the scene, and the QObject
    // parent makes the window delete it.
    table->setParentItem(window->contentItem());
    table->setParent(window.get());
    table->setProperty("model", QVariant::fromValue<QObject*>(model.get()));
    return table;
}

void tst_TableViews::listDelegatesFillTheirRow()
{
    QQuickWindow list;
    list.resize(200, 100);
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\nimport FilledRow 1.0\n"
                      "ListView { width: 200; height: 100; reuseItems: true; model: 200;"
                      " delegate: FilledRow { modelItem: model } }",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    auto view = qobject_cast<QQuickItem*>(object.get());
    QVERIFY(view);
    view->setParentItem(list.contentItem());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    // The rows of the first screen are left out of the count; only those made during the scrolling
    // below matter.
    FilledRow::instances = 0;
    // Scroll far in small steps so rows leave the view into the pool and come
    // back for other entries.
    for (int y = 0; y <= 3000; y += 45) {
        // A step is one and a half rows, and the last one, y = 2970, brings entry 99 to the top.
        view->setProperty("contentY", y);
        QCoreApplication::processEvents();
    }
    // Without reuse, scrolling past about 99 entries would make about as many new delegates, far
    // above this bound.
    QVERIFY2(FilledRow::instances < 20, "delegates are pooled, not made anew");
    int checked = 0;
    int pooled = 0;
    for (int i = 0; i < 200; ++i) {
        QQuickItem* item = nullptr;
        // Called by name because the view is held as a plain QQuickItem. Entries that are not
        // loaded give null and are skipped, so the check on "checked" after the loop is needed to
        // show that something was compared.
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
        auto row = qobject_cast<FilledRow*>(item);
        if (!row)
            continue;
        QCOMPARE(row->filled, i);
        QCOMPARE(row->width(), 200.0);
        QCOMPARE(row->height(), 30.0);
        // The sum shows that visible rows have really been through the pool, so the match of
        // filled and i covers reused rows too.
        pooled += row->pooledCount;
        ++checked;
    }
    QVERIFY(checked > 0);
    QVERIFY(pooled > 0);

    // Resizing the view re-applies the width rule.
    view->setWidth(150);
    // Pooled rows may remain children of the content item but are hidden, so only visible ones are
    // checked. No events are processed after setWidth(), so the new width has to apply at once.
    for (QQuickItem* child : view->property("contentItem").value<QQuickItem*>()->childItems()) {
        if (auto row = qobject_cast<FilledRow*>(child); row && row->isVisible())
            QCOMPARE(row->width(), 150.0);
    }
}

void tst_TableViews::cellAtPos_data()
{
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<bool>("includeSpacing");
    // The expected point is (column, row), in the order x, y, and -1 stands for no cell on that
    // axis.
    QTest::addColumn<QPoint>("cell");
    // Cells 50 x 30 with 1-px gaps: columns start at 0, 51, 102; rows at 0, 31, 62.
    QTest::newRow("first cell") << QPointF(10, 10) << false << QPoint(0, 0);
    QTest::newRow("second column and row") << QPointF(60, 40) << false << QPoint(1, 1);
    QTest::newRow("column gap") << QPointF(50.2, 10) << false << QPoint(-1, -1);
    QTest::newRow("row gap") << QPointF(10, 30.5) << false << QPoint(-1, -1);
    // The gap runs from x = 50 to 51 and is split at 50.5: 50.2 goes to column 0, while 50.8 in
    // the next row goes to column 1.
    QTest::newRow("left half of gap, spacing counted") << QPointF(50.2, 10) << true << QPoint(0, 0);
    QTest::newRow("right half of gap, spacing counted") << QPointF(50.8, 10) << true << QPoint(1, 0);
    // The last column ends at 102 + 50 = 152, so x = 170 has no column, but y = 40 still lies in
    // row 1. The two axes are resolved separately inside the view.
    QTest::newRow("right of the last column") << QPointF(170, 40) << false << QPoint(-1, 1);
    QTest::newRow("outside the view") << QPointF(-5, 10) << false << QPoint(-1, -1);
    // Row 4 spans 124 to 154 and would contain y = 150, but the view is only 100 high, so
    // positions outside it give no cell even when spacing counts.
    QTest::newRow("below the view") << QPointF(10, 150) << true << QPoint(-1, -1);
}

void tst_TableViews::cellAtPos()
{
    QFETCH(QPointF, position);
    QFETCH(bool, includeSpacing);
    QFETCH(QPoint, cell);
    O_OTableBasic* table = makeTable(20, 3);
    QVERIFY(table);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // topRow() is -1 until the table has loaded its cells, so this wait marks the point from which
    // positions mean something.
    KTRY_VERIFY_WITH_TIMEOUT(table->topRow() == 0, TestSupport::hangLimitMs);
    QCOMPARE(table->cellAtPos(position, includeSpacing), cell);
    // The overload with separate coordinates must agree with the one that takes a point.
    QCOMPARE(table->cellAtPos(position.x(), position.y(), includeSpacing), cell);
}

void tst_TableViews::itemAtCellTakesRowFirst()
{
    O_OTableBasic* table = makeTable(20, 3);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    KTRY_VERIFY_WITH_TIMEOUT(table->topRow() == 0, TestSupport::hangLimitMs);

    auto cell = qobject_cast<CountingCell*>(table->itemAtCell(2, 1));
    QVERIFY(cell);
    QCOMPARE(cell->row(), 2);
    QCOMPARE(cell->column(), 1);

    // cellAtPos gives (column, row): handed on unswapped it names the transposed cell.
    const QPoint hit = table->cellAtPos(60, 10);
    QCOMPARE(hit, QPoint(1, 0));
    auto transposed = qobject_cast<CountingCell*>(table->itemAtCell(hit));
    QVERIFY(transposed);
    QCOMPARE(transposed->row(), 1);
    QCOMPARE(transposed->column(), 0);

    // Row 19 starts at 19 * 31 = 589, far below the 100-pixel view.
    QCOMPARE(table->itemAtCell(19, 0), nullptr);  // not loaded
    QCOMPARE(table->itemAtCell(0, 7), nullptr);   // no such column
    QCOMPARE(table->leftColumn(), 0);
    QCOMPARE(table->rightColumn(), 2);
    // Row 3 starts at 93 and so still shows in the view; the table may load more rows than that.
    QVERIFY(table->bottomRow() >= 3);
}

// There is no wait for topRow() here, since it never becomes 0 in an empty table. The four edges
// and the hit test must all report -1.
void tst_TableViews::noLoadedCell()
{
    O_OTableBasic* table = makeTable(0, 0);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(table->leftColumn(), -1);
    QCOMPARE(table->rightColumn(), -1);
    QCOMPARE(table->topRow(), -1);
    QCOMPARE(table->bottomRow(), -1);
    QCOMPARE(table->cellAtPos(10, 10), QPoint(-1, -1));
}

void tst_TableViews::positionViewAtRow_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("where");
    QTest::newRow("row 0 at the top") << 100 << 0 << "top";
    QTest::newRow("row 1 at the top") << 100 << 1 << "top";
    // Three rows take 3 * 30 + 2 = 92 pixels, less than the view height of 100, so there is
    // nothing to scroll.
    QTest::newRow("table that fits") << 3 << 2 << "top";
    QTest::newRow("middle row") << 100 << 50 << "around";
    QTest::newRow("row after a far scroll back") << 100 << 10 << "around";
    QTest::newRow("second last row") << 100 << 98 << "end";
    QTest::newRow("last row") << 100 << 99 << "end";
}

void tst_TableViews::positionViewAtRow()
{
    QFETCH(int, rows);
    QFETCH(int, row);
    QFETCH(QString, where);
    O_OTableBasic* table = makeTable(rows, 3);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    KTRY_VERIFY_WITH_TIMEOUT(table->topRow() == 0, TestSupport::hangLimitMs);
    // Tied to the "far scroll back" data row by its number; if that row changes, this condition
    // has to change with it. At y = 1500 the view begins in row 48, well below the target.
    if (row == 10) {  // start from further down so the view walks back up
        table->setContentY(1500);
        QCoreApplication::processEvents();
    }
    table->positionViewAtRow(row);
    if (where == "top") {
        QCOMPARE(table->contentY(), 0.0);
    } else if (where == "end") {
        // The last rows cannot be centred, so the view has to stop exactly where the content ends.
        QCOMPARE(table->contentY(), table->contentHeight() - table->height());
    } else {
        // A middle row needs at least one further loaded row beyond its neighbour on each side, so
        // it does not sit right at an edge of the loaded range.
        QVERIFY(table->topRow() + 1 < row);
        QVERIFY(table->bottomRow() - 1 > row);
        QQuickItem* item = table->itemAtCell(row, 0);
        QVERIFY(item);
        // The item's y counts from the top of the content; subtracting contentY gives its place in
        // the view, where the whole row must fit.
        const double top = item->y() - table->contentY();
        QVERIFY2(top >= 0 && top + item->height() <= table->height(), qPrintable(QString::number(top)));
    }
}

void tst_TableViews::positionViewAtRowEndsWithoutLoadedRows()
{
    // Before the first layout no row is loaded, and moving the content loads
    // none: the walk must stop at the end of the content instead of running on.
    O_OTableBasic* table = makeTable(100, 3);
    // The height of 100 rows and 99 gaps, 3000 + 99, set by hand because no layout has worked it
    // out. The largest valid contentY is then 3099 - 100 = 2999.
    table->setContentHeight(3099);
    QCOMPARE(table->bottomRow(), -1);
    table->positionViewAtRow(50);
    QCOMPARE(table->bottomRow(), -1);  // still nothing loaded: an open walk would never end
    QVERIFY(table->contentY() <= table->contentHeight() - table->height());
    QVERIFY(table->contentY() >= 0);
}

void tst_TableViews::ensureRowVisible_data()
{
    // Rows are 30 high with a 1-pixel gap: row r spans 31 r to 31 r + 30; the
    // view is 100 high.
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("startY");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("where");  // the row's edge on the view's edge, or nothing moved
    // Row 3 spans 93 to 123 and the view shows 40 to 140, so the row is already whole.
    QTest::newRow("row in view: nothing moves") << 100 << 40.0 << 3 << "unmoved";
    // Starting at 0, the view ends at 100 and cuts row 3, which ends at 123: a scroll to 23 is the
    // least that shows all of it. Row 4 in the next case ends at 154 and needs 54.
    QTest::newRow("row cut by the bottom") << 100 << 0.0 << 3 << "bottom";
    QTest::newRow("row just below") << 100 << 0.0 << 4 << "bottom";
    // Row 1 spans 31 to 61 and the view starts at 40, so it moves back up to 31 and the row's top
    // edge meets the view's.
    QTest::newRow("row cut by the top") << 100 << 40.0 << 1 << "top";
    QTest::newRow("row far above") << 100 << 1500.0 << 10 << "top";
    QTest::newRow("row far below, not loaded yet") << 100 << 0.0 << 60 << "bottom";
    QTest::newRow("short table never moves") << 3 << 0.0 << 2 << "unmoved";
    QTest::newRow("row past the end: nothing") << 100 << 40.0 << 100 << "unmoved";
}

// The least scroll that shows the whole row: the rows on the other side of
// it stay in view.
void tst_TableViews::ensureRowVisible()
{
    QFETCH(int, rows);
    QFETCH(double, startY);
    QFETCH(int, row);
    QFETCH(QString, where);
    O_OTableBasic* table = makeTable(rows, 3);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    KTRY_VERIFY_WITH_TIMEOUT(table->topRow() == 0, TestSupport::hangLimitMs);
    table->setContentY(startY);
    QCoreApplication::processEvents();
    // Read back after the events have run, so that "unmoved" compares with the position the view
    // really took.
    const double before = table->contentY();
    table->ensureRowVisible(row);
    if (where == "unmoved") {
        QCOMPARE(table->contentY(), before);
        return;
    }
    QQuickItem* item = table->itemAtCell(row, 0);
    QVERIFY(item);
    // Content positions of far rows are the view's estimates: compare where
    // the row shows.
    const double top = item->y() - table->contentY();
    if (where == "top")
        QCOMPARE(top, 0.0);
    else
        QCOMPARE(top + item->height(), table->height());
}

void tst_TableViews::dataChangedRefreshesLoadedCells()
{
    O_OTableBasic* table = makeTable(40, 3);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    KTRY_VERIFY_WITH_TIMEOUT(table->topRow() == 0, TestSupport::hangLimitMs);

    // Loaded cells may have been refreshed before, so each one's count is noted by item and only
    // the increase is checked.
    QMap<QQuickItem*, int> before;
    for (int r = table->topRow(); r <= table->bottomRow(); ++r)
        for (int c = 0; c < 3; ++c)
            before[table->itemAtCell(r, c)] = qobject_cast<CountingCell*>(table->itemAtCell(r, c))->reads;

    // Covers rows 0 and 1 in columns 0 and 1: these four cells gain one read each, and their
    // neighbours in column 2 gain none.
    model->changed(0, 0, 1, 1);
    model->changed(30, 0, 39, 2);  // not loaded: skipped
    for (int r = table->topRow(); r <= table->bottomRow(); ++r) {
        for (int c = 0; c < 3; ++c) {
            auto cell = qobject_cast<CountingCell*>(table->itemAtCell(r, c));
            const int expected = before.value(cell) + ((r <= 1 && c <= 1) ? 1 : 0);
            QCOMPARE(cell->reads, expected);
        }
    }

    // A model the view no longer shows refreshes nothing.
    GridModel other(5, 3);
    table->setProperty("model", QVariant::fromValue<QObject*>(&other));
    table->setProperty("model", QVariant::fromValue<QObject*>(model.get()));
    KTRY_VERIFY_WITH_TIMEOUT(table->topRow() == 0, TestSupport::hangLimitMs);
    // Looked up again after the switch, because changing the model may have replaced the items;
    // the count starts afresh for the same reason.
    auto first = qobject_cast<CountingCell*>(table->itemAtCell(0, 0));
    QVERIFY(first);
    const int reads = first->reads;
    other.changed(0, 0, 0, 0);
    QCOMPARE(first->reads, reads);
    model->changed(0, 0, 0, 0);
    // Exactly one more read also shows that the returning model is not connected twice.
    QCOMPARE(first->reads, reads + 1);
}

void tst_TableViews::autoHeight()
{
    O_OTableBasic* table = makeTable(2, 3);
    table->setAutoHeight(false);  // nothing to switch off
    // Switching off what was never on must not leave a connection behind.
    QVERIFY(!table->autoHeightConnection);
    table->setAutoHeight(true);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    model->resize(3);
    KTRY_COMPARE_WITH_TIMEOUT(table->height(), 92.0, TestSupport::hangLimitMs); // 3 rows of 30 and two gaps
    table->setAutoHeight(false);
    model->resize(1);
    // Waiting for the content to shrink to one row proves that the layout has run. Only then does
    // the unchanged height of 92 show that the table no longer follows its content.
    KTRY_COMPARE_WITH_TIMEOUT(table->contentHeight(), 30.0, TestSupport::hangLimitMs);
    QCOMPARE(table->height(), 92.0);
}

// The host window is never shown and no events are processed, so the parts must be placed as soon
// as setSize() returns. Header and table are tied through syncView in one direction only: a row
// header follows vertically, a column header horizontally.
void tst_TableViews::headerCombinations()
{
    QQuickWindow host;
    host.resize(400, 300);
    auto topLeft = new O_OTableTopLeft("CountingCell", "CountingCell", "CountingCell", 40, 60,
                                       host.contentItem());
    topLeft->setSize(QSizeF(400, 300));
    QVERIFY(topLeft->leftTopButton && topLeft->columnHeader && topLeft->rowHeader && topLeft->table);
    QVERIFY(qobject_cast<O_OTableBasic*>(topLeft->table));
    QCOMPARE(topLeft->rowHeader->syncView(), topLeft->table);
    QCOMPARE(topLeft->rowHeader->syncDirection(), Qt::Vertical);
    QCOMPARE(topLeft->columnHeader->syncView(), topLeft->table);
    QCOMPARE(topLeft->columnHeader->syncDirection(), Qt::Horizontal);
    // The corner takes 60 x 40, and the other parts share what is left of 400 x 300: 400 - 60 =
    // 340 in width and 300 - 40 = 260 in height.
    QCOMPARE(topLeft->leftTopButton->size(), QSizeF(60, 40));
    QCOMPARE(topLeft->rowHeader->size(), QSizeF(60, 260));
    QCOMPARE(topLeft->columnHeader->size(), QSizeF(340, 40));
    QCOMPARE(topLeft->table->size(), QSizeF(340, 260));

    O_OTableTop top("CountingCell", "CountingCell", 30);
    top.setSize(QSizeF(200, 100));
    QCOMPARE(top.columnHeader->height(), 30.0);
    // The header takes 30 of the 100 pixels in height, which leaves 70 for the table at full
    // width.
    QCOMPARE(top.table->size(), QSizeF(200, 70));
    QCOMPARE(top.columnHeader->syncView(), top.table);

    O_OTableLeft left("CountingCell", "CountingCell", 50);
    left.setSize(QSizeF(200, 100));
    QCOMPARE(left.rowHeader->width(), 50.0);
    // Here the header takes 50 of the width, which leaves 150, and the table keeps the full
    // height.
    QCOMPARE(left.table->size(), QSizeF(150, 100));
    QCOMPARE(left.rowHeader->syncDirection(), Qt::Vertical);
}

// FilledRow and CountingCell are Q_OBJECT classes of this .cpp file too, so the moc output
// included below is needed for them as well as for the test class.
QTEST_MAIN(tst_TableViews)
#include "tst_tableviews.moc"
