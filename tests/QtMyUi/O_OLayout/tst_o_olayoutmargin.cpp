// The margin layout, the anchoring helpers, the delayed item and the QML
// registration of the layout types.

#include "KTry.h"
#include "La.h"
#include "O_ODelayItem.h"
#include "O_OLayout.h"
#include "O_OLayoutMargin.h"
#include "O_OLayoutRegister.h"
#include "O_OUi.h"
#include "O_OUiDefine.h"
#include "WaitLimit.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <memory>

namespace {

class CountingDelayItem : public O_ODelayItem
{
public:
    using O_ODelayItem::O_ODelayItem;
    // The hook does nothing but count, so a second initialisation shows as 2.
    void init() override { ++runs; }
    int runs = 0;
};

// Position is relative to the parent item, so the expected rectangles are in the parent's
// coordinates.
QRectF geometry(const QQuickItem *item)
{
    return QRectF(item->position(), item->size());
}

} // namespace

// Checks where items end up once their surroundings change size. Tests of the margin layout size
// the outer item and read the inner one; tests of the anchoring helpers attach an item first and
// resize the parent afterwards, which separates a live binding from a position worked out once.
// The remaining tests count initialisations of the delayed item and load the layout types through
// a QML engine.
class tst_O_OLayoutMargin : public QObject
{
    Q_OBJECT

private slots:
    void marginLayoutSitsInsideTheMargin_data();
    void marginLayoutSitsInsideTheMargin();
    void marginLayoutSolvesItsEntries();
    void anchoringHelpers_data();
    void anchoringHelpers();
    void centerInIsOnceWithoutBinding();
    void centeredItemIsHeldAtParentSize_data();
    void centeredItemIsHeldAtParentSize();
    void delayItemInitialisesOnce_data();
    void delayItemInitialisesOnce();
    void qmlModulesNamedAfterTheTypes();
};

void tst_O_OLayoutMargin::marginLayoutSitsInsideTheMargin_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QRectF>("expected");
    QTest::newRow("no margin") << 0 << QRectF(0, 0, 200, 100);
    // Each margin is taken off twice: 200 - 2 * 6 = 188 and 100 - 2 * 6 = 88.
    QTest::newRow("margin 6 on every side") << 1 << QRectF(6, 6, 188, 88);
    QTest::newRow("QMargins(1, 2, 3, 4): left, top, right, bottom") << 2
                                                                     << QRectF(1, 2, 196, 94);
    // Opposite sides add up: 200 - (1 + 3) = 196 wide and 100 - (2 + 4) = 94 high.
    QTest::newRow("margin changed afterwards") << 3 << QRectF(10, 10, 180, 80);
}

void tst_O_OLayoutMargin::marginLayoutSitsInsideTheMargin()
{
    QFETCH(int, form);
    QFETCH(QRectF, expected);
    QQuickItem parent;
    O_OLayoutMargin *margin = nullptr;
    switch (form) {
    case 0: margin = new O_OLayoutMargin(1, &parent); break;
    case 1: margin = new O_OLayoutMargin(1, 6, &parent); break;
    case 2: margin = new O_OLayoutMargin(1, QMargins(1, 2, 3, 4), &parent); break;
    case 3:
        // Starts with 6, so the expected 10 can only come from setMargin(), which must replace the
        // old margin, not add to it.
        margin = new O_OLayoutMargin(0, 6, &parent);
        margin->setMargin(10);
        break;
    }
    QCOMPARE(margin->parentItem(), &parent);
    QCOMPARE(margin->layout->parentItem(), margin);
    // The margin item does not take its size from the parent, which has none here; it is sized
    // directly and the inner layout follows at once.
    margin->setSize(QSizeF(200, 100));
    QCOMPARE(geometry(margin->layout), expected);
    QVERIFY(margin->metaObject()->indexOfSignal("exclusive()") >= 0);
}

