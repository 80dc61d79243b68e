/*
 * Checks how list rows are bound to model items, sized, pooled and refilled, both on bare rows and
 * inside real Qt Quick list views. The row types below are registered with QML once, before the
 * tests, so that a view can create them as delegates by name. The views make the rows themselves,
 * so each row keeps a record of what happened to it, in its own fields or in a shared log. The
 * tests then fetch live rows by index and read those records, polling first where the view may not
 * have made the row yet.
 */
#include "KTry.h"
#include "La.h"
#include "O_OListModel.h"
#include "O_OListView.h"
#include "O_OListViewAbstractButton.h"
#include "O_OListViewItem.h"
#include "O_OListViewOld.h"
#include "O_OQTableModel.h"
#include "O_OTreeView.h"
#include "QtMyUiViewsRegister.h"
#include "WaitLimit.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSet>
#include <QTest>
#include <QSignalSpy>

#include <memory>

namespace {
// Shared by all logging rows, since the view creates them and a test has no chance to hand them a
// log. Clear it just before the step to be observed.
QStringList calls;

// Records the size it has at its first fill.
class SizedRow : public O_OListViewItem
{
    Q_OBJECT
public:
    explicit SizedRow(QQuickItem* parent = nullptr) : O_OListViewItem(parent)
    {
        // The first rule is for the width and the second for the height: in a view 200 wide the
        // row becomes 200 x 200 / 4 = 50.
        setLayout(new La(La::Fill), new La(La::WidthPart, 4));
    }
    QSizeF sizeAtFirstFill;
    int inits = 0;
    void modelItemInit() override { ++inits; O_OListViewItem::modelItemInit(); }
    void reused() override
    {
        // A default QSizeF counts as empty, so the first real size is stored and later fills leave
        // it alone.
        if (sizeAtFirstFill.isEmpty())
            sizeAtFirstFill = size();
    }
};

// Shows the row it was last filled for, as a row of a real list does.
class IndexRow : public O_OListViewItem
{
    Q_OBJECT
public:
    explicit IndexRow(QQuickItem* parent = nullptr) : O_OListViewItem(parent)
    {
        setLayout(new La(La::Fill), new La(La::Fixed, 20));
    }
    // Differs from the -1 that index() gives without a model item, so a row that was never filled
    // can be told from one filled without a model.
    int shown = -2;
    bool sawView = false;
    void reused() override
    {
        shown = index();
        sawView = sawView || view;
    }
};

// Logs each call with the index the row has at that moment, so the order of the log shows which
// row was pooled and refilled when.
class LoggingButton : public O_OListViewAbstractButton
{
    Q_OBJECT
public:
    explicit LoggingButton(QQuickItem* parent = nullptr) : O_OListViewAbstractButton(parent)
    {
        setLayout(new La(La::Fill), new La(La::Fixed, 30));
    }
    void reused() override { calls << QString("reused %1").arg(index()); }
    void pooled() override { calls << QString("pooled %1").arg(index()); }
};

// Goes through the meta-object because the list view's C++ class is not public API. The result
// stays null when the view has no delegate for that index.
QQuickItem* itemAt(QObject* listView, int index)
{
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(listView, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
    return item;
}
}

class tst_ListViews : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sameModelItemDoesNotInitialiseAgain();
    void rulesFromTheConstructorComeFirst();
    void droppedModelItemIsNotRead();
    void reusedRowsShowTheirNewRow();
    void sizeRules_data();
    void sizeRules();
    void listViewShowsItsModel();
    void oldListRefreshAndButtons();
    void treeViewRows();
};

// The backend has to be chosen before the first window is created, and the types have to be
// registered before a view names them, so both happen ahead of the tests.
void tst_ListViews::initTestCase()
{
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    registerQtMyUiViewTypes();
    qmlRegisterType<SizedRow>("SizedRow", 1, 0, "SizedRow");
    qmlRegisterType<IndexRow>("IndexRow", 1, 0, "IndexRow");
    qmlRegisterType<LoggingButton>("LoggingButton", 1, 0, "LoggingButton");
}

void tst_ListViews::sameModelItemDoesNotInitialiseAgain()
{
    SizedRow row;
    // Declared after the row and so destroyed before it: the row outlives its model item here too.
    QObject model;
    model.setProperty("index", 4);
    QSignalSpy changed(&row, &O_OListViewItem::modelItemChanged);
    row.set_modelItem(&model);
    row.set_modelItem(&model);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(row.inits, 1);
    QCOMPARE(row.index(), 4);
    QCOMPARE(row.view, nullptr);  // not inside a list view
}

