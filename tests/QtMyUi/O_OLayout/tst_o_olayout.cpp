// The row/column container: entries, ownership of items, the solving level,
// what re-solves it, and re-entry of a solve.

#include "KTry.h"
#include "La.h"
#include "O_OLayout.h"
#include "WaitLimit.h"

#include <QMetaEnum>
#include <QPointer>
#include <QQuickItem>
#include <QTest>
#include <QSignalSpy>

#include <memory>

namespace {

// Items given up by a layout are deleted through a posted event, which waits for an event loop
// that these tests mostly don't run. A null receiver with the DeferredDelete type delivers the
// pending deletions of all objects at once.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Turns the entry order into a list of object names that can be compared in one step. The loop
// stays below count(), so itemAt() is not asked for an index outside the list.
QStringList names(const O_OLayout &layout)
{
    QStringList result;
    for (int i = 0; i < layout.count(); ++i)
        result << layout.itemAt(i)->objectName();
    return result;
}

// The item has no parent of either kind. The caller must hand it to a layout, which then becomes
// its owner; otherwise it leaks.
QQuickItem *named(const QString &name)
{
    auto *item = new QQuickItem;
    item->setObjectName(name);
    return item;
}

// Counts how often its geometry changes in size: each change lays out
// whatever the item holds (a text, a nested layout) once more.
class SizeCounter : public QQuickItem
{
public:
    int sizeChanges = 0;

protected:
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override
    {
        // Compares sizes only, so a mere move is not counted, while a width and a height set one
        // after the other count as two changes.
        if (newGeometry.size() != oldGeometry.size())
            ++sizeChanges;
        // The base class has to run as well: it tells anchors and other listeners about the change
        // and emits the width and height signals.
        QQuickItem::geometryChanged(newGeometry, oldGeometry);
    }
};

} // namespace

// Drives the layout without a window: entries are added, the layout is sized, and the items'
// geometry is read back straight away, because a layout built with false as its second argument
// solves inside the call that triggers it. Only the timer test passes true and has to wait.
// Functions ending in _data supply the rows for the test they are named after. Tests that check
// deletion call flushDeletes() before looking.
class tst_O_OLayout : public QObject
{
    Q_OBJECT

private slots:
    void metaObjectKnowsEnumsAndSignalForms();
    void constructionParentsTheLayout();
    void addPositions_data();
    void addPositions();
    void queriesOutsideTheListAreSafe();
    void addedItemIsReparentedAndOwned();
    void itemDeletedByItsOwnerLeavesNoEntry();
    void removalDeletesTheItem_data();
    void removalDeletesTheItem();
    void duplicateItemIsRefused_data();
    void duplicateItemIsRefused();
    void addingDoesNotSolve();
    void triggers_data();
    void triggers();
    void referenceMovedAwayNoLongerTriggers();
    void timerModeSolvesOnceThenOnceMore();
    void levelIsTheHighestAnyEntryNeeds_data();
    void levelIsTheHighestAnyEntryNeeds();
    void nestedSolveRunsOnceAfterTheOuter();
    void selfReferenceDoesNotRecurse();
    void entrySizedOncePerSolve_data();
    void entrySizedOncePerSolve();
    void dimensionNoRuleGivesFollowsImplicitSize();
};

void tst_O_OLayout::metaObjectKnowsEnumsAndSignalForms()
{
    // The numbers are part of what is tested: reordering the enumerators would change the key
    // found for 1, 13 or 15.
    QCOMPARE(QMetaEnum::fromType<O_OLayout::Type>().valueToKey(1), "Column");
    QCOMPARE(QMetaEnum::fromType<O_OLayout::ComplexityLevel>().valueToKey(13), "Secondary");
    QCOMPARE(QMetaEnum::fromType<O_OLayout::ComplexityLevel>().valueToKey(15), "Difficulty");
    const QMetaObject &mo = O_OLayout::staticMetaObject;
    // A signal with default arguments is registered once for each number of arguments that can be
    // left out, so the three forms exist side by side and string-based connections can name any of
    // them.
    QVERIFY(mo.indexOfSignal("exclusive(QObject*,int)") >= 0);
    QVERIFY(mo.indexOfSignal("exclusive(QObject*)") >= 0);
    QVERIFY(mo.indexOfSignal("exclusive()") >= 0);

    O_OLayout layout(O_OLayout::Row, false, nullptr);
    QSignalSpy spy(&layout, SIGNAL(exclusive(QObject*,int)));
    // Emitting with no arguments still reaches the two-argument form, with the defaults filled in;
    // the second one must arrive as -1.
    emit layout.exclusive();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(1).toInt(), -1);
}

