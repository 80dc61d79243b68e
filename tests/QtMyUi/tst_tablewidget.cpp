/*
 * Drives a table widget in a shown window with synthetic mouse events and checks which rows of its
 * model end up selected. The fixture loads the QML document, gives it delegates and a filled
 * model, and turns row numbers into window points. A test that needs a cell waits for it to exist,
 * then presses, moves or clicks and reads the result back from the selection model, the state that
 * body, headers and corner button act on together. The drag tests also look at what the widget
 * itself remembers of a drag.
 */
#include "KTry.h"
#include "O_OTableBase.h"
#include "O_OTableBaseModel.h"
#include "O_OTableView.h"
#include "O_OTableWidget.h"
#include "QtMyUiTablesRegister.h"
#include "WaitLimit.h"

#include <QItemSelectionModel>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQuick/private/qquickmousearea_p.h>

#include <memory>

namespace {

// Distance from the top of one row to the top of the next: row 3 starts 3 * 31 = 93 px below the
// column header. If row height or spacing changes in the widget, this must follow, or clicks drift
// into other rows.
constexpr int rowPitch = 31;  // 30 px rows, 1 px spacing
constexpr int headerSize = 30;

// One table widget document on screen, with a 10 x 3 model behind it.
struct WidgetFixture
{
    std::unique_ptr<QQuickView> view;
    std::unique_ptr<O_OTableBaseModel> model;
    O_OTableWidget* widget = nullptr;

    // Returns false as soon as a step fails, possibly with the model still null, so callers wrap
    // it in QVERIFY before using the fixture. The default of ten rows fits the 400 px window: 30 +
    // 10 * 31 = 340.
    bool open(QQmlEngine* engine, int rows = 10)
    {
        view = std::make_unique<QQuickView>(engine, nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(400, 400);
        view->setSource(QUrl(QStringLiteral("qrc:/O_OTableWidgetQml.qml")));
        QQuickItem* root = view->rootObject();
        if (!root)
            return false;
        // The root item is the component's parent, so the component needs no delete here. One
        // component serves the body and both headers.
        auto* cell = new QQmlComponent(engine, QUrl(QStringLiteral("qrc:/O_OTableTextCenterItemQml.qml")), root);
        root->setProperty("delegate", QVariant::fromValue(cell));
        root->setProperty("delegateColumnHeader", QVariant::fromValue(cell));
        root->setProperty("delegateRowHeader", QVariant::fromValue(cell));
        widget = qobject_cast<O_OTableWidget*>(root->property("t_t").value<QObject*>());
        if (!widget || !widget->tableBase || !widget->rowHeader || !widget->columnHeader)
            return false;
        model = std::make_unique<O_OTableBaseModel>();
        model->setColumnCount(3);
        model->setRowCount(rows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 3; ++c)
                model->setItemText(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
        widget->tableBase->set_model(model.get());
        widget->columnHeader->set_model(model->horizontalHeaderModel);
        widget->rowHeader->set_model(model->verticalHeaderModel);
        view->show();
        return QTest::qWaitForWindowExposed(view.get());
    }

    QItemSelectionModel* selection() const { return model->itemSelectionModel; }
    // Middle of a row, at an x that falls in column 1. Row 5 gives y = 30 + 5 * 31 + 15 = 200.
    QPoint tableRow(int row) const { return QPoint(200, headerSize + row * rowPitch + 15); }
    QPoint headerRow(int row) const { return QPoint(15, headerSize + row * rowPitch + 15); }

    // A row counts when all its columns are selected, so a lone selected cell is left out.
    // Scanning from 0 gives ascending order, whatever the order of selection was.
    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (int r = 0; r < model->rowCount(); ++r)
            if (selection()->isRowSelected(r, QModelIndex()))
                rows << r;
        return rows;
    }
};

} // namespace

class tst_TableWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pressSelectsOneRow();
    void ctrlPressAddsRow();
    void dragAddsRowsOnly();
    void pressOnLastRowSelectsNothing();
    void cornerButtonSelectsAllButLast_data();
    void cornerButtonSelectsAllButLast();
    void columnHeaderClickClears();
    void rowHeaderToggles();
    void dragPastBottomScrolls();
    void rowHeaderDragRowIsPerWidget();

private:
    // Outlives the fixtures, which are locals of the test methods.
    QQmlEngine engine;
};