// The inner layout runs in timer mode: one solve at once, one more after the
// interval.
void tst_O_OLayoutMargin::marginLayoutSolvesItsEntries()
{
    O_OLayoutMargin margin(0, 5, nullptr);
    auto *left = new QQuickItem;
    auto *right = new QQuickItem;
    margin.layout->push_back(left, La(La::Fixed, 40), La());
    margin.layout->push_back(right, La(), La());
    margin.setSize(QSizeF(110, 30));
    // The inner layout is 110 - 2 * 5 = 100 wide, less 40 for the left entry. Polling is needed
    // because the final width may come only with the timer's solve.
    KTRY_COMPARE_WITH_TIMEOUT(right->width(), 60.0, TestSupport::hangLimitMs);
    QCOMPARE(right->x(), 40.0);
    QCOMPARE(right->height(), 20.0);

    margin.setWidth(210);
    // 210 - 10 - 40 = 160; this change may fall inside the interval opened earlier, so it is
    // polled too.
    KTRY_COMPARE_WITH_TIMEOUT(right->width(), 160.0, TestSupport::hangLimitMs);
}

void tst_O_OLayoutMargin::anchoringHelpers_data()
{
    QTest::addColumn<int>("helper");
    QTest::addColumn<QRectF>("expected");
    QTest::newRow("O_OUi::setParentAnchorsFill") << 0 << QRectF(0, 0, 300, 200);
    QTest::newRow("O_OUi::anchorsFillP") << 1 << QRectF(0, 0, 300, 200);
    // Expected for a 50 x 20 item in the resized parent: (300 - 50) / 2 = 125 and (200 - 20) / 2 =
    // 90.
    QTest::newRow("O_OUi::anchorsCenterInP") << 2 << QRectF(125, 90, 50, 20);
    QTest::newRow("O_OUi::setParentAnchorsMargins, one margin") << 3 << QRectF(5, 5, 290, 190);
    QTest::newRow("O_OUi::setParentAnchorsMargins, left right top bottom")
        << 4 << QRectF(1, 3, 297, 193);
    QTest::newRow("O_OUiDefine::setParentAnchorsFill") << 5 << QRectF(0, 0, 300, 200);
    QTest::newRow("O_OUiDefine::setParentAnchorsMargins") << 6 << QRectF(7, 7, 286, 186);
    QTest::newRow("O_OUiDefine::anchorsCenterIn") << 7 << QRectF(125, 90, 50, 20);
}

// Every helper must keep following the parent when it is resized.
void tst_O_OLayoutMargin::anchoringHelpers()
{
    QFETCH(int, helper);
    QFETCH(QRectF, expected);
    QQuickItem parent;
    parent.setSize(QSizeF(100, 100));
    auto *item = new QQuickItem;
    item->setSize(QSizeF(50, 20));
    switch (helper) {
    case 0: O_OUi::setParentAnchorsFill(item, &parent); break;
    case 1:
        // The helpers ending in P are given only the item and work from its parent, so the parent
        // has to be set first.
        O_OUi::setParentItem(item, &parent);
        O_OUi::anchorsFillP(item);
        break;
    case 2:
        O_OUi::setParentItem(item, &parent);
        O_OUi::anchorsCenterInP(item);
        break;
    case 3: O_OUi::setParentAnchorsMargins(item, &parent, 5); break;
    case 4: O_OUi::setParentAnchorsMargins(item, &parent, 1, 2, 3, 4); break;
    case 5: O_OUiDefine::setParentAnchorsFill(item, &parent); break;
    case 6: O_OUiDefine::setParentAnchorsMargins(item, &parent, 7); break;
    case 7:
        O_OUiDefine::setParentItem(item, &parent);
        O_OUiDefine::anchorsCenterIn(item, &parent);
        break;
    }
    QCOMPARE(item->parentItem(), &parent);
    // The object parent matters for ownership: it lets the parent on the stack delete the item.
    QCOMPARE(item->parent(), &parent);
    // Resized only after the helper has run, so a geometry computed once for 100 x 100 would not
    // match.
    parent.setSize(QSizeF(300, 200));
    QCOMPARE(geometry(item), expected);
}

