// Page stacks: showing, hiding, history and index addressing, and that a
// deleted page is never shown again.

#include "O_OStackLayoutView.h"
#include "O_OStackLayoutViewVisble.h"
#include "O_OStackViewIndex.h"
#include "O_OStackViewIndexEnable.h"

#include <QTest>
#include <QSignalSpy>

namespace {
// Both properties have to agree, because a stack of this kind switches two of them: a page that is
// opaque but still disabled does not count as shown. isEnabled gives the effective state, which
// takes in the parent items, so the check also fails if the stack itself is disabled.
bool shownByOpacity(const QQuickItem* page)
{
    return page->opacity() == 1 && page->isEnabled();
}

// Not the plain opposite of shownByOpacity: a page at opacity 0 that is still enabled passes
// neither check, so a switch that changes one property and forgets the other fails whichever state
// the test expects.
bool hiddenByOpacity(const QQuickItem* page)
{
    return page->opacity() == 0 && !page->isEnabled();
}

// Pages named "A", "B", ...; `script` is a list of steps such as "push A",
// "pop", "clear A", "index 2".
struct Rig
{
    // Owns the pages through their QObject parent, whichever way the constructor adds them, so
    // they go when the rig goes and a test deletes a page by hand just to see how the stack
    // reacts.
    O_OStackLayoutView stack;
    // Plain pointers that own nothing. value() gives null for a name that was not created, which
    // is how the step "push Z" pushes a null page. Whoever deletes a page must also take it out of
    // this map, or later lookups return a dangling pointer.
    QMap<QString, QQuickItem*> pages;

    // Makes one page per character of `names`. With `adopt` the pages become child items in that
    // order, so for "ABC" the child indexes are A 0, B 1, C 2. Without it a page gets a QObject
    // parent but no parent item, so it has no index until it is pushed.
    explicit Rig(const QString& names, bool adopt)
    {
        stack.setSize(QSizeF(200, 100));
        for (const QChar name : names) {
            auto page = new QQuickItem;
            page->setObjectName(name);
            pages.insert(name, page);
            if (adopt)
                stack.anchorsFill(page, false);
            else
                page->setParent(&stack);
        }
    }

    // Carries out the steps in order on the one stack. An unknown verb records a test failure but
    // does not leave the loop, so the steps after it still run. "push", "clear" and "index" need a
    // second word; "index -1" works because the sign is part of that word.
    void run(const QStringList& script)
    {
        for (const QString& step : script) {
            const QStringList words = step.split(QLatin1Char(' '));
            if (words.at(0) == "push")
                stack.push(pages.value(words.at(1)));
            else if (words.at(0) == "pop")
                stack.pop();
            else if (words.at(0) == "clear")
                stack.clearHistory(pages.value(words.at(1)));
            else if (words.at(0) == "index")
                stack.setCurrentIndex(words.at(1).toInt());
            else
                QTest::qFail(qPrintable("unknown step " + step), __FILE__, __LINE__);
        }
    }

    // Pops the whole history: the page each pop shows, "-" for none. After
    // a pop the newest entry is the page shown, so this reads every entry
    // below the newest one.
    QString popTrail()
    {
        QString trail;
        // The number of rounds is read once, before the first pop, so the trail gets one character
        // per history entry and the loop ends even if pop should fail to shrink the history. After
        // pushes of A, B, A the three pops show B, A and nothing: "BA-".
        for (int depth = stack.depth(); depth > 0; --depth) {
            stack.pop();
            trail += stack.currentItem ? stack.currentItem->objectName() : QStringLiteral("-");
        }
        return trail;
    }
};
}

// Qt Test runs a slot with a _data partner once per row of that partner's table. Each test builds
// its own stack, so no history or page passes from one row or test to the next.
class tst_PageStacks : public QObject
{
    Q_OBJECT

private slots:
    void historyStack_data();
    void historyStack();
    void historyStackSignals_data();
    void historyStackSignals();
    void historyIsCappedAt250();
    void adoptedPageIsHiddenAndFillsWhenShown_data();
    void adoptedPageIsHiddenAndFillsWhenShown();
    void pushedPageWithoutAdoptionIsNotResized();
    void foreignChildShiftsIndexesAndIsHidden();
    void deletedPageIsNeverShown_data();
    void deletedPageIsNeverShown();
    void visibleStackHidesByVisibility();
    void indexStackRegistration_data();
    void indexStackRegistration();
    void indexStackSetCurrentIndex_data();
    void indexStackSetCurrentIndex();
    void indexStackForgetsDeletedPages_data();
    void indexStackForgetsDeletedPages();
    void enableStackHidesByEnabledAndOpacity();
};