void tst_O_OLayout::constructionParentsTheLayout()
{
    QQuickItem parent;
    // Both the visual parent and the object parent are set by the constructor, so the parent on
    // the stack frees the layout at the end of the test.
    auto *layout = new O_OLayout(O_OLayout::Column, false, &parent);
    QCOMPARE(layout->parentItem(), &parent);
    QCOMPARE(layout->parent(), &parent);
    QCOMPARE(layout->spacing, 0);
    QVERIFY(!layout->skipTransparent);
    QCOMPARE(layout->contentWidth, 0.0);
    QCOMPARE(layout->count(), 0);
}

void tst_O_OLayout::addPositions_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("order");
    // The list holds a, b before the insert. An index below 0 is treated as 0 and one above the
    // count as the count, so no row is refused.
    QTest::newRow("negative index inserts first") << -3 << QStringList{"new", "a", "b"};
    QTest::newRow("index 0 inserts first") << 0 << QStringList{"new", "a", "b"};
    QTest::newRow("index 1 inserts between") << 1 << QStringList{"a", "new", "b"};
    QTest::newRow("index count appends") << 2 << QStringList{"a", "b", "new"};
    QTest::newRow("index past count appends") << 9 << QStringList{"a", "b", "new"};
}

void tst_O_OLayout::addPositions()
{
    QFETCH(int, index);
    QFETCH(QStringList, order);
    O_OLayout layout(O_OLayout::Row, false, nullptr);
    QVERIFY(layout.push_back(named("b"), La(), La()));
    // This form takes rules by pointer instead of copying them, and accepts null where there is no
    // third rule. It is called after b was added, so a must end up before it.
    QVERIFY(layout.push_front(named("a"), new La, new La, nullptr));
    QVERIFY(layout.insert(index, named("new"), La(), La(), La(La::AlignEnd)));
    QCOMPARE(names(layout), order);
    // indexof() has to be the inverse of itemAt() in the final order.
    QCOMPARE(layout.indexof(layout.itemAt(1)), 1);
}

void tst_O_OLayout::queriesOutsideTheListAreSafe()
{
    O_OLayout layout(O_OLayout::Row, false, nullptr);
    QQuickItem stranger;
    QVERIFY(layout.push_back(named("a"), La(), La()));
    QVERIFY(!layout.itemAt(-1));
    QVERIFY(!layout.itemAt(layout.count()));
    QCOMPARE(layout.indexof(&stranger), -1);
    QVERIFY(!layout.containsItem(&stranger));
    // Both indices lie just outside the single entry 0, and the stranger was never added. Each
    // removal must change nothing, which the count of 1 confirms.
    layout.remove(-1);
    layout.remove(layout.count());
    layout.remove(&stranger);
    QCOMPARE(layout.count(), 1);
}

void tst_O_OLayout::addedItemIsReparentedAndOwned()
{
    O_OLayout layout(O_OLayout::Row, false, nullptr);
    QObject owner;
    QQuickItem elsewhere;
    auto *owned = new QQuickItem(&elsewhere);
    owned->setParent(&owner);
    auto *orphan = new QQuickItem;

    layout.push_back(owned, La(), La());
    layout.push_back(orphan, La(), La());
    QCOMPARE(owned->parentItem(), &layout);
    // An object parent that is already set is kept and only the visual parent moves. An item
    // without one gets the layout as both, so it cannot be left without an owner.
    QCOMPARE(owned->parent(), &owner);
    QCOMPARE(orphan->parentItem(), &layout);
    QCOMPARE(orphan->parent(), &layout);
}