void tst_O_OLayoutMargin::centerInIsOnceWithoutBinding()
{
    QQuickItem parent;
    parent.setSize(QSizeF(100, 60));
    QQuickItem item(&parent);
    item.setSize(QSizeF(40, 20));
    O_OUi::centerIn(&item, &parent);
    // (100 - 40) / 2 = 30 and (60 - 20) / 2 = 20.
    QCOMPARE(item.position(), QPointF(30, 20));
    parent.setSize(QSizeF(300, 300));
    // A live binding would have moved the item to (130, 140); callers must centre again after a
    // resize.
    QCOMPARE(item.position(), QPointF(30, 20));
}

void tst_O_OLayoutMargin::centeredItemIsHeldAtParentSize_data()
{
    QTest::addColumn<bool>("define");
    QTest::newRow("O_OUi") << false;
    QTest::newRow("O_OUiDefine") << true;
}

void tst_O_OLayoutMargin::centeredItemIsHeldAtParentSize()
{
    QFETCH(bool, define);
    QQuickItem parent;
    parent.setSize(QSizeF(300, 200));
    auto *item = new QQuickItem;
    if (define)
        O_OUiDefine::setParentAnchorsCenterIn(item, &parent);
    else
        O_OUi::setParentAnchorsCenterIn(item, &parent);
    // Centring through this helper also gives the item the parent's size, so its own size is lost.
    QCOMPARE(item->size(), QSizeF(300, 200));
    item->setWidth(50);
    // A width set from outside is overruled within the same call; the helper reacts to the item's
    // own size changes.
    QCOMPARE(item->width(), 300.0);
    item->setHeight(10);
    QCOMPARE(item->height(), 200.0);

    // The parent's own resize does not reach the item.
    parent.setSize(QSizeF(400, 250));
    QCOMPARE(item->size(), QSizeF(300, 200));
    item->setWidth(1);
    // The parent's size is read when the item changes, not stored, so the item's next change picks
    // up 400.
    QCOMPARE(item->width(), 400.0);
}

void tst_O_OLayoutMargin::delayItemInitialisesOnce_data()
{
    QTest::addColumn<QString>("calls");
    QTest::newRow("show, hide, initial") << "svi";
    QTest::newRow("hide, show") << "vs";
    QTest::newRow("initial, show, initial") << "isi";
}

// Letters: s = setVisible(true), v = setVisible(false), i = initial().
void tst_O_OLayoutMargin::delayItemInitialisesOnce()
{
    QFETCH(QString, calls);
    CountingDelayItem item(nullptr);
    for (const QChar call : calls) {
        if (call == QLatin1Char('i'))
            item.initial();
        else
            item.setVisible(call == QLatin1Char('s'));
        // Checked after each call, not just at the end: the first call must initialise, even when
        // it hides the item, and later ones must not do so again.
        QCOMPARE(item.runs, 1);
    }
    // The later of the last s and the last v decides; initial() has no say. "svi" gives 0 > 1, so
    // hidden; "isi" has no v, giving 1 > -1, so visible.
    QCOMPARE(item.isVisible(), calls.lastIndexOf('s') > calls.lastIndexOf('v'));
}

void tst_O_OLayoutMargin::qmlModulesNamedAfterTheTypes()
{
    registerO_OLayoutTypes();
    // Registering twice must do no harm: the imports below still have to work.
    registerO_OLayoutTypes();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // Each type lives in a module of its own name, so both modules are imported separately.
    component.setData("import QtQuick 2.15\n"
                      "import O_OLayout 1.0\n"
                      "import O_OLayoutMargin 1.0\n"
                      "Item {\n"
                      "  width: 100; height: 50\n"
                      "  O_OLayout { objectName: \"row\"; anchors.fill: parent }\n"
                      "  O_OLayoutMargin { objectName: \"margin\"; width: 40; height: 40 }\n"
                      "}\n",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    // create() returns null when an import or a type cannot be resolved; the error text then says
    // which.
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *row = root->findChild<O_OLayout *>("row");
    auto *margin = root->findChild<O_OLayoutMargin *>("margin");
    QVERIFY(row);
    QVERIFY(margin);
    QCOMPARE(row->width(), 100.0);
    // Created from QML without a margin, the inner layout covers the full 40.
    QCOMPARE(margin->layout->width(), 40.0);
}

QTEST_MAIN(tst_O_OLayoutMargin)
#include "tst_o_olayoutmargin.moc"