// The rows run on pages A, B and C at child indexes 0, 1 and 2. `currentIndex` is that child index
// of the shown page, not its place in the history; `depth` is the number of history entries after
// the script and before popTrail empties them.
void tst_PageStacks::historyStack_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("currentIndex");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("popTrail");

    QTest::newRow("empty stack") << QStringList{} << "" << -1 << 0 << "";
    QTest::newRow("push shows the page") << QStringList{"push A"} << "A" << 0 << 1 << "-";
    QTest::newRow("push the current page again changes nothing")
        << QStringList{"push B", "push B"} << "B" << 1 << 1 << "-";
    QTest::newRow("A, B, A keeps all three newest first")
        << QStringList{"push A", "push B", "push A"} << "A" << 0 << 3 << "BA-";
    // The history A, B, A loses both entries of A, so the depth falls from 3 to 1; dropping just
    // the newest would leave 2. A stays on show although it has no entry any more. The pop then
    // removes the entry of B and finds nothing below it, hence "-" and not "B".
    QTest::newRow("clearHistory of A leaves B alone")
        << QStringList{"push A", "push B", "push A", "clear A"} << "A" << 0 << 1 << "-";
    QTest::newRow("pop shows the entry below")
        << QStringList{"push A", "push B", "push C", "pop"} << "B" << 1 << 2 << "A-";
    // With the history empty there is no page to fall back on, so the current item becomes null,
    // the index -1, and all three pages are checked to be hidden.
    QTest::newRow("pop the last entry leaves nothing shown")
        << QStringList{"push A", "pop"} << "" << -1 << 0 << "";
    QTest::newRow("pop on an empty history") << QStringList{"pop"} << "" << -1 << 0 << "";
    QTest::newRow("setCurrentIndex pushes the child at that index")
        << QStringList{"index 2", "index 0"} << "A" << 0 << 2 << "C-";
    QTest::newRow("setCurrentIndex -1 changes nothing")
        << QStringList{"index 1", "index -1"} << "B" << 1 << 1 << "-";
    // Three pages make 3 the first index past the end, the boundary where an off-by-one in the
    // range check would show. B stays current and no entry is added.
    QTest::newRow("setCurrentIndex count changes nothing")
        << QStringList{"index 1", "index 3"} << "B" << 1 << 1 << "-";
    // The rig has no page Z, so the lookup gives null and the stack is asked to push a null
    // pointer. A must stay shown and the depth must stay 1.
    QTest::newRow("push null changes nothing") << QStringList{"push A", "push Z"} << "A" << 0 << 1 << "-";
}

void tst_PageStacks::historyStack()
{
    QFETCH(QStringList, script);
    QFETCH(QString, current);
    QFETCH(int, currentIndex);
    QFETCH(int, depth);
    QFETCH(QString, popTrail);

    Rig rig("ABC", true);
    rig.run(script);
    // A null current item is turned into a null QString, which compares equal to the empty string
    // the rows use for "nothing shown".
    QCOMPARE(rig.stack.currentItem ? rig.stack.currentItem->objectName() : QString(), current);
    QCOMPARE(rig.stack.currentIndex, currentIndex);
    QCOMPARE(rig.stack.depth(), depth);
    // Looks at all three pages and not just the current one, so a page left visible by an earlier
    // step is caught. When `current` is empty no name matches it, and each page has to be hidden.
    for (QQuickItem* page : qAsConst(rig.pages)) {
        if (page->objectName() == current)
            QVERIFY2(shownByOpacity(page), qPrintable(page->objectName()));
        else
            QVERIFY2(hiddenByOpacity(page), qPrintable(page->objectName()));
    }
    // Has to come last: reading the trail pops the whole history and hides the pages that the
    // checks above look at.
    QCOMPARE(rig.popTrail(), popTrail);
}