// The rules are set in the row's constructor, so the very first fill must already see the final
// size and not a default one.
void tst_ListViews::rulesFromTheConstructorComeFirst()
{
    QQuickWindow window;
    window.resize(200, 100);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\nimport SizedRow 1.0\n"
                      "ListView { width: 200; height: 100; model: 3; delegate: SizedRow { modelItem: model } }",
                      QUrl());
    // Declared after the window and the engine, so the view and its rows are destroyed before
    // either of them.
    std::unique_ptr<QObject> view(component.create());
    QVERIFY2(view, qPrintable(component.errorString()));
    // A view created from a component has no visual parent, and without one it would not be part
    // of the window's scene.
    qobject_cast<QQuickItem*>(view.get())->setParentItem(window.contentItem());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto row = qobject_cast<SizedRow*>(itemAt(view.get(), 0));
    QVERIFY(row);
    QCOMPARE(row->sizeAtFirstFill, QSizeF(200, 50));  // height follows the view's width
    view->setProperty("width", 100);
    // The new size is expected at once, with no event loop in between: 100 wide gives a height of
    // 100 / 4 = 25.
    QCOMPARE(row->size(), QSizeF(100, 25));
}

// The view deletes the model objects of a replaced model before it lets go of
// the rows bound to them.
void tst_ListViews::droppedModelItemIsNotRead()
{
    O_OListViewItem row;
    auto model = std::make_unique<QObject>();
    model->setProperty("index", 2);
    row.set_modelItem(model.get());
    QCOMPARE(row.index(), 2);
    model.reset();
    QCOMPARE(row.getModelItem(), nullptr);
    QCOMPARE(row.index(), -1);
}

// A row the view pools and hands to another row hears of it and fills itself
// again, with its view known.
void tst_ListViews::reusedRowsShowTheirNewRow()
{
    QQuickWindow window;
    window.resize(200, 100);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\nimport IndexRow 1.0\n"
                      "ListView { width: 200; height: 100; reuseItems: true; model: 200;"
                      " delegate: IndexRow { modelItem: model } }",
                      QUrl());
    std::unique_ptr<QObject> view(component.create());
    QVERIFY2(view, qPrintable(component.errorString()));
    auto list = qobject_cast<QQuickItem*>(view.get());
    list->setParentItem(window.contentItem());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    KTRY_VERIFY_WITH_TIMEOUT(itemAt(list, 0), TestSupport::hangLimitMs);
    // Holds the rows that fill the view at the start: 100 px at 20 px each makes five. The
    // pointers serve only to recognise a row later and are not dereferenced through this set.
    QSet<QQuickItem*> made;
    for (int row = 0; row < 5; ++row)
        made << itemAt(list, row);
    bool sawReuse = false;
    for (int row : {50, 120, 7, 199, 60}) {
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 0));  // Beginning
        KTRY_VERIFY_WITH_TIMEOUT(itemAt(list, row), TestSupport::hangLimitMs);
        // The upper bound matters at the end of the list: for row 199 only that row is checked, as
        // 204 is cut to 200.
        for (int visible = row; visible < qMin(row + 5, 200); ++visible) {
            auto item = qobject_cast<IndexRow*>(itemAt(list, visible));
            QVERIFY(item);
            sawReuse = sawReuse || made.contains(item);
            // A recycled row that was not filled again would still show its former number here.
            QCOMPARE(item->shown, visible);
            QVERIFY(item->sawView);
        }
    }
    QVERIFY2(sawReuse, "the view made new rows instead of reusing pooled ones");
}

// The type column holds La::LayoutType values as plain numbers, and the same rule is used for
// width and height. A part rule divides one side of the view for both: type 2 gives 200 / 4 = 50
// twice, type 3 gives 80 / 4 = 20 twice.
void tst_ListViews::sizeRules_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    // A view of 200 x 80; the row starts at 100 x 30.
    QTest::newRow("fill") << 0 << 1.0 << 200.0 << 80.0;
    QTest::newRow("fixed") << 1 << 40.0 << 40.0 << 40.0;
    QTest::newRow("part of the view's width") << 2 << 4.0 << 50.0 << 50.0;
    QTest::newRow("part of the view's height") << 3 << 4.0 << 20.0 << 20.0;
    QTest::newRow("other type leaves it") << 7 << 4.0 << 100.0 << 30.0;
}