void tst_TableWidget::initTestCase()
{
    registerQtMyUiTableTypes();
}

void tst_TableWidget::pressSelectsOneRow()
{
    WidgetFixture f;
    QVERIFY(f.open(&engine));
    // Cells may appear some time after the window does; without the wait the click could land on
    // an empty place.
    KTRY_VERIFY_WITH_TIMEOUT(f.widget->tableBase->root->itemAtCell(5, 1), TestSupport::hangLimitMs);
    // Row 2 is selected beforehand, so the final {5} proves that a plain press replaces the
    // selection rather than adding to it.
    f.selection()->select(f.model->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::mouseClick(f.view.get(), Qt::LeftButton, Qt::NoModifier, f.tableRow(5));
    QCOMPARE(f.selectedRows(), QList<int>{5});
    QCOMPARE(f.selection()->currentIndex(), f.model->index(5, 1));
}

void tst_TableWidget::ctrlPressAddsRow()
{
    WidgetFixture f;
    QVERIFY(f.open(&engine));
    KTRY_VERIFY_WITH_TIMEOUT(f.widget->tableBase->root->itemAtCell(8, 1), TestSupport::hangLimitMs);
    QTest::mouseClick(f.view.get(), Qt::LeftButton, Qt::NoModifier, f.tableRow(5));
    QTest::mouseClick(f.view.get(), Qt::LeftButton, Qt::ControlModifier, f.tableRow(8));
    QCOMPARE(f.selectedRows(), (QList<int>{5, 8}));
}

void tst_TableWidget::dragAddsRowsOnly()
{
    WidgetFixture f;
    QVERIFY(f.open(&engine));
    KTRY_VERIFY_WITH_TIMEOUT(f.widget->tableBase->root->itemAtCell(6, 1), TestSupport::hangLimitMs);
    QTest::mousePress(f.view.get(), Qt::LeftButton, Qt::NoModifier, f.tableRow(2));
    QTest::mouseMove(f.view.get(), f.tableRow(4));
    QTest::mouseMove(f.view.get(), f.tableRow(6));
    QCOMPARE(f.selectedRows(), (QList<int>{2, 3, 4, 5, 6}));
    // Going back from row 6 to row 4 must not drop rows 5 and 6: a drag adds rows and takes none
    // away.
    QTest::mouseMove(f.view.get(), f.tableRow(4));
    QTest::mouseRelease(f.view.get(), Qt::LeftButton, Qt::NoModifier, f.tableRow(4));
    QCOMPARE(f.selectedRows(), (QList<int>{2, 3, 4, 5, 6}));
    QVERIFY(!f.widget->pressPending);
    QCOMPARE(f.widget->dragAnchorRow, 2);
}

void tst_TableWidget::pressOnLastRowSelectsNothing()
{
    WidgetFixture f;
    QVERIFY(f.open(&engine));
    KTRY_VERIFY_WITH_TIMEOUT(f.widget->tableBase->root->itemAtCell(9, 1), TestSupport::hangLimitMs);
    // With row 1 selected first, an empty result shows that the press on row 9, the last of ten,
    // also clears what was selected before.
    f.selection()->select(f.model->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::mouseClick(f.view.get(), Qt::LeftButton, Qt::NoModifier, f.tableRow(9));
    QVERIFY(f.selectedRows().isEmpty());
}

void tst_TableWidget::cornerButtonSelectsAllButLast_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("selected");
    QTest::newRow("ten rows select 0 to 8") << 10 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("one row has no range") << 1 << QList<int>{};
}

void tst_TableWidget::cornerButtonSelectsAllButLast()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, selected);
    WidgetFixture f;
    QVERIFY(f.open(&engine, rows));
    QTest::mouseClick(f.view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    QCOMPARE(f.selectedRows(), selected);
}

