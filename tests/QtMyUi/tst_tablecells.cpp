/*
 * Tests cell controllers and the tables that host them by building real QML scenes, writing to an
 * O_OTableBaseModel or its selection, and reading back the text, colours and sizes the cells end
 * up with. The cases built on BaseTable load the shared table document, give it a cell document as
 * delegate, attach a model and then look up a cell's controller among the children of the loaded
 * item. Two cases create their table from inline QML instead, where the delegate item is itself
 * the cell. One engine serves the whole class, and initTestCase has to register the types before a
 * document imports them.
 */
#include "KTry.h"
#include "O_OColors.h"
#include "O_OTable.h"
#include "O_OTableBase.h"
#include "O_OTableBaseModel.h"
#include "O_OTableBasicTextCenterItem.h"
#include "O_OTableItemText.h"
#include "O_OTablePLCItem.h"
#include "O_OTableTextCenterItem.h"
#include "O_OTableTextLeftItem.h"
#include "O_OTableView.h"
#include "QtMyUiTablesRegister.h"
#include "WaitLimit.h"

#include <QItemSelectionModel>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuick/private/qquicktextinput_p.h>
#include <QTest>

#include <memory>

namespace {

// Each cell holds its own "row,column", so cell (2, 1) reads "2,1" and a swapped index shows up in
// a comparison. The caller owns the model.
std::unique_ptr<O_OTableBaseModel> makeModel(int rows, int columns)
{
    auto model = std::make_unique<O_OTableBaseModel>();
    model->setColumnCount(columns);
    model->setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            model->setItemText(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
    return model;
}

// An "O_OTableBaseQml.qml" table with the given cell document, on screen.
struct BaseTable
{
    std::unique_ptr<QQuickView> view;
    std::unique_ptr<O_OTableBaseModel> model;
    // Borrowed from the loaded scene and not deleted here. It is null until open() has found the
    // controller.
    O_OTableBase* base = nullptr;

    // Returns false when the document gives no root, when "t_t" does not hold an O_OTableBase, or
    // when the window is not exposed in time. base and model may be used only after it returned
    // true, which is why the tests wrap the call in QVERIFY.
    bool open(QQmlEngine* engine, QQmlComponent* cell, int rows = 4, int columns = 3)
    {
        view = std::make_unique<QQuickView>(engine, nullptr);
        // The root item takes the 400 x 300 window size, which gives the table a viewport to load
        // cells into.
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(400, 300);
        view->setSource(QUrl(QStringLiteral("qrc:/O_OTableBaseQml.qml")));
        QQuickItem* root = view->rootObject();
        if (!root)
            return false;
        // The delegate goes in before the model, so the first cells are already made from the
        // document under test.
        root->setProperty("delegate", QVariant::fromValue(cell));
        base = qobject_cast<O_OTableBase*>(root->property("t_t").value<QObject*>());
        if (!base)
            return false;
        model = makeModel(rows, columns);
        base->set_model(model.get());
        view->show();
        // An exposed window does not promise that a given cell is loaded, so the tests go on to
        // poll for the cell they need.
        return QTest::qWaitForWindowExposed(view.get());
    }

    // Finds the controller by its type anywhere below the cell's item. A cell that is not loaded
    // and a cell without such a controller both give null, so the call can be polled until it
    // succeeds. It needs a successful open(), because base is dereferenced unchecked.
    template <class Controller>
    Controller* cell(int row, int column) const
    {
        QQuickItem* item = base->root->itemAtCell(row, column);
        return item ? item->findChild<Controller*>() : nullptr;
    }
};

// A null cell or a missing background gives an invalid QColor, which equals no valid colour: the
// comparison in the test then fails instead of a null pointer being followed.
QColor backgroundOf(O_OTableBaseItem* cell)
{
    return cell && cell->background ? cell->background->color() : QColor();
}

} // namespace

class tst_TableCells : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textCellShowsAndFollowsModel_data();
    void textCellShowsAndFollowsModel();
    void textSetBeforeRootWaitsForRoot();
    void textWithoutRootDoesNotCrash();
    void rowGrowsWithLineCount();
    void markColoursOfLeftCell();
    void centreCellFollowsSelection();
    void plcHint_data();
    void plcHint();
    void tableCreateUiNamesTypeTwice();
    void layoutRequestsAreThrottled();
    void currentRowBelowScrolls_data();
    void currentRowBelowScrolls();
    void quickItemTableShowsTextAndSizesColumns();
    void basicCellTakesEqualShareAndMarks();

private:
    QQmlComponent* cellDocument(const QString& name);