// `setup` brings the stack into a state without being observed; `signalsInOrder` lists what `step`
// alone emits. The item signal is expected before the index signal wherever the shown page
// changes.
void tst_PageStacks::historyStackSignals_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("step");
    QTest::addColumn<QStringList>("signalsInOrder");

    QTest::newRow("first push: item then index")
        << QStringList{} << QStringList{"push B"} << QStringList{"item", "index"};
    QTest::newRow("push of the current page: none")
        << QStringList{"push B"} << QStringList{"push B"} << QStringList{};
    QTest::newRow("pop to another page: item then index")
        << QStringList{"push A", "push B"} << QStringList{"pop"} << QStringList{"item", "index"};
    // Clearing B leaves A, A. The first pop goes from A to A and is silent; the second empties the
    // history and emits the one pair listed. Had the first pop reported as well, the list would
    // hold four words.
    QTest::newRow("pop back to the same page: none")
        << QStringList{"push A", "push B", "push A"} << QStringList{"clear B", "pop", "pop"} << QStringList{"item", "index"};
    QTest::newRow("pop the last entry: item then index")
        << QStringList{"push C"} << QStringList{"pop"} << QStringList{"item", "index"};
    QTest::newRow("pop on empty: none") << QStringList{} << QStringList{"pop"} << QStringList{};
}

void tst_PageStacks::historyStackSignals()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, step);
    QFETCH(QStringList, signalsInOrder);

    Rig rig("ABC", true);
    rig.run(setup);
    QStringList order;
    // Connected after the setup has run, so its signals are not in the list. Both handlers append
    // to the same list, which makes the comparison cover the order of the two signals as well as
    // their number.
    connect(&rig.stack, &O_OStackLayoutView::currentItemChanged, this, [&order] { order << "item"; });
    connect(&rig.stack, &O_OStackLayoutView::currentIndexChanged, this, [&order] { order << "index"; });
    rig.run(step);
    QCOMPARE(order, signalsInOrder);
}

void tst_PageStacks::historyIsCappedAt250()
{
    Rig rig("AB", true);
    // The pages alternate because a push of the page already shown adds no entry. Rounds 0 to 250
    // push A on even and B on odd numbers, so both the first and the last push are A.
    for (int i = 0; i < 251; ++i)
        rig.run({i % 2 ? "push B" : "push A"});
    QCOMPARE(rig.stack.depth(), 250);
    // The last push (the 251st) was A; the oldest entry, the first A, is gone,
    // so the bottom of the history is the second push, B.
    QCOMPARE(rig.stack.currentItem, rig.pages.value("A"));
    // The first pop uncovers the 250th push, a B, and the trail alternates from there. Pop 249
    // uncovers the second push, B, and pop 250 finds nothing, so the trail ends in "B-". With the
    // first A still kept, it would end in "A-".
    const QString trail = rig.popTrail();
    QCOMPARE(trail.size(), 250);
    QCOMPARE(trail.left(4), QString("BABA"));
    QCOMPARE(trail.right(2), QString("B-"));
}

void tst_PageStacks::adoptedPageIsHiddenAndFillsWhenShown_data()
{
    QTest::addColumn<bool>("visibility");
    QTest::newRow("O_OStackLayoutView") << false;
    QTest::newRow("O_OStackLayoutViewVisble") << true;
}

