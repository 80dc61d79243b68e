// The DTU auto-update table in a window: rows selected by press, drag,
// Ctrl, the row numbers, the corner button and the column titles, never the
// last row; the colours and fonts of error, search and selected rows; the
// hint of column 1.

#include "DTUAutoUpdateTable.h"
#include "KTry.h"
#include "O_OColors.h"
#include "O_OTableBaseModel.h"
#include "O_OTableTopLeft.h"
#include "O_OTableView.h"
#include "O_OTextCenterAuto.h"
#include "QmlRegisterType.h"
#include "StartUp.h"

#include <QItemSelectionModel>
#include <QQuickWindow>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QTest>

#include <memory>

namespace {

// Rows run from 0 to 9. The cases below use row 9 as the last row and 8 as the highest selectable
// one in plain numbers, so a different count here needs new expectations there.
constexpr int rows = 10;

// Counts a row only when the whole of it is selected, since selectedRows() skips rows with just
// some cells selected.
QList<int> selectedRows(O_OTableBaseModel* model)
{
    QList<int> list;
    for (const QModelIndex& index : model->itemSelectionModel->selectedRows())
        list << index.row();
    // The selection model lists rows by selection range, not by position, so they are sorted to
    // compare with ascending lists.
    std::sort(list.begin(), list.end());
    return list;
}

QPointF centreInWindow(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

} // namespace

// Qt Test runs init and cleanup around each case and each data row, so every one starts with a new
// window, an empty selection and no current index.
class tst_DtuTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void mouseOnRows_data();
    void mouseOnRows();
    void rowNumbersCornerAndTitles();
    void coloursAndFontsPerState();
    void hintOnlyInColumnOne();
    void cellTypesAreOwnModules();

private:
    QPoint cellPoint(O_OTableView* view, int row, int column);
    void moveHeld(const QPointF& at, Qt::KeyboardModifiers modifiers);

    std::unique_ptr<QQuickWindow> window;
    DTUAutoUpdateTable* table = nullptr;
    // Belongs to the table and goes with it, so it is valid only from init until cleanup.
    O_OTableBaseModel* model = nullptr;
};

void tst_DtuTable::initTestCase()
{
    myQmlRegisterType();
    installTranslator(false);
}

void tst_DtuTable::init()
{
    window = std::make_unique<QQuickWindow>();
    window->resize(800, 600);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    table = new DTUAutoUpdateTable(window->contentItem());
    table->setSize(window->size());
    model = table->model;
    QVERIFY(model);
    QCOMPARE(model->rowCount(), 0);
    // The model must be the table's child: cleanup deletes only the table and relies on this to
    // free the model.
    QCOMPARE(model->parent(), table);
    model->setColumnCount(3);
    model->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        // The row is padded to three digits, so row 7 reads 860000000000007.
        model->setItemText(row, 0, QStringLiteral("860000000000%1").arg(row, 3, 10, QLatin1Char('0')));
        model->setItemText(row, 1, QStringLiteral("状态 %1").arg(row));
        model->setItemText(row, 2, QStringLiteral("v1.%1").arg(row));
    }
    // The view creates its cells some time after the model is filled, and itemAtCell gives null
    // until then. The cases press on cells at once, so wait for one here.
    QVERIFY(QTest::qWaitFor([this] { return table->mainView->itemAtCell(0, 1) != nullptr; }, 2000));
}

void tst_DtuTable::cleanup()
{
    delete table;
    // init can stop at its exposure check before it makes a new table. The next delete then meets
    // null instead of the old address.
    table = nullptr;
    window.reset();
}

// Gives a point outside the window when the view has no item for the cell, so a press there hits
// no row.
QPoint tst_DtuTable::cellPoint(O_OTableView* view, int row, int column)
{
    QQuickItem* cell = view->itemAtCell(row, column);
    return cell ? centreInWindow(cell).toPoint() : QPoint(-1, -1);
}

// QTest::mouseMove takes no modifiers, so the event is built by hand: no button caused the move,
// but the left one is held. sendEvent returns only after the move is handled, so the next step
// sees its effect.
void tst_DtuTable::moveHeld(const QPointF& at, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent move(QEvent::MouseMove, at, at, window->mapToGlobal(at.toPoint()), Qt::NoButton, Qt::LeftButton,
                     modifiers);
    QCoreApplication::sendEvent(window.get(), &move);
}