    // Parent of the components made by cellDocument(), which therefore live as long as the test
    // object.
    QQmlEngine engine;
};

// The two types registered by hand are the ones that the inline QML of the last two cases uses as
// delegates. Each sits in a module of its own name, version 1.0, which is the form that
// O_OTable::createUi() imports.
void tst_TableCells::initTestCase()
{
    registerQtMyUiTableTypes();
    qmlRegisterType<O_OTableItemText>("O_OTableItemText", 1, 0, "O_OTableItemText");
    qmlRegisterType<O_OTableBasicTextCenterItem>("O_OTableBasicTextCenterItem", 1, 0,
                                                 "O_OTableBasicTextCenterItem");
}

// A load error is only logged and the component is returned all the same, so a broken document
// fails later, in the test that waits for its cells. The engine owns the result and callers must
// not delete it.
QQmlComponent* tst_TableCells::cellDocument(const QString& name)
{
    auto* component = new QQmlComponent(&engine, QUrl(QStringLiteral("qrc:/") + name), &engine);
    if (component->isError())
        qWarning() << component->errorString();
    return component;
}

void tst_TableCells::textCellShowsAndFollowsModel_data()
{
    QTest::addColumn<QString>("document");
    QTest::newRow("left-aligned cell") << QStringLiteral("O_OTableTextLeftItemQml.qml");
    QTest::newRow("centred cell") << QStringLiteral("O_OTableTextCenterItemQml.qml");
    QTest::newRow("PLC cell") << QStringLiteral("O_OTablePLCItemQml.qml");
}

void tst_TableCells::textCellShowsAndFollowsModel()
{
    QFETCH(QString, document);
    BaseTable t;
    QVERIFY(t.open(&engine, cellDocument(document)));
    // Cells are made when the table lays itself out, not when the model is set, hence the polling
    // before the item is used.
    KTRY_VERIFY_WITH_TIMEOUT(t.base->root->itemAtCell(2, 1), TestSupport::hangLimitMs);
    QQuickItem* item = t.base->root->itemAtCell(2, 1);
    QQuickText* text = nullptr;
    // The PLC document has no branch of its own: its controller must be found as one of these two
    // types, otherwise text stays null and the check below fails.
    if (auto* left = item->findChild<O_OTableTextLeftItem*>())
        text = left->text;
    else if (auto* centre = item->findChild<O_OTableTextCenterItem*>())
        text = centre->text;
    QVERIFY(text);
    KTRY_COMPARE_WITH_TIMEOUT(text->text(), QStringLiteral("2,1"), TestSupport::hangLimitMs);
    // Compared without waiting, so the write has to reach the visible text within this call.
    t.model->setItemText(2, 1, QStringLiteral("edited"));
    QCOMPARE(text->text(), QStringLiteral("edited"));
    // A silent write is not shown until announced.
    t.model->setData(2, 1, QStringLiteral("silent"));
    QCOMPARE(text->text(), QStringLiteral("edited"));
}