// Runs one scenario on both classes. They hide pages by different properties, so the lambdas
// choose the stack to call and the property to read; the stack that was not chosen stays empty.
void tst_PageStacks::adoptedPageIsHiddenAndFillsWhenShown()
{
    QFETCH(bool, visibility);

    O_OStackLayoutView opacityStack;
    O_OStackLayoutViewVisble visibleStack;
    // The cast gives both branches of the conditional a common pointer type; the two stack classes
    // do not convert to each other.
    QQuickItem* stack = visibility ? static_cast<QQuickItem*>(&visibleStack) : &opacityStack;
    auto adopt = [&](QQuickItem* page, bool shown) {
        if (visibility)
            visibleStack.anchorsFill(page, shown);
        else
            opacityStack.anchorsFill(page, shown);
    };
    auto push = [&](QQuickItem* page) {
        if (visibility)
            visibleStack.push(page);
        else
            opacityStack.push(page);
    };
    auto isShown = [&](QQuickItem* page) { return visibility ? page->isVisible() : shownByOpacity(page); };

    stack->setSize(QSizeF(300, 200));
    auto a = new QQuickItem;
    auto b = new QQuickItem;
    // Gives b an owner before it is adopted. The checks below show that the stack becomes its
    // parent item but leaves this owner in place, while a, which has none, gets the stack as its
    // QObject parent.
    QObject otherOwner;
    b->setParent(&otherOwner);
    adopt(a, false);
    adopt(b, true);

    QCOMPARE(a->parentItem(), stack);
    QCOMPARE(a->parent(), stack);
    QCOMPARE(b->parentItem(), stack);
    QCOMPARE(b->parent(), &otherOwner);
    QVERIFY(!isShown(a));
    // b was adopted with `shown` set, yet the index is still -1 and the depth 0 below: showing a
    // page while adopting it does not make it current or enter it in the history.
    QVERIFY(isShown(b));
    QCOMPARE(visibility ? visibleStack.currentIndex : opacityStack.currentIndex, -1);
    QCOMPARE(visibility ? visibleStack.depth() : opacityStack.depth(), 0);
    // Hidden before the anchoring was made: it still fills the stack.
    QCOMPARE(a->size(), QSizeF(300, 200));

    push(b);
    QVERIFY(!isShown(a));
    stack->setSize(QSizeF(500, 400));
    QCOMPARE(b->size(), QSizeF(500, 400));
    push(a);
    // a was hidden after its anchoring, by push: it kept its size until shown.
    QCOMPARE(a->size(), QSizeF(500, 400));
    // Here a is current and b hidden. a follows to 120 x 80 while b keeps the 500 x 400 it had
    // when it was last shown, until the next push of b brings it to the stack's size.
    stack->setSize(QSizeF(120, 80));
    QCOMPARE(a->size(), QSizeF(120, 80));
    QCOMPARE(b->size(), QSizeF(500, 400)); // hidden pages do not follow
    push(b);
    QCOMPARE(b->size(), QSizeF(120, 80)); // and snap back when shown

    // b belongs to `otherOwner` and not to the stack. Deleting it here, while both are alive, also
    // takes it out of the owner's children, so it is not deleted a second time.
    delete b;
}

// push makes the page a child item and shows it, but gives it no QObject parent and no anchors, so
// it keeps its 10 x 10 inside a stack of 200 x 100. The null parent matters here: the page is a
// local variable, which the stack must not delete.
void tst_PageStacks::pushedPageWithoutAdoptionIsNotResized()
{
    O_OStackLayoutView stack;
    stack.setSize(QSizeF(200, 100));
    QQuickItem page;
    page.setSize(QSizeF(10, 10));
    stack.push(&page);
    QCOMPARE(page.parentItem(), &stack);
    QCOMPARE(page.parent(), nullptr);
    QVERIFY(shownByOpacity(&page));
    QCOMPARE(page.size(), QSizeF(10, 10));
    QCOMPARE(stack.currentIndex, 0);
    page.setParentItem(nullptr);
}

void tst_PageStacks::foreignChildShiftsIndexesAndIsHidden()
{
    O_OStackLayoutView stack;
    auto a = new QQuickItem;
    stack.anchorsFill(a, false);
    // Enters the stack through the ordinary parent argument, without the stack's own calls. It
    // still takes child index 1 and moves b to 2, so indexes count the child items in order and
    // not the adopted pages.
    auto decoration = new QQuickItem(&stack);
    auto b = new QQuickItem;
    stack.anchorsFill(b, false);

    QCOMPARE(stack.count(), 3);
    QCOMPARE(stack.indexOf(b), 2);
    QCOMPARE(stack.itemAt(1), decoration);
    QCOMPARE(stack.indexOf(nullptr), -1);
    QQuickItem stranger;
    QCOMPARE(stack.indexOf(&stranger), -1);

    stack.setCurrentIndex(2);
    QCOMPARE(stack.currentItem, b);
    QCOMPARE(stack.currentIndex, 2);
    // A plain child item starts opaque and enabled. Showing b therefore had to hide it too, though
    // it was neither adopted nor pushed.
    QVERIFY(hiddenByOpacity(decoration));
}