// The owner may delete the item first; the layout must not keep (and later
// delete again) a pointer to it.
void tst_O_OLayout::itemDeletedByItsOwnerLeavesNoEntry()
{
    auto layout = std::make_unique<O_OLayout>(O_OLayout::Row, false, nullptr);
    auto owner = std::make_unique<QObject>();
    auto *item = new QQuickItem;
    item->setParent(owner.get());
    layout->push_back(named("kept"), La(), La());
    layout->push_back(item, La(), La());
    // Deletes the item at once, not through a posted event, so the count has to fall from 2 to 1
    // without any event being processed.
    owner.reset();
    QCOMPARE(layout->count(), 1);
    QCOMPARE(layout->itemAt(0)->objectName(), QStringLiteral("kept"));
    // A fresh solve walks the remaining entries. The kept one fills the whole 50; an entry left
    // behind for the deleted item would be read here.
    layout->setSize(QSizeF(50, 10));
    QCOMPARE(layout->itemAt(0)->width(), 50.0);
    // Destroying the layout schedules deletion of the items it still lists. Flushing afterwards
    // would bring out a second deletion of the one its owner already freed.
    layout.reset();
    flushDeletes();
}

// Whoever the object parent is, the layout schedules the item's deletion.
void tst_O_OLayout::removalDeletesTheItem_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("remove(item)") << 0;
    QTest::newRow("remove(index)") << 1;
    QTest::newRow("clear()") << 2;
    QTest::newRow("layout destroyed") << 3;
}

void tst_O_OLayout::removalDeletesTheItem()
{
    QFETCH(int, how);
    QObject owner;
    auto layout = std::make_unique<O_OLayout>(O_OLayout::Row, false, nullptr);
    auto *item = new QQuickItem;
    item->setParent(&owner);
    // Becomes null when the item is destroyed, so the item's life can be checked without touching
    // freed memory.
    QPointer<QQuickItem> watched(item);
    // Fills index 0, so that remove(1) aims at the watched item and one entry is left after a
    // single removal.
    layout->push_back(new QQuickItem, La(), La());
    layout->push_back(item, La(), La(), La(La::InsetCell, 2));

    switch (how) {
    case 0: layout->remove(item); break;
    case 1: layout->remove(1); break;
    case 2: layout->clear(); break;
    case 3: layout.reset(); break;
    }
    // After the last case the pointer is null and there is no count to ask for. clear() leaves 0
    // entries, the single removals leave 1.
    if (layout)
        QCOMPARE(layout->count(), how == 2 ? 0 : 1);
    // The item must still exist here: removal only posts the deletion, so code that is still using
    // the item in the same call can finish.
    QVERIFY(watched);
    flushDeletes();
    QVERIFY2(!watched, "a removed entry's item must be deleted");
}

// A second entry for an item would outlive the item once the first entry is
// removed; the layout refuses it in every add form.
void tst_O_OLayout::duplicateItemIsRefused_data()
{
    QTest::addColumn<int>("form");
    QTest::newRow("push_back of copies") << 0;
    QTest::newRow("push_front of owned rules") << 1;
    QTest::newRow("insert with third rule") << 2;
}

void tst_O_OLayout::duplicateItemIsRefused()
{
    QFETCH(int, form);
    O_OLayout layout(O_OLayout::Row, false, nullptr);
    layout.setSize(QSizeF(100, 10));
    auto *item = new QQuickItem;
    QPointer<QQuickItem> watched(item);
    // Fixed 30 tells the entries apart: each refused add below asks for a fill width, which would
    // give 100 if it replaced this rule.
    QVERIFY(layout.push_back(item, La(La::Fixed, 30), La()));

    bool added = true;
    switch (form) {
    case 0: added = layout.push_back(item, La(), La()); break;
    case 1: added = layout.push_front(item, new La, new La, new La(La::AlignEnd)); break;
    case 2: added = layout.insert(0, item, La(), La(), La(La::SquareCell)); break;
    }
    QVERIFY2(!added, "the same item must not get a second entry");
    QCOMPARE(layout.count(), 1);

    // The first entry's rules still hold: nothing of the refused add stayed.
    layout.refresh();
    QCOMPARE(item->width(), 30.0);

    // One removal must be enough to empty the list; a hidden second entry would keep the count at
    // 1.
    layout.remove(item);
    flushDeletes();
    QVERIFY(!watched);
    QCOMPARE(layout.count(), 0);
    // Solves once more after the item has been destroyed, when any entry still pointing at it
    // would be read.
    layout.refresh();
}