// A document that hands the text over before root: the cell still shows its
// text once root arrives.
void tst_TableCells::textSetBeforeRootWaitsForRoot()
{
    // Declared before t, so that it outlives the view that makes cells from it.
    QQmlComponent cell(&engine);
    cell.setData("import QtQuick 2.15\nimport O_OTableTextLeftItem 1.0\n"
                 "Item { id: root\n"
                 "  O_OTableTextLeftItem { text: text; background: background; modelItem: model; root: root }\n"
                 "  Rectangle { id: background; Text { id: text } } }",
                 QUrl(QStringLiteral("qrc:/TextFirst.qml")));
    QVERIFY2(cell.isReady(), qPrintable(cell.errorString()));
    BaseTable t;
    QVERIFY(t.open(&engine, &cell));
    KTRY_VERIFY_WITH_TIMEOUT(t.cell<O_OTableTextLeftItem>(1, 0), TestSupport::hangLimitMs);
    KTRY_COMPARE_WITH_TIMEOUT(t.cell<O_OTableTextLeftItem>(1, 0)->text->text(),
                              QStringLiteral("1,0"), 1000);
}

void tst_TableCells::textWithoutRootDoesNotCrash()
{
    // Declared first so that it is destroyed last. An item deletes the children it still has, and
    // the two texts live on the stack, so they must be gone before their parent.
    QQuickItem parent;
    QQuickText text(&parent);
    QQuickText hint(&parent);
    text.setText(QStringLiteral("two\nlines"));
    O_OTablePLCItem cell;
    cell.set_text(&text);
    cell.set_clewText(&hint);
    // The text has two lines here, but there is no root whose height could follow. The three calls
    // must cope with a missing root and model item and leave the line count at 1.
    cell.lineCountChanged();
    cell.reused();
    cell.pooled();
    QCOMPARE(cell.text, &text);
    QCOMPARE(cell.shownLineCount, 1);
}

// One line makes a row 30 high and each further line adds 25: three lines give 30 + 2 * 25 = 80,
// two give 55. The height has to shrink again as well as grow.
void tst_TableCells::rowGrowsWithLineCount()
{
    BaseTable t;
    QVERIFY(t.open(&engine, cellDocument(QStringLiteral("O_OTableTextLeftItemQml.qml"))));
    KTRY_VERIFY_WITH_TIMEOUT(t.cell<O_OTableTextLeftItem>(1, 0), TestSupport::hangLimitMs);
    O_OTableTextLeftItem* cell = t.cell<O_OTableTextLeftItem>(1, 0);
    t.model->setItemText(1, 0, QStringLiteral("a\nb\nc"));
    QCOMPARE(cell->shownLineCount, 3);
    QCOMPARE(cell->root->implicitHeight(), 80.0);
    t.model->setItemText(1, 0, QStringLiteral("a\nb"));
    QCOMPARE(cell->root->implicitHeight(), 55.0);
    // Called by hand in place of the view. The text still has two lines, yet the row must drop to
    // the height of one, or a recycled item would bring its old height to another row.
    cell->pooled();
    QCOMPARE(cell->root->implicitHeight(), 30.0);
    QCOMPARE(cell->shownLineCount, 1);
}