void tst_PageStacks::deletedPageIsNeverShown_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("afterDelete");
    QTest::addColumn<int>("depthAfterDelete");
    QTest::addColumn<QString>("afterPop");

    QTest::newRow("entry below the current page")
        << QStringList{"push A", "push B", "push C"} << "B" << "C" << 2 << "A";
    // Both entries of B go, at the bottom and in the middle. Of B, A, B, C there remain A, C:
    // depth 2, and the next pop shows A. Removing just one of them would leave depth 3 and a
    // dangling entry.
    QTest::newRow("entry repeated in the history")
        << QStringList{"push B", "push A", "push B", "push C"} << "B" << "C" << 2 << "A";
    // After the deletion nothing is shown, though the entry of A is still there at depth 1; the
    // stack does not fall back to A by itself. The next pop removes that entry and so again shows
    // nothing.
    QTest::newRow("the current page itself")
        << QStringList{"push A", "push B"} << "B" << "" << 1 << "";
    QTest::newRow("the only page") << QStringList{"push A"} << "A" << "" << 0 << "";
}

void tst_PageStacks::deletedPageIsNeverShown()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, deleted);
    QFETCH(QString, afterDelete);
    QFETCH(int, depthAfterDelete);
    QFETCH(QString, afterPop);

    Rig rig("ABC", true);
    rig.run(setup);
    QSignalSpy itemChanged(&rig.stack, &O_OStackLayoutView::currentItemChanged);
    // Has to be read before the deletion, while the pointers can still be compared. take() then
    // removes the page from the rig's map as it is deleted, so no lookup can return it afterwards.
    const bool wasCurrent = rig.stack.currentItem == rig.pages.value(deleted);
    delete rig.pages.take(deleted);

    QCOMPARE(rig.stack.currentItem ? rig.stack.currentItem->objectName() : QString(), afterDelete);
    // Losing the current page is reported once; losing a page further down the history changes
    // nothing on show and stays silent.
    QCOMPARE(itemChanged.count(), wasCurrent ? 1 : 0);
    if (wasCurrent)
        QCOMPARE(rig.stack.currentIndex, -1);
    QCOMPARE(rig.stack.depth(), depthAfterDelete);
    rig.stack.pop();
    QCOMPARE(rig.stack.currentItem ? rig.stack.currentItem->objectName() : QString(), afterPop);
    // Popping past the end touches nothing that is gone.
    while (rig.stack.depth() > 0)
        rig.stack.pop();
    rig.stack.pop();
    QCOMPARE(rig.stack.currentItem, nullptr);
}

// The counterpart of the opacity tests: a hidden page is invisible but keeps opacity 1 and stays
// enabled. At the end a is deleted while it is current and b has already been popped, so the last
// pop has no entry left and must not bring b back.
void tst_PageStacks::visibleStackHidesByVisibility()
{
    O_OStackLayoutViewVisble stack;
    auto a = new QQuickItem;
    auto b = new QQuickItem;
    stack.anchorsFillPush(a);
    stack.anchorsFillPush(b);
    QVERIFY(!a->isVisible());
    QVERIFY(b->isVisible());
    QCOMPARE(a->opacity(), 1.0);
    QVERIFY(a->isEnabled());
    QCOMPARE(stack.currentIndex, 1);
    stack.pop();
    QVERIFY(a->isVisible());
    QVERIFY(!b->isVisible());
    QCOMPARE(stack.currentIndex, 0);
    delete a;
    QCOMPARE(stack.currentItem, nullptr);
    QCOMPARE(stack.depth(), 0);
    stack.pop();
    QVERIFY(!b->isVisible());
}

