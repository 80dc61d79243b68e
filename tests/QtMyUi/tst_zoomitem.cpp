// The zoom navigator over a three-level tree: root, box A, device B in A.

#include "EventWait.h"
#include "O_OZoomItem.h"
#include "O_OZoomObject.h"
#include "WaitLimit.h"

#include <QElapsedTimer>
#include <QPropertyAnimation>
#include <QQuickWindow>
#include <QTest>
#include <QAbstractAnimation>
#include <QEasingCurve>
#include <QSignalSpy>
#include <memory>

namespace {
// Navigator 400 x 300; box A's holder at (20, 20) 160 x 120 in the root;
// device B's holder at (10, 10) 60 x 40 in A.
struct Tree
{
    explicit Tree(int stepDelay, int duration)
    {
        navigator.setSize(QSizeF(400, 300));
        navigator.stepDelay = stepDelay;
        navigator.duration = duration;
        rootItem = new QQuickItem();
        rootItem->setObjectName("root");
        root = navigator.setRootItem(rootItem, QStringLiteral("Plant"));

        holderA = new QQuickItem(rootItem);
        holderA->setPosition(QPointF(20, 20));
        holderA->setSize(QSizeF(160, 120));
        itemA = new QQuickItem();
        itemA->setObjectName("A");
        a = navigator.createZoomObject(root, itemA, holderA);

        holderB = new QQuickItem(itemA);
        holderB->setPosition(QPointF(10, 10));
        holderB->setSize(QSizeF(60, 40));
        itemB = new QQuickItem();
        itemB->setObjectName("B");
        b = navigator.createZoomObject(a, itemB, holderB);
    }

    QStringList path() const
    {
        QStringList names;
        for (const O_OZoomObject* node : navigator.deepItems)
            names << node->item->objectName();
        return names;
    }

    O_OZoomItem navigator;
    QQuickItem* rootItem = nullptr;
    QQuickItem* holderA = nullptr;
    QQuickItem* itemA = nullptr;
    QQuickItem* holderB = nullptr;
    QQuickItem* itemB = nullptr;
    O_OZoomObject* root = nullptr;
    O_OZoomObject* a = nullptr;
    O_OZoomObject* b = nullptr;
};

QRectF geometry(const QQuickItem* item)
{
    return QRectF(item->position(), item->size());
}

// The move ends before its zoom completes, as at the program's pace, with
// more than a frame of the animation clock between them: at 15 ms against
// 20 ms a loaded machine's late tick left the move unfinished.
constexpr int shortDelay = 60;
constexpr int shortDuration = 40;
// Where nothing may move, only the step's length is waited out: three
// steps of a quicker pace show a step that should not come as well.
constexpr int quietDelay = 20;
constexpr int quietDuration = 15;
}

class tst_ZoomItem : public QObject
{
    Q_OBJECT

private slots:
    void rootIsCurrentAfterSetRootItem();
    void nodeWithoutHolderGetsOne();
    void zoomInTwoLevelsWithDefaultTiming();
    void zoomOutStepsInOrder();
    void aMoveStillRunningWhenItsStepCompletes();
    void requestsThatDoNothing_data();
    void requestsThatDoNothing();
    void zoomDuringZoomIsIgnored();
    void zoomOutDuringMultiLevelZoomIsIgnored();
};

void tst_ZoomItem::rootIsCurrentAfterSetRootItem()
{
    O_OZoomItem navigator;
    navigator.setSize(QSizeF(200, 100));
    QSignalSpy changed(&navigator, &O_OZoomItem::currentItemObjChanged);
    QQuickItem rootItem;
    O_OZoomObject* root = navigator.setRootItem(&rootItem, QStringLiteral("Plant"));
    rootItem.setParent(nullptr);  // the test owns it
    QCOMPARE(changed.count(), 1);
    QCOMPARE(navigator.currentItemObj, root);
    QCOMPARE(navigator.deepItems, QList<O_OZoomObject*>({root}));
    QCOMPARE(navigator.nodes.value(&rootItem), root);
    QCOMPARE(root->name, QStringLiteral("Plant"));
    QCOMPARE(root->container, nullptr);
    QCOMPARE(rootItem.parentItem(), &navigator);
    QCOMPARE(rootItem.size(), QSizeF(200, 100));
    navigator.setHeight(150);
    QCOMPARE(rootItem.size(), QSizeF(200, 150));
    rootItem.setParentItem(nullptr);
}