void tst_DtuTable::mouseOnRows_data()
{
    QTest::addColumn<QList<int>>("path"); // rows passed while held
    QTest::addColumn<bool>("control");
    QTest::addColumn<QList<int>>("selectedBefore");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("current");

    QTest::newRow("press") << QList<int>{3} << false << QList<int>() << QList<int>{3} << 3;
    QTest::newRow("drag 3 to 7") << QList<int>{3, 5, 7} << false << QList<int>() << QList<int>{3, 4, 5, 6, 7} << 7;
    // The range runs from the pressed row to the row under the mouse: 3 to 7 first, then 1 to 3,
    // so rows 4 to 7 are dropped again.
    QTest::newRow("on back to 1") << QList<int>{3, 7, 1} << false << QList<int>() << QList<int>{1, 2, 3} << 1;
    QTest::newRow("Ctrl adds") << QList<int>{5} << true << QList<int>{2} << QList<int>{2, 5} << 5;
    QTest::newRow("Ctrl removes") << QList<int>{2} << true << QList<int>{2, 4} << QList<int>{4} << 2;
    // The press toggles row 2 into the selection. Moving on to row 6 neither selects it nor moves
    // the current row.
    QTest::newRow("Ctrl drag changes nothing more") << QList<int>{2, 6} << true << QList<int>{4} << QList<int>{2, 4}
                                                   << 2;
    // The press leaves the earlier selection as it was and sets no current index; an invalid index
    // reports row -1.
    QTest::newRow("last row takes nothing") << QList<int>{9} << false << QList<int>{1} << QList<int>{1} << -1;
    // Rows 6 to 8 are taken on the way, and entering row 9 changes neither the selection nor the
    // current row.
    QTest::newRow("a drag stops at the last row") << QList<int>{6, 8, 9} << false << QList<int>() << QList<int>{6, 7, 8}
                                                 << 8;
}

void tst_DtuTable::mouseOnRows()
{
    QFETCH(QList<int>, path);
    QFETCH(bool, control);
    QFETCH(QList<int>, selectedBefore);
    QFETCH(QList<int>, selected);
    QFETCH(int, current);

    // select() does not touch the current index, so a current row found at the end comes from the
    // mouse alone.
    for (int row : selectedBefore)
        model->itemSelectionModel->select(model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const Qt::KeyboardModifiers modifiers = control ? Qt::ControlModifier : Qt::NoModifier;
    QTest::mousePress(window.get(), Qt::LeftButton, modifiers, cellPoint(table->mainView, path.first(), 1));
    // The first row of the path was pressed already; a path of one row sends no move.
    for (int i = 1; i < path.size(); ++i)
        moveHeld(cellPoint(table->mainView, path.at(i), 1), modifiers);
    QTest::mouseRelease(window.get(), Qt::LeftButton, modifiers, cellPoint(table->mainView, path.last(), 1));

    QCOMPARE(selectedRows(model), selected);
    QCOMPARE(model->itemSelectionModel->currentIndex().row(), current);
}

// The steps build on each other: each expected list starts from the selection the step before left
// behind.
void tst_DtuTable::rowNumbersCornerAndTitles()
{
    O_OTableView* left = table->leftView;
    model->itemSelectionModel->select(model->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // A drag down the row numbers toggles each row it enters once.
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, cellPoint(left, 1, 0));
    // Three pixels further is still row 1. If each move toggled, row 1 would be deselected again
    // here.
    moveHeld(cellPoint(left, 1, 0) + QPoint(0, 3), Qt::NoModifier);
    for (int row = 2; row <= 4; ++row)
        moveHeld(cellPoint(left, row, 0), Qt::NoModifier);
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, cellPoint(left, 4, 0));
    // Row 2 was selected beforehand, so entering it takes it out, while 1, 3 and 4 come in.
    QCOMPARE(selectedRows(model), (QList<int>{1, 3, 4}));
    // The same number twice: selected, then not.
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, cellPoint(left, 6, 0));
    QCOMPARE(selectedRows(model), (QList<int>{1, 3, 4, 6}));
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, cellPoint(left, 6, 0));
    QCOMPARE(selectedRows(model), (QList<int>{1, 3, 4}));
    // The last row's number does nothing.
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, cellPoint(left, 9, 0));
    QCOMPARE(selectedRows(model), (QList<int>{1, 3, 4}));
    // The corner: rows 0 to 8.
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier,
                      centreInWindow(table->headerTable->leftTopButton).toPoint());
    QCOMPARE(selectedRows(model), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // The titles clear the selection and leave no current row.
    model->itemSelectionModel->setCurrentIndex(model->index(2, 1), QItemSelectionModel::NoUpdate);
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, cellPoint(table->topView, 0, 1));
    QCOMPARE(selectedRows(model), QList<int>());
    // The current index was set with NoUpdate just before the click, so it is valid until the
    // title clears it.
    QVERIFY(!model->itemSelectionModel->currentIndex().isValid());
}