// -1 asks for an automatic index, other numbers for that very index. The automatic one starts at
// the number of registered pages and moves up past the taken ones. For 0, 2 the count is 2, which
// is taken, so the next page goes to 3. The -2 in `registeredUnder` marks a page that lost its
// place.
void tst_PageStacks::indexStackRegistration_data()
{
    QTest::addColumn<QList<int>>("explicitIndexes"); // -1: added with anchorsFill
    QTest::addColumn<QList<int>>("registeredUnder");

    QTest::newRow("anchorsFill counts up from 0") << QList<int>{-1, -1, -1} << QList<int>{0, 1, 2};
    QTest::newRow("gap above the count: next page under the count")
        << QList<int>{-1, -1, 5, -1} << QList<int>{0, 1, 5, 3};
    QTest::newRow("count already taken: next free index, nothing overwritten")
        << QList<int>{0, 2, -1} << QList<int>{0, 2, 3};
    // With 2, 3 and 4 taken the count is 3, so the search passes 3 and 4 and stops at 5. The next
    // page starts at count 4 and passes 4 and 5 to reach 6. Indexes 0 and 1 stay free, as the
    // search does not look below the count.
    QTest::newRow("run of taken indexes above the count")
        << QList<int>{2, 3, 4, -1, -1} << QList<int>{2, 3, 4, 5, 6};
    QTest::newRow("explicit index replaces the page under it")
        << QList<int>{-1, 0} << QList<int>{-2, 0};
}

void tst_PageStacks::indexStackRegistration()
{
    QFETCH(QList<int>, explicitIndexes);
    QFETCH(QList<int>, registeredUnder);

    O_OStackViewIndex stack;
    QList<QQuickItem*> pages;
    for (int index : explicitIndexes) {
        auto page = new QQuickItem;
        pages << page;
        if (index < 0)
            stack.anchorsFill(page);
        else
            stack.anchorsFillIndex(index, page, false);
        QCOMPARE(page->parentItem(), &stack);
        QVERIFY(!page->isVisible());
    }
    // Counts the pages that still have an index. A replaced page has to report -1 and is left out,
    // which lets the final check prove that replacing a page does not raise the count.
    int registered = 0;
    for (int i = 0; i < pages.size(); ++i) {
        const int expected = registeredUnder.at(i);
        if (expected == -2) { // replaced
            QCOMPARE(stack.indexOf(pages.at(i)), -1);
            continue;
        }
        ++registered;
        QCOMPARE(stack.indexOf(pages.at(i)), expected);
        QCOMPARE(stack.itemAt(expected), pages.at(i));
    }
    QCOMPARE(stack.count(), registered);
}

// A step holds two arguments in one number: 21 is index 2 with force, 30 is index 3 without. -10
// gives index -1 and no force, since division and remainder both work out exactly. Registered are
// 0, 1, 3 and 5, which makes 2 the unregistered index.
void tst_PageStacks::indexStackSetCurrentIndex_data()
{
    QTest::addColumn<QList<int>>("steps"); // index * 10 + force
    QTest::addColumn<int>("current");       // index of the shown page, -1 none
    QTest::addColumn<int>("signalCount");   // item + index signals of the last step

    QTest::newRow("show a page") << QList<int>{10} << 1 << 2;
    QTest::newRow("switch pages") << QList<int>{10, 30} << 3 << 2;
    QTest::newRow("same index again") << QList<int>{30, 30} << 3 << 0;
    QTest::newRow("unregistered index") << QList<int>{30, 20} << 3 << 0;
    QTest::newRow("unregistered index with force") << QList<int>{30, 21} << 3 << 0;
    QTest::newRow("negative index") << QList<int>{10, -10} << 1 << 0;
    QTest::newRow("same page under another index: no change")
        << QList<int>{10, 50} << 1 << 0;
}