void tst_O_OLayout::addingDoesNotSolve()
{
    O_OLayout layout(O_OLayout::Row, false, nullptr);
    // The size is set before the entry exists, so no later size change solves for it. Entries
    // added to a layout that already has its size stay as they are, here 0 wide, until refresh()
    // or another trigger.
    layout.setSize(QSizeF(100, 20));
    auto *item = new QQuickItem;
    layout.push_back(item, La(), La());
    QCOMPARE(item->width(), 0.0);
    layout.refresh();
    QCOMPARE(item->width(), 100.0);
}

void tst_O_OLayout::triggers_data()
{
    QTest::addColumn<int>("trigger");
    QTest::addColumn<double>("expectedWidth");
    // The start is reference 200 / 4 = 50 for the second entry and 100 - 50 = 50 for the fill. A
    // layout of 200 gives 200 - 50 = 150.
    QTest::newRow("layout width changes") << 0 << 150.0;
    QTest::newRow("layout height changes") << 1 << 50.0;
    // A hidden entry takes no room, so the fill gets the whole 100.
    QTest::newRow("an entry is hidden") << 2 << 100.0;
    QTest::newRow("a hidden entry is shown again") << 3 << 50.0;
    // The reference shrinks to 100, the second entry to 100 / 4 = 25, and the fill grows to 75.
    QTest::newRow("the reference item's width changes") << 4 << 75.0;
    // With a spacing of 10 a solve would give 100 - 10 - 50 = 40, so 50 shows that none took
    // place.
    QTest::newRow("spacing alone does not re-solve") << 5 << 50.0;
}

// Row 100 wide: a fill entry beside an entry a quarter of a reference item.
void tst_O_OLayout::triggers()
{
    QFETCH(int, trigger);
    QFETCH(double, expectedWidth);
    // Not an entry, only a source of width. It is declared before the layout and so outlives the
    // rule that points at it.
    QQuickItem reference;
    reference.setWidth(200);
    O_OLayout layout(O_OLayout::Row, false, nullptr);
    auto *fill = new QQuickItem;
    auto *other = new QQuickItem;
    layout.push_back(fill, La(), La());
    layout.push_back(other, La(La::ItemWidthPart, 4, &reference), La());
    layout.setSize(QSizeF(100, 20));
    // Fixes the starting point: without this check a row expecting 50 could not tell an unchanged
    // width from one never solved.
    QCOMPARE(fill->width(), 50.0);

    switch (trigger) {
    case 0: layout.setWidth(200); break;
    case 1:
        reference.setWidth(200);
        layout.setHeight(40);
        fill->setWidth(50);
        break;
    case 2: other->setVisible(false); break;
    case 3:
        other->setVisible(false);
        other->setVisible(true);
        break;
    case 4: reference.setWidth(100); break;
    // spacing is assigned directly as a member, so a new value shows only at the next solve; call
    // refresh() to apply it at once.
    case 5: layout.spacing = 10; break;
    }
    QCOMPARE(fill->width(), expectedWidth);
}

void tst_O_OLayout::referenceMovedAwayNoLongerTriggers()
{
    QQuickItem elsewhere;
    O_OLayout layout(O_OLayout::Row, false, nullptr);
    auto *reference = new QQuickItem;
    reference->setWidth(40);
    auto *sized = new QQuickItem;
    // EqualShare gives no width here, so the reference keeps the 40 it was given and the second
    // entry reads 40 / 2 = 20.
    layout.push_back(reference, La(La::EqualShare), La());
    layout.push_back(sized, La(La::ItemWidthPart, 2, reference), La());
    layout.setSize(QSizeF(100, 20));
    QCOMPARE(sized->width(), 20.0);

    // Still a child of this layout: the reference keeps re-solving.
    reference->setParentItem(&layout);
    reference->setWidth(60);
    QCOMPARE(sized->width(), 30.0);

    // Once the reference sits under another parent, its changes no longer count. A solve at 80
    // would give 40; the width has to stay at the earlier 60 / 2 = 30.
    reference->setParentItem(&elsewhere);
    reference->setWidth(80);
    QCOMPARE(sized->width(), 30.0);
    layout.remove(reference);
    flushDeletes();
}