void tst_TableWidget::columnHeaderClickClears()
{
    WidgetFixture f;
    QVERIFY(f.open(&engine));
    KTRY_VERIFY_WITH_TIMEOUT(f.widget->columnHeader->root->itemAtCell(0, 0), TestSupport::hangLimitMs);
    QTest::mouseClick(f.view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    // NoUpdate moves the current index without touching the selection, so the header click has
    // both to clear.
    f.selection()->setCurrentIndex(f.model->index(3, 1), QItemSelectionModel::NoUpdate);
    QTest::mouseClick(f.view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 15));
    QVERIFY(f.selectedRows().isEmpty());
    QVERIFY(!f.selection()->currentIndex().isValid());
}

void tst_TableWidget::rowHeaderToggles()
{
    WidgetFixture f;
    QVERIFY(f.open(&engine));
    KTRY_VERIFY_WITH_TIMEOUT(f.widget->rowHeader->root->itemAtCell(4, 0), TestSupport::hangLimitMs);
    // The press toggles row 3 on. Moving 5 px within the row changes nothing, entering row 4
    // toggles that on, and returning to row 3 toggles it off, which leaves {4}.
    QTest::mousePress(f.view.get(), Qt::LeftButton, Qt::NoModifier, f.headerRow(3));
    QCOMPARE(f.selectedRows(), QList<int>{3});
    QTest::mouseMove(f.view.get(), f.headerRow(3) + QPoint(0, 5));
    QCOMPARE(f.selectedRows(), QList<int>{3});
    QTest::mouseMove(f.view.get(), f.headerRow(4));
    QCOMPARE(f.selectedRows(), (QList<int>{3, 4}));
    QTest::mouseMove(f.view.get(), f.headerRow(3));
    QCOMPARE(f.selectedRows(), QList<int>{4});
    QTest::mouseRelease(f.view.get(), Qt::LeftButton, Qt::NoModifier, f.headerRow(3));
}

void tst_TableWidget::dragPastBottomScrolls()
{
    WidgetFixture f;
    QVERIFY(f.open(&engine, 40));
    O_OTableView* table = f.widget->tableBase->root;
    KTRY_VERIFY_WITH_TIMEOUT(table->itemAtCell(2, 1), TestSupport::hangLimitMs);
    QCOMPARE(table->flickDeceleration(), 3000.0);
    QTest::mousePress(f.view.get(), Qt::LeftButton, Qt::NoModifier, f.tableRow(2));
    // This point is 5 px below the 400 px window. The 40 rows take 40 * 31 = 1240 px, so there is
    // content to scroll, and it must move with no further mouse event.
    QTest::mouseMove(f.view.get(), QPoint(200, 405));
    KTRY_VERIFY_WITH_TIMEOUT(table->contentY() > 0, TestSupport::hangLimitMs);
    QTest::mouseRelease(f.view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 405));
}

// Two widgets: a drag on one must not change what the other remembers, or a
// move within the same row of the first toggles it again.
void tst_TableWidget::rowHeaderDragRowIsPerWidget()
{
    WidgetFixture a;
    WidgetFixture b;
    QVERIFY(a.open(&engine));
    QVERIFY(b.open(&engine));
    KTRY_VERIFY_WITH_TIMEOUT(a.widget->rowHeader->root->itemAtCell(4, 0), TestSupport::hangLimitMs);
    KTRY_VERIFY_WITH_TIMEOUT(b.widget->rowHeader->root->itemAtCell(4, 0), TestSupport::hangLimitMs);
    QTest::mousePress(a.view.get(), Qt::LeftButton, Qt::NoModifier, a.headerRow(3));
    // The press on a is still held here, so a drag row kept in one common place would now be
    // overwritten with 4.
    QTest::mouseClick(b.view.get(), Qt::LeftButton, Qt::NoModifier, b.headerRow(4));
    QCOMPARE(a.widget->rowHeaderDragRow, 3);
    QCOMPARE(b.widget->rowHeaderDragRow, 4);
    // y goes from 30 + 3 * 31 + 15 = 138 to 143, still inside row 3, so a must see no change of
    // row.
    QTest::mouseMove(a.view.get(), a.headerRow(3) + QPoint(0, 5));
    QCOMPARE(a.selectedRows(), QList<int>{3});
    QCOMPARE(b.selectedRows(), QList<int>{4});
    QTest::mouseRelease(a.view.get(), Qt::LeftButton, Qt::NoModifier, a.headerRow(3));
}

QTEST_MAIN(tst_TableWidget)
#include "tst_tablewidget.moc"