void tst_PageStacks::indexStackSetCurrentIndex()
{
    QFETCH(QList<int>, steps);
    QFETCH(int, current);
    QFETCH(int, signalCount);

    O_OStackViewIndex stack;
    QMap<int, QQuickItem*> pages;
    for (int index : {0, 1, 3}) {
        pages.insert(index, new QQuickItem);
        stack.anchorsFillIndex(index, pages.value(index), true);
    }
    stack.anchorsFillIndex(5, pages.value(1), false); // same page, second index
    // Adding a page with `false` hides it, as indexStackRegistration checks, so the second
    // registration has hidden page 1. It is made visible again before the steps run.
    pages.value(1)->setVisible(true);

    QSignalSpy item(&stack, &O_OStackViewIndex::currentItemChanged);
    QSignalSpy index(&stack, &O_OStackViewIndex::currentIndexChanged);
    for (int i = 0; i < steps.size(); ++i) {
        // The steps before the last one are setup, so their signals are dropped just before the
        // step under test. In the row 10, 50 the page shown by index 1 is asked for again under
        // index 5, and neither signal may follow.
        if (i == steps.size() - 1) {
            item.clear();
            index.clear();
        }
        const int step = steps.at(i);
        stack.setCurrentIndex(step / 10, step % 10 != 0);
    }
    QCOMPARE(item.count() + index.count(), signalCount);
    QCOMPARE(stack.currentItem, pages.value(current));
    for (auto it = pages.cbegin(); it != pages.cend(); ++it)
        QCOMPARE(it.value()->isVisible(), it.key() == current);
}

void tst_PageStacks::indexStackForgetsDeletedPages_data()
{
    QTest::addColumn<bool>("deleteCurrent");
    QTest::newRow("another page") << false;
    QTest::newRow("the current page") << true;
}

void tst_PageStacks::indexStackForgetsDeletedPages()
{
    QFETCH(bool, deleteCurrent);

    O_OStackViewIndex stack;
    auto a = new QQuickItem;
    auto b = new QQuickItem;
    stack.anchorsFill(a);
    stack.anchorsFill(b);
    stack.setCurrentIndex(deleteCurrent ? 1 : 0);
    QSignalSpy index(&stack, &O_OStackViewIndex::currentIndexChanged);
    // b sits at index 1, so the deletion has to free that index, lower the count to 1 and, when b
    // was current, reset both the current item and the index. The page added at the end relies on
    // this: with count 1 it goes to index 1 again.
    delete b;

    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.itemAt(1), nullptr);
    QCOMPARE(stack.currentItem, deleteCurrent ? nullptr : a);
    QCOMPARE(stack.currentIndex, deleteCurrent ? -1 : 0);
    QCOMPARE(index.count(), deleteCurrent ? 1 : 0);
    // Forcing hides every registered page: only live ones are touched.
    stack.setCurrentIndex(0, true);
    QVERIFY(a->isVisible());
    stack.anchorsFill(new QQuickItem);
    QCOMPARE(stack.count(), 2);
    QVERIFY(stack.itemAt(1));
}

void tst_PageStacks::enableStackHidesByEnabledAndOpacity()
{
    O_OStackViewIndexEnable stack;
    stack.setSize(QSizeF(80, 60));
    auto a = new QQuickItem;
    auto b = new QQuickItem;
    stack.anchorsFill(a);
    stack.anchorsFill(b);
    QVERIFY(hiddenByOpacity(a));
    QVERIFY(hiddenByOpacity(b));
    QCOMPARE(a->size(), QSizeF(80, 60));

    QSignalSpy item(&stack, &O_OStackViewIndexEnable::currentItemChanged);
    stack.setCurrentIndex(1);
    QCOMPARE(item.count(), 1);
    QVERIFY(shownByOpacity(b));
    // Hidden here means opacity 0 and disabled; the visible property stays true. That is what sets
    // this class apart from O_OStackViewIndex, whose hidden pages are invisible.
    QVERIFY(a->isVisible());
    stack.setCurrentIndex(0);
    QVERIFY(shownByOpacity(a));
    QVERIFY(hiddenByOpacity(b));
    // No page is registered under 7, so the call changes nothing and a stays current. The resize
    // that follows shows that a hidden page keeps its last size here too: a follows to 40 x 30, b
    // stays at 80 x 60.
    stack.setCurrentIndex(7);
    QCOMPARE(stack.currentIndex, 0);
    stack.setSize(QSizeF(40, 30));
    QCOMPARE(a->size(), QSizeF(40, 30));
    QCOMPARE(b->size(), QSizeF(80, 60));
}

// The test class is defined in this .cpp and carries Q_OBJECT, so the moc output has to be
// included after it; without that line the test does not link.
QTEST_MAIN(tst_PageStacks)
#include "tst_pagestacks.moc"