void tst_TableCells::markColoursOfLeftCell()
{
    BaseTable t;
    QVERIFY(t.open(&engine, cellDocument(QStringLiteral("O_OTableTextLeftItemQml.qml"))));
    KTRY_VERIFY_WITH_TIMEOUT(t.cell<O_OTableTextLeftItem>(1, 0), TestSupport::hangLimitMs);
    // Rows 1 and 2 cover both alternating colours: dark for the odd row, light for the even one.
    O_OTableTextLeftItem* odd = t.cell<O_OTableTextLeftItem>(1, 0);
    O_OTableTextLeftItem* even = t.cell<O_OTableTextLeftItem>(2, 0);
    // Only the first colour is polled. The later ones are compared directly, so a mark or a
    // selection must repaint the cell before the model call returns.
    KTRY_COMPARE_WITH_TIMEOUT(backgroundOf(odd), darkColor, TestSupport::hangLimitMs);
    QCOMPARE(backgroundOf(even), lightColor);

    t.model->setDataAndEmit(1, 0, true, O_OQTableModel::IsError);
    QCOMPARE(backgroundOf(odd), errorLightColor);
    // The error mark is still set at this point: the mark written last decides the colour.
    t.model->setDataAndEmit(1, 0, true, O_OQTableModel::IsSearch);
    QCOMPARE(backgroundOf(odd), searchLightColor);
    t.model->setDataAndEmit(1, 0, false, O_OQTableModel::IsError);
    QCOMPARE(backgroundOf(odd), darkColor);  // clearing one mark shows the normal colours

    t.model->itemSelectionModel->select(t.model->index(2, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(backgroundOf(even), selectedColor);
    QVERIFY(even->selected);
}

// Selects through column 0 with the Rows flag while watching column 1, so the cell has to react to
// a selection of its whole row. Deselecting must undo all three effects: text colour, font size
// and background. Row 1 returns to white here, whereas the left-aligned cell shows a dark odd row.
void tst_TableCells::centreCellFollowsSelection()
{
    BaseTable t;
    QVERIFY(t.open(&engine, cellDocument(QStringLiteral("O_OTableTextCenterItemQml.qml"))));
    KTRY_VERIFY_WITH_TIMEOUT(t.cell<O_OTableTextCenterItem>(1, 1), TestSupport::hangLimitMs);
    O_OTableTextCenterItem* cell = t.cell<O_OTableTextCenterItem>(1, 1);
    QItemSelectionModel* selection = t.model->itemSelectionModel;
    selection->select(t.model->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(cell->text->color(), QColor(Qt::white));
    QCOMPARE(cell->text->font().pixelSize(), 30);
    QCOMPARE(backgroundOf(cell), selectedColor);
    selection->select(t.model->index(1, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    QCOMPARE(cell->text->color(), QColor(Qt::black));
    QCOMPARE(cell->text->font().pixelSize(), 18);
    QCOMPARE(backgroundOf(cell), QColor(Qt::white));
}

void tst_TableCells::plcHint_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("shown");
    QTest::newRow("column 1 shows the hint") << 1 << 1 << true;
    QTest::newRow("column 0 hides it") << 1 << 0 << false;
    // BaseTable opens with four rows by default, so row 3 is the last one.
    QTest::newRow("last row hides it") << 3 << 1 << false;
}

void tst_TableCells::plcHint()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, shown);
    BaseTable t;
    QVERIFY(t.open(&engine, cellDocument(QStringLiteral("O_OTablePLCItemQml.qml"))));
    // Every row of column 1 gets a hint, the last one too, so that row hides it because of its
    // position and not for lack of text. These writes are silent; the single setDataChanged()
    // below announces the whole 4 x 3 range at once.
    for (int r = 0; r < 4; ++r)
        t.model->setData(r, 1, QStringLiteral("hint %1").arg(r), O_OQTableModel::PLCShortcutVarClew);
    t.model->setDataChanged(0, 0, 3, 2);
    KTRY_VERIFY_WITH_TIMEOUT(t.cell<O_OTablePLCItem>(row, column), TestSupport::hangLimitMs);
    O_OTablePLCItem* cell = t.cell<O_OTablePLCItem>(row, column);
    KTRY_COMPARE_WITH_TIMEOUT(cell->clewText->isVisible(), shown, TestSupport::hangLimitMs);
    if (shown)
        QCOMPARE(cell->clewText->text(), QStringLiteral("hint %1").arg(row));
    cell->pooled();
    // A pooled cell must drop its hint, or it could show the text of its former row when it is
    // used again.
    QCOMPARE(cell->clewText->text(), QString());
}

// Follows forceLayout() through its three outcomes: a call after a quiet spell runs at once, calls
// in a burst are held back, and one trailing pass runs later. The start time of lastLayout tells
// them apart, since it changes only when a pass restarts the timer.
void tst_TableCells::layoutRequestsAreThrottled()
{
    BaseTable t;
    QVERIFY(t.open(&engine, cellDocument(QStringLiteral("O_OTableBaseItemQml.qml"))));
    KTRY_VERIFY_WITH_TIMEOUT(!t.base->layoutPending, TestSupport::hangLimitMs);
    QTest::qWait(20);  // let the last pass of the opening age past the gap
    const qint64 opening = t.base->lastLayout.msecsSinceReference();
    t.base->forceLayout();
    QVERIFY(t.base->lastLayout.msecsSinceReference() > opening);  // ran at once
    QVERIFY(t.base->layoutPending);
    const qint64 first = t.base->lastLayout.msecsSinceReference();
    const qint64 gap = O_OTableBase::immediateGapMs;
    // With the gap raised to a minute, the next two calls count as a burst even on a machine that
    // stalls between them.
    O_OTableBase::immediateGapMs = 60000;
    t.base->forceLayout();
    t.base->forceLayout();
    // Restored before the next check, because a failing QCOMPARE leaves the function at once and
    // the static value would stay raised for later cases.
    O_OTableBase::immediateGapMs = gap;
    QCOMPARE(t.base->lastLayout.msecsSinceReference(), first);  // burst: no second pass
    KTRY_VERIFY_WITH_TIMEOUT(!t.base->layoutPending, TestSupport::hangLimitMs);
    QVERIFY(t.base->lastLayout.msecsSinceReference() >= first + 15);  // the trailing pass
}

void tst_TableCells::currentRowBelowScrolls_data()
{
    QTest::addColumn<int>("pastBottom");
    QTest::addColumn<double>("contentY");
    QTest::newRow("one past the last loaded row scrolls 30 px") << 1 << 30.0;
    QTest::newRow("two past stays") << 2 << 0.0;
}

// Forty rows do not fit into the 300-pixel window, so there are rows below the last loaded one.
// The target row is counted from bottomRow() at run time, which keeps the case independent of how
// many rows the view loads.
void tst_TableCells::currentRowBelowScrolls()
{
    QFETCH(int, pastBottom);
    QFETCH(double, contentY);
    BaseTable t;
    QVERIFY(t.open(&engine, cellDocument(QStringLiteral("O_OTableBaseItemQml.qml")), 40));
    KTRY_VERIFY_WITH_TIMEOUT(t.base->root->bottomRow() > 0, TestSupport::hangLimitMs);
    const int bottom = t.base->root->bottomRow();
    // Starting from 0 makes the expected contentY equal to the distance scrolled.
    QCOMPARE(t.base->root->contentY(), 0.0);
    t.model->itemSelectionModel->setCurrentIndex(
        t.model->index(bottom + pastBottom, 0),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(t.base->root->contentY(), contentY);
}

// The type name goes in twice, as module and as delegate, so it works only for a type registered
// in a module of the same name. The comparison is exact, down to the spaces and line breaks.
void tst_TableCells::tableCreateUiNamesTypeTwice()
{
    QCOMPARE(O_OTable::createUi(QStringLiteral("O_OTableAttributeItem")),
             QStringLiteral("import O_OTable 1.0 \nimport O_OTableAttributeItem 1.0 \n "
                            "O_OTable {delegate: O_OTableAttributeItem {modelItem: model}}"));
}

void tst_TableCells::quickItemTableShowsTextAndSizesColumns()
{
    QQuickWindow window;
    window.resize(300, 200);
    QQmlComponent component(&engine);
    component.setData(O_OTable::createUi(QStringLiteral("O_OTableItemText")).toUtf8(), QUrl());
    // Stays the owner: setParentItem() below sets only the visual parent. Being declared after the
    // window, the table is destroyed before it.
    std::unique_ptr<O_OTable> table(qobject_cast<O_OTable*>(component.create()));
    QVERIFY2(table, qPrintable(component.errorString()));
    table->setParentItem(window.contentItem());
    table->setSize(QSizeF(300, 200));
    auto model = makeModel(3, 3);
    // The member is written directly, so modelInit() and the change signal have to follow by hand,
    // in this order, before the table shows the model.
    table->baseModel = model.get();
    table->modelInit();
    emit table->modelChanged();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    KTRY_VERIFY_WITH_TIMEOUT(qobject_cast<O_OTableItemText*>(table->itemAtCell(1, 2)), TestSupport::hangLimitMs);
    auto* cell = qobject_cast<O_OTableItemText*>(table->itemAtCell(1, 2));
    QCOMPARE(cell->textInput->text(), QStringLiteral("1,2"));
    // Without explicit widths the columns share the table evenly: 300 / 3 = 100.
    QCOMPARE(cell->implicitWidth(), 100.0);
    model->setItemText(1, 2, QStringLiteral("new"));
    QCOMPARE(cell->textInput->text(), QStringLiteral("new"));
    model->setDataAndEmit(1, 2, true, O_OQTableModel::IsError);
    QCOMPARE(cell->backgroundRectangle->color(), errorLightColor);

    // Widths are fractions of the table width: 300 * 0.5 = 150 for column 0 and 300 * 0.25 = 75
    // for column 2. Setting the member announces nothing, so the signal is emitted separately and
    // loaded cells must resize at once.
    table->widths = {0.5, 0.25, 0.25};
    emit table->widthsChanged();
    QCOMPARE(qobject_cast<O_OTableItem*>(table->itemAtCell(1, 0))->implicitWidth(), 150.0);
    QCOMPARE(cell->implicitWidth(), 75.0);
    cell->pooled();
    QCOMPARE(cell->textInput->text(), QString());
}

void tst_TableCells::basicCellTakesEqualShareAndMarks()
{
    QQuickWindow window;
    // Four columns have three 1-pixel gaps between them: (403 - 3) / 4 = 100 for each cell.
    window.resize(403, 200);
    QQmlComponent component(&engine);
    component.setData("import O_OTableBasic 1.0\nimport O_OTableBasicTextCenterItem 1.0\n"
                      "O_OTableBasic { delegate: O_OTableBasicTextCenterItem { modelItem: model } }",
                      QUrl());
    std::unique_ptr<QQuickTableView> table(qobject_cast<QQuickTableView*>(component.create()));
    QVERIFY2(table, qPrintable(component.errorString()));
    table->setParentItem(window.contentItem());
    table->setSize(QSizeF(403, 200));
    auto model = makeModel(4, 4);
    table->setModel(QVariant::fromValue<QObject*>(model.get()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* view = static_cast<O_OTableView*>(table.get());
    KTRY_VERIFY_WITH_TIMEOUT(
        qobject_cast<O_OTableBasicTextCenterItem*>(view->itemAtCell(1, 1)), TestSupport::hangLimitMs);
    auto* cell = qobject_cast<O_OTableBasicTextCenterItem*>(view->itemAtCell(1, 1));
    QCOMPARE(cell->implicitWidth(), 100.0);
    QCOMPARE(cell->backgroundRectangle->color(), QColor(Qt::white));

    model->itemSelectionModel->select(model->index(1, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The row is already selected, so both states apply together: the error decides the
    // background, in its dark variant, and the selection keeps the text white.
    model->setDataAndEmit(1, 1, true, O_OQTableModel::IsError);
    QCOMPARE(cell->backgroundRectangle->color(), errorDarkColor);
    QCOMPARE(cell->text->color(), QColor(Qt::white));
    // Pooling must clear both flags, or the item would carry the marks of row 1 to the next row it
    // serves.
    cell->pooled();
    QVERIFY(!cell->isError);
    QVERIFY(!cell->selected);
}

// The moc output is included below because the Q_OBJECT class is defined in this .cpp file; its
// meta-object code would otherwise be missing.
QTEST_MAIN(tst_TableCells)
#include "tst_tablecells.moc"