void tst_O_OLayout::timerModeSolvesOnceThenOnceMore()
{
    // The second argument turns on timer mode: the first trigger solves at once, and triggers
    // during the interval that follows are gathered into one later solve.
    O_OLayout layout(O_OLayout::Column, true, nullptr);
    auto *item = new QQuickItem;
    layout.push_back(item, La(), La());
    layout.setSize(QSizeF(100, 10));
    QCOMPARE(item->width(), 100.0);

    // Within the interval a trigger does not solve at once...
    layout.setWidth(200);
    // No event is processed between the resize and this check, so the timer cannot have fired and
    // the old width must still be there.
    QCOMPARE(item->width(), 100.0);
    // ...but the timer's solve follows one interval later.
    KTRY_COMPARE_WITH_TIMEOUT(item->width(), 200.0, TestSupport::hangLimitMs);

    // The burst is over: the next trigger solves at once again.
    layout.setWidth(300);
    // Read without waiting: a solve held back for the timer would still show 200.
    QCOMPARE(item->width(), 300.0);
}

// Each row adds an entry needing composite solving and one that needs less;
// the composite must still be resolved whatever the order.
void tst_O_OLayout::levelIsTheHighestAnyEntryNeeds_data()
{
    QTest::addColumn<bool>("compositeFirst");
    // Holds the type of the other entry's third rule as a number; -1 stands for an entry added
    // without one.
    QTest::addColumn<int>("otherThird");
    QTest::newRow("composite, then an AlignEnd entry") << true << int(La::AlignEnd);
    QTest::newRow("composite, then a plain entry") << true << -1;
    QTest::newRow("AlignEnd entry, then composite") << false << int(La::AlignEnd);
    QTest::newRow("composite, then a cell entry") << true << int(La::InsetCell);
}

void tst_O_OLayout::levelIsTheHighestAnyEntryNeeds()
{
    QFETCH(bool, compositeFirst);
    QFETCH(int, otherThird);
    O_OLayout layout(O_OLayout::Row, false, nullptr);
    La smallest(La::Smallest);
    // Smallest picks the lesser of its sub-rules, min(40, 20) = 20. A layout solving at too low a
    // level would not arrive at that width.
    smallest.las = {La(La::Fixed, 40), La(La::Fixed, 20)};
    auto *compositeItem = new QQuickItem;
    auto *other = new QQuickItem;

    // Runs exactly once per row, before or after the composite entry. Trying both orders catches a
    // level that is merely overwritten by the latest entry.
    auto addOther = [&] {
        if (otherThird < 0)
            layout.push_back(other, La(La::Fixed, 10), La());
        else
            layout.push_back(other, La(La::Fixed, 10), La(),
                             La(La::LayoutType(otherThird), 1));
    };
    if (!compositeFirst)
        addOther();
    layout.push_back(compositeItem, smallest, La(La::Fixed, 10));
    if (compositeFirst)
        addOther();

    // Sized only after both entries are in, so the solve works at the level left by the whole
    // sequence of adds.
    layout.setSize(QSizeF(300, 30));
    QCOMPARE(compositeItem->width(), 20.0);
}

// The reference item is sized by the same solve after the entry that reads
// it: the re-run sees the newest value.
void tst_O_OLayout::nestedSolveRunsOnceAfterTheOuter()
{
    O_OLayout layout(O_OLayout::Column, false, nullptr);
    auto *filled = new QQuickItem;
    auto *half = new QQuickItem;
    // On the first pass the other item is still 0 wide, so this entry gets 0. Sizing the other to
    // 200 then asks for a second pass, which gives 200 / 2 = 100.
    layout.push_back(half, La(La::ItemWidthPart, 2, filled), La(La::Fixed, 10));
    layout.push_back(filled, La(), La(La::Fixed, 10));
    layout.setSize(QSizeF(200, 100));
    QCOMPARE(filled->width(), 200.0);
    QCOMPARE(half->width(), 100.0);

    layout.setWidth(300);
    // The first pass still reads 200 and gives 100; only the re-run after the outer solve reads
    // 300 and gives 150.
    QCOMPARE(half->width(), 150.0);
}