void tst_ListViews::sizeRules()
{
    QFETCH(int, type);
    QFETCH(double, value);
    QFETCH(double, width);
    QFETCH(double, height);
    QQuickItem view;
    view.setSize(QSizeF(200, 80));
    O_OListViewItem row;
    row.setSize(QSizeF(100, 30));
    // The view is set by hand, and before the rules, because setLayout applies them at once and
    // the part and fill rules need the view's size.
    row.view = &view;
    row.setLayout(new La(La::LayoutType(type), value), new La(La::LayoutType(type), value));
    QCOMPARE(row.size(), QSizeF(width, height));
    row.setTheW(nullptr);  // a null rule keeps the current one
    QCOMPARE(row.size(), QSizeF(width, height));
}

// create() takes the delegate's registered type name and builds both the view and its model, which
// is why both pointers are checked before use.
void tst_ListViews::listViewShowsItsModel()
{
    QQuickWindow window;
    window.resize(200, 100);
    auto list = new O_OListView(window.contentItem());
    list->setSize(QSizeF(200, 100));
    list->create("SizedRow");
    QVERIFY(list->listView);
    QVERIFY(list->listModel);
    QCOMPARE(list->listView->property("reuseItems").toBool(), true);
    list->listModel->setStringList({"a", "b"});
    list->setScrollBar(Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    KTRY_VERIFY_WITH_TIMEOUT(itemAt(list->listView, 1), TestSupport::hangLimitMs);
    // The index comes from the model item bound to the row, so this shows that the delegate was
    // connected to the right entry.
    QCOMPARE(qobject_cast<SizedRow*>(itemAt(list->listView, 1))->index(), 1);
}

void tst_ListViews::oldListRefreshAndButtons()
{
    QQuickWindow window;
    window.resize(200, 100);
    auto list = new O_OListViewOld(window.contentItem());
    list->setSize(QSizeF(200, 100));
    list->create("LoggingButton");
    QVERIFY(list->tableModel);
    list->tableModel->setColumnCount(1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    list->setRowCount(2);
    QCOMPARE(list->tableModel->rowCount(), 2);
    // Created after the first setRowCount, so it counts only the repeated call: an unchanged row
    // count must still announce changed data once, or the rows would not refresh.
    QSignalSpy refreshed(list->tableModel, &QAbstractItemModel::dataChanged);
    list->setRowCount(2);
    QCOMPARE(refreshed.count(), 1);
    QCOMPARE(list->tableModel->rowCount(), 2);

    // 10 rows of 31 px: the rows past the view and its cache have no delegate.
    list->listView->setProperty("cacheBuffer", 0);
    // Ten rows take 310 px in a view of 100 px. Row 3 starts at 93 and is the last to show, while
    // row 9 starts at 279.
    list->setRowCountButton(10);
    KTRY_VERIFY_WITH_TIMEOUT(itemAt(list->listView, 0), TestSupport::hangLimitMs);
    // Drops what was logged while the rows were first created, so that the log starts with the
    // refresh.
    calls.clear();
    list->setRowCountButton(10);
    // The log is read without running the event loop, so the refresh must happen inside the call.
    // The size check also protects the two at() calls below.
    QVERIFY(calls.size() >= 2);
    QCOMPARE(calls.at(0), QString("pooled 0"));
    QCOMPARE(calls.at(1), QString("reused 0"));
    QVERIFY(!calls.contains("reused 9"));
}

void tst_ListViews::treeViewRows()
{
    QQuickWindow window;
    window.resize(200, 100);
    auto tree = new O_OTreeView(window.contentItem());
    tree->setSize(QSizeF(200, 100));
    QVERIFY(tree->listView);
    // A plain number is enough as a model here: it gives two rows, and the test looks only at
    // their size.
    tree->listView->setProperty("model", 2);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    KTRY_VERIFY_WITH_TIMEOUT(itemAt(tree->listView, 1), TestSupport::hangLimitMs);
    QCOMPARE(itemAt(tree->listView, 1)->size(), QSizeF(200, 30));
}

QTEST_MAIN(tst_ListViews)
#include "tst_listviews.moc"