// Row 1 is only an error, row 2 only a search hit, row 3 only selected, and row 4 both error and
// selected. Rows 0 and 5 stay plain for comparison.
void tst_DtuTable::coloursAndFontsPerState()
{
    model->setDataAndEmit(1, 1, true, O_OTableBaseModel::IsError);
    model->setDataAndEmit(2, 1, true, O_OTableBaseModel::IsSearch);
    model->setDataAndEmit(4, 1, true, O_OTableBaseModel::IsError);
    model->itemSelectionModel->select(model->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    model->itemSelectionModel->select(model->index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Looks the item up anew on each call, so no pointer to a cell is kept while the view may
    // replace it. The result is null when there is no such cell.
    auto cell = [this](int row) { return qobject_cast<DTUAutoUpdateTableItem*>(table->mainView->itemAtCell(row, 1)); };
    auto number = [this](int row) {
        return qobject_cast<DTUAutoUpdateTableLeftItem*>(table->leftView->itemAtCell(row, 0));
    };
    KTRY_VERIFY(cell(1) && cell(1)->isError);
    QCOMPARE(cell(1)->backgroundRectangle->color(), QColor(errorLightColor));
    KTRY_VERIFY(cell(2)->isSearched);
    QCOMPARE(cell(2)->backgroundRectangle->color(), QColor(0xff, 0xd7, 0x00));
    KTRY_VERIFY(cell(3)->selected);
    QCOMPARE(cell(3)->backgroundRectangle->color(), QColor(selectedColor));
    QCOMPARE(cell(3)->text->color(), QColor(Qt::white));
    QCOMPARE(cell(0)->text->color(), QColor(Qt::black));
    // Error and selection together give a colour of their own, neither the light error colour nor
    // the selected one.
    QCOMPARE(cell(4)->backgroundRectangle->color(), QColor(errorDarkColor));
    // Plain rows alternate; the row numbers of selected rows grow.
    QCOMPARE(cell(0)->backgroundRectangle->color(), QColor(lightColor));
    // Row 0 is even and light, row 5 odd and dark.
    QCOMPARE(cell(5)->backgroundRectangle->color(), QColor(darkColor));
    KTRY_COMPARE(number(3)->text->font().pixelSize(), 30);
    QCOMPARE(number(0)->text->font().pixelSize(), 18);
    QCOMPARE(number(3)->backgroundRectangle->color(), QColor(selectedColor));
}

// Every row gets a hint in column 1, and row 0 one in column 2 as well, so a hidden hint there is
// due to the cell's place, not to missing data.
void tst_DtuTable::hintOnlyInColumnOne()
{
    for (int row = 0; row < rows; ++row)
        model->setDataAndEmit(row, 1, QStringLiteral("提示"), O_OTableBaseModel::PLCShortcutVarClew);
    model->setDataAndEmit(0, 2, QStringLiteral("提示"), O_OTableBaseModel::PLCShortcutVarClew);
    auto hint = [this](int row, int column) {
        auto* item = qobject_cast<DTUAutoUpdateTableItem*>(table->mainView->itemAtCell(row, column));
        return item ? item->clewText : nullptr;
    };
    KTRY_COMPARE(hint(0, 1)->text(), QStringLiteral("提示"));
    QVERIFY(hint(0, 1)->isVisible());
    QCOMPARE(hint(0, 1)->color(), QColor(0xff, 0x14, 0x93));
    QVERIFY(!hint(0, 2)->isVisible());
    QVERIFY(!hint(0, 0)->isVisible());
    // The last row has its hint text in the model too, yet does not show it.
    QVERIFY(!hint(rows - 1, 1)->isVisible());
}

// qobject_cast gives null for any other type, so each view must build its cells from its own item
// class.
void tst_DtuTable::cellTypesAreOwnModules()
{
    QVERIFY(qobject_cast<DTUAutoUpdateTableItem*>(table->mainView->itemAtCell(0, 0)));
    QVERIFY(qobject_cast<DTUAutoUpdateTableTopItem*>(table->topView->itemAtCell(0, 0)));
    QVERIFY(qobject_cast<DTUAutoUpdateTableLeftItem*>(table->leftView->itemAtCell(0, 0)));
    // Columns take 3/16, 9/16 and 1/4 of the view.
    const qreal width = table->mainView->width();
    // In a view 640 px wide the columns would be 120, 360 and 160 px. The margin of 2 px allows
    // for rounding.
    KTRY_VERIFY(qAbs(table->mainView->itemAtCell(0, 1)->width() - width * 9 / 16) < 2);
}

QTEST_MAIN(tst_DtuTable)
#include "tst_dtutable.moc"