void tst_ZoomItem::nodeWithoutHolderGetsOne()
{
    Tree tree(shortDelay, shortDuration);
    auto loose = new QQuickItem();
    O_OZoomObject* node = tree.navigator.createZoomObject(tree.a, loose);
    QVERIFY(node->container);
    QCOMPARE(node->container->parentItem(), nullptr);  // the caller places it
    QCOMPARE(loose->parentItem(), node->container);
    QCOMPARE(loose->parent(), node->container);
    QCOMPARE(node->parent(), tree.a);
    QCOMPARE(node->animations.size(), 4);
    QCOMPARE(node->animations.at(2)->propertyName(), QByteArray("width"));
    QCOMPARE(node->animations.at(0)->easingCurve().type(), QEasingCurve::OutCubic);
    node->container->setSize(QSizeF(33, 22));
    QCOMPARE(loose->size(), QSizeF(33, 22));  // anchored to its holder
    delete node->container;
}

void tst_ZoomItem::zoomInTwoLevelsWithDefaultTiming()
{
    // The program's pace: the move ends before the zoom completes, so the
    // zoomed item has its place when it becomes current. Run at a tenth of
    // it; a coarse timer may fire a twentieth early.
    const O_OZoomItem defaults;
    QVERIFY(defaults.duration < defaults.stepDelay);
    Tree tree(defaults.stepDelay / 10, defaults.duration / 10);
    QSignalSpy changed(&tree.navigator, &O_OZoomItem::currentItemObjChanged);
    QElapsedTimer clock;
    clock.start();
    tree.navigator.zoom(tree.itemB);

    // At once: the path, the hidden ancestors and the device leaving its
    // place; the current node stays until the zoom completes.
    QCOMPARE(tree.path(), QStringList({"root", "A", "B"}));
    QCOMPARE(tree.itemA->opacity(), 0.0);
    QVERIFY(!tree.itemA->isEnabled());
    QCOMPARE(tree.itemA->parentItem(), &tree.navigator);
    QCOMPARE(geometry(tree.itemA), QRectF(0, 0, 400, 300));
    QCOMPARE(tree.rootItem->opacity(), 0.0);
    QVERIFY(!tree.rootItem->isEnabled());
    QCOMPARE(tree.itemB->parentItem(), &tree.navigator);
    QCOMPARE(tree.itemB->opacity(), 1.0);
    QCOMPARE(tree.navigator.currentItemObj, tree.root);
    QVERIFY(tree.navigator.isZooming());
    for (QPropertyAnimation* animation : qAsConst(tree.b->animations))
        QCOMPARE(animation->state(), QAbstractAnimation::Running);
    QCOMPARE(tree.b->animations.at(0)->startValue().toDouble(), 30.0);  // holder B in the navigator
    QCOMPARE(tree.b->animations.at(1)->startValue().toDouble(), 30.0);
    QCOMPARE(tree.b->animations.at(2)->endValue().toDouble(), 400.0);
    QCOMPARE(tree.b->animations.at(3)->endValue().toDouble(), 300.0);

    QVERIFY(changed.wait(3000));
    QVERIFY2(clock.elapsed() >= tree.navigator.stepDelay * 19 / 20, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(tree.navigator.currentItemObj, tree.b);
    QCOMPARE(geometry(tree.itemB), QRectF(0, 0, 400, 300));
    QVERIFY(!tree.navigator.isZooming());
    tree.navigator.setWidth(500);  // the zoomed item follows the navigator
    QCOMPARE(tree.itemB->width(), 500.0);
}

void tst_ZoomItem::zoomOutStepsInOrder()
{
    Tree tree(shortDelay, shortDuration);
    tree.navigator.zoom(tree.b);
    WAIT_COMPARE_WITHIN(tree.navigator.currentItemObj, tree.b, TestSupport::hangLimitMs);

    QList<O_OZoomObject*> currents;
    QList<QStringList> paths;
    connect(&tree.navigator, &O_OZoomItem::currentItemObjChanged, this, [&] {
        currents << tree.navigator.currentItemObj;
        paths << tree.path();
    });
    tree.navigator.zoom(0);
    // The first step starts at once: A shows again only when it completes.
    QCOMPARE(tree.path(), QStringList({"root", "A", "B"}));
    QCOMPARE(tree.itemA->opacity(), 0.0);
    QCOMPARE(tree.b->animations.at(2)->endValue().toDouble(), 60.0);
    WAIT_COMPARE_WITHIN(currents.size(), 2, TestSupport::hangLimitMs);
    WAIT_VERIFY_WITHIN(!tree.navigator.isZooming(), TestSupport::hangLimitMs);
    QCOMPARE(currents, QList<O_OZoomObject*>({tree.a, tree.root}));
    QCOMPARE(paths, QList<QStringList>({{"root", "A"}, {"root"}}));

    // Everything is back in its holder and shows.
    QCOMPARE(tree.itemB->parentItem(), tree.holderB);
    QCOMPARE(geometry(tree.itemB), QRectF(0, 0, 60, 40));
    QCOMPARE(tree.itemA->parentItem(), tree.holderA);
    QCOMPARE(geometry(tree.itemA), QRectF(0, 0, 160, 120));
    for (QQuickItem* item : {tree.rootItem, tree.itemA, tree.itemB}) {
        QCOMPARE(item->opacity(), 1.0);
        QVERIFY(item->isEnabled());
    }
}

// A loaded machine delays the move's last tick past its step's timer: the
// move must not go on once the item is back in its holder. Here the move is
// ten times longer than the step, so every step completes mid-move.
void tst_ZoomItem::aMoveStillRunningWhenItsStepCompletes()
{
    Tree tree(20, 200);
    auto stillMoving = [](const O_OZoomObject* node) {
        for (const QPropertyAnimation* animation : node->animations) {
            if (animation->state() != QAbstractAnimation::Stopped)
                return true;
        }
        return false;
    };
    tree.navigator.zoom(tree.b);
    WAIT_COMPARE_WITHIN(tree.navigator.currentItemObj, tree.b, TestSupport::hangLimitMs);
    QVERIFY(!stillMoving(tree.b));
    QCOMPARE(geometry(tree.itemB), QRectF(0, 0, 400, 300));

    tree.navigator.zoom(0);
    WAIT_VERIFY_WITHIN(!tree.navigator.isZooming(), TestSupport::hangLimitMs);
    QCOMPARE(tree.navigator.currentItemObj, tree.root);
    QVERIFY(!stillMoving(tree.a));
    QVERIFY(!stillMoving(tree.b));
    QCOMPARE(tree.itemB->parentItem(), tree.holderB);
    QCOMPARE(geometry(tree.itemB), QRectF(0, 0, 60, 40));
    QCOMPARE(tree.itemA->parentItem(), tree.holderA);
    QCOMPARE(geometry(tree.itemA), QRectF(0, 0, 160, 120));
}

void tst_ZoomItem::requestsThatDoNothing_data()
{
    QTest::addColumn<int>("request");
    QTest::newRow("negative level") << 0;
    QTest::newRow("level of the current depth") << 1;
    QTest::newRow("level beyond the depth") << 2;
    QTest::newRow("zoom in to the root") << 3;
    QTest::newRow("unregistered item") << 4;
    QTest::newRow("zoom in to the current node") << 5;
    QTest::newRow("zoom out while the root is current") << 6;
}

void tst_ZoomItem::requestsThatDoNothing()
{
    QFETCH(int, request);

    // The row that zooms first keeps the pace at which its move ends
    // before its step does.
    const bool zoomsFirst = request == 5;
    Tree tree(zoomsFirst ? shortDelay : quietDelay, zoomsFirst ? shortDuration : quietDuration);
    QQuickItem stranger;
    if (zoomsFirst) {
        tree.navigator.zoom(tree.a);
        WAIT_COMPARE_WITHIN(tree.navigator.currentItemObj, tree.a, TestSupport::hangLimitMs);
    }
    const QStringList path = tree.path();
    O_OZoomObject* const current = tree.navigator.currentItemObj;
    QSignalSpy changed(&tree.navigator, &O_OZoomItem::currentItemObjChanged);
    const int depth = tree.navigator.deepItems.size();

    switch (request) {
    case 0: tree.navigator.zoom(-1); break;
    case 1: tree.navigator.zoom(depth - 1); break;
    case 2: tree.navigator.zoom(depth + 3); break;
    case 3: tree.navigator.zoom(tree.root); break;
    case 4: tree.navigator.zoom(&stranger); break;
    case 5: tree.navigator.zoom(tree.itemA); break;
    case 6: tree.navigator.zoomOut(tree.a); break;
    }
    QVERIFY(!tree.navigator.isZooming());
    QCOMPARE(tree.path(), path);
    QCOMPARE(tree.navigator.currentItemObj, current);
    for (QPropertyAnimation* animation : qAsConst(tree.a->animations))
        QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
    QVERIFY(!changed.wait(3 * tree.navigator.stepDelay));
}

void tst_ZoomItem::zoomDuringZoomIsIgnored()
{
    Tree tree(shortDelay, shortDuration);
    tree.navigator.zoom(tree.a);
    QCOMPARE(tree.path(), QStringList({"root", "A"}));
    // A click on the path bar's root entry and on the device while A grows.
    tree.navigator.zoom(0);
    tree.navigator.zoom(tree.b);
    tree.navigator.zoomOut(tree.a);
    QCOMPARE(tree.path(), QStringList({"root", "A"}));

    WAIT_COMPARE_WITHIN(tree.navigator.currentItemObj, tree.a, TestSupport::hangLimitMs);
    QVERIFY(!tree.navigator.isZooming());
    QVERIFY(!TestSupport::waitFor([&] { return tree.navigator.currentItemObj != tree.a; }, 3 * shortDelay));
    QCOMPARE(tree.path(), QStringList({"root", "A"}));
    QCOMPARE(tree.itemA->parentItem(), &tree.navigator);
    QCOMPARE(geometry(tree.itemA), QRectF(0, 0, 400, 300));
    QCOMPARE(tree.itemA->opacity(), 1.0);
    QCOMPARE(tree.rootItem->opacity(), 0.0);

    // Once the zoom has completed, the path bar works again.
    tree.navigator.zoom(0);
    WAIT_COMPARE_WITHIN(tree.navigator.currentItemObj, tree.root, TestSupport::hangLimitMs);
    QCOMPARE(tree.path(), QStringList({"root"}));
}

void tst_ZoomItem::zoomOutDuringMultiLevelZoomIsIgnored()
{
    Tree tree(shortDelay, shortDuration);
    tree.navigator.zoom(tree.b);
    WAIT_COMPARE_WITHIN(tree.navigator.currentItemObj, tree.b, TestSupport::hangLimitMs);
    // The request comes as A becomes current, while the second step runs.
    bool zoomingAtA = false;
    connect(&tree.navigator, &O_OZoomItem::currentItemObjChanged, this, [&] {
        if (tree.navigator.currentItemObj != tree.a)
            return;
        zoomingAtA = tree.navigator.isZooming();
        tree.navigator.zoom(tree.b);
    });
    tree.navigator.zoom(0);
    WAIT_COMPARE_WITHIN(tree.navigator.currentItemObj, tree.root, TestSupport::hangLimitMs);
    QVERIFY(zoomingAtA);
    QVERIFY(!tree.navigator.isZooming());
    QCOMPARE(tree.path(), QStringList({"root"}));
    QCOMPARE(tree.itemB->parentItem(), tree.holderB);
}

QTEST_MAIN(tst_ZoomItem)
#include "tst_zoomitem.moc"