// An item twice its own width: every solve changes the width and so triggers
// itself again. The trigger inside a solve only asks for one more.
void tst_O_OLayout::selfReferenceDoesNotRecurse()
{
    O_OLayout layout(O_OLayout::Row, false, nullptr);
    auto *item = new QQuickItem;
    item->setWidth(10);
    // Sized while still empty. Doing this after the push_back would already solve, and the refresh
    // below would not start from 10.
    layout.setSize(QSizeF(100, 10));
    // The value is a divisor, so 0.5 doubles the width: w / 0.5 = 2w.
    layout.push_back(item, La(La::ItemWidthPart, 0.5, item), La(La::Fixed, 10));
    layout.refresh();
    // One solve and one re-run: 10 becomes 20, then 40. The change made by the re-run does not
    // start a third pass, so each refresh multiplies the width by 4.
    QCOMPARE(item->width(), 40.0);
    layout.refresh();
    QCOMPARE(item->width(), 160.0);
}

// Width and height of an entry are set together, and a nested layout sized
// in both at once solves once: its entries see one change, at the final size.
void tst_O_OLayout::entrySizedOncePerSolve_data()
{
    QTest::addColumn<int>("layoutType");
    QTest::addColumn<bool>("nested");
    QTest::addColumn<int>("widthRule");
    QTest::addColumn<QSizeF>("expected");
    QTest::newRow("row, fill in both") << int(O_OLayout::Row) << false << int(La::Fill) << QSizeF(120, 40);
    QTest::newRow("column, fill in both") << int(O_OLayout::Column) << false << int(La::Fill)
                                          << QSizeF(120, 40);
    // The part is a quarter of the layout's width, 120 / 4 = 30, while the height still fills to
    // 40.
    QTest::newRow("row, a part across a fill") << int(O_OLayout::Row) << false << int(La::WidthPart)
                                              << QSizeF(30, 40);
    QTest::newRow("nested row in a column") << int(O_OLayout::Column) << true << int(La::Fill)
                                            << QSizeF(120, 40);
    QTest::newRow("nested column in a row, a part") << int(O_OLayout::Row) << true << int(La::WidthPart)
                                                    << QSizeF(30, 40);
}

void tst_O_OLayout::entrySizedOncePerSolve()
{
    QFETCH(int, layoutType);
    QFETCH(bool, nested);
    QFETCH(int, widthRule);
    QFETCH(QSizeF, expected);
    const La width = widthRule == La::WidthPart ? La(La::WidthPart, 4) : La();
    O_OLayout outer(O_OLayout::Type(layoutType), false, nullptr);
    auto *counter = new SizeCounter;
    if (nested) {
        // Swaps row and column, Column being 1, so the nested layout runs across the outer one.
        auto *inner = new O_OLayout(O_OLayout::Type(1 - layoutType), false, nullptr);
        // The inner layout has no size yet, so adding to it sets nothing; its first size comes
        // from the outer solve.
        inner->push_back(counter, width, La());
        outer.push_back(inner, La(), La());
    } else {
        outer.push_back(counter, width, La());
    }
    outer.setSize(QSizeF(120, 40));
    QCOMPARE(counter->size(), expected);
    // From 0 x 0 to the final size in a single change. Setting width and height separately, at
    // either level, would count 2.
    QCOMPARE(counter->sizeChanges, 1);

    outer.setSize(QSizeF(240, 80));
    // Both rules scale with the layout, so doubling it doubles the result (240 / 4 = 60 for the
    // part), again with one change.
    QCOMPARE(counter->size(), expected * 2);
    QCOMPARE(counter->sizeChanges, 2);
}

// A rule that gives no size leaves that dimension to the item itself.
void tst_O_OLayout::dimensionNoRuleGivesFollowsImplicitSize()
{
    O_OLayout layout(O_OLayout::Row, false, nullptr);
    auto *item = new QQuickItem;
    item->setImplicitHeight(7);
    // EqualShare gives no height across a row, so the item's implicit height of 7 stands although
    // the layout is 40 high.
    layout.push_back(item, La(La::Fixed, 30), La(La::EqualShare));
    layout.setSize(QSizeF(100, 40));
    QCOMPARE(item->size(), QSizeF(30, 7));
    // The item follows its implicit height only as long as nobody has set the height explicitly. A
    // layout that wrote even the value 7 would have ended that, and 9 would not arrive.
    item->setImplicitHeight(9);
    QCOMPARE(item->height(), 9.0);
}

// Posted deletions and the timer need an application object, which this macro creates before the
// tests run.
QTEST_MAIN(tst_O_OLayout)
#include "tst_o_olayout.moc"
